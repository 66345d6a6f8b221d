// The move along the path and the dispatch at its end, tick by tick in simulated time.

#include "turnfixture.h"

#include <QTest>

namespace {

// Moving the 3 at (9, 1) to (5, 4) completes the column of five 3s at x = 5.
constexpr const char* AlmostRow =
    "........3"
    "....3...."
    "....3...."
    "........."
    "....3...."
    "....3...."
    "........."
    "........."
    ".........";

// Bombs in a row: the cross bomb moved to (5, 1) would line up five cross bombs.
constexpr const char* BombsInLine =
    "..++.++.."
    "........."
    "....1...."
    "........."
    "........."
    "........."
    "........."
    "........."
    "....+....";

// Fills the cells in reading order up to the last freeCells ones. The colours come in pairs along
// a row (x / 2) and shift by 2 from row to row, so the longest run is two across. Neighbours in a
// column or a diagonal differ, since their sums lie 1, 2 or 3 apart and never a multiple of 7.
std::string Full(int freeCells)
{
    // Stripes of colours that never make a row of five; the last cells left empty.
    std::string rows(81, '.');
    for (int i = 0; i < 81 - freeCells; ++i) {
        const int x = i % 9;
        const int y = i / 9;
        rows[static_cast<std::size_t>(i)] = static_cast<char>('1' + (x / 2 + 2 * y) % 7);
    }
    return rows;
}

}  // namespace

class MoveTest : public QObject {
    Q_OBJECT
private slots:
    void TwoCellMoveInSixTicks_data();
    void TwoCellMoveInSixTicks();
    void LongPathTakesFourTicksACell();
    void RowStartsTheDisappearingRow();
    void BombAlwaysExplodes();
    void OtherMoveDropsTheNextBalls_data();
    void OtherMoveDropsTheNextBalls();
    void TooFewFreeCellsEndTheGame_data();
    void TooFewFreeCellsEndTheGame();
};

void MoveTest::TwoCellMoveInSixTicks_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("between");
    // The ball at (5, 5), origin (144, 144), 14, 22 and 29 pixels along.
    QTest::newRow("right") << 65 << "158,144 166,144 173,144";
    QTest::newRow("left") << 45 << "130,144 122,144 115,144";
    QTest::newRow("down") << 56 << "144,158 144,166 144,173";
    QTest::newRow("up") << 54 << "144,130 144,122 144,115";
}

// A path counts both its ends, so one step to a neighbour is a path of two cells. MoveStep is
// noted before each 15 ms tick; it runs from 5 to 12 without stopping at 6 or 11, which leaves six
// ticks.
void MoveTest::TwoCellMoveInSixTicks()
{
    QFETCH(int, to);
    QFETCH(QString, between);
    TurnFixture t(Lone);
    t.host.Click(55);
    t.host.Click(static_cast<CellCode>(to));
    t.host.TakeLog();

    QStringList steps;
    for (int tick = 1; tick <= 6; ++tick) {
        steps << QString::number(t.turn.MoveStep);
        t.host.RunFor(15);
    }
    QCOMPARE(steps, (QStringList{"5", "7", "8", "9", "10", "12"}));
    QCOMPARE(t.host.Ticks(TurnTimer::Move), 6);
    QVERIFY(!t.host.TimerEnabled(TurnTimer::Move));

    const auto log = t.host.TakeLog();
    const QString toCell = QString::number(to);
    const QStringList b = between.split(' ');
    // The first tick draws the ball still on its old cell, and the last draws nothing and ends the
    // move. Ticks two to five repaint both tiles before the sprite, since a ball between two cells
    // overlaps both and would leave a trail.
    QCOMPARE(Lines(log, {"@", "tile", "sprite"}),
             QString("@15 timMove | sprite 55 r1c1 | "
                     "@30 timMove | tile 55 | tile %1 | sprite %2 r1c1 | "
                     "@45 timMove | tile 55 | tile %1 | sprite %3 r1c1 | "
                     "@60 timMove | tile 55 | tile %1 | sprite %4 r1c1 | "
                     "@75 timMove | tile 55 | tile %1 | sprite %1 r1c1 | "
                     "@90 timMove")
                 .arg(toCell, b[0], b[1], b[2]));
    QCOMPARE(t.host.Shows(55), SimulatedHost::ShowsTile);
    QCOMPARE(t.host.Shows(static_cast<CellCode>(to)), SimulatedHost::SpriteCode(1, 1));
}

void MoveTest::LongPathTakesFourTicksACell()
{
    TurnFixture t(Corridor);  // the path from (1, 1) to (9, 9) has 49 cells
    t.host.Click(11);
    t.host.Click(99);
    QCOMPARE(int(t.game.PathLength), 49);
    t.host.RunFor(1000 * 15);
    // The same rule as for two cells, where 4 * 2 - 2 = 6 ticks end at step 5 * 2 + 2 = 12; here
    // it is 194 ticks and step 247. The 1000 intervals run go well past that, and the count stays
    // put once the timer is off.
    QCOMPARE(t.host.Ticks(TurnTimer::Move), 4 * 49 - 2);
    QCOMPARE(int(t.turn.MoveStep), 5 * 49 + 2);
    // every tick drew at most two tiles and one sprite
    int tiles = 0;
    int sprites = 0;
    for (const std::string& line : t.host.Log) {
        // A header line closes the count of what was drawn since the previous move tick, so the
        // check comes before the reset. Lines after the last move tick meet no further header and
        // are not judged.
        if (line.rfind("@", 0) == 0 && line.find("timMove") != std::string::npos) {
            QVERIFY(tiles <= 2 && sprites <= 1);
            tiles = sprites = 0;
        }
        tiles += line.rfind("tile", 0) == 0;
        sprites += line.rfind("sprite", 0) == 0;
    }
}

