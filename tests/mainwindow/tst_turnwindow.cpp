// Turns played through the real main window: real mouse releases on the board, real timers, and
// the window's own surfaces checked pixel by pixel.

#include "boardfixture.h"
#include "boardprint.h"
#include "fixedclock.h"
#include "game/newgame.h"
#include "mainwindow/frmmain.h"
#include "platform/ui/formtimer.h"
#include "platform/ui/surface.h"
#include "programfolderfixture.h"
#include "render/board.h"
#include "render/pictures.h"
#include "settle.h"
#include "simulatedhost.h"
#include "spoiledfile.h"
#include "watchdog.h"

#include <QTest>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The board of nine rows of nine characters, as the rules tests draw it.
BoardGrid BoardOf(std::string_view rows) { return BoardFrom(rows).Board; }

// Four 3s down column 5 and a 3 in the corner: moving it to (5, 5) makes a row of five.
constexpr const char* AlmostRow =
    "........3"
    "....3...."
    "....3...."
    "....3...."
    "........."
    "....3...."
    "........."
    ".......1."
    ".........";

QPoint CellCentre(CellCode c) { return {(CellX(c) - 1) * 36 + 18, (CellY(c) - 1) * 36 + 18}; }

// Whether every pixel of the sheet's cell (row, column) that is not the key stands on picMain at (x, y).
bool SpriteStandsAt(frmMain& window, int x, int y, int row, int column)
{
    const QImage& sheet = window.picBall->Image();
    const QImage& board = window.picMain->Image();
    const QRgb key = sheet.pixel(0, 0);
    for (int dy = 0; dy < 36; ++dy)
        for (int dx = 0; dx < 36; ++dx) {
            const QRgb s = sheet.pixel((column - 1) * 36 + dx, (row - 1) * 36 + dy);
            if ((s & 0xFFFFFF) != (key & 0xFFFFFF) && board.pixel(x + dx, y + dy) != s) return false;
        }
    return true;
}

// What picMain shows against a fresh drawing of the whole board from the model.
bool DrawnBoardMatchesTheModel(frmMain& window)
{
    const QImage shown = window.picMain->Image().copy();
    window.PaintBoard();
    return shown == window.picMain->Image();
}

std::vector<FormTimer*> TurnTimers(const frmMain& window)
{
    std::vector<FormTimer*> timers;
    for (int t = 0; t < TurnTimerCount; ++t) timers.push_back(window.TimerOf(static_cast<TurnTimer>(t)));
    return timers;
}

bool AnyTurnTimerOn(const frmMain& window)
{
    const std::vector<FormTimer*> timers = TurnTimers(window);
    return std::any_of(timers.begin(), timers.end(), [](const FormTimer* t) { return t->Enabled(); });
}

}  // namespace

class TurnWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitPictures(); }
    void WholeTurnMakesARow();
    void MovingBallStandsBetweenCells_data();
    void MovingBallStandsBetweenCells();
    void MissingStripStillScoresAndVanishes();
    void SpoiledStripShowsTheRestingPiece_data();
    void SpoiledStripShowsTheRestingPiece();
    void ClosingWhileTheBallMoves();
    void ClosingDuringTheDropCheckSavesOnceAndEndsTheTurn();
    void NewGameEndsTheDropCheckWait();
    void SimulatedHostKeepsTheWindowsIntervals();

private:
    // A window on a resumed game with the given board, shown and ready for clicks.
    std::unique_ptr<frmMain> Open(ProgramFolderFixture& folder, std::string_view rows, std::int16_t score = 0)
    {
        folder.WriteSettings("[Settings]\nAutoSave=True\n");
        SavedGame saved;
        saved.Board = BoardOf(rows);
        saved.Score = score;
        folder.WriteSavedGame(saved);
        state_ = std::make_unique<ProgramState>(clock_);
        auto window = std::make_unique<frmMain>(*state_, clock_);
        if (!window->Load().isEmpty()) return nullptr;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
        return window;
    }

    FixedClock clock_{46377.5};
    std::unique_ptr<ProgramState> state_;
};

void TurnWindowTest::WholeTurnMakesARow()
{
    ProgramFolderFixture folder;
    folder.CopyStrips();
    auto window = Open(folder, AlmostRow, 40);
    QVERIFY(window);
    GameState& game = window->Game();

    QTest::mouseClick(window->picMain, Qt::LeftButton, {}, CellCentre(91));
    QVERIFY(window->timBallJump->Enabled());
    QCOMPARE(window->timBallJump->Interval(), 60);
    QTest::mouseClick(window->picMain, Qt::RightButton, {}, CellCentre(55));  // ignored
    QVERIFY(!window->timMove->Enabled());
    QTest::mouseClick(window->picMain, Qt::LeftButton, {}, CellCentre(55));
    QVERIFY(window->timMove->Enabled());
    QVERIFY(!window->picMain->isEnabled());
    QCOMPARE(game.Board(5, 5), CellValue(3));

    QTRY_VERIFY_WITH_TIMEOUT(window->timDisappear->Enabled(), 3000);
    QCOMPARE(window->timDisappear->Interval(), 25);
    QCOMPARE(int(game.Score), 50);
    QTRY_VERIFY_WITH_TIMEOUT(window->picMain->isEnabled(), 5000);
    QVERIFY(!AnyTurnTimerOn(*window));
    QCOMPARE(game.Board, BoardOf("........."
                                 "........."
                                 "........."
                                 "........."
                                 "........."
                                 "........."
                                 "........."
                                 ".......1."
                                 "........."));
    QCOMPARE(int(game.FreeCells), 80);
    QCOMPARE(int(window->Turn().ShownScore), 51);  // counted past 50 on the tick that stopped
    QVERIFY(DrawnBoardMatchesTheModel(*window));

    // The score box shows 50 as a fresh drawing of it does.
    const QImage box = window->picScore[0]->Image().copy();
    window->ClearScoreBox();
    window->PaintScore(50);
    QCOMPARE(window->picScore[0]->Image(), box);
}

