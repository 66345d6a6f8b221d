#include "services/msgbox/frmmsg.h"

#include "controls/buttonex.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/label.h"

#include <QPointer>

frmMsg::frmMsg(MsgProtocol& protocol, QWidget* owner) : Form(owner), protocol_(protocol)
{
    setWindowFlag(Qt::Tool, true);  // a tool window stays out of the task bar and above its owner
    controls_ = LoadForm(*this, LoadWindowDesign(QStringLiteral("frmMsg")));
    Image1 = controls_.Get<ImageControl>(QStringLiteral("Image1"));
    imgTop = controls_.Get<ImageControl>(QStringLiteral("imgTop"));
    labMsg = controls_.Get<Label>(QStringLiteral("labMsg"));
    for (int i = 0; i < 3; ++i) cmdYesNo[static_cast<std::size_t>(i)] = controls_.Get<ButtonEx>(QStringLiteral("cmdYesNo"), i);
    cmdColse = controls_.Get<ButtonEx>(QStringLiteral("cmdColse"));
    // Without its label and buttons the box could not be answered: a design fault the tests catch.
    Q_ASSERT(imgTop && labMsg && cmdYesNo[0] && cmdYesNo[1] && cmdYesNo[2] && cmdColse);

    labMsg->setWordWrap(true);
    labMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTitleStrip(imgTop);
    for (int i = 0; i < 3; ++i)
        connect(cmdYesNo[static_cast<std::size_t>(i)], &ButtonEx::Click, this, [this, i] { cmdYesNo_Click(i); });
    connect(cmdColse, &ButtonEx::Click, this, &frmMsg::cmdColse_Click);
    Form_Load();
}

void frmMsg::Form_Load()
{
    protocol_.blValue = false;
    cmdYesNo[0]->setVisible(protocol_.blYesNo);
    cmdYesNo[1]->setVisible(protocol_.blYesNo);
    cmdYesNo[2]->setVisible(!protocol_.blYesNo);
}

void frmMsg::cmdYesNo_Click(int index)
{
    if (index == 0) protocol_.blValue = true;
    if (index == 1) protocol_.blValue = false;
    hide();
}

void frmMsg::cmdColse_Click() { hide(); }

void frmMsg::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // Every showing is centred on the window that owns it.
    if (const QWidget* owner = parentWidget()) {
        const QRect area = owner->window()->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

bool ShowMsg(MsgProtocol& msg, QWidget* owner, bool yesNo, int labelLeft, const QString& text)
{
    msg.blYesNo = yesNo;
    // Held by a guard: an owner destroyed while the box is open takes the box with it.
    QPointer<frmMsg> box = new frmMsg(msg, owner);
    box->labMsg->move(labelLeft, box->labMsg->y());
    box->labMsg->setText(text);
    const bool closed = ShowUntilClosed(*box);
    delete box.data();  // unloaded: the next showing loads afresh
    return closed;
}
