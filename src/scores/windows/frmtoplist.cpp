/*
 * Shows the high-score lists and lets the player reset one or go on to the upload. ShowTopList
 * makes the window; its constructor finds the controls, connects the buttons, and only then has
 * Form_Load read the file and fill the rows. One index serves both a record and its row of labels,
 * and CurrentList ties the shown page to the block of records a reset replaces. The upload button
 * only leaves a flag and hides the window, so ShowTopList can destroy it before the dialog opens.
 */
#include "scores/windows/frmtoplist.h"

#include "controls/buttonex.h"
#include "base/random.h"
#include "platform/ui/clickfilter.h"
#include "platform/ui/doevents.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/label.h"
#include "platform/files/shellopen.h"
#include "platform/ui/surface.h"
#include "scores/windows/frmdialog.h"
#include "scores/windows/uploadclient.h"
#include "scores/topfile.h"
#include "scores/topname.h"
#include "scores/toptext.h"
#include "services/msgbox/frmmsg.h"

#include <QDate>
#include <QLocale>
#include <QPointer>

namespace {

// The red channel is the low byte of a colour value, so 255 is pure red.
constexpr std::uint32_t ShownLevelColor = 255;  // red
constexpr std::uint32_t OtherLevelColor = 0;    // black

// Turns a stored record date into the user's own short date format by way of its year, month and
// day.
QString DayText(double recordDate)
{
    const RecordDay day = RecordDayOf(recordDate);
    return QLocale::system().toString(QDate(day.Year, day.Month, day.Day), QLocale::ShortFormat);
}

}  // namespace

frmTopList::frmTopList(std::int16_t gameLevel, TopListContext& context, QWidget* owner)
    : Form(owner), context_(context)
{
    setWindowFlag(Qt::Tool, true);  // out of the task bar, above its owner
    controls_ = LoadForm(*this, LoadWindowDesign(QStringLiteral("frmTopList")));
    const auto& c = controls_;
    Image1 = c.Get<ImageControl>(QStringLiteral("Image1"));
    Image2 = c.Get<ImageControl>(QStringLiteral("Image2"));
    // There are six pages but only five level buttons, so the two loops have different bounds.
    for (int p = 0; p < 6; ++p) picList[static_cast<std::size_t>(p)] = c.Get<Surface>(QStringLiteral("picList"), p);
    for (int i = 0; i < 48; ++i) {
        const auto at = static_cast<std::size_t>(i);
        Label1[at] = c.Get<Label>(QStringLiteral("Label1"), i);
        Label2[at] = c.Get<Label>(QStringLiteral("Label2"), i);
        Label3[at] = c.Get<Label>(QStringLiteral("Label3"), i);
        Label4[at] = c.Get<Label>(QStringLiteral("Label4"), i);
        Label5[at] = c.Get<Label>(QStringLiteral("Label5"), i);
        // Without its labels a row could not be shown: a design fault the tests catch.
        Q_ASSERT(Label1[at] && Label2[at] && Label3[at] && Label4[at] && Label5[at]);
        // The rank text is not changed by ShowRecord, so sizing it once here is enough.
        Label1[at]->adjustSize();
    }
    labnet = c.Get<Label>(QStringLiteral("labnet"), 20);
    for (int i = 0; i < 5; ++i) cmdLevel[static_cast<std::size_t>(i)] = c.Get<ButtonEx>(QStringLiteral("cmdLevel"), i);
    cmdClear = c.Get<ButtonEx>(QStringLiteral("cmdClear"));
    cmdUpLoad = c.Get<ButtonEx>(QStringLiteral("cmdUpLoad"));
    cmdColse = c.Get<ButtonEx>(QStringLiteral("cmdColse"));
    Q_ASSERT(Image1 && labnet && cmdLevel[0] && cmdLevel[4] && cmdClear && cmdUpLoad && cmdColse);
    for (const Surface* page : picList) Q_ASSERT(page);

    SetTitleStrip(Image1);
    labnet->adjustSize();
    ConnectClick(*labnet, [this] { labnet_Click(); });

    // The index is captured by value: the handler runs long after the loop variable is gone.
    for (int i = 0; i < 5; ++i)
        connect(cmdLevel[static_cast<std::size_t>(i)], &ButtonEx::Click, this, [this, i] { cmdLevel_Click(i); });
    connect(cmdClear, &ButtonEx::Click, this, &frmTopList::cmdClear_Click);
    connect(cmdUpLoad, &ButtonEx::Click, this, &frmTopList::cmdUpLoad_Click);
    connect(cmdColse, &ButtonEx::Click, this, &frmTopList::cmdColse_Click);
    // Comes last because it writes to the labels and buttons found above.
    Form_Load(gameLevel);
}