void TurnWindowTest::MovingBallStandsBetweenCells_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("right") << 65 << 1 << 0;
    QTest::newRow("left") << 45 << -1 << 0;
    QTest::newRow("down") << 56 << 0 << 1;
    QTest::newRow("up") << 54 << 0 << -1;
}

void TurnWindowTest::MovingBallStandsBetweenCells()
{
    QFETCH(int, to);
    QFETCH(int, dx);
    QFETCH(int, dy);
    ProgramFolderFixture folder;
    auto window = Open(folder,
                       "........."
                       "........."
                       "........."
                       "........."
                       "....2...."
                       "........."
                       "........."
                       "........."
                       ".........");
    QVERIFY(window);
    QTest::mouseClick(window->picMain, Qt::LeftButton, {}, CellCentre(55));
    QTest::mouseClick(window->picMain, Qt::LeftButton, {}, CellCentre(static_cast<CellCode>(to)));
    // The ticks by hand: no event loop runs in between, so the real timer adds none.
    window->timMove_Timer();  // at rest on the source
    for (const int along : {14, 22, 29}) {
        window->timMove_Timer();
        QVERIFY2(SpriteStandsAt(*window, 144 + dx * along, 144 + dy * along, 2, 1), qPrintable(QString::number(along)));
    }
    window->timMove_Timer();
    QVERIFY(SpriteStandsAt(*window, 144 + dx * 36, 144 + dy * 36, 2, 1));
    window->timMove_Timer();  // the finish
    QVERIFY(!window->timMove->Enabled());
    QVERIFY(window->timNewThree->Enabled());
}

void TurnWindowTest::MissingStripStillScoresAndVanishes()
{
    ProgramFolderFixture folder;
    folder.CopyRuntime("Image/ball1.bmp");  // no ball3.bmp
    auto window = Open(folder, AlmostRow);
    QVERIFY(window);
    // A strip of another colour is in place from an earlier row: it must not stay.
    window->LoadVanishStrip(1);
    const QImage ones = window->picBallDisappear->Image().copy();
    window->LoadVanishStrip(3);
    QVERIFY(window->picBallDisappear->Image() != ones);
    QCOMPARE(window->picBallDisappear->Image().size(), QSize(612, 36));
    // Every frame shows the ball of colour 3 whole.
    const QImage& strip = window->picBallDisappear->Image();
    const QImage& sheet = window->picBall->Image();
    for (int frame = 0; frame < 17; ++frame)
        QCOMPARE(strip.copy(frame * 36, 0, 36, 36), sheet.copy(0, 2 * 36, 36, 36));

    QTest::mouseClick(window->picMain, Qt::LeftButton, {}, CellCentre(91));
    QTest::mouseClick(window->picMain, Qt::LeftButton, {}, CellCentre(55));
    QTRY_VERIFY_WITH_TIMEOUT(window->picMain->isEnabled(), 5000);
    QCOMPARE(int(window->Game().Score), 10);
    QCOMPARE(int(window->Game().FreeCells), 80);
    QVERIFY(DrawnBoardMatchesTheModel(*window));
}

void TurnWindowTest::SpoiledStripShowsTheRestingPiece_data() { AddSpoiledFileRows(); }

void TurnWindowTest::SpoiledStripShowsTheRestingPiece()
{
    // The strip of colour 3 the build made, spoiled in place: loading it returns at once, and the
    // row is animated with the piece standing whole in every frame.
    QFETCH(Spoil, spoil);
    ProgramFolderFixture folder;
    folder.CopyRuntime("Image/ball1.bmp");
    QVERIFY(SpoilFile(folder.File("Image/ball3.bmp"), spoil, RuntimeFileBytes("Image/ball3.bmp")));
    auto window = Open(folder, AlmostRow);
    QVERIFY(window);
    window->LoadVanishStrip(1);
    {
        BlockingWatchdog watchdog("LoadVanishStrip");
        window->LoadVanishStrip(3);
    }
    const QImage& strip = window->picBallDisappear->Image();
    QCOMPARE(strip.size(), QSize(612, 36));
    const QImage piece = window->picBall->Image().copy(0, 2 * 36, 36, 36);
    for (int frame = 0; frame < 17; ++frame) QCOMPARE(strip.copy(frame * 36, 0, 36, 36), piece);
}

