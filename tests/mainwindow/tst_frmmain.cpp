/*
 * Drives the real main window through construction, Load, play and closing, each time in a scratch
 * program folder and under a clock that moves only when a test sets it. A test lays its settings,
 * saved game, high scores or tracks into the folder first, then builds ProgramState and frmMain
 * and calls Load, which answers an empty string on success. The outcome is read from the window's
 * public widgets and game state, and from data/s.sav and data/set.ini after closing. Folder and
 * state are declared before the window, so they outlive it.
 */
#include "controls/buttonex.h"
#include "fixedclock.h"
#include "boardprint.h"
#include "programfolderfixture.h"
#include "game/savedgame.h"
#include "mainwindow/frmmain.h"
#include "platform/ui/formtimer.h"
#include "platform/audio/audiomodule.h"
#include "platform/files/programfolder.h"
#include "platform/ui/surface.h"
#include "render/pictures.h"
#include "scores/topfile.h"
#include "scores/toprecord.h"
#include "programfolderfixture.h"
#include "shorttrack.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

namespace {

// A board with exactly `free` empty cells, none of them in a row of five.
SavedGame BoardWithFreeCells(int free, std::int16_t score = 140, std::int32_t seconds = 90)
{
    // Cells fill column by column from (1, 1) until 81 - free are taken: 61 free cells give
    // columns 1 and 2 in full plus (3, 1) and (3, 2). Later cells keep the default of a new
    // SavedGame, and a free count of 81 or more fills nothing.
    SavedGame saved;
    int filled = 0;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            if (filled < 81 - free) {
                // A step in y changes the sum by 2, a step in x by 1 and a diagonal step by 3 or
                // 1, none of them a multiple of 7. Touching cells therefore differ in colour and
                // no row forms in any direction. The result stays within 1 to 7; (1, 1) gets 3 % 7
                // + 1 = 4.
                saved.Board(x, y) = static_cast<CellValue>((x + 2 * y) % 7 + 1);
                ++filled;
            }
    saved.Score = score;
    saved.PlaySeconds = seconds;
    return saved;
}

// Goes through the game's own reader, so a file it rejects fails the test too. The optional may be
// empty, which is why callers verify it before using its fields.
std::optional<SavedGame> SavedOnDisk(const ProgramFolderFixture& folder)
{
    return ReadSavedGame(folder.File("data/s.sav").toStdString());
}

}  // namespace

// Each slot builds its own folder, state and window, so no test depends on what another left
// behind. The shared clock_ keeps its starting value: a test that lets time pass copies it into a
// local clock and moves that one.
class FrmMainTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitPictures(); }
    void FaceMatchesTheDesign();
    void MinimiseButtonKeepsTheGameRunning();
    void FirstStartWithoutSettings();
    void UnreadableLevelIsLevelOne_data();
    void UnreadableLevelIsLevelOne();
    void ResumesAndRewritesSavedGame();
    void CloseButtonAndWindowCloseWriteTheSameFile();
    void LevelFiveNewGamePlacesTheObstacle();
    void ReadsLevelFiveSummariesFromRecords33And40();
    void MissingBallSheetIsNamed();
    void MusicPlaysFromStartUpToClosing();

private:
    // Time is a day number with the time of day as its fraction, so 30 seconds are 30.0 / 86400.0.
    FixedClock clock_{46377.5};  // 21 December 2026, noon
};

