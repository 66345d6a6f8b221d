#pragma once

#include "controls/programforms.h"
#include "platform/ui/form.h"
#include "services/msgbox/msgprotocol.h"

#include <QString>

#include <array>

class ButtonEx;
class ImageControl;
class Label;

// The program's own message box: a notice with one OK button, or a question with OK and Cancel.
// It is made for one showing and destroyed when it closes; the answer stays in the protocol.
class frmMsg final : public Form {
    Q_OBJECT
public:
    // Loads the box and runs its set-up with the protocol's blYesNo: blValue false, and either the
    // two answer buttons or the single OK shown.
    frmMsg(MsgProtocol& protocol, QWidget* owner);

    ImageControl* Image1 = nullptr;
    ImageControl* imgTop = nullptr;
    Label* labMsg = nullptr;
    std::array<ButtonEx*, 3> cmdYesNo{};
    ButtonEx* cmdColse = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void cmdYesNo_Click(int index);
    void cmdColse_Click();

    MsgProtocol& protocol_;
    FormControls controls_;
};

// The whole calling protocol: blYesNo, the label's left edge and text, then a modal show over owner
// (a null owner centres the box on the screen). The answer is in msg.blValue afterwards. False when
// the program began closing while the box was open.
bool ShowMsg(MsgProtocol& msg, QWidget* owner, bool yesNo, int labelLeft, const QString& text);
