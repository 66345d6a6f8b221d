/*
 * Drives the high-score window and its upload page with simulated mouse clicks, against a list
 * file in a fresh temporary folder, and compares labels, colours and file bytes with worked-out
 * values. init() rebuilds the folder, the 48 entries and the recording opener before a test, and
 * Context() bundles them with the clock, random source and settings for the window. ShowTopList()
 * and ShowUpLoadPage() block until their windows close, so the tests first arm the player's steps
 * with WhenModal(), copy what they saw into locals, and check the file after the call returns.
 */
#include "controls/buttonex.h"
#include "fixedclock.h"
#include "httptestserver.h"
#include "base/random.h"
#include "modaldriver.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/label.h"
#include "platform/files/programfolder.h"
#include "platform/files/shellopen.h"
#include "platform/ui/surface.h"
#include "platform/ui/systemcolor.h"
#include "platform/ui/textbox.h"
#include "render/pictures.h"
#include "scores/windows/frmdialog.h"
#include "scores/windows/frmtoplist.h"
#include "scores/windows/uploadclient.h"
#include "scores/topfile.h"
#include "scores/topname.h"
#include "scores/toptext.h"
#include "services/msgbox/frmmsg.h"
#include "services/settings/inifile.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Differs from EntryDay so that a row made by a reset can be told from a row made by init(). The
// time of day is there on purpose: the reset test expects the bare date in the record, so 18:45:10
// must not get into it.
const double Today = OleDateFromCivil(2024, 3, 15, 18, 45, 10);
const double EntryDay = OleDateFromCivil(2023, 11, 2);

// rect() is in the widget's own coordinates, as mouseClick() expects, so the widget's place in its
// window does not matter.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// A record takes 40 bytes and index counts from 0: index 8, the first record of list 2, gives
// bytes 320 to 359.
QByteArray RecordBytes(const QByteArray& file, int index) { return file.mid(index * 40, 40); }

// The page of the window that lies in front, seen through an empty spot of the pages' area.
int FrontPage(frmTopList& window)
{
    // The point (370, 284) lies inside the pages' rectangle, right of and below the text of the
    // last row. childAt() returns the topmost child there, so a label reaching this spot would be
    // found instead of its page and the result would be -1.
    QWidget* top = window.childAt(10 + 360, 88 + 196);
    for (int p = 0; p < 6; ++p)
        if (top == window.picList[static_cast<std::size_t>(p)]) return p;
    return -1;
}

}  // namespace

// One object serves all tests of the run, so a member keeps its state from test to test unless
// init() sets it again; random_, for one, simply continues its sequence.
class FrmTopListTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around every test function and
    // every data row. A slot whose name ends in _data supplies the rows for the slot named before
    // the suffix.
    void initTestCase();
    void init();
    void cleanup();
    void FaceMatchesTheDesign();
    void RowLabelsStandInTheirColumns_data();
    void RowLabelsStandInTheirColumns();
    void RowsShowTheFile();
    void OpensOnTheGameLevelsPage();
    void LevelButtonsTurnPagesAndColours();
    void ResetChangesOnlyTheShownList();
    void NoToTheQuestionChangesNothing();
    void OnlineListIsLevelOneOfTheServer_data();
    void OnlineListIsLevelOneOfTheServer();
    void UploadButtonClosesThenOpensTheUploadPage();
    void UploadPageSendsToTheServerOfTheSettings();
    void CloseButtonClosesWithoutUpload();

private:
    QByteArray FileBytes() const;
    TopListContext Context();

    // Assigning a new folder in init() deletes the previous one with its files.
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path data_;
    FixedClock clock_{Today};
    // Initialised from clock_, so clock_ has to stay declared above it.
    Random random_{clock_, 11};
    CIniFile settings_;
    MsgProtocol msg_;
    DialogProtocol dialog_;
    std::string playerName_;
    // The addresses handed to the shell opener, in order of arrival; the tests record them instead
    // of starting a browser.
    std::vector<QUrl> opened_;
};

void FrmTopListTest::initTestCase()
{
    InitPictures();
    SetModuleFolder(qEnvironmentVariable("VANTORIX_RUNTIME_DIR"));  // the network module the build made
}

void FrmTopListTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    data_ = dir_->path().toStdString();
    // Points the settings at a file in the new folder, where none exists yet, so a server address
    // saved by one test does not reach the next.
    settings_.File = dir_->filePath(QStringLiteral("set.ini"));
    opened_.clear();
    playerName_ = "Remembered";
    // Starts on a page other than the upload page, so that the upload test can see the value
    // change.
    dialog_.ShowFormType = ShowPlayerInfo;
    // The lambda holds this, so cleanup() takes it back before the test object can go away.
    SetShellOpener([this](const QUrl& url) {
        opened_.push_back(url);
        return true;
    });

    // 48 distinct entries, made on EntryDay: record r is "P" and r, 100 * r points in r minutes and r
    // seconds; record 9 has a full 20-character name.
    clock_.Set(EntryDay);
    TopList records;
    for (int r = 1; r <= TopRecordCount; ++r) {
        std::string name = "P";
        name += std::to_string(r);
        if (r == 9) name = "Twenty-character-nmX-cut";
        // r counts from 1 and the array from 0; eight records make a list, so r 1 to 8 fill level
        // 1 and r 41 to 48 fill page 6. The play time 61 * r gives 244 seconds for r = 4, shown as
        // 0h4m4s.
        records[static_cast<std::size_t>(r - 1)] =
            MakeTopRecord(name, static_cast<std::int16_t>(100 * r), 61 * r, random_, clock_);
    }
    QVERIFY(WriteTopList(data_, records));
    clock_.Set(Today);
}

void FrmTopListTest::cleanup() { SetShellOpener({}); }

