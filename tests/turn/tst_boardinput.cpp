// The board release and the jump, tick by tick in simulated time.

#include "turnfixture.h"

#include <QTest>

namespace {

// '1' at (2, 2), a locked 3 at (4, 2), the obstacle at (6, 2), bombs at (2, 4) and (4, 4), a ball
// walled in at (9, 9).
constexpr const char* Pieces =
    "........."
    ".1.c.#..."
    "........."
    ".+.x....."
    "........."
    "........."
    "........."
    ".......55"
    ".......52";

}  // namespace

// Each test plays on a fresh TurnFixture, clicks through its simulated host and then reads the
// model, the timers and the log. Cells are coded as column times ten plus row, so 24 is column 2,
// row 4. TakeLog empties the log it hands over, so a comparison covers what happened since the
// last one.
class BoardInputTest : public QObject {
    Q_OBJECT
private slots:
    void SelectionStartsTheJumpWithoutDrawing();
    void JumpCyclesThroughItsColumns();
    void BombsJumpInTheirRows_data();
    void BombsJumpInTheirRows();
    void ReleasesThatChangeNothing_data();
    void ReleasesThatChangeNothing();
    void LockedBallOrObstacleCancels_data();
    void LockedBallOrObstacleCancels();
    void ReselectionRestartsTheJump();
    void NoPathKeepsTheBallJumping();
    void MoveStartsWithTheBoardChangedAndNothingDrawn();
    void OnlyABombSetsBombMoved();
    void DisabledBoardTakesNoRelease();
};

void BoardInputTest::SelectionStartsTheJumpWithoutDrawing()
{
    TurnFixture t(Pieces);
    // Set beforehand so that the check below can show the selection clearing it.
    t.game.CheckingDrops = true;
    t.host.Click(22);
    QVERIFY(t.turn.BallSelected);
    QCOMPARE(t.turn.SelectedCell, 22);
    QCOMPARE(int(t.turn.JumpFrame), 12);
    QVERIFY(!t.game.CheckingDrops);
    QCOMPARE(t.host.Interval(TurnTimer::Jump), 60);
    QVERIFY(t.host.TimerEnabled(TurnTimer::Jump));
    QCOMPARE(Lines(t.host.TakeLog(), {"tile", "sprite"}), QString());  // nothing drawn yet
    // One millisecond short of the 60 ms interval: no tick yet, so the log stays empty until the
    // next millisecond brings the first frame.
    t.host.RunFor(59);
    QCOMPARE(t.host.Ticks(TurnTimer::Jump), 0);
    t.host.RunFor(1);
    QCOMPARE(Lines(t.host.TakeLog(), {"tile", "sprite"}), QString("tile 22 | sprite 22 r1c2"));
}

void BoardInputTest::JumpCyclesThroughItsColumns()
{
    TurnFixture t(Pieces);
    t.host.Click(22);
    // Eight ticks: the columns run 2, 3, 4, 4, 3, 2, 1, and the eighth tick is back at column 2,
    // so the cycle is seven ticks long.
    t.host.RunFor(8 * 60);
    QCOMPARE(Lines(t.host.TakeLog(), {"sprite"}),
             QString("sprite 22 r1c2 | sprite 22 r1c3 | sprite 22 r1c4 | sprite 22 r1c4 | sprite 22 r1c3 | "
                     "sprite 22 r1c2 | sprite 22 r1c1 | sprite 22 r1c2"));
}

// Only the sprite row depends on the piece; the first frame is in column 2, as it is for a ball.
void BoardInputTest::BombsJumpInTheirRows_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("first");
    QTest::newRow("cross bomb row 10") << 24 << "sprite 24 r10c2";
    QTest::newRow("diagonal bomb row 11") << 44 << "sprite 44 r11c2";
}

void BoardInputTest::BombsJumpInTheirRows()
{
    QFETCH(int, cell);
    QFETCH(QString, first);
    TurnFixture t(Pieces);
    t.host.Click(static_cast<CellCode>(cell));
    t.host.RunFor(60);
    QCOMPARE(Lines(t.host.TakeLog(), {"sprite"}), first);
}

