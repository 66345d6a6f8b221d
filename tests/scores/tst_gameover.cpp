/*
 * Checks the end of a game, from the notice over the name page to the rewritten list file and the
 * summaries in memory. Rig runs DecideGameOver() alone, acting as its port with real windows over
 * a small owner, while GameFolder prepares a program folder from which the last three tests run
 * the whole main window on a board with two empty cells. The notice and the name page block their
 * caller, so the player's steps are armed with WhenModal() before the game over starts. Tests that
 * quit or close the program start it from a zero timer inside exec().
 */
#include "controls/buttonex.h"
#include "fixedclock.h"
#include "game/rules.h"
#include "game/savedgame.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programstate.h"
#include "modaldriver.h"
#include "platform/ui/formtimer.h"
#include "platform/files/programfolder.h"
#include "platform/ui/surface.h"
#include "render/pictures.h"
#include "scores/windows/frmdialog.h"
#include "scores/windows/gameover.h"
#include "services/msgbox/frmmsg.h"
#include "session/session.h"
#include "toplistfixture.h"

#include <QDir>
#include <QFile>
#include "platform/ui/label.h"
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>


namespace fs = std::filesystem;

namespace {

// Limits the size of the files this process writes for its lifetime (a write past it fails with
// EFBIG, as one on a full disk fails with ENOSPC), then lifts the limit again.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Comes before the limit is set: by default SIGXFSZ ends the process, and only when it is
        // ignored does the write return with EFBIG. The signal stays ignored afterwards.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Lowers just the soft limit. The hard one stays, because a process without privileges
        // could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
    // A copy would restore the old limit when it is destroyed, while the first object still counts
    // on the limit.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// Says how the name page is answered. NotAsked means that no page is expected, so Answer() arms no
// handler for one; the enum is unscoped so that it converts to Answer()'s int parameter.
enum NameWay { NotAsked = -1, TypeAndOk = 0, Cancel = 1, CloseButton = 2 };

// Gives an empty array for a file that cannot be opened.
QByteArray ReadBytes(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the player saw of one game over.
struct Seen {
    QString message;
    // Stays -1 if the notice never appeared, which no expected position matches.
    int messageLeft = -1;
    bool messageOverOwner = false;
    bool askedForName = false;
    // Remains empty when no page was shown, which agrees with the table's rows that expect no
    // page, as they have no earlier name.
    QString offeredName;
};

// A game over on its own: an owner window with the board and the best-score label, which the game
// over reaches through its port, the two windows of the game over, a data folder holding the
// fixture lists, and summaries read from them.
class Rig final : public GameOverPort {
public:
    Rig()
    {
        data_ = fs::path(dir_.path().toStdString()) / "data";
        fs::create_directories(data_);
        records = ListsOfEight(random, clock);
        QVERIFY(WriteTopList(data_, records));
        original = ReadBytes(File());
        // Made from the same records that were just written, so file and summaries agree before
        // the first game.
        scores.Summaries = SummarizeTopList(records);
        owner.resize(530, 390);
        picMain = new QWidget(&owner);
        labMax = new Label({}, &owner);
        owner.show();
    }

    fs::path File() const { return data_ / TopFileName; }
    const fs::path& Data() const { return data_; }

    void Play(int level, int score, int seconds)
    {
        game.GameLevel = static_cast<std::int16_t>(level);
        game.Score = static_cast<std::int16_t>(score);
        // The game's length is not stored but follows from its start: times are in days, so the
        // start is set back by seconds / 86400. The fixed clock does not move while the windows
        // are open, which keeps the result at the wanted second.
        game.StartTime = clock.Now() - seconds / 86400.0;
        // Together with enabling the board this undoes the last game over, so one Rig can play
        // several games in a row.
        game.IsGameOver = false;
        picMain->setEnabled(true);
        labMax->setText(QString::number(scores.Summaries.TopMax[static_cast<std::size_t>(level)]));
    }

    // Arms the steps of the player: OK on the notice, then the name page answered with way.
    void Answer(int way, const QString& typed = QStringLiteral("Ada"))
    {
        seen = Seen();
        // way and typed are captured by value because the handlers run later, inside Run(), when
        // the parameters of Answer() no longer exist.
        WhenModal<frmMsg>([this, way, typed](frmMsg& box) {
            seen.message = box.labMsg->text();
            seen.messageLeft = box.labMsg->x();
            seen.messageOverOwner = box.parentWidget() == &owner;
            // The name page is armed before the click on OK below, as it follows once that click
            // has closed the notice.
            if (way != NotAsked)
                WhenModal<frmDialog>([this, way, typed](frmDialog& page) {
                    seen.askedForName = true;
                    seen.offeredName = page.txtPlayInfo[0]->text();
                    if (way == TypeAndOk) {
                        // The box already holds the remembered name; without clearing it, the
                        // typed text would be added to that name.
                        page.txtPlayInfo[0]->clear();
                        QTest::keyClicks(page.txtPlayInfo[0], typed);
                        Click(page.cmdYesNo[0]);
                    } else {
                        Click(way == Cancel ? page.cmdYesNo[1] : page.cmdColse);
                    }
                });
            // Not asked: a name page that shows stays open until the watchdog fails the test.
            Click(box.cmdYesNo[2]);
        });
    }

    // Returns after the windows have closed. The Rig passes itself as the port, so the four
    // overrides below are what the game over can reach of the main window.
    GameOverEnd Run() { return DecideGameOver(state, clock, data_, *this); }

    void DisableBoard() override { picMain->setEnabled(false); }
    void ShowBestScore(std::int16_t best) override { labMax->SetCaption(QString::number(best)); }
    bool TellGameOver() override { return ShowGameOverNotice(msg, owner); }
    bool AskPlayerName(std::string& playerName) override { return ShowNamePage(dialog, playerName, msg, owner); }

    // Unpacks the records straight from the bytes on disk, without going through ReadTopList(). A
    // file of the wrong length gives value-initialised records, which do not match the expected
    // entries.
    TopList FileRecords()
    {
        const QByteArray bytes = ReadBytes(File());
        TopList read{};
        if (bytes.size() != static_cast<qsizetype>(TopFileSize)) return read;
        for (int r = 0; r < TopRecordCount; ++r)
            read[static_cast<std::size_t>(r)] =
                UnpackTopRecord(reinterpret_cast<const unsigned char*>(bytes.constData()) + static_cast<std::size_t>(r) * TopRecordSize);
        return read;
    }

    // The bytes of every record outside list p.
    static QByteArray OutsideList(const QByteArray& file, int list)
    {
        // TopRecordIndex() counts from 0. For list 2 the cut starts at record 8, byte 320, and
        // takes 8 records of 40 bytes, leaving 1600 of the 1920 bytes to compare.
        const qsizetype from = TopRecordIndex(list, 1) * static_cast<qsizetype>(TopRecordSize);
        return file.left(from) + file.mid(from + TopSlotCount * static_cast<qsizetype>(TopRecordSize));
    }

    FixedClock clock{OleDateFromCivil(2026, 12, 21, 20, 0, 0)};
    // Built from clock, which must therefore stay declared above it; random, game and scores are
    // references into this object and need it declared before them.
    SessionState state{clock, 0};
    Random& random = state.Random;
    TopList records;
    QByteArray original;
    GameState& game = state.Game;
    ScoreState& scores = state.Scores;
    MsgProtocol msg;
    DialogProtocol dialog;
    QWidget owner;
    // picMain and labMax are children of owner, which deletes them.
    QWidget* picMain = nullptr;
    Label* labMax = nullptr;
    Seen seen;

private:
    QTemporaryDir dir_;
    fs::path data_;
};

// One game over of the table: the game, the player's answer on the name page, and what the list
// and the summaries hold afterwards.
struct EndCase {
    // The table fills this struct with designated initialisers, which C++ accepts only in the
    // order of declaration, so moving a field means reordering the rows.
    int level = 1;
    int score = 0;
    int seconds = 0;
    const char* earlierName = "";  // the name remembered from an earlier game over
    NameWay way = NotAsked;
    GameOverEnd end = GameOverEnd::NotListed;
    // Written as s1 to s8 for the entries the fixture put in those slots, and new for an entry
    // added since.
    const char* order = "";        // the level's slots afterwards; empty: the file is untouched
    const char* entryName = "";
    int topMin = 0;
    int topMinSeconds = 0;
    int topMax = 0;
};

}  // namespace

// Has to stand outside the unnamed namespace and before the first use of EndCase as a data column.
Q_DECLARE_METATYPE(EndCase)

class GameOverTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitPictures(); }
    void EveryEndFollowsTheList_data();
    void EveryEndFollowsTheList();
    void AfterSlotTwoTheOldSlotSevenIsTheBar();
    void FailedRewriteKeepsFileAndSummaries();
    void QuittingWhileAWindowIsOpenWritesNothing_data();
    void QuittingWhileAWindowIsOpenWritesNothing();
    void DropOnAFullBoardEntersTheScore();
    void RealMoveOnANearlyFullBoardEndsTheGame();
    void ClosingTheMainWindowDuringTheNoticeEndsOnce();
};

