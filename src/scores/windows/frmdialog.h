#pragma once

#include "controls/programforms.h"
#include "platform/ui/form.h"
#include "platform/ui/textbox.h"
#include "scores/windows/dialogprotocol.h"
#include "scores/upload.h"  // TrimPadding, the upload's trim of a stored name
#include "services/msgbox/msgprotocol.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ButtonEx;
class ImageControl;
class Surface;

// The name and upload dialog: the name page asks for the player's name for a new high-score
// entry, the upload page for an address to send the unsent entries with, under a progress bar.
// It is made for one showing and destroyed when it closes; the name it confirms outlives it.
class frmDialog final : public Form {
    Q_OBJECT
public:
    // Loads the dialog on the page protocol.ShowFormType names; the name page offers playerName.
    frmDialog(DialogProtocol& protocol, std::string& playerName, MsgProtocol& msg, QWidget* owner);

    // Paints the progress bar over the first Value / 22 of pic's width, blending from
    // GradientStart at the left to GradientEnd at the right; what was painted before stays.
    void DrawGradient(Surface& pic, std::int16_t Value);

    // The upload of the unsent entries, run by cmdUp once an address is typed and the bar shows
    // its first step; it handles events while it runs, and a press of cmdUp meanwhile is ignored.
    // Set by the window that opens the upload page; unset, cmdUp stops there.
    std::function<void(frmDialog&)> UpLoadScores;

    std::int16_t upGameLevel = 0;  // the level of the record being uploaded
    std::uint32_t GradientStart = 0xFFC0C0;
    std::uint32_t GradientEnd = 0xC00000;

    Surface* picTop = nullptr;
    ImageControl* Image2 = nullptr;
    ButtonEx* cmdColse = nullptr;
    std::array<Surface*, 3> picSkin{};  // 1: upload page, 2: name page
    std::array<TextBox*, 1> txtPlayInfo{};
    std::array<ButtonEx*, 2> cmdYesNo{};
    TextBox* txtAddress = nullptr;
    Surface* picProcess = nullptr;
    ButtonEx* cmdUp = nullptr;

private:
    void Form_Load();
    void cmdYesNo_Click(int index);
    void cmdColse_Click();
    void cmdUp_Click();

    DialogProtocol& protocol_;
    std::string& playerName_;
    MsgProtocol& msg_;
    FormControls controls_;
    bool uploading_ = false;
};

// The dialog protocol in one call: loads the dialog on the page protocol.ShowFormType names, shows
// it modally over owner (null: no owner) and unloads it. For the name page, playerName holds the
// result: empty means no entry. False when the program began closing while the dialog was open.
bool ShowDialog(DialogProtocol& protocol, std::string& playerName, MsgProtocol& msg, QWidget* owner,
                std::function<void(frmDialog&)> upload = {});

// The colour (0x00BBGGRR) at position pos of a blend from lColor1 to lColor2 in lSteps steps
// (at least 2): pos 0 is lColor1, pos lSteps + 1 is lColor2, and between them each channel moves
// by a step of (channel 2 - channel 1) / lSteps, rounded half to even.
std::uint32_t BlendColors(std::uint32_t lColor1, std::uint32_t lColor2, std::int32_t lSteps, std::int16_t pos);

// a / b, or 0 when b is 0.
double SafeDivide(double a, double b);
