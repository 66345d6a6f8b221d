#pragma once

#include "controls/programforms.h"
#include "platform/ui/form.h"
#include "scores/windows/dialogprotocol.h"
#include "scores/windows/uploadclient.h"
#include "scores/toprecord.h"
#include "services/msgbox/msgprotocol.h"

#include <array>
#include <cstdint>
#include <string>

class ButtonEx;
class ImageControl;
class Label;
class Surface;

// What the high-score window works with; all of it is owned by main() and outlives the window.
struct TopListContext {
    ScoreUploadContext Files;  // the high-score file, the generator, the clock, the settings
    MsgProtocol& Msg;          // the reset question
    DialogProtocol& Dialog;    // the upload page
    std::string& PlayerName;   // the dialog's remembered name, untouched by the upload page
};

// The high-score window: the lists of the five levels one page at a time, a level button per page,
// the reset of the shown list, the way to the upload page and the online list. Made for one showing
// and destroyed when it closes.
class frmTopList final : public Form {
    Q_OBJECT
public:
    // Loads the window from its design data and fills all six pages from the high-score file; the
    // page of gameLevel (1..5) is shown with its button red.
    frmTopList(std::int16_t gameLevel, TopListContext& context, QWidget* owner);

    // Replaces the eight entries of the shown list with default entries, each with its own divisor,
    // through the file's rewrite; the rows show them once the file has taken them.
    void ResetTopList();

    // True when the upload button closed the window: its caller then opens the upload page.
    bool UpLoadAsked() const { return upLoadAsked_; }

    std::int16_t CurrentList = 0;  // the page shown, 0..5

    ImageControl* Image1 = nullptr;  // the title strip
    ImageControl* Image2 = nullptr;  // the icon
    std::array<Surface*, 6> picList{};
    std::array<Label*, 48> Label1{};  // "1:" .. "8:"
    std::array<Label*, 48> Label2{};  // the stored name, trailing blanks and all
    std::array<Label*, 48> Label3{};  // the score
    std::array<Label*, 48> Label4{};  // the day, in the system's short date format
    std::array<Label*, 48> Label5{};  // the playing time
    Label* labnet = nullptr;          // "High Score Online"
    std::array<ButtonEx*, 5> cmdLevel{};
    ButtonEx* cmdClear = nullptr;
    ButtonEx* cmdUpLoad = nullptr;
    ButtonEx* cmdColse = nullptr;

private:
    void Form_Load(std::int16_t gameLevel);
    void ShowRecord(int index, const TopRecord& record);
    void ShowPage(int index);
    void cmdLevel_Click(int index);
    void cmdClear_Click();
    void cmdUpLoad_Click();
    void cmdColse_Click();
    void labnet_Click();

    TopListContext& context_;
    FormControls controls_;
    bool upLoadAsked_ = false;
};

// The whole showing: the window loaded afresh, modal over owner until it closes, then destroyed;
// when its upload button closed it, pending events run once and the upload page opens.
void ShowTopList(std::int16_t gameLevel, TopListContext& context, QWidget* owner);

// The dialog's upload page, shown modally without owner, its upload button running the upload.
void ShowUpLoadPage(TopListContext& context);