void GameOverTest::EveryEndFollowsTheList_data()
{
    QTest::addColumn<EndCase>("c");
    const auto notListed = GameOverEnd::NotListed, entered = GameOverEnd::Entered, noName = GameOverEnd::NoName;
    const auto row = [](const char* name, const EndCase& c) { QTest::newRow(name) << c; };
    // A result must beat slot 8, by more points or by fewer seconds at the same points. Slot 8
    // holds 200 points in 60 seconds, so an equal result stays out, and so does 200 in 61.
    row("slot 8's score and seconds: not listed",
        {.level = 1, .score = 200, .seconds = 60, .end = notListed, .topMin = 200, .topMinSeconds = 60, .topMax = 900});
    row("slot 8's score, more seconds: not listed",
        {.level = 2, .score = 200, .seconds = 61, .end = notListed, .topMin = 200, .topMinSeconds = 60, .topMax = 900});
    row("a low score: not listed",
        {.level = 2, .score = 0, .seconds = 1, .end = notListed, .topMin = 200, .topMinSeconds = 60, .topMax = 900});
    row("slot 8's score, fewer seconds: replaces slot 8",
        {.level = 3, .score = 200, .seconds = 59, .way = TypeAndOk, .end = entered, .order = "s1 s2 s3 s4 s5 s6 s7 new",
         .entryName = "Ada", .topMin = 200, .topMinSeconds = 59, .topMax = 900});
    // Slot 3 also has 700 points but took more than 100 seconds, so the new entry goes in front of
    // it. The old slot 8 drops out, and the bar rises to the old slot 7, 300 points in 60 seconds.
    row("slot 3's score, fewer seconds: slot 3",
        {.level = 4, .score = 700, .seconds = 100, .way = TypeAndOk, .end = entered, .order = "s1 s2 new s3 s4 s5 s6 s7",
         .entryName = "Ada", .topMin = 300, .topMinSeconds = 60, .topMax = 900});
    row("slot 2: slot 8 is the old slot 7",
        {.level = 5, .score = 850, .seconds = 60, .way = TypeAndOk, .end = entered, .order = "s1 new s2 s3 s4 s5 s6 s7",
         .entryName = "Ada", .topMin = 300, .topMinSeconds = 60, .topMax = 900});
    // The only row in which topMax changes; the label in the main window must then show 1000 too.
    row("above the best: slot 1 and the best score",
        {.level = 1, .score = 1000, .seconds = 30, .way = TypeAndOk, .end = entered, .order = "new s1 s2 s3 s4 s5 s6 s7",
         .entryName = "Ada", .topMin = 300, .topMinSeconds = 60, .topMax = 1000});
    // The score would have taken slot 1, yet the summaries keep their old numbers, because they
    // change only together with the file.
    row("cancelled: nothing written",
        {.level = 2, .score = 1000, .seconds = 30, .earlierName = "Grace", .way = Cancel, .end = noName, .topMin = 200,
         .topMinSeconds = 60, .topMax = 900});
    // Closing the page is not the same as cancelling: the entry is made under the remembered name.
    // Only when there is none, as in the next row, does closing end without an entry.
    row("close button: entered under the earlier name",
        {.level = 3, .score = 250, .seconds = 30, .earlierName = "Grace", .way = CloseButton, .end = entered,
         .order = "s1 s2 s3 s4 s5 s6 s7 new", .entryName = "Grace", .topMin = 250, .topMinSeconds = 30, .topMax = 900});
    row("close button with no earlier name: nothing written",
        {.level = 3, .score = 250, .seconds = 30, .way = CloseButton, .end = noName, .topMin = 200, .topMinSeconds = 60,
         .topMax = 900});
}