// Load is not called here, so the sizes, captions, timer intervals and the running eye timer all
// come from the constructor alone.
void FrmMainTest::FaceMatchesTheDesign()
{
    ProgramFolderFixture folder;
    ProgramState state(clock_);
    frmMain window(state, clock_);
    QCOMPARE(window.size(), QSize(530, 390));
    QCOMPARE(window.windowTitle(), QString("Vantorix 1.10"));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.picMain->geometry(), QRect(192, 64, 324, 324));
    QCOMPARE(window.picOption->geometry(), QRect(192, 64, 324, 324));
    QCOMPARE(window.picNext->geometry(), QRect(40, 130, 108, 36));
    QCOMPARE(window.picScore[0]->geometry(), QRect(40, 66, 108, 33));
    QCOMPARE(window.cmdColse->pos(), QPoint(508, 4));
    QCOMPARE(window.cmdSaveSet->parentWidget(), window.picOption);
    QCOMPARE(window.cmdColse->toolTip(), QString("Close"));
    QCOMPARE(window.cmdMin->toolTip(), QString("Min"));
    // The window is not shown in this test, so isVisible() would be false for every child.
    // isHidden() tells the explicitly hidden ones from those that merely wait for their parent.
    for (QWidget* hidden : {static_cast<QWidget*>(window.picBall), static_cast<QWidget*>(window.picBack),
                            static_cast<QWidget*>(window.picOption), static_cast<QWidget*>(window.labMax),
                            static_cast<QWidget*>(window.picScore[1])})
        QVERIFY(hidden->isHidden());
    const std::pair<FormTimer*, int> timers[] = {{window.timBallJump, 110}, {window.timMove, 15},
                                                 {window.timDisappear, 30}, {window.timScore, 35},
                                                 {window.timNewThree, 140}, {window.timEye, 20},
                                                 {window.timMusic, 400}};
    for (const auto& [timer, interval] : timers) QCOMPARE(timer->Interval(), interval);
    QVERIFY(window.timEye->Enabled());
    QVERIFY(!window.timMove->Enabled());
    QCOMPARE(window.picBack->Image().size(), QSize(72, 36));  // sized to its picture
}