void MoveTest::RowStartsTheDisappearingRow()
{
    TurnFixture u(AlmostRow);
    // With sound off no effect line is logged, so the check below for a missing drop sound needs
    // it on.
    u.host.Sound = true;
    u.host.Click(91);
    u.host.Click(54);
    while (u.host.TimerEnabled(TurnTimer::Move)) u.host.Step();
    const auto log = u.host.TakeLog();
    // The log still holds the lines of the two clicks; the last four entries are the move's end.
    // The interval is set and the strip loaded before the timer is switched on.
    QCOMPARE(Lines(log, {"off", "on", "interval", "strip", "effect"}).section(" | ", -4),
             QString("off timMove | interval timDisappear 25 | strip ball3.bmp | on timDisappear"));
    QCOMPARE(int(u.game.Score), 10);
    QCOMPARE(int(u.game.LastScore), 0);
    QCOMPARE(int(u.turn.AnimFrame), 0);
    QCOMPARE(int(u.game.LineCells[Vertical][RunLengthSlot]), 5);
    QVERIFY(!u.host.TimerEnabled(TurnTimer::NewThree));
    QVERIFY(Lines(log, {"effect"}).isEmpty());  // no drop sound
    QCOMPARE(u.game.FreeCells, std::int16_t(76));  // nothing dropped
}

void MoveTest::BombAlwaysExplodes()
{
    TurnFixture t(BombsInLine);
    t.host.Click(59);
    t.host.Click(51);
    QVERIFY(t.turn.BombMoved);
    t.host.TakeLog();
    while (t.host.TimerEnabled(TurnTimer::Move)) t.host.Step();
    const auto log = t.host.TakeLog();
    QCOMPARE(Lines(log, {"interval", "on timDisappear", "strip"}), QString("interval timDisappear 50 | on timDisappear"));
    QCOMPARE(int(t.game.Score), 0);
    // five cross bombs in row 1, but no row is tested: its targets are (4, 1) and (6, 1)
    QCOMPARE(int(t.game.BombTargets[BombCountSlot]), 2);
    QCOMPARE(int(t.game.BombTargets[1]), 41);
    QCOMPARE(int(t.game.BombTargets[2]), 61);
    QCOMPARE(int(t.game.LineCells[Horizontal][RunLengthSlot]), 0);
}

void MoveTest::OtherMoveDropsTheNextBalls_data()
{
    QTest::addColumn<bool>("sound");
    QTest::newRow("sound on") << true;
    QTest::newRow("sound off") << false;
}

void MoveTest::OtherMoveDropsTheNextBalls()
{
    QFETCH(bool, sound);
    TurnFixture t(Lone);
    // Slot 0 is not dropped; slots 1 to 3 hold colours 2 to 4, which is why the ball on
    // DroppedCells[i] is expected to be i + 1.
    t.game.NextBalls = {0, 2, 3, 4};
    t.host.Sound = sound;
    t.host.Click(55);
    t.host.Click(56);
    t.host.TakeLog();
    while (t.host.TimerEnabled(TurnTimer::Move)) t.host.Step();
    const auto log = t.host.TakeLog();
    QCOMPARE(Lines(log, {"on", "effect"}), QString(sound ? "on timNewThree | effect 2.wav" : "on timNewThree"));
    QCOMPARE(int(t.turn.DropIndex), 1);
    // One ball on the board plus three dropped leaves 81 - 4 = 77. The model holds all three as
    // soon as the move ends, though the timer that shows them has only been started.
    QCOMPARE(int(t.game.FreeCells), 77);
    QCOMPARE(t.game.FreeCells, std::int16_t(t.game.Board.CountEmpty()));
    for (int i = 1; i <= 3; ++i) QCOMPARE(t.game.Board[t.game.DroppedCells[static_cast<std::size_t>(i)]], CellValue(i + 1));
    QVERIFY(!t.host.BoardEnabled);
}

void MoveTest::TooFewFreeCellsEndTheGame_data()
{
    QTest::addColumn<int>("freeCells");
    QTest::newRow("one free cell after the move") << 1;
    QTest::newRow("two free cells after the move") << 2;
}

void MoveTest::TooFewFreeCellsEndTheGame()
{
    QFETCH(int, freeCells);
    TurnFixture t(Full(freeCells));
    t.host.Sound = true;
    // the ball just before the empty tail moves one cell on: the free cells stay as many
    const CellCode from = MakeCellCode((80 - freeCells) % 9 + 1, (80 - freeCells) / 9 + 1);
    const CellCode to = MakeCellCode((81 - freeCells) % 9 + 1, (81 - freeCells) / 9 + 1);
    t.host.Click(from);
    t.host.Click(to);
    QVERIFY(t.host.TimerEnabled(TurnTimer::Move));
    // Copied before the first tick: the board at the end must equal it, so the model has the ball
    // on its new cell from the click on.
    const BoardGrid moved = t.game.Board;
    t.host.RunUntilIdle();
    QCOMPARE(t.host.GameOverCalls, 1);
    QVERIFY(t.game.IsGameOver);
    QVERIFY(!t.host.BoardEnabled);
    QCOMPARE(t.game.Board, moved);  // no balls
    const auto log = t.host.TakeLog();
    QVERIFY(Lines(log, {"effect", "on timNewThree", "enable"}).isEmpty());
}

QTEST_APPLESS_MAIN(MoveTest)
#include "tst_move.moc"