void GameOverTest::EveryEndFollowsTheList()
{
    QFETCH(EndCase, c);
    const QString earlierName = QString::fromUtf8(c.earlierName);
    const QString order = QString::fromUtf8(c.order);
    Rig rig;
    rig.scores.PlayerName = c.earlierName;
    rig.Play(c.level, c.score, c.seconds);
    // Exists before the windows do, so that one left open fails the test instead of blocking it
    // for good.
    ModalWatchdog dog;
    rig.Answer(c.way);
    QCOMPARE(rig.Run(), c.end);
    VERIFY_NO_WATCHDOG(dog);

    QVERIFY(rig.game.IsGameOver);
    QVERIFY(!rig.picMain->isEnabled());
    QCOMPARE(rig.seen.message, QString("Game over!"));  // for every end
    QCOMPARE(rig.seen.messageLeft, 110);
    QVERIFY(rig.seen.messageOverOwner);
    QCOMPARE(rig.seen.askedForName, c.way != NotAsked);
    QCOMPARE(rig.seen.offeredName, earlierName);

    const auto p = static_cast<std::size_t>(c.level);
    QCOMPARE(int(rig.scores.Summaries.TopMin[p]), c.topMin);
    QCOMPARE(int(rig.scores.Summaries.TopMinSeconds[p]), c.topMinSeconds);
    QCOMPARE(int(rig.scores.Summaries.TopMax[p]), c.topMax);
    // The label was set to the old best score in Play(), so this covers both the rows that must
    // change it and those that must not.
    QCOMPARE(rig.labMax->text(), QString::number(c.topMax));
    QVERIFY(!fs::exists(rig.Data() / TopScratchFileName));
    const QByteArray after = ReadBytes(rig.File());
    if (order.isEmpty()) {
        QCOMPARE(after, rig.original);
        // Cancel also empties the remembered name, so Grace is gone afterwards; the other ends
        // without an entry leave the name as it was.
        QCOMPARE(QString::fromStdString(rig.scores.PlayerName), c.way == Cancel ? QString() : earlierName);
        return;
    }
    QCOMPARE(after.size(), qsizetype(TopFileSize));
    QCOMPARE(Rig::OutsideList(after, c.level), Rig::OutsideList(rig.original, c.level));  // the other 40 records
    const TopList records = rig.FileRecords();
    QCOMPARE(SlotOrder(records, c.level), order);
    // The place of "new" in the order gives the slot: in "s1 s2 new s3 ..." it has index 2, so
    // slot 3, which on level 4 is record 3 * 8 + 2 = 26.
    const TopRecord& entry =
        records[static_cast<std::size_t>(TopRecordIndex(c.level, int(order.split(' ').indexOf("new")) + 1))];
    // The stored name is filled up with blanks, hence trimmed().
    QCOMPARE(QString::fromStdString(DecodeTopName(entry)).trimmed(), QString::fromUtf8(c.entryName));
    QCOMPARE(int(DecodeTopScore(entry)), c.score);
    QCOMPARE(entry.PlaySeconds, c.seconds);
    QVERIFY(!entry.Uploaded);
    // The clock stands at 20:00, but the record holds the bare day.
    QCOMPARE(entry.RecordDate, OleDateFromCivil(2026, 12, 21));
    QCOMPARE(QString::fromStdString(rig.scores.PlayerName), QString::fromUtf8(c.entryName));
}