void frmTopList::Form_Load(std::int16_t gameLevel)
{
    const TopList records = ReadTopList(context_.Files.DataFolder, context_.Files.random, context_.Files.clock);
    for (int i = 0; i < TopRecordCount; ++i) ShowRecord(i, records[static_cast<std::size_t>(i)]);
    // The level counts from 1 and the page from 0: level 3 gives page 2, and out-of-range levels
    // are clamped, so 0 gives page 0 and 9 gives page 4. The result is always a valid index into
    // cmdLevel.
    CurrentList = static_cast<std::int16_t>(std::clamp<int>(gameLevel, 1, 5) - 1);
    ShowPage(CurrentList);
    cmdLevel[static_cast<std::size_t>(CurrentList)]->SetForeColor(ShownLevelColor);
}

// Fills one row from one record. Name and score are stored encoded and are decoded here; the
// labels are resized afterwards because their widths depend on the new text.
void frmTopList::ShowRecord(int index, const TopRecord& record)
{
    const auto at = static_cast<std::size_t>(index);
    Label2[at]->setText(QString::fromStdString(DecodeTopName(record)));
    Label3[at]->setText(QString::number(DecodeTopScore(record)));
    Label4[at]->setText(DayText(record.RecordDate));
    Label5[at]->setText(QString::fromStdString(FormatPlayTime(record.PlaySeconds)));
    for (Label* label : {Label2[at], Label3[at], Label4[at], Label5[at]}) label->adjustSize();
}

// The pages are not hidden, only restacked: the raised one covers the others.
void frmTopList::ShowPage(int index) { picList[static_cast<std::size_t>(index)]->raise(); }

void frmTopList::cmdLevel_Click(int index)
{
    // All five buttons are recoloured, so the one that was red before turns black without having
    // to be remembered.
    for (int i = 0; i < 5; ++i)
        cmdLevel[static_cast<std::size_t>(i)]->SetForeColor(i == index ? ShownLevelColor : OtherLevelColor);
    ShowPage(index);
    // A later reset works on this page, so it must follow every page change.
    CurrentList = static_cast<std::int16_t>(index);
}

void frmTopList::cmdClear_Click()
{
    ShowMsg(context_.Msg, this, true, 45, QStringLiteral("Are you sure to clear the high score records of this level?"));
    // The answer is read from the protocol, not from ShowMsg's result. The box sets it to false
    // when it loads, so closing it without pressing OK resets nothing.
    if (context_.Msg.blValue) ResetTopList();
}

void frmTopList::ResetTopList()
{
    // Reseeded before the rewrite, whose callback draws the default records from this generator.
    context_.Files.random.Reseed();
    // Each list occupies TopSlotCount consecutive records: with eight slots, page 2 covers records
    // 16 to 23.
    const int first = TopSlotCount * CurrentList;
    TopList written;
    const bool ok = RewriteTopList(context_.Files.DataFolder, context_.Files.random, context_.Files.clock, [&](TopList& records) {
        for (int i = first; i < first + TopSlotCount; ++i)
            records[static_cast<std::size_t>(i)] = MakeDefaultTopRecord(context_.Files.random, context_.Files.clock);
        // Keeps a copy of what goes into the file, so the rows can be redrawn from it without
        // reading the file again.
        written = records;
    });
    // A file that could not be rewritten keeps its entries, and so do the rows.
    if (!ok) return;
    for (int i = first; i < first + TopSlotCount; ++i) ShowRecord(i, written[static_cast<std::size_t>(i)]);
}

void frmTopList::cmdUpLoad_Click()
{
    // Set before hiding, because hiding ends the modal showing and ShowTopList then reads the
    // flag.
    upLoadAsked_ = true;
    hide();
}

void frmTopList::cmdColse_Click() { hide(); }

// The address is put together at each click from the settings.
void frmTopList::labnet_Click() { ShellOpen(OnlineListUrl(context_.Files.SettingsIni)); }

void ShowTopList(std::int16_t gameLevel, TopListContext& context, QWidget* owner)
{
    // Held by a guard: an owner destroyed while the window is open takes the window with it.
    QPointer<frmTopList> window = new frmTopList(gameLevel, context, owner);
    window->ShowModal();
    // Read before the window is deleted. The guard is tested first, since it is null if the owner
    // took the window with it.
    const bool upLoad = window && window->UpLoadAsked() && !window->isVisible();
    delete window.data();  // unloaded: the next showing loads afresh
    if (!upLoad) return;
    DoEvents();
    ShowUpLoadPage(context);
}

void ShowUpLoadPage(TopListContext& context)
{
    // Must be set before ShowDialog, which loads the dialog on the page named here.
    context.Dialog.ShowFormType = ShowUpLoad;
    ShowDialog(context.Dialog, context.PlayerName, context.Msg, nullptr,
               [&context](frmDialog& dialog) { UpLoadScores(dialog, context.Files); });
}
