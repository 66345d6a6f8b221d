#include "scores/windows/frmdialog.h"

#include "controls/buttonex.h"
#include "base/random.h"
#include "platform/ui/doevents.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/surface.h"
#include "services/msgbox/frmmsg.h"

#include <QPointer>

#include <algorithm>

frmDialog::frmDialog(DialogProtocol& protocol, std::string& playerName, MsgProtocol& msg, QWidget* owner)
    : Form(owner), protocol_(protocol), playerName_(playerName), msg_(msg)
{
    setWindowFlag(Qt::Tool, true);  // a tool window stays out of the task bar
    QFont face(QStringLiteral("Arial"));
    face.setPointSizeF(9.75);
    setFont(face);  // the window's font, which its buttons take as their container's
    const WindowDesign design = LoadWindowDesign(QStringLiteral("frmDialog"));
    controls_ = LoadForm(*this, design);
    const auto& c = controls_;
    picTop = c.Get<Surface>(QStringLiteral("picTop"));
    Image2 = c.Get<ImageControl>(QStringLiteral("Image2"));
    cmdColse = c.Get<ButtonEx>(QStringLiteral("cmdColse"));
    picSkin = {nullptr, c.Get<Surface>(QStringLiteral("picSkin"), 1), c.Get<Surface>(QStringLiteral("picSkin"), 2)};
    txtPlayInfo = {c.Get<TextBox>(QStringLiteral("txtPlayInfo"), 0)};
    cmdYesNo = {c.Get<ButtonEx>(QStringLiteral("cmdYesNo"), 0), c.Get<ButtonEx>(QStringLiteral("cmdYesNo"), 1)};
    txtAddress = c.Get<TextBox>(QStringLiteral("txtAddress"));
    picProcess = c.Get<Surface>(QStringLiteral("picProcess"));
    cmdUp = c.Get<ButtonEx>(QStringLiteral("cmdUp"));
    // Without its pages, boxes and buttons the dialog could not be answered: a design fault the tests catch.
    Q_ASSERT(picTop && cmdColse && picSkin[1] && picSkin[2] && txtPlayInfo[0] && cmdYesNo[0] && cmdYesNo[1] &&
             txtAddress && picProcess && cmdUp);

    // Both boxes centre what is typed; their colour and length limit come with the design.
    txtPlayInfo[0]->SetAlignment(Qt::AlignCenter);
    txtAddress->SetAlignment(Qt::AlignCenter);
    SetTitleStrip(picTop);
    connect(cmdColse, &ButtonEx::Click, this, &frmDialog::cmdColse_Click);
    connect(cmdYesNo[0], &ButtonEx::Click, this, [this] { cmdYesNo_Click(0); });
    connect(cmdYesNo[1], &ButtonEx::Click, this, [this] { cmdYesNo_Click(1); });
    connect(cmdUp, &ButtonEx::Click, this, &frmDialog::cmdUp_Click);
    // Enter in the name box does what OK does; every other key goes into the box.
    connect(txtPlayInfo[0], &TextBox::ReturnPressed, this, [this] { cmdYesNo_Click(0); });
    Form_Load();
}

void frmDialog::Form_Load()
{
    // Any value but the upload page's opens the name page.
    const bool upload = protocol_.ShowFormType == ShowUpLoad;
    if (!upload) txtPlayInfo[0]->SetText(QString::fromStdString(playerName_));
    GradientStart = 0xFFC0C0;
    GradientEnd = 0xC00000;
    txtAddress->SetText({});
    picProcess->Clear();  // the bar starts empty in its back colour
    Surface* page = picSkin[static_cast<std::size_t>(upload ? ShowUpLoad : ShowPlayerInfo)];
    page->raise();
    // The page in front takes the keys: the address box on the upload page, the name box on the name page.
    (upload ? txtAddress : txtPlayInfo[0])->setFocus();
}

void frmDialog::cmdYesNo_Click(int index)
{
    if (index == 0) {
        const QString name = txtPlayInfo[0]->Text();
        if (name.isEmpty()) {
            ShowMsg(msg_, this, false, 65, QStringLiteral("Please enter your name."));
            return;
        }
        playerName_ = name.toStdString();
    } else {
        playerName_.clear();
    }
    hide();
}

void frmDialog::cmdColse_Click() { hide(); }

void frmDialog::cmdUp_Click()
{
    // Events are handled while the upload runs: a second press meanwhile starts nothing.
    if (uploading_) return;
    if (txtAddress->Text().isEmpty()) {
        ShowMsg(msg_, this, false, 60, QStringLiteral("Please enter your address."));
        return;
    }
    uploading_ = true;
    DrawGradient(*picProcess, 1);
    DoEvents();
    DoEvents();
    const QPointer<frmDialog> self(this);
    if (UpLoadScores) UpLoadScores(*this);
    if (self) uploading_ = false;
}

void frmDialog::DrawGradient(Surface& pic, std::int16_t Value)
{
    const QImage& image = pic.Image();
    const int w = image.width();
    const int h = image.height();
    const long long n = RoundHalfEven(static_cast<double>(w - 1) * Value / 22.0);
    const long long last = std::min<long long>({n, w - 1, 32767});
    for (int i = 0; i <= last; ++i)
        pic.DrawVerticalLine(i, 0, h - 1, BlendColors(GradientStart, GradientEnd, w - 1, static_cast<std::int16_t>(i)));
    pic.Refresh();
}

bool ShowDialog(DialogProtocol& protocol, std::string& playerName, MsgProtocol& msg, QWidget* owner,
                std::function<void(frmDialog&)> upload)
{
    // Held by a guard: an owner destroyed while the dialog is open takes the dialog with it.
    QPointer<frmDialog> dialog = new frmDialog(protocol, playerName, msg, owner);
    dialog->UpLoadScores = std::move(upload);
    const bool closed = ShowUntilClosed(*dialog);
    delete dialog.data();  // unloaded: the next showing loads afresh
    return closed;
}

double SafeDivide(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

std::uint32_t BlendColors(std::uint32_t lColor1, std::uint32_t lColor2, std::int32_t lSteps, std::int16_t pos)
{
    lSteps = std::max(lSteps, 2);
    if (pos == 0) return lColor1;
    if (pos == lSteps + 1) return lColor2;
    std::uint32_t result = 0;
    for (const int shift : {0, 8, 16}) {
        const int from = static_cast<int>((lColor1 >> shift) & 0xFFu);
        const int to = static_cast<int>((lColor2 >> shift) & 0xFFu);
        const float step = static_cast<float>(SafeDivide(to - from, lSteps));
        // A position beyond the blend's ends stays within the channel rather than spilling into the next.
        const long long channel = std::clamp<long long>(RoundHalfEven(from + pos * static_cast<double>(step)), 0, 255);
        result |= static_cast<std::uint32_t>(channel) << shift;
    }
    return result;
}