void GameOverTest::AfterSlotTwoTheOldSlotSevenIsTheBar()
{
    Rig rig;
    ModalWatchdog dog;
    // 850 points take slot 2 and push the entry with 200 points out of the list.
    rig.Play(1, 850, 60);
    rig.Answer(TypeAndOk);
    QCOMPARE(rig.Run(), GameOverEnd::Entered);
    // The old slot 7 (300 points in 60 s) now holds slot 8: the same result does not qualify.
    rig.Play(1, 300, 60);
    rig.Answer(NotAsked);
    QCOMPARE(rig.Run(), GameOverEnd::NotListed);
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(!rig.seen.askedForName);
    // One second faster does.
    rig.Play(1, 300, 59);
    rig.Answer(TypeAndOk);
    QCOMPARE(rig.Run(), GameOverEnd::Entered);
    QCOMPARE(rig.seen.offeredName, QString("Ada"));  // the name page offers the last name
    // Entries that are not from the fixture all read as "new": the 850 points in slot 2, and the
    // 300 points in 59 seconds that replaced s7 in slot 8.
    QCOMPARE(SlotOrder(rig.FileRecords(), 1), QString("s1 new s2 s3 s4 s5 s6 new"));
}

void GameOverTest::FailedRewriteKeepsFileAndSummaries()
{
    Rig rig;
    // A copy, not a reference, so that it keeps the numbers from before the run.
    const TopSummaries before = rig.scores.Summaries;
    rig.Play(2, 1000, 30);
    ModalWatchdog dog;
    rig.Answer(TypeAndOk);
    {
        // Files of this process may not grow past 1000 bytes, as on a full disk: the 1920-byte
        // scratch copy cannot be written whole.
        const FileSizeLimit limit(1000);
        // The limit covers this run alone: it is lifted at the end of the block, also when the
        // comparison fails and returns early.
        QCOMPARE(rig.Run(), GameOverEnd::NotWritten);
    }
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(ReadBytes(rig.File()), rig.original);
    QCOMPARE(rig.scores.Summaries.TopMax, before.TopMax);
    QCOMPARE(rig.scores.Summaries.TopMin, before.TopMin);
    QCOMPARE(rig.scores.Summaries.TopMinSeconds, before.TopMinSeconds);
    // The new score of 1000 must not appear as the best one, since it never reached the file.
    QCOMPARE(rig.labMax->text(), QString("900"));
    QVERIFY(!QApplication::activeModalWidget());  // nothing else is shown
}