void BoardInputTest::ReleasesThatChangeNothing_data()
{
    // Cells are 36 pixels wide, so x 40 and y 40 fall in cell 22. The board ends at 9 * 36 = 324,
    // which makes 324 the first coordinate outside it, and 3 * 36 + 5 = 113 lies in column 4.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("clearsChecking");
    QTest::newRow("right button on a ball") << RightButton << 40 << 40 << false;
    QTest::newRow("middle button on a ball") << MiddleButton << 40 << 40 << false;
    QTest::newRow("empty cell") << LeftButton << 3 << 3 << true;
    QTest::newRow("x 324") << LeftButton << 324 << 40 << true;
    QTest::newRow("y 324") << LeftButton << 40 << 324 << true;
    QTest::newRow("negative x") << LeftButton << -1 << 40 << true;
    QTest::newRow("locked ball, nothing selected") << LeftButton << 3 * 36 + 5 << 40 << true;
    QTest::newRow("obstacle, nothing selected") << LeftButton << 5 * 36 + 5 << 40 << true;
}

void BoardInputTest::ReleasesThatChangeNothing()
{
    QFETCH(int, button);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, clearsChecking);
    TurnFixture t(Pieces);
    const BoardGrid before = t.game.Board;
    t.game.CheckingDrops = true;
    t.host.Release(button, x, y);
    QVERIFY(!t.turn.BallSelected);
    // A left release clears CheckingDrops even when it misses the board or hits a piece that
    // cannot be selected; the other buttons leave it set.
    QCOMPARE(t.game.CheckingDrops, !clearsChecking);
    QCOMPARE(t.game.Board, before);
    // "on" is in the filter so that a timer being started would show up too.
    QCOMPARE(Lines(t.host.TakeLog(), {"tile", "sprite", "on"}), QString());
}

void BoardInputTest::LockedBallOrObstacleCancels_data()
{
    QTest::addColumn<int>("cell");
    QTest::newRow("locked ball") << 42;
    QTest::newRow("obstacle") << 62;
}

void BoardInputTest::LockedBallOrObstacleCancels()
{
    QFETCH(int, cell);
    TurnFixture t(Pieces);
    t.host.Click(22);
    t.host.RunFor(2 * 60);  // showing column 3
    t.host.TakeLog();
    t.host.Click(static_cast<CellCode>(cell));
    // The whole log is compared: the ball is drawn at rest in column 1 before its timer goes off,
    // with no wait for another tick. Without that redraw, column 3 would stay on the screen.
    QCOMPARE(Lines(t.host.TakeLog()), QString("tile 22 | sprite 22 r1c1 | off timBallJump"));
    QVERIFY(!t.turn.BallSelected);
    QVERIFY(!t.host.TimerEnabled(TurnTimer::Jump));
    // Cell 0 means that no cell on the screen differs from the model.
    QCOMPARE(t.host.FirstMisdrawnCell(), CellCode(0));
    // With nothing selected, the empty cell that follows does nothing.
    t.host.Click(55);
    QVERIFY(!t.host.TimerEnabled(TurnTimer::Move));
    QCOMPARE(t.game.Board[22], CellValue(1));
}

void BoardInputTest::ReselectionRestartsTheJump()
{
    TurnFixture t(Pieces);
    t.host.Click(22);
    // Three ticks leave the ball in column 4, so the redraw in column 1 is a visible change and
    // not a repeat.
    t.host.RunFor(3 * 60);
    t.host.TakeLog();
    t.host.Click(22);  // the jumping ball itself: at rest at once, then column 2 again
    QCOMPARE(Lines(t.host.TakeLog(), {"tile", "sprite"}), QString("tile 22 | sprite 22 r1c1"));
    QCOMPARE(int(t.turn.JumpFrame), 12);
    t.host.RunFor(60);
    QCOMPARE(Lines(t.host.TakeLog(), {"sprite"}), QString("sprite 22 r1c2"));

    t.host.Click(24);  // another piece: the first rests, the bomb jumps
    // Selecting the bomb draws only the old ball at rest; the bomb's own first frame waits for the
    // next tick, 60 ms later.
    QCOMPARE(Lines(t.host.TakeLog(), {"tile", "sprite"}), QString("tile 22 | sprite 22 r1c1"));
    QCOMPARE(t.turn.SelectedCell, 24);
    QVERIFY(t.host.TimerEnabled(TurnTimer::Jump));
    t.host.RunFor(60);
    QCOMPARE(Lines(t.host.TakeLog(), {"sprite"}), QString("sprite 24 r10c2"));
}