void FrmMainTest::MinimiseButtonKeepsTheGameRunning()
{
    ProgramFolderFixture folder;
    ProgramState state(clock_);
    frmMain window(state, clock_);
    QCOMPARE(window.Load(), QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const BoardGrid board = window.Game().Board;
    QSignalSpy eyeTicks(window.timEye, &FormTimer::Timer);
    QTest::mouseClick(window.cmdMin, Qt::LeftButton, {}, QPoint(10, 9));
    QTRY_VERIFY(window.isMinimized());
    // Drops the ticks counted before the window was minimised; otherwise they could satisfy the
    // next check on their own.
    eyeTicks.clear();
    QTRY_VERIFY(eyeTicks.count() >= 3);  // the timers go on while minimised
    QCOMPARE(window.Game().Board, board);
    window.showNormal();
    QTRY_VERIFY(!window.isMinimized());
    QCOMPARE(window.size(), QSize(530, 390));
}

void FrmMainTest::FirstStartWithoutSettings()
{
    ProgramFolderFixture folder;
    ProgramState state(clock_);
    frmMain window(state, clock_);
    QCOMPARE(window.Load(), QString());
    QCOMPARE(int(window.Game().GameLevel), 1);
    QVERIFY(!window.State().Sounds.BackgroundMusic);
    QVERIFY(!window.State().Sounds.Sound);
    QVERIFY(!window.State().AutoSave);
    // Three balls start the game, 81 - 3 = 78. FreeCells is a count kept beside the board, so the
    // next line compares the same number with the cells that are really empty.
    QCOMPARE(int(window.Game().FreeCells), 78);
    QCOMPARE(window.Game().Board.CountEmpty(), 78);
    QVERIFY(window.picMain->isEnabled());
    QVERIFY(!window.timMusic->Enabled());
    QVERIFY(!window.Music().Module.HasMusicPlayer());  // with the music off no track is ever loaded
    QVERIFY(QDir(folder.File("data")).exists());  // the missing data folder is made
    QCOMPARE(window.Skin().KeyColor, 0x408080u);

    // AutoSave is off without settings, so this closing step has nothing to write.
    window.CloseStep();
    QVERIFY(!QFile::exists(folder.File("data/s.sav")));
    QVERIFY(!QFile::exists(folder.File("data/set.ini")));  // closing writes no settings
}

void FrmMainTest::UnreadableLevelIsLevelOne_data()
{
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<int>("expected");
    // A fraction is rounded, 4.6 to 5, while 9 falls back to level 1 instead of being clamped to
    // the highest level.
    QTest::newRow("4") << QByteArray("4") << 4;
    QTest::newRow("4.6 to nearest") << QByteArray("4.6") << 5;
    QTest::newRow("9") << QByteArray("9") << 1;
    QTest::newRow("word") << QByteArray("hard") << 1;
}

void FrmMainTest::UnreadableLevelIsLevelOne()
{
    QFETCH(QByteArray, level);
    QFETCH(int, expected);
    ProgramFolderFixture folder;
    // The carriage returns, the spaces around the equals sign, the lower-case key and the capital
    // TRUE check lenient parsing: Sound must still come out on.
    folder.WriteSettings("[Settings]\r\nGameLevel=" + level + "\r\nsound = TRUE\r\n");
    ProgramState state(clock_);
    frmMain window(state, clock_);
    QCOMPARE(window.Load(), QString());
    QCOMPARE(int(window.Game().GameLevel), expected);
    // The panel's pending choice must start from the corrected level too, or applying the panel
    // unchanged would start a new game.
    QCOMPARE(int(window.State().Options.OptionLevel), expected);
    QVERIFY(window.State().Sounds.Sound);
}

void FrmMainTest::ResumesAndRewritesSavedGame()
{
    ProgramFolderFixture folder;
    folder.WriteSettings("[Settings]\nAutoSave=True\n");
    const SavedGame saved = BoardWithFreeCells(61, 140, 90);
    folder.WriteSavedGame(saved);

    FixedClock clock(clock_.Now());
    ProgramState state(clock);
    frmMain window(state, clock);
    QCOMPARE(window.Load(), QString());
    QCOMPARE(window.Game().Board, saved.Board);
    QCOMPARE(int(window.Game().Score), 140);
    QCOMPARE(int(window.Game().FreeCells), 61);

    // The clock moves after Load, so 30 seconds of play are added to the 90 stored ones, giving
    // the 120 expected below.
    clock.Set(clock.Now() + 30.0 / 86400.0);
    window.CloseStep();
    const auto rewritten = SavedOnDisk(folder);
    QVERIFY(rewritten);
    QCOMPARE(rewritten->PlaySeconds, 120);
    QCOMPARE(rewritten->Score, 140);
    QCOMPARE(rewritten->Board, saved.Board);
}

// Runs the same resumed game three times and ends it by the close button, by closing the window
// and by a quit event. The raw bytes of each run are kept, so the final comparison also covers
// fields the separate checks do not name.
void FrmMainTest::CloseButtonAndWindowCloseWriteTheSameFile()
{
    QByteArray files[3];
    for (int way = 0; way < 3; ++way) {
        ProgramFolderFixture folder;
        folder.WriteSettings("[Settings]\nAutoSave=True\n");
        folder.WriteSavedGame(BoardWithFreeCells(40, 250, 600));
        FixedClock clock(clock_.Now());
        ProgramState state(clock);
        frmMain window(state, clock);
        QCOMPARE(window.Load(), QString());
        window.show();
        // The game goes on after the resume: a ball moves, points are won, a minute passes.
        window.Game().Board(9, 9) = window.Game().Board(1, 1);
        // With 40 free cells the first 41 are filled, so (1, 1) holds a ball and (9, 9) is empty.
        // Moving that ball leaves the number of free cells at 40.
        window.Game().Board(1, 1) = EmptyCell;
        window.Game().Score = 260;
        clock.Set(clock.Now() + 60.0 / 86400.0);
        if (way == 0) {
            QTest::mouseClick(window.cmdColse, Qt::LeftButton, {}, QPoint(10, 9));
        } else if (way == 1) {
            window.close();
        } else {
            // The session manager ends the session: the toolkit sends the application a quit event.
            QEvent quit(QEvent::Quit);
            // sendEvent delivers the event before it returns, so the window must be closed and the
            // file written when the next lines look.
            QCoreApplication::sendEvent(qApp, &quit);
            QVERIFY(!window.isVisible());
        }
        files[way] = folder.ReadFile("data/s.sav");
        const auto saved = SavedOnDisk(folder);
        QVERIFY(saved);
        QCOMPARE(int(saved->Score), 260);
        // 600 stored seconds plus the minute set on the clock.
        QCOMPARE(saved->PlaySeconds, 660);
        QCOMPARE(saved->Board, window.Game().Board);

        window.Game().Score = 999;  // a second closing writes nothing more
        // The score of 999 would show up in the file if this call saved again.
        window.CloseStep();
        QCOMPARE(folder.ReadFile("data/s.sav"), files[way]);
    }
    QCOMPARE(files[0].size(), 87);
    QCOMPARE(files[0], files[1]);
    QCOMPARE(files[0], files[2]);
}

void FrmMainTest::LevelFiveNewGamePlacesTheObstacle()
{
    ProgramFolderFixture folder;
    folder.WriteSettings("[Settings]\nGameLevel=5\n");
    ProgramState state(clock_);
    frmMain window(state, clock_);
    QCOMPARE(window.Load(), QString());
    int obstacles = 0;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            if (window.Game().Board(x, y) == Obstacle) {
                ++obstacles;
                QVERIFY((x == 2 || x == 8 || y == 2 || y == 7) && x >= 2 && x <= 8 && y >= 2 && y <= 8);
                // the obstacle tile shows in its cell: no sprite key colour anywhere in it
                QVERIFY(window.picMain->Pixel((x - 1) * 36 + 18, (y - 1) * 36 + 18) != 0x408080u);
            }
    QCOMPARE(obstacles, 1);
    // 81 cells less three starting balls and one obstacle.
    QCOMPARE(int(window.Game().FreeCells), 77);
}

void FrmMainTest::ReadsLevelFiveSummariesFromRecords33And40()
{
    ProgramFolderFixture folder;
    folder.WriteSettings("[Settings]\nGameLevel=5\n");
    QDir().mkpath(folder.File("data"));
    Random random(clock_, 11);
    TopList list = ReadTopList(folder.File("data").toStdString(), random, clock_);
    // TopRecordIndex gives (level - 1) * 8 + rank - 1 for the two entries used here: 4 * 8 + 0 =
    // 32 for the first rank and 4 * 8 + 7 = 39 for the eighth. The list must be on disk before
    // Load, which takes the summaries from it.
    list[TopRecordIndex(5, 1)] = MakeTopRecord("Best", 777, 300, random, clock_);
    list[TopRecordIndex(5, 8)] = MakeTopRecord("Last", 55, 1234, random, clock_);
    QVERIFY(WriteTopList(folder.File("data").toStdString(), list));
    QCOMPARE(TopRecordIndex(5, 1), 32);  // the 33rd record
    QCOMPARE(TopRecordIndex(5, 8), 39);  // the 40th

    ProgramState state(clock_);
    frmMain window(state, clock_);
    QCOMPARE(window.Load(), QString());
    QCOMPARE(int(window.Summaries().TopMax[5]), 777);
    // The lowest score and its seconds come from the eighth record, the highest from the first.
    QCOMPARE(int(window.Summaries().TopMin[5]), 55);
    QCOMPARE(int(window.Summaries().TopMinSeconds[5]), 1234);
    QCOMPARE(window.labMax->text(), QString("777"));
}

void FrmMainTest::MissingBallSheetIsNamed()
{
    ProgramFolderFixture folder(false);
    ProgramState state(clock_);
    frmMain window(state, clock_);
    const QString failure = window.Load();
    // Only the file name is looked for, so the wording of the message may change freely.
    QVERIFY2(failure.contains("mainball1.bmp"), qPrintable(failure));
    QCOMPARE(window.Game().Board.CountEmpty(), 81);  // no game was started
}

void FrmMainTest::MusicPlaysFromStartUpToClosing()
{
    ProgramFolderFixture folder;
    QDir().mkpath(folder.File("Sounds"));
    // Track 0 is the shorter one: it has to end within the five-second wait below, while track 1
    // has to be playing still when it is checked.
    QVERIFY(WriteShortTrack(folder.File("Sounds/0.mid"), 2));
    QVERIFY(WriteShortTrack(folder.File("Sounds/1.mid"), 8));
    folder.WriteSettings("[Settings]\r\nBackgroundMusic=True\r\n");
    ProgramState state(clock_);
    frmMain window(state, clock_);
    QCOMPARE(window.Load(), QString());
    QVERIFY(state.Sounds.BackgroundMusic);
    QVERIFY(window.timMusic->Enabled());
    QCOMPARE(int(state.Sounds.MusicTrack), 0);
    QVERIFY(window.Music().Module.MusicPlayer().FileName().endsWith("0.mid"));
    QVERIFY(window.Music().Module.MusicPlayer().IsPlaying());

    // The end-of-track check goes on while the window is minimised.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    QTRY_COMPARE_WITH_TIMEOUT(int(state.Sounds.MusicTrack), 1, 5000);
    QVERIFY(window.Music().Module.MusicPlayer().IsPlaying());

    QTest::mouseClick(window.cmdColse, Qt::LeftButton, {}, QPoint(10, 9));
    QVERIFY(!window.Music().Module.MusicPlayer().IsPlaying());
    QVERIFY(!window.timMusic->Enabled());
    QVERIFY(!state.Sounds.BackgroundMusic);
    // Closing clears the flag in memory to silence the player but leaves the stored setting alone.
    QVERIFY(folder.ReadFile("data/set.ini").contains("BackgroundMusic=True"));  // the next start plays again
}

QTEST_MAIN(FrmMainTest)
#include "tst_frmmain.moc"