void GameOverTest::QuittingWhileAWindowIsOpenWritesNothing_data()
{
    QTest::addColumn<bool>("duringDialog");
    QTest::newRow("during the notice") << false;
    QTest::newRow("during the name page, a name typed") << true;
}

void GameOverTest::QuittingWhileAWindowIsOpenWritesNothing()
{
    QFETCH(bool, duringDialog);
    Rig rig;
    rig.scores.PlayerName = "Grace";  // a name that could be written
    rig.Play(1, 1000, 30);
    ModalWatchdog dog;
    bool askedForName = false;
    WhenModal<frmMsg>([&](frmMsg& box) {
        if (!duringDialog) {
            // The notice is left unanswered; quitting has to end its loop as well as the
            // program's.
            QCoreApplication::quit();
            return;
        }
        WhenModal<frmDialog>([&](frmDialog& dialog) {
            askedForName = true;
            // Typed but not confirmed, so Ada must reach neither the file nor the remembered name.
            QTest::keyClicks(dialog.txtPlayInfo[0], "Ada");
            QCoreApplication::quit();
        });
        Click(box.cmdYesNo[2]);
    });
    // Starts with a result this test does not expect, so a run that never came back would be
    // noticed.
    GameOverEnd end = GameOverEnd::Entered;
    int calls = 0;
    // Fires once exec() is running. quit() has no effect on a loop that has not started yet, so
    // the game over must begin inside it.
    QTimer::singleShot(0, [&] {
        ++calls;
        end = rig.Run();
    });
    QApplication::exec();  // the program's own loop, which the quit ends with every modal one
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(calls, 1);
    QCOMPARE(end, GameOverEnd::Closing);
    QCOMPARE(askedForName, duringDialog);
    QCOMPARE(ReadBytes(rig.File()), rig.original);
    QVERIFY(!fs::exists(rig.Data() / TopScratchFileName));
    QCOMPARE(rig.scores.PlayerName, std::string("Grace"));
    QCOMPARE(int(rig.scores.Summaries.TopMax[1]), 900);
}