void BoardInputTest::NoPathKeepsTheBallJumping()
{
    TurnFixture t(Pieces);
    const BoardGrid before = t.game.Board;
    // The neighbours 89, 98 and 88 of cell 99 all hold 5s, so the ball there has no free cell to
    // step into.
    t.host.Click(99);
    t.host.Click(11);  // no free path out of the corner
    QVERIFY(t.turn.BallSelected);
    // The target is stored even though no move follows, so TargetCell alone does not tell that a
    // ball is on its way.
    QCOMPARE(t.game.TargetCell, CellCode(11));
    QCOMPARE(t.game.Board, before);
    QVERIFY(t.host.TimerEnabled(TurnTimer::Jump));
    QVERIFY(!t.host.TimerEnabled(TurnTimer::Move));
    QVERIFY(t.host.BoardEnabled);
}

void BoardInputTest::MoveStartsWithTheBoardChangedAndNothingDrawn()
{
    TurnFixture t(Pieces);
    t.host.Click(22);
    t.host.RunFor(60);
    t.host.TakeLog();
    t.host.Click(21);
    // The board is disabled before the timers change over, and no tile or sprite is in the log:
    // drawing is left to the ticks of timMove.
    QCOMPARE(Lines(t.host.TakeLog()), QString("disable | off timBallJump | on timMove"));
    QCOMPARE(t.game.Board[21], CellValue(1));
    QCOMPARE(t.game.Board[22], EmptyCell);
    // One cell is filled and one emptied, so the counter must still agree with a fresh count of
    // the board.
    QCOMPARE(t.game.FreeCells, std::int16_t(t.game.Board.CountEmpty()));
    QVERIFY(!t.turn.BallSelected);
    QCOMPARE(int(t.turn.MoveStep), 5);
    // The path counts both ends: from 22 to its neighbour 21 is a length of 2.
    QCOMPARE(int(t.game.PathLength), 2);
    QCOMPARE(t.host.Shows(22), SimulatedHost::SpriteCode(1, 2));  // the screen still shows the jump frame
    QVERIFY(!t.turn.BombMoved);
}

void BoardInputTest::OnlyABombSetsBombMoved()
{
    TurnFixture t(Pieces);
    t.turn.BombMoved = false;
    t.host.Click(44);
    t.host.Click(46);
    // The flag is set by the click that starts the move; no time has run yet.
    QVERIFY(t.turn.BombMoved);
    QCOMPARE(t.game.Board[46], DiagonalBomb);

    // A second fixture, so that nothing from the bomb's move can reach this half of the test.
    TurnFixture u(Pieces);
    u.turn.BombMoved = true;  // a ball's move leaves it as it was
    u.host.Click(22);
    u.host.Click(23);
    QVERIFY(u.turn.BombMoved);
}

void BoardInputTest::DisabledBoardTakesNoRelease()
{
    TurnFixture t(Pieces);
    t.host.Click(22);
    // This click starts a move, which disables the board until later ticks; none run here, so the
    // next click meets it disabled.
    t.host.Click(23);
    QVERIFY(!t.host.BoardEnabled);
    t.host.TakeLog();
    t.host.Click(44);
    // Unfiltered, so the bomb at 44 causes no drawing, timer change or other entry besides the
    // refusal.
    QCOMPARE(Lines(t.host.TakeLog()), QString("release ignored"));
}

// No application object is needed, since time passes only through the simulated host.
QTEST_APPLESS_MAIN(BoardInputTest)
#include "tst_boardinput.moc"