// A file that cannot be opened gives an empty array, which differs in size from any written list.
QByteArray FrmTopListTest::FileBytes() const
{
    QFile file(QString::fromStdString((data_ / TopFileName).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tests keep the result in a local declared before the window, so that it outlives the window
// using it.
TopListContext FrmTopListTest::Context()
{
    return TopListContext{ScoreUploadContext{data_, random_, clock_, settings_, HttpTimeouts{}}, msg_, dialog_,
                          playerName_};
}

void FrmTopListTest::FaceMatchesTheDesign()
{
    // The window is never shown here: what is compared must already be in place after
    // construction.
    TopListContext context = Context();
    frmTopList window(1, context, nullptr);
    QCOMPARE(window.size(), QSize(390, 300));
    QCOMPARE(window.windowTitle(), QStringLiteral("Top"));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    for (const Surface* page : window.picList) {
        QCOMPARE(page->geometry(), QRect(10, 88, 369, 201));
        QCOMPARE(page->BackColor(), 0xE0E0E0u);
    }
    // Row k of a page lies at y 8 + 24k; the five labels at x 8, 24, 176, 224 and 296.
    const int i = 8 * 4 + 6;  // page 5, slot 7
    // picList counts from 0, so page 5 is picList[4]; rows count from 0 as well, which puts slot 7
    // at y 8 + 24 * 6 = 152.
    QCOMPARE(window.Label1[i]->parentWidget(), window.picList[4]);
    QCOMPARE(window.Label1[i]->text(), QStringLiteral("7:"));
    QCOMPARE(window.Label1[i]->pos(), QPoint(8, 8 + 24 * 6));
    QCOMPARE(window.Label5[i]->pos(), QPoint(296, 8 + 24 * 6));
    QCOMPARE(window.labnet->text(), QStringLiteral("High Score Online"));
    QVERIFY(window.labnet->font().underline() && window.labnet->font().bold());
    QCOMPARE(window.labnet->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(window.labnet->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(window.cmdLevel[3]->Caption(), QStringLiteral("4"));
}

void FrmTopListTest::RowLabelsStandInTheirColumns_data()
{
    QTest::addColumn<int>("column");  // Label1 .. Label5
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("caption");  // Label1's fixed caption; empty: not looked at

    // The page is index / 8 and the row index % 8. Index 21 is page 2, row 5, so y is 8 + 24 * 5 =
    // 128; indexes 15, 39 and 47 are last rows, at y 176.
    QTest::newRow("Label1(0)") << 1 << 0 << 0 << QPoint(8, 8) << "1:";
    QTest::newRow("Label1(15)") << 1 << 15 << 1 << QPoint(8, 176) << "8:";
    QTest::newRow("Label1(47)") << 1 << 47 << 5 << QPoint(8, 176) << "8:";
    QTest::newRow("Label2(8)") << 2 << 8 << 1 << QPoint(24, 8) << "";
    QTest::newRow("Label3(21)") << 3 << 21 << 2 << QPoint(176, 128) << "";
    QTest::newRow("Label4(39)") << 4 << 39 << 4 << QPoint(224, 176) << "";
    QTest::newRow("Label5(40)") << 5 << 40 << 5 << QPoint(296, 8) << "";
}

// The 240 row labels are one design of five columns: each in its page and row, Arial 9, in the
// window's text colour, without a background.
void FrmTopListTest::RowLabelsStandInTheirColumns()
{
    QFETCH(int, column);
    QFETCH(int, index);
    QFETCH(int, page);
    QFETCH(QPoint, place);
    QFETCH(QString, caption);
    TopListContext context = Context();
    frmTopList window(1, context, nullptr);
    // Pointers to the five arrays let a data row choose its column by number; columns count from
    // 1, hence the column - 1 below.
    const std::array<Label*, 48>* columns[] = {&window.Label1, &window.Label2, &window.Label3, &window.Label4,
                                               &window.Label5};
    Label* label = (*columns[column - 1])[static_cast<std::size_t>(index)];
    QCOMPARE(label->objectName(), QStringLiteral("Label%1(%2)").arg(column).arg(index));
    QCOMPARE(label->parentWidget(), window.picList[static_cast<std::size_t>(page)]);
    QCOMPARE(label->pos(), place);
    if (!caption.isEmpty()) QCOMPARE(label->text(), caption);
    QCOMPARE(label->font().family(), QStringLiteral("Arial"));
    // pointSizeF() returns -1 for a font whose size was set in pixels, so this also proves that
    // the size was given in points.
    QCOMPARE(label->font().pointSizeF(), 9.0);
    QVERIFY(!label->font().bold() && !label->font().underline());
    QCOMPARE(label->palette().color(QPalette::WindowText), window.palette().color(QPalette::WindowText));
    QVERIFY(!label->autoFillBackground());
    // isVisible() would be false for a window that was not shown; isVisibleTo() asks whether the
    // label would appear along with the window.
    QVERIFY(label->isVisibleTo(&window));
}

void FrmTopListTest::RowsShowTheFile()
{
    TopListContext context = Context();
    frmTopList window(1, context, nullptr);
    // Formatted with the system locale's short form, so the expected text follows the machine the
    // test runs on instead of one fixed notation.
    const QString day = QLocale::system().toString(QDate(2023, 11, 2), QLocale::ShortFormat);
    for (int r = 1; r <= TopRecordCount; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        QCOMPARE(window.Label3[i]->text(), QString::number(100 * r));
        QCOMPARE(window.Label4[i]->text(), day);
        QCOMPARE(window.Label5[i]->text(), QString::fromStdString(FormatPlayTime(61 * r)));
    }
    // The stored name with its trailing blanks; a longer name lost what followed the 20th character.
    QCOMPARE(window.Label2[0]->text(), QStringLiteral("P1                  "));
    QCOMPARE(window.Label2[8]->text(), QStringLiteral("Twenty-character-nmX"));
    QCOMPARE(window.Label2[47]->text(), QStringLiteral("P48                 "));  // page 6 is filled too
}

void FrmTopListTest::OpensOnTheGameLevelsPage()
{
    TopListContext context = Context();
    frmTopList window(3, context, nullptr);
    window.show();
    // The constructor takes a level from 1, CurrentList counts from 0: level 3 is list 2.
    QCOMPARE(window.CurrentList, std::int16_t{2});
    QCOMPARE(FrontPage(window), 2);
    QCOMPARE(window.cmdLevel[2]->ForeColor(), 255u);
    // Before the first click the others keep the design's colour, the button-text colour.
    for (int i : {0, 1, 3, 4}) QCOMPARE(window.cmdLevel[static_cast<std::size_t>(i)]->ForeColor(), ColorButtonText);
}

void FrmTopListTest::LevelButtonsTurnPagesAndColours()
{
    TopListContext context = Context();
    frmTopList window(3, context, nullptr);
    window.show();
    // Waits until the window is really on screen before mouse events are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Click(window.cmdLevel[0]);
    QCOMPARE(window.CurrentList, std::int16_t{0});
    QCOMPARE(FrontPage(window), 0);
    QCOMPARE(window.cmdLevel[0]->ForeColor(), 255u);
    // After a click the buttons that are not chosen hold the plain value 0, not the design's
    // system colour they had on opening. The second click below checks that the button lit before
    // is put back as well.
    for (int i = 1; i < 5; ++i) QCOMPARE(window.cmdLevel[static_cast<std::size_t>(i)]->ForeColor(), 0u);
    Click(window.cmdLevel[4]);
    QCOMPARE(FrontPage(window), 4);
    QCOMPARE(window.cmdLevel[4]->ForeColor(), 255u);
    QCOMPARE(window.cmdLevel[0]->ForeColor(), 0u);
}

void FrmTopListTest::ResetChangesOnlyTheShownList()
{
    const QByteArray before = FileBytes();
    TopListContext context = Context();
    ModalWatchdog dog;
    QString question;
    QPointer<frmTopList> shown;
    // Armed before ShowTopList(), which does not return while the window is open. In the same way
    // the answer to the question is armed before the click on cmdClear, because that click returns
    // only after the question has closed.
    WhenModal<frmTopList>([&](frmTopList& window) {
        shown = &window;
        // The window opened on level 1; turning to list 2 first shows that the reset follows the
        // page in front, not the level passed in.
        Click(window.cmdLevel[1]);  // list 2
        WhenModal<frmMsg>([&](frmMsg& box) {
            question = box.labMsg->text();
            QCOMPARE(box.labMsg->x(), 45);
            Click(box.cmdYesNo[0]);
        });
        Click(window.cmdClear);
        // The rows of the shown page changed at once.
        const QString day = QLocale::system().toString(QDate(2024, 3, 15), QLocale::ShortFormat);
        for (int i = 8; i < 16; ++i) {
            const auto at = static_cast<std::size_t>(i);
            QCOMPARE(window.Label2[at]->text(), QStringLiteral("vantorix.test       "));
            QCOMPARE(window.Label3[at]->text(), QStringLiteral("10"));
            QCOMPARE(window.Label4[at]->text(), day);
            QCOMPARE(window.Label5[at]->text(), QStringLiteral("0h15m0s"));
        }
        // Record 8 is the last row of list 1, directly before the cleared rows, and keeps its 800
        // points.
        QCOMPARE(window.Label3[7]->text(), QStringLiteral("800"));
        Click(window.cmdColse);
    });
    ShowTopList(1, context, nullptr);
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(!shown);  // unloaded when it closed
    QCOMPARE(question, QStringLiteral("Are you sure to clear the high score records of this level?"));

    const QByteArray after = FileBytes();
    QCOMPARE(after.size(), before.size());
    // Raw bytes are compared, not decoded values: making an entry draws a random divisor, so a
    // neighbour that was rebuilt with the same score could still show up as changed.
    for (int i = 0; i < TopRecordCount; ++i)
        if (i < 8 || i >= 16) QCOMPARE(RecordBytes(after, i), RecordBytes(before, i));
    const TopList records = ReadTopList(data_, random_, clock_);
    std::set<std::int16_t> divisors;
    for (int i = 8; i < 16; ++i) {
        const TopRecord& record = records[static_cast<std::size_t>(i)];
        QCOMPARE(DecodeTopScore(record), std::int16_t{10});
        QCOMPARE(record.PlaySeconds, 900);
        QVERIFY(record.Uploaded);  // never sent by the upload
        QCOMPARE(record.RecordDate, OleDateFromCivil(2024, 3, 15));
        divisors.insert(record.ScoreKey);
    }
    // A single divisor shared by the list would leave one element in the set. Eight different ones
    // cannot be demanded, since random draws may repeat.
    QVERIFY(divisors.size() > 1);  // each entry drew its own divisor
    // The scratch copy used for the rewrite must be gone once the list is in place.
    QVERIFY(!fs::exists(data_ / TopScratchFileName));
}

void FrmTopListTest::NoToTheQuestionChangesNothing()
{
    const QByteArray before = FileBytes();
    TopListContext context = Context();
    ModalWatchdog dog;
    QStringList rowsBefore, rowsAfter;
    WhenModal<frmTopList>([&](frmTopList& window) {
        for (Label* label : window.Label2) rowsBefore << label->text();
        // Both refusals go to the same open window, and each needs its own armed handler; 1 is
        // also the index of the button in cmdYesNo, while -1 stands for no index.
        for (const int answer : {1, -1}) {  // Cancel, then the close button
            WhenModal<frmMsg>([answer](frmMsg& box) { Click(answer < 0 ? box.cmdColse : box.cmdYesNo[1]); });
            Click(window.cmdClear);
        }
        for (Label* label : window.Label2) rowsAfter << label->text();
        Click(window.cmdColse);
    });
    ShowTopList(2, context, nullptr);
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(rowsAfter, rowsBefore);
    QCOMPARE(FileBytes(), before);
}

void FrmTopListTest::OnlineListIsLevelOneOfTheServer_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("url");
    // The accepted address keeps its scheme, host and port, and its final slash is not doubled. A
    // refused setting is replaced by the default address as a whole, not trimmed to its usable
    // part.
    QTest::newRow("no setting") << QString() << "http://www.vantorix.example/vantorix/toplist.asp?level=1";
    QTest::newRow("own server") << "https://scores.example.org:8443/"
                                << "https://scores.example.org:8443/vantorix/toplist.asp?level=1";
    QTest::newRow("not http") << "javascript:alert(1)" << "http://www.vantorix.example/vantorix/toplist.asp?level=1";
    QTest::newRow("a path smuggled in") << "http://evil.example/x?y"
                                        << "http://www.vantorix.example/vantorix/toplist.asp?level=1";
}

void FrmTopListTest::OnlineListIsLevelOneOfTheServer()
{
    QFETCH(QString, setting);
    QFETCH(QString, url);
    // An empty value means that the key is not written at all, which is a different case from a
    // key with empty text.
    if (!setting.isEmpty()) settings_.SaveSetting(QStringLiteral("Settings"), QStringLiteral("ScoreServer"), setting);
    TopListContext context = Context();
    frmTopList window(2, context, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Click(window.cmdLevel[4]);  // page 5 shown: the link still asks for level 1
    // Pressed on the link and released beside it: no click.
    QTest::mousePress(window.labnet, Qt::LeftButton, {}, QPoint(3, 3));
    // Five pixels beyond the right edge, so the release falls outside the link. Together with the
    // right-button click it must leave opened_ empty before the real click is counted.
    QTest::mouseRelease(window.labnet, Qt::LeftButton, {}, QPoint(window.labnet->width() + 5, 3));
    QTest::mouseClick(window.labnet, Qt::RightButton, {}, QPoint(3, 3));
    QCOMPARE(opened_.size(), std::size_t{0});
    QTest::mouseClick(window.labnet, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(opened_.size(), std::size_t{1});
    QCOMPARE(opened_[0].toString(), url);
    QVERIFY(window.isVisible());
}

void FrmTopListTest::UploadButtonClosesThenOpensTheUploadPage()
{
    TopListContext context = Context();
    QPointer<frmTopList> shown;
    bool windowGoneAtUpload = false;
    bool uploadPage = false;
    // The four flags start at the values that fail the checks below, so a handler that never ran
    // cannot pass the test.
    bool owned = true;
    bool addressFirst = false;
    ModalWatchdog dog;
    WhenModal<frmTopList>([&](frmTopList& window) {
        shown = &window;
        // Runs after the list window has been destroyed, so it may use the locals of the test but
        // not the window reference of the enclosing handler.
        WhenModal<frmDialog>([&](frmDialog& dialog) {
            // The QPointer turns null when the window is deleted, which tells a deleted window
            // from a hidden one.
            windowGoneAtUpload = !shown;
            // isVisible() is also true for a page covered by another, so childAt() near the page's
            // corner checks that it lies in front.
            uploadPage = dialog.picSkin[ShowUpLoad]->isVisible() &&
                         dialog.childAt(dialog.picSkin[ShowUpLoad]->geometry().bottomRight() - QPoint(2, 2)) ==
                             dialog.picSkin[ShowUpLoad];
            owned = dialog.parentWidget() != nullptr;
            addressFirst = dialog.focusWidget() == dialog.txtAddress;
            Click(dialog.cmdColse);
        });
        Click(window.cmdUpLoad);
    });
    ShowTopList(1, context, nullptr);
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(windowGoneAtUpload);
    QVERIFY(uploadPage);
    QVERIFY(!owned);
    QVERIFY(addressFirst);  // the address box takes the keys first
    QCOMPARE(dialog_.ShowFormType, ShowUpLoad);
    QCOMPARE(playerName_, std::string("Remembered"));
}

void FrmTopListTest::UploadPageSendsToTheServerOfTheSettings()
{
    // Without this a proxy named in the environment could take the requests meant for the local
    // test server.
    UnsetProxyEnvironment();
    HttpTestServer server;
    settings_.SaveSetting(QStringLiteral("Settings"), QStringLiteral("ScoreServer"), QString::fromStdString(server.Base()));
    // Two unsent entries among sent ones: records 4 and 20 (lists 1 and 3).
    TopList records = ReadTopList(data_, random_, clock_);
    // i counts from 0, so 3 and 19 are records 4 and 20; 3 / 8 = 0 and 19 / 8 = 2 give levels 1
    // and 3 in the requests.
    for (std::size_t i = 0; i < records.size(); ++i) records[i].Uploaded = i != 3 && i != 19;
    QVERIFY(WriteTopList(data_, records));

    TopListContext context = Context();
    ModalWatchdog dog;
    std::int16_t lastLevel = 0;
    QColor barEnd;
    WhenModal<frmDialog>([&](frmDialog& dialog) {
        dialog.txtAddress->SetText(QStringLiteral("Köln & Co"));
        Click(dialog.cmdUp);
        // Read directly after the click, so the upload has to be finished when the click returns.
        // Level and colour are copied out because the page is closed before they are compared.
        lastLevel = dialog.upGameLevel;
        barEnd = dialog.picProcess->Image().pixelColor(dialog.picProcess->width() - 1, 5);
        Click(dialog.cmdColse);
    });
    ShowUpLoadPage(context);
    VERIFY_NO_WATCHDOG(dog);

    const auto requests = server.Requests();
    QCOMPARE(requests.size(), std::size_t{2});
    QCOMPARE(requests[0].Path, std::string("/vantorix/upload.asp"));
    QVERIFY2(requests[0].Query.starts_with("level=1&playername=P4&upscore=400&update=2023-11-02&uptime=0h4m4s&"),
             requests[0].Query.c_str());
    QVERIFY(requests[1].Query.starts_with("level=3&playername=P20&"));
    for (const RecordedRequest& request : requests) {
        // The address goes out as percent-encoded UTF-8: ö becomes C3 B6, and the ampersand must
        // become %26, or it would end the field and start a new one.
        QVERIFY(request.Query.ends_with("&address=K%C3%B6ln%20%26%20Co"));
        QCOMPARE(request.Header("Content-Type"), std::string("application/x-www-form-urlencoded"));
    }
    // The upload goes on through level 6 although the last unsent entry was in list 3.
    QCOMPARE(lastLevel, std::int16_t{6});
    QCOMPARE(barEnd, QColor(0, 0, 0xC0));  // the bar ran to full: its last column is the end colour
    // Read back from the file, so the sent marks must have been stored and not just kept in
    // memory.
    for (const TopRecord& record : ReadTopList(data_, random_, clock_)) QVERIFY(record.Uploaded);
}

void FrmTopListTest::CloseButtonClosesWithoutUpload()
{
    const QByteArray before = FileBytes();
    TopListContext context = Context();
    ModalWatchdog dog;
    WhenModal<frmTopList>([](frmTopList& window) { Click(window.cmdColse); });
    ShowTopList(5, context, nullptr);
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(FileBytes(), before);
}

// The class with Q_OBJECT is defined in this .cpp, so the generated moc source has to be included
// after it.
QTEST_MAIN(FrmTopListTest)
#include "tst_frmtoplist.moc"