namespace {

// A program folder of its own, with the ball sheet the build made and a saved game to resume.
class GameFolder {
public:
    // Sets the process-wide program folder, so the object has to exist before a frmMain loads and
    // must outlive it.
    GameFolder()
    {
        SetProgramFolder(dir_.path());
        QDir().mkpath(dir_.filePath("Image"));
        QDir().mkpath(dir_.filePath("data"));
        QFile::copy(qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + "/Image/mainball1.bmp",
                    dir_.filePath("Image/mainball1.bmp"));
        QFile settings(dir_.filePath("data/set.ini"));
        // AutoSave is on, so a missing saved game after closing is not due to this setting;
        // GameLevel=1 makes level 1 the list the tests look at.
        if (settings.open(QIODevice::WriteOnly)) settings.write("[Settings]\r\nAutoSave=True\r\nGameLevel=1\r\n");
    }
    // Runs before dir_ is removed, so the program folder never names a deleted folder.
    ~GameFolder() { SetProgramFolder({}); }
    QString File(const QString& relative) const { return dir_.filePath(relative); }

    // A board with two empty cells, none in a row of five, scored and played for a while.
    void WriteNearlyFullGame(std::int16_t score, std::int32_t seconds) const
    {
        SavedGame saved;
        int filled = 0;
        // Goes down column by column, so the two cells left over from 81 are (9, 8) and (9, 9).
        // One step right changes the colour by 1, one step down by 2, and a diagonal step by 3 or
        // by -1, all modulo 7, so neighbours never match and no row can form.
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y)
                if (filled++ < 79) saved.Board(x, y) = static_cast<CellValue>((x + 2 * y) % 7 + 1);
        saved.Score = score;
        saved.PlaySeconds = seconds;
        const SavedGameBytes bytes = EncodeSavedGame(saved);
        QFile file(File("data/s.sav"));
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

private:
    QTemporaryDir dir_;
};

}  // namespace

void GameOverTest::DropOnAFullBoardEntersTheScore()
{
    GameFolder folder;
    // Written before Load(), which resumes it.
    folder.WriteNearlyFullGame(5000, 600);
    FixedClock clock(OleDateFromCivil(2026, 12, 21, 20, 0, 0));
    ProgramState state(clock);
    frmMain window(state, clock);
    QCOMPARE(window.Load(), QString());
    window.show();
    // Two free cells confirm that the saved game was resumed and not replaced by a new one.
    QCOMPARE(int(window.Game().FreeCells), 2);
    ModalWatchdog dog;
    QString message;
    WhenModal<frmMsg>([&](frmMsg& box) {
        message = box.labMsg->text();
        WhenModal<frmDialog>([](frmDialog& dialog) {
            // The name is confirmed with the Return key here, where other tests click the button.
            QTest::keyClicks(dialog.txtPlayInfo[0], "Ada");
            QTest::keyClick(dialog.txtPlayInfo[0], Qt::Key_Return);
        });
        Click(box.cmdYesNo[2]);
    });
    Random random(clock);
    // Called directly, without a move on the board, and blocks until both windows have been
    // answered.
    DropNextBalls(window.Game(), random, window);  // fewer than three free cells: the game ends
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(message, QString("Game over!"));
    QVERIFY(window.Game().IsGameOver);
    QVERIFY(!window.picMain->isEnabled());
    QCOMPARE(window.labMax->text(), QString("5000"));
    QCOMPARE(int(window.Summaries().TopMax[1]), 5000);
    QCOMPARE(int(window.Summaries().TopMin[1]), 10);  // the default entries the first start wrote
    const TopList records = ReadTopList(frmMain::DataFolder().toStdString(), random, clock);
    const TopRecord& best = records[0];
    QCOMPARE(QString::fromStdString(DecodeTopName(best)).trimmed(), QString("Ada"));
    QCOMPARE(int(DecodeTopScore(best)), 5000);
    // The play time comes from the saved game: the fixed clock adds nothing to the 600 seconds.
    QCOMPARE(best.PlaySeconds, 600);
    window.CloseStep();
    QVERIFY(!QFile::exists(folder.File("data/s.sav")));  // an ended game is not saved
}

