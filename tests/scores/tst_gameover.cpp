/*
 * Checks what happens when a game ends: the notice, the question for a name, the new entry in the
 * list file and the summaries kept in memory. The first tests call GameOver directly on a Rig,
 * which supplies an owner window, a board and a prepared list; Play sets up the ended game, Answer
 * arms the player's steps, and Run then blocks until the windows are closed. The later tests start
 * the real main window on a saved game with two free cells, so that the next drop of balls ends
 * it.
 */
#include "controls/buttonex.h"
#include "fixedclock.h"
#include "game/rules.h"
#include "game/savedgame.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programstate.h"
#include "modaldriver.h"
#include "platform/formtimer.h"
#include "platform/programfolder.h"
#include "platform/surface.h"
#include "render/pictures.h"
#include "scores/frmdialog.h"
#include "scores/gameover.h"
#include "services/frmmsg.h"
#include "toplistfixture.h"

#include <QDir>
#include <QFile>
#include "platform/label.h"
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>

// Lets GameOverEnd serve as a column type in the test table. It must stand at global scope, before
// addColumn and QFETCH use the type.
Q_DECLARE_METATYPE(GameOverEnd)

namespace fs = std::filesystem;

namespace {

// Limits the size of the files this process writes for its lifetime (a write past it fails with
// EFBIG, as one on a full disk fails with ENOSPC), then lifts the limit again.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ comes first: by default this signal ends the process at the first write
    // past the limit, and the test would die instead of seeing a failed write.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit keeps its value, so an unprivileged
        // process can raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Runs at the end of the scope, also when a failed check returns early, so later tests can
    // write files of full size.
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
    // A copy would restore the limit at the end of its own life, while the first object still
    // needs it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// How the player answers the name page. NotAsked means that no such page may appear; no handler is
// armed for it then.
enum NameWay { NotAsked = -1, TypeAndOk = 0, Cancel = 1, CloseButton = 2 };

QByteArray ReadBytes(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the player saw of one game over.
struct Seen {
    // The starting values below fail the checks for a shown notice: no text, a left edge of -1 and
    // no owner. A notice that does not appear is therefore noticed.
    QString message;
    int messageLeft = -1;
    bool messageOverOwner = false;
    bool askedForName = false;
    QString offeredName;
};

// A game over on its own: an owner window with the board and the best-score label, a data folder
// holding the fixture lists, and summaries read from them.
class Rig {
public:
    // File, original bytes and summaries all come from the same records, so they agree at the
    // start, as the checks for an unchanged state require. The board and the label are children of
    // owner, which deletes them.
    Rig()
    {
        data_ = fs::path(dir_.path().toStdString()) / "data";
        fs::create_directories(data_);
        records = ListsOfEight(random, clock);
        QVERIFY(WriteTopList(data_, records));
        original = ReadBytes(File());
        scores.Summaries = SummarizeTopList(records);
        owner.resize(530, 390);
        picMain = new QWidget(&owner);
        labMax = new Label({}, &owner);
        owner.show();
    }

    fs::path File() const { return data_ / TopFileName; }
    const fs::path& Data() const { return data_; }

    // Prepares a game that is about to end. It also takes back what an earlier game over left
    // behind, the ended flag and the disabled board, so one Rig can play several games in a row.
    void Play(int level, int score, int seconds)
    {
        game.GameLevel = static_cast<std::int16_t>(level);
        game.Score = static_cast<std::int16_t>(score);
        // Times are counted in days, so seconds are divided by 86400: a game of 60 seconds started
        // about 0.000694 days ago. The clock stands still, so the time spent in the windows is not
        // added.
        game.StartTime = clock.Now() - seconds / 86400.0;
        game.IsGameOver = false;
        picMain->setEnabled(true);
        // The summaries are indexed by the level itself, counted from 1.
        labMax->setText(QString::number(scores.Summaries.TopMax[static_cast<std::size_t>(level)]));
    }

    // Arms the steps of the player: OK on the notice, then the name page answered with way.
    void Answer(int way, const QString& typed = QStringLiteral("Ada"))
    {
        seen = Seen();
        // Must be called before Run, which blocks. The lambdas copy way and typed, because this
        // function has returned long before a window opens.
        WhenModal<frmMsg>([this, way, typed](frmMsg& box) {
            seen.message = box.labMsg->text();
            seen.messageLeft = box.labMsg->x();
            seen.messageOverOwner = box.parentWidget() == &owner;
            if (way != NotAsked)
                WhenModal<frmDialog>([this, way, typed](frmDialog& page) {
                    seen.askedForName = true;
                    seen.offeredName = page.txtPlayInfo[0]->text();
                    if (way == TypeAndOk) {
                        // The page opens with the earlier name in the box; without clearing it,
                        // the typed text would be added to that name.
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

    GameOverEnd Run()
    {
        return GameOver(game, scores, msg, dialog, random, clock, owner, *picMain, *labMax, data_);
    }

    TopList FileRecords()
    {
        const QByteArray bytes = ReadBytes(File());
        TopList read{};
        // A file of the wrong size gives zeroed records instead of a read beyond the buffer.
        if (bytes.size() != static_cast<qsizetype>(TopFileSize)) return read;
        for (int r = 0; r < TopRecordCount; ++r)
            read[static_cast<std::size_t>(r)] =
                UnpackTopRecord(reinterpret_cast<const unsigned char*>(bytes.constData()) + static_cast<std::size_t>(r) * TopRecordSize);
        return read;
    }

    // The bytes of every record outside list p.
    static QByteArray OutsideList(const QByteArray& file, int list)
    {
        // Records have 40 bytes and a list has eight of them: for list 2 the bytes 320 to 639 are
        // left out, and 1600 of the 1920 remain.
        const qsizetype from = TopRecordIndex(list, 1) * static_cast<qsizetype>(TopRecordSize);
        return file.left(from) + file.mid(from + TopSlotCount * static_cast<qsizetype>(TopRecordSize));
    }

    // Declared ahead of random, which is built from it. At 20:00 the games of a minute or so start
    // and end on the same day.
    FixedClock clock{OleDateFromCivil(2026, 12, 21, 20, 0, 0)};
    Random random{clock};
    TopList records;
    QByteArray original;
    GameState game;
    ScoreState scores;
    MsgProtocol msg;
    DialogProtocol dialog;
    QWidget owner;
    QWidget* picMain = nullptr;
    Label* labMax = nullptr;
    Seen seen;

private:
    QTemporaryDir dir_;
    fs::path data_;
};

}  // namespace

// The tests up to the quitting ones use a Rig and call GameOver themselves. The last three use a
// GameFolder and the main window, and so also cover the way from a drop of balls to the end of the
// game.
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
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("earlierName");
    QTest::addColumn<int>("way");
    QTest::addColumn<GameOverEnd>("end");
    QTest::addColumn<QString>("order");  // empty: the file is untouched
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<int>("topMin");
    QTest::addColumn<int>("topMinSeconds");
    QTest::addColumn<int>("topMax");

    // The rows follow one ranking: more points come first, and equal points are ordered by fewer
    // seconds. Slot 8 holds 200 points in 60 seconds, so a result must beat that pair to be
    // listed.
    const auto notListed = GameOverEnd::NotListed, entered = GameOverEnd::Entered, noName = GameOverEnd::NoName;
    // Equal in points and seconds is not better, so the older entry stays.
    QTest::newRow("slot 8's score and seconds: not listed")
        << 1 << 200 << 60 << "" << int(NotAsked) << notListed << "" << "" << 200 << 60 << 900;
    QTest::newRow("slot 8's score, more seconds: not listed")
        << 2 << 200 << 61 << "" << int(NotAsked) << notListed << "" << "" << 200 << 60 << 900;
    // One second is the shortest time in the table but does not help: seconds count only between
    // equal scores.
    QTest::newRow("a low score: not listed") << 2 << 0 << 1 << "" << int(NotAsked) << notListed << "" << "" << 200 << 60 << 900;
    // 59 seconds beat the 60 of slot 8 at the same score, so the bar becomes 200 points in 59
    // seconds.
    QTest::newRow("slot 8's score, fewer seconds: replaces slot 8")
        << 3 << 200 << 59 << "" << int(TypeAndOk) << entered << "s1 s2 s3 s4 s5 s6 s7 new" << "Ada" << 200 << 59 << 900;
    QTest::newRow("slot 3's score, fewer seconds: slot 3")
        << 4 << 700 << 100 << "" << int(TypeAndOk) << entered << "s1 s2 new s3 s4 s5 s6 s7" << "Ada" << 300 << 60 << 900;
    // 850 points fall below the 900 of slot 1. The entries from slot 2 on move down by one, the
    // old slot 8 drops out, and the bar becomes the 300 points in 60 seconds of the old slot 7.
    QTest::newRow("slot 2: slot 8 is the old slot 7")
        << 5 << 850 << 60 << "" << int(TypeAndOk) << entered << "s1 new s2 s3 s4 s5 s6 s7" << "Ada" << 300 << 60 << 900;
    QTest::newRow("above the best: slot 1 and the best score")
        << 1 << 1000 << 30 << "" << int(TypeAndOk) << entered << "new s1 s2 s3 s4 s5 s6 s7" << "Ada" << 300 << 60 << 1000;
    // The score would take slot 1 and an earlier name is known; Cancel still keeps the entry out.
    QTest::newRow("cancelled: nothing written")
        << 2 << 1000 << 30 << "Grace" << int(Cancel) << noName << "" << "" << 200 << 60 << 900;
    // Closing the page differs from Cancel: the earlier name is used. 250 points lie between the
    // 300 of slot 7 and the 200 of slot 8, so the entry replaces slot 8.
    QTest::newRow("close button: entered under the earlier name")
        << 3 << 250 << 30 << "Grace" << int(CloseButton) << entered << "s1 s2 s3 s4 s5 s6 s7 new" << "Grace" << 250 << 30 << 900;
    // Without an earlier name there is nothing to enter the score under, so the result is the same
    // as for Cancel.
    QTest::newRow("close button with no earlier name: nothing written")
        << 3 << 250 << 30 << "" << int(CloseButton) << noName << "" << "" << 200 << 60 << 900;
}

void GameOverTest::EveryEndFollowsTheList()
{
    QFETCH(int, level);
    QFETCH(int, score);
    QFETCH(int, seconds);
    QFETCH(QString, earlierName);
    QFETCH(int, way);
    QFETCH(GameOverEnd, end);
    QFETCH(QString, order);
    QFETCH(QString, entryName);
    QFETCH(int, topMin);
    QFETCH(int, topMinSeconds);
    QFETCH(int, topMax);
    Rig rig;
    rig.scores.PlayerName = earlierName.toStdString();
    rig.Play(level, score, seconds);
    ModalWatchdog dog;
    rig.Answer(way);
    QCOMPARE(rig.Run(), end);
    VERIFY_NO_WATCHDOG(dog);

    QVERIFY(rig.game.IsGameOver);
    QVERIFY(!rig.picMain->isEnabled());
    QCOMPARE(rig.seen.message, QString("Game over!"));  // for every end
    QCOMPARE(rig.seen.messageLeft, 110);
    QVERIFY(rig.seen.messageOverOwner);
    // Checked in both directions: the page must appear for a listed result and must stay away for
    // the others.
    QCOMPARE(rig.seen.askedForName, way != NotAsked);
    // This also holds where no page appears: those rows have an empty earlier name, and
    // seen.offeredName is still empty.
    QCOMPARE(rig.seen.offeredName, earlierName);

    const auto p = static_cast<std::size_t>(level);
    QCOMPARE(int(rig.scores.Summaries.TopMin[p]), topMin);
    QCOMPARE(int(rig.scores.Summaries.TopMinSeconds[p]), topMinSeconds);
    QCOMPARE(int(rig.scores.Summaries.TopMax[p]), topMax);
    // The label of the window has to follow the summaries, also when the best score did not
    // change.
    QCOMPARE(rig.labMax->text(), QString::number(topMax));
    QVERIFY(!fs::exists(rig.Data() / TopScratchFileName));
    const QByteArray after = ReadBytes(rig.File());
    if (order.isEmpty()) {
        QCOMPARE(after, rig.original);
        // Cancel also forgets the earlier name. The other ends that write nothing leave it as it
        // was.
        QCOMPARE(QString::fromStdString(rig.scores.PlayerName), way == Cancel ? QString() : earlierName);
        return;
    }
    QCOMPARE(after.size(), qsizetype(TopFileSize));
    QCOMPARE(Rig::OutsideList(after, level), Rig::OutsideList(rig.original, level));  // the other 40 records
    const TopList records = rig.FileRecords();
    QCOMPARE(SlotOrder(records, level), order);
    // The position of "new" counts from 0 and slots count from 1. For "s1 new s2 ..." in list 5
    // this gives slot 2, which is record 33 counted from 0.
    const TopRecord& entry = records[static_cast<std::size_t>(TopRecordIndex(level, int(order.split(' ').indexOf("new")) + 1))];
    QCOMPARE(QString::fromStdString(DecodeTopName(entry)).trimmed(), entryName);
    QCOMPARE(int(DecodeTopScore(entry)), score);
    QCOMPARE(entry.PlaySeconds, seconds);
    QVERIFY(!entry.Uploaded);
    // The clock shows 20:00, but the entry carries the date without a time.
    QCOMPARE(entry.RecordDate, OleDateFromCivil(2026, 12, 21));
    // The name used becomes the one that the next game over offers.
    QCOMPARE(QString::fromStdString(rig.scores.PlayerName), entryName);
}

void GameOverTest::AfterSlotTwoTheOldSlotSevenIsTheBar()
{
    Rig rig;
    ModalWatchdog dog;
    rig.Play(1, 850, 60);
    rig.Answer(TypeAndOk);
    QCOMPARE(rig.Run(), GameOverEnd::Entered);
    // The old slot 7 (300 points in 60 s) now holds slot 8: the same result does not qualify.
    rig.Play(1, 300, 60);
    // A bar left at the 200 points of the dropped slot 8 would let these 300 points in, and the
    // name page would open.
    rig.Answer(NotAsked);
    QCOMPARE(rig.Run(), GameOverEnd::NotListed);
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(!rig.seen.askedForName);
    // One second faster does.
    rig.Play(1, 300, 59);
    rig.Answer(TypeAndOk);
    QCOMPARE(rig.Run(), GameOverEnd::Entered);
    QCOMPARE(rig.seen.offeredName, QString("Ada"));  // the name page offers the last name
    // The first "new" is the 850 points. The second has replaced s7, which had the same 300 points
    // but took one second longer.
    QCOMPARE(SlotOrder(rig.FileRecords(), 1), QString("s1 new s2 s3 s4 s5 s6 new"));
}

void GameOverTest::FailedRewriteKeepsFileAndSummaries()
{
    Rig rig;
    // A copy, taken before the game over, because Run works on the summaries in the rig.
    const TopSummaries before = rig.scores.Summaries;
    // 1000 points would change the file, the best score and the label, so a partial update would
    // be seen in at least one of them.
    rig.Play(2, 1000, 30);
    ModalWatchdog dog;
    rig.Answer(TypeAndOk);
    {
        // Files of this process may not grow past 1000 bytes, as on a full disk: the 1920-byte
        // scratch copy cannot be written whole.
        const FileSizeLimit limit(1000);
        // The limit covers the whole process, so it lasts just for this call; the block closes
        // before the file is read and compared.
        QCOMPARE(rig.Run(), GameOverEnd::NotWritten);
    }
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(ReadBytes(rig.File()), rig.original);
    // The summaries may change only after the file has been replaced. Otherwise the window would
    // show a best score that is not in the list.
    QCOMPARE(rig.scores.Summaries.TopMax, before.TopMax);
    QCOMPARE(rig.scores.Summaries.TopMin, before.TopMin);
    QCOMPARE(rig.scores.Summaries.TopMinSeconds, before.TopMinSeconds);
    QCOMPARE(rig.labMax->text(), QString("900"));
    QVERIFY(!QApplication::activeModalWidget());  // nothing else is shown
}

// The two rows quit at different depths: with the notice open, and with the name page opened after
// it.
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
        // The notice is left unanswered here; the quit alone has to end its loop and make GameOver
        // return.
        if (!duringDialog) {
            QCoreApplication::quit();
            return;
        }
        WhenModal<frmDialog>([&](frmDialog& dialog) {
            askedForName = true;
            // Neither this text, which was not confirmed, nor the earlier name may be entered
            // after the quit.
            QTest::keyClicks(dialog.txtPlayInfo[0], "Ada");
            QCoreApplication::quit();
        });
        Click(box.cmdYesNo[2]);
    });
    // Starts with a value that the check below rejects, so a call that did not return before the
    // loop ended fails the test.
    GameOverEnd end = GameOverEnd::Entered;
    int calls = 0;
    // Queued, so that Run starts inside the main loop. That gives the quit an outer loop to end
    // along with the modal ones, as in the running program.
    QTimer::singleShot(0, [&] {
        ++calls;
        end = rig.Run();
    });
    QApplication::exec();  // the program's own loop, which the quit ends with every modal one
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(calls, 1);
    // A window ended by the quit must not be taken for one closed by its button, which would have
    // entered the score under the earlier name.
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
    // Has to exist before ProgramState and frmMain, so that they find the folder set and its files
    // in place. Declared first in a test, it is also destroyed last.
    GameFolder()
    {
        SetProgramFolder(dir_.path());
        QDir().mkpath(dir_.filePath("Image"));
        QDir().mkpath(dir_.filePath("data"));
        QFile::copy(qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + "/Image/mainball1.bmp",
                    dir_.filePath("Image/mainball1.bmp"));
        QFile settings(dir_.filePath("data/set.ini"));
        // Automatic saving is on and the level is 1, which is why the tests look at the first list
        // and at summary entry 1.
        if (settings.open(QIODevice::WriteOnly)) settings.write("[Settings]\r\nAutoSave=True\r\nGameLevel=1\r\n");
    }
    // Runs before dir_ is destroyed, so the program folder no longer points to the directory when
    // it is removed.
    ~GameFolder() { SetProgramFolder({}); }
    QString File(const QString& relative) const { return dir_.filePath(relative); }

    // A board with two empty cells, none in a row of five, scored and played for a while.
    void WriteNearlyFullGame(std::int16_t score, std::int32_t seconds) const
    {
        // Cells are filled column by column up to 79 of 81, which leaves (9, 8) and (9, 9) empty.
        // The colour changes by 2 from one y to the next, by 1 from one x to the next and by 3 or
        // 1 along the diagonals, modulo 7, so no two neighbours share a colour and no row can
        // form.
        SavedGame saved;
        int filled = 0;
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
    folder.WriteNearlyFullGame(5000, 600);
    FixedClock clock(OleDateFromCivil(2026, 12, 21, 20, 0, 0));
    ProgramState state(clock);
    frmMain window(state, clock);
    QCOMPARE(window.Load(), QString());
    window.show();
    // Confirms that the saved game was resumed; on a new board the drop below would not end the
    // game.
    QCOMPARE(int(window.Game().FreeCells), 2);
    ModalWatchdog dog;
    QString message;
    WhenModal<frmMsg>([&](frmMsg& box) {
        message = box.labMsg->text();
        WhenModal<frmDialog>([](frmDialog& dialog) {
            QTest::keyClicks(dialog.txtPlayInfo[0], "Ada");
            // Here the name is confirmed with the Enter key, where the other tests click the
            // button.
            QTest::keyClick(dialog.txtPlayInfo[0], Qt::Key_Return);
        });
        Click(box.cmdYesNo[2]);
    });
    Random random(clock);
    // Returns only after the notice and the name page have closed, so the checks can follow
    // directly.
    DropNextBalls(window.Game(), random, window);  // fewer than three free cells: the game ends
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(message, QString("Game over!"));
    QVERIFY(window.Game().IsGameOver);
    QVERIFY(!window.picMain->isEnabled());
    QCOMPARE(window.labMax->text(), QString("5000"));
    QCOMPARE(int(window.Summaries().TopMax[1]), 5000);
    // The folder started without a list. The new entry pushes out one of the eight defaults, so
    // the lowest score remains a default of 10 points.
    QCOMPARE(int(window.Summaries().TopMin[1]), 10);  // the default entries the first start wrote
    const TopList records = ReadTopList(frmMain::DataFolder().toStdString(), random, clock);
    const TopRecord& best = records[0];
    QCOMPARE(QString::fromStdString(DecodeTopName(best)).trimmed(), QString("Ada"));
    QCOMPARE(int(DecodeTopScore(best)), 5000);
    // The 600 seconds come from the saved game; with the clock standing still, nothing is added to
    // them.
    QCOMPARE(best.PlaySeconds, 600);
    window.CloseStep();
    // Automatic saving is on, and the folder began with this file, so its absence shows that the
    // ended game was neither kept nor saved again.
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
    // Cells are 36 pixels wide and count from 1, so the centre of (9, 7) is (306, 234). The first
    // click picks up the ball and the second names its target.
    QTest::mouseClick(window.picMain, Qt::LeftButton, {}, centre(9, 7));
    QTest::mouseClick(window.picMain, Qt::LeftButton, {}, centre(9, 8));
    // The move needs the event loop, so the end of the game is waited for instead of expected
    // right after the click. The name flag is set before the page has fully gone, hence the second
    // condition.
    QTRY_VERIFY_WITH_TIMEOUT(named && !QApplication::activeModalWidget(), 8000);
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(message, QString("Game over!"));
    QVERIFY(window.Game().IsGameOver);
    QVERIFY(!window.picMain->isEnabled());
    // The colour made for (9, 7) is (9 + 14) % 7 + 1 = 3, so the moved ball is the one found on
    // (9, 8). The free cells are now (9, 7) and (9, 9).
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
    // A ball stands on (8, 8), so on a running game the same click would select it and start the
    // timer.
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
    // Read after Load, because the first start writes the default list; before that there would be
    // no file to compare with.
    const QByteArray before = ReadBytes(frmMain::DataFolder().toStdString() + "/toplist.txt");
    window.show();
    ModalWatchdog dog;
    bool askedForName = false;
    // The notice is closed by no button here; closing the main window has to end it. The inner
    // handler only makes sure that a name page opened by mistake is recorded and closed.
    WhenModal<frmMsg>([&](frmMsg&) {
        WhenModal<frmDialog>([&](frmDialog& dialog) {
            askedForName = true;
            Click(dialog.cmdColse);
        });
        window.close();  // as the window system closes it
    });
    Random random(clock);
    // Queued for the same reason as in the quitting test: the game must end while the main loop
    // runs, since closing the window ends that loop too.
    QTimer::singleShot(0, [&] { DropNextBalls(window.Game(), random, window); });
    QApplication::exec();
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(!askedForName);
    QVERIFY(!window.isVisible());
    // The 5000 points would have taken first place, so an unchanged file shows that the score was
    // dropped.
    QCOMPARE(ReadBytes(frmMain::DataFolder().toStdString() + "/toplist.txt"), before);
    QVERIFY(!QFile::exists(folder.File("data/s.sav")));  // the closing step ran, for an ended game
}

// Creates the QApplication that the widgets need and runs the private slots as tests. The moc
// output is included below because the class with Q_OBJECT is declared in a source file, not in a
// header.
QTEST_MAIN(GameOverTest)
#include "tst_gameover.moc"