void TurnWindowTest::ClosingWhileTheBallMoves()
{
    ProgramFolderFixture folder;
    auto window = Open(folder, AlmostRow);
    QVERIFY(window);
    // The corner ball on its way to (5, 5), where it completes the row of five.
    QTest::mouseClick(window->picMain, Qt::LeftButton, {}, CellCentre(91));
    QTest::mouseClick(window->picMain, Qt::LeftButton, {}, CellCentre(55));
    QVERIFY(window->timMove->Enabled());
    window->close();
    QVERIFY(!AnyTurnTimerOn(*window));
    const auto saved = ReadSavedGame(folder.File("data/s.sav").toStdString());
    QVERIFY(saved);
    // The row was scored once and is gone: the board as the turn leaves it at rest.
    QCOMPARE(saved->Board, BoardOf("........."
                                   "........."
                                   "........."
                                   "........."
                                   "........."
                                   "........."
                                   "........."
                                   ".......1."
                                   "........."));
    QCOMPARE(int(saved->Score), 10);
    QCOMPARE(saved->Board, window->Game().Board);
    QVERIFY(WaitUntilSettled(TurnTimers(*window)));
    QCOMPARE(saved->Board, window->Game().Board);  // and nothing moved on
}

void TurnWindowTest::ClosingDuringTheDropCheckSavesOnceAndEndsTheTurn()
{
    ProgramFolderFixture folder;
    folder.CopyStrips();
    // The first and the third dropped ball each complete a row.
    auto window = Open(folder, TwoGaps);
    QVERIFY(window);
    GameState& game = window->Game();
    Watchdog watchdog("the drop check's wait when the window closes", 10000);
    StartDrop(game, window->Turn(), *window, {51, 12, 59}, {2, 4, 6});

    // Closed while the first row vanishes, at its fifth frame.
    connect(window->timDisappear, &FormTimer::Timer, window.get(), [&] {
        if (window->Turn().AnimFrame == 5) window->close();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3000);
    QVERIFY(WaitUntilSettled(TurnTimers(*window), 3000));
    QVERIFY(!window->picMain->isEnabled());
    // The rest of the check ran on the model at the close: both rows scored once and removed.
    QCOMPARE(int(game.Score), 20);
    QCOMPARE(game.Board, BoardOf("........."
                                 "4........"
                                 "........."
                                 "........."
                                 "........."
                                 "........."
                                 "........."
                                 "........."
                                 "........."));
    QVERIFY(!game.CheckingDrops);
    const QByteArray file = folder.ReadFile("data/s.sav");
    const auto saved = ReadSavedGame(folder.File("data/s.sav").toStdString());
    QVERIFY(saved);
    QCOMPARE(saved->Board, game.Board);
    QCOMPARE(int(saved->Score), 20);
    window->CloseStep();  // the closing step ran once: a second call writes nothing
    QCOMPARE(folder.ReadFile("data/s.sav"), file);
    QCOMPARE(int(game.Score), 20);
}

void TurnWindowTest::NewGameEndsTheDropCheckWait()
{
    ProgramFolderFixture folder;
    folder.CopyStrips();
    auto window = Open(folder, TwoGaps);
    QVERIFY(window);
    GameState& game = window->Game();
    Watchdog watchdog("the drop check's wait when a new game starts", 10000);
    StartDrop(game, window->Turn(), *window, {51, 19, 88}, {2, 4, 5});

    // A new game while the first dropped ball's row vanishes.
    std::optional<GameState> started;
    connect(window->timDisappear, &FormTimer::Timer, window.get(), [&] {
        if (started || window->Turn().AnimFrame != 3) return;
        StartGame(game, window->Turn(), window->State().Random, clock_, *window, StartMode::NewGame, 0);
        started = game;
    });
    QTRY_VERIFY_WITH_TIMEOUT(started.has_value(), 3000);
    QVERIFY(WaitUntilSettled(TurnTimers(*window), 3000));
    // The wait ended at once and the check with it: the new game's board and preview stand.
    QCOMPARE(game.Board, started->Board);
    QCOMPARE(game.NextBalls, started->NextBalls);
    QCOMPARE(int(game.Score), 0);
    QVERIFY(window->picMain->isEnabled());
    QVERIFY(!game.CheckingDrops);
    QCOMPARE(game.FreeCells, std::int16_t(game.Board.CountEmpty()));
}

void TurnWindowTest::SimulatedHostKeepsTheWindowsIntervals()
{
    // The turn tests' stand-in runs each turn timer at the interval of the window's own timer.
    ProgramFolderFixture folder;
    ProgramState state(clock_);
    frmMain window(state, clock_);
    GameState game;
    TurnState turn;
    Random random(clock_);
    SimulatedHost host(game, turn, random);
    for (int t = 0; t < TurnTimerCount; ++t) {
        const auto timer = static_cast<TurnTimer>(t);
        QCOMPARE(host.Interval(timer), window.TimerOf(timer)->Interval());
    }
}

QTEST_MAIN(TurnWindowTest)
#include "tst_turnwindow.moc"