void GameOverTest::RealMoveOnANearlyFullBoardEndsTheGame()
{
    GameFolder folder;
    folder.WriteNearlyFullGame(5000, 600);  // (9, 8) and (9, 9) empty
    FixedClock clock(OleDateFromCivil(2026, 12, 21, 20, 0, 0));
    ProgramState state(clock);
    frmMain window(state, clock);
    QCOMPARE(window.Load(), QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Longer than the 8000 ms waited below, so a move that never finishes is reported by that
    // wait.
    ModalWatchdog dog(10000);
    QString message;
    bool named = false;
    WhenModal<frmMsg>([&](frmMsg& box) {
        message = box.labMsg->text();
        WhenModal<frmDialog>([&](frmDialog& dialog) {
            QTest::keyClicks(dialog.txtPlayInfo[0], "Ada");
            Click(dialog.cmdYesNo[0]);
            named = true;
        });
        Click(box.cmdYesNo[2]);
    });
    // The ball on (9, 7) moves down one cell: no row, two cells still free, so the drop ends the game.
    const auto centre = [](int x, int y) { return QPoint((x - 1) * 36 + 18, (y - 1) * 36 + 18); };
    // Cells are 36 pixels wide and count from 1, so (9, 7) has its centre at (306, 234). The first
    // click picks up the ball, the second names its goal.
    QTest::mouseClick(window.picMain, Qt::LeftButton, {}, centre(9, 7));
    QTest::mouseClick(window.picMain, Qt::LeftButton, {}, centre(9, 8));
    // The clicks return before the ball has arrived, so the end has to be waited for. Both
    // conditions are needed: named is set while the page's own loop may still be unwinding.
    QTRY_VERIFY_WITH_TIMEOUT(named && !QApplication::activeModalWidget(), 8000);
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(message, QString("Game over!"));
    QVERIFY(window.Game().IsGameOver);
    QVERIFY(!window.picMain->isEnabled());
    // The ball kept its colour: (9 + 2 * 7) % 7 + 1 = 3. It filled one empty cell and freed
    // another, so two stay free and no ball was dropped.
    QCOMPARE(window.Game().Board(9, 8), CellValue(3));
    QCOMPARE(int(window.Game().FreeCells), 2);
    QCOMPARE(window.labMax->text(), QString("5000"));
    Random random(clock);
    const TopRecord best = ReadTopList(frmMain::DataFolder().toStdString(), random, clock)[0];
    QCOMPARE(QString::fromStdString(DecodeTopName(best)).trimmed(), QString("Ada"));
    QCOMPARE(int(DecodeTopScore(best)), 5000);
    QCOMPARE(best.PlaySeconds, 600);
    // Clicks on the ended game's board do nothing.
    QTest::mouseClick(window.picMain, Qt::LeftButton, {}, centre(8, 8));
    // (8, 8) holds a ball, so in a running game this click would have picked it up and started the
    // jump timer.
    QVERIFY(!window.timBallJump->Enabled());
}

void GameOverTest::ClosingTheMainWindowDuringTheNoticeEndsOnce()
{
    GameFolder folder;
    folder.WriteNearlyFullGame(5000, 600);
    FixedClock clock(OleDateFromCivil(2026, 12, 21, 20, 0, 0));
    ProgramState state(clock);
    frmMain window(state, clock);
    QCOMPARE(window.Load(), QString());
    // Read after Load(), because the first start writes the default list; before that there is no
    // file to compare with.
    const QByteArray before = ReadBytes(frmMain::DataFolder().toStdString() + "/toplist.txt");
    window.show();
    ModalWatchdog dog;
    bool askedForName = false;
    WhenModal<frmMsg>([&](frmMsg&) {
        // Armed although no name page is expected: if one came up, it would be noted and closed,
        // and the test would fail on the flag instead of hanging.
        WhenModal<frmDialog>([&](frmDialog& dialog) {
            askedForName = true;
            Click(dialog.cmdColse);
        });
        // Nobody answers the notice; closing the main window has to end it.
        window.close();  // as the window system closes it
    });
    Random random(clock);
    QTimer::singleShot(0, [&] { DropNextBalls(window.Game(), random, window); });
    // Returns once the program has quit after the close, with the game over begun by the timer
    // above already unwound.
    QApplication::exec();
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(!askedForName);
    QVERIFY(!window.isVisible());
    // 5000 points would have led the default list, so the unchanged bytes show that closing made
    // no entry.
    QCOMPARE(ReadBytes(frmMain::DataFolder().toStdString() + "/toplist.txt"), before);
    QVERIFY(!QFile::exists(folder.File("data/s.sav")));  // the closing step ran, for an ended game
}

QTEST_MAIN(GameOverTest)
#include "tst_gameover.moc"
