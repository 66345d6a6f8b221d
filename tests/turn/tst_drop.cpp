// The dropped balls, the rows they complete and the score count-up, in simulated time.

#include "turnfixture.h"

#include <QTest>

#include <optional>

namespace {

// The drop handed over as the move's end does, with the log of the set-up cleared.
void StartDrop(TurnFixture& t, std::array<CellCode, 3> cells, std::array<CellValue, 3> values)
{
    // The five arguments select the overload that takes the game, turn and host apart, so this
    // does not call itself.
    StartDrop(t.game, t.turn, t.host, cells, values);
    t.host.TakeLog();
}

// Nine rows of nine free cells, in the same row-by-row order as the literal boards.
const std::string Empty(81, '.');

}  // namespace

// The tests follow a drop through its stages: three ticks of 140 ms show the balls, then the
// dropped cells are checked in turn, and a completed row vanishes and is counted up before the
// check goes on. Only after the last cell does the board come back with the next balls, or the
// game end. Two tests run the count-up alone.
class DropTest : public QObject {
    Q_OBJECT
private slots:
    void DroppedSprites();
    void NoRowGivesTheBoardBackAndTheNextBalls();
    void RowOfADroppedBallFinishesBeforeTheNextCell();
    void TwoDroppedBallsInOneRow();
    void StripOfTheDroppedPiece_data();
    void StripOfTheDroppedPiece();
    void FullBoardEndsTheGameWithoutAPreview();
    void CountUpEndsAtTheTopScore();
    void CountUpDuringTheCheckLeavesTheBoard();
    void ClosingDuringTheWaitEndsTheTurn();
    void NewGameDuringTheWaitEndsTheCheck();
};

void DropTest::DroppedSprites()
{
    TurnFixture t(Empty);
    StartDrop(t, {11, 55, 99}, {3, 13, 20});
    t.host.RunFor(3 * 140);
    const auto log = t.host.TakeLog();
    // No tile first: the cell was empty. A locked ball from column 6, a bomb from row 10.
    QCOMPARE(Lines(log, {"@", "tile", "sprite"}).section(" | ", 0, 5),
             QString("@140 timNewThree | sprite 11 r3c1 | @280 timNewThree | sprite 55 r3c6 | "
                     "@420 timNewThree | sprite 99 r10c1"));
    TurnFixture u(Empty);
    StartDrop(u, {11, 55, 99}, {21, 18, 8});
    u.host.RunFor(3 * 140);
    // A locked value is ten more than its plain one and shares its row: 18 is drawn from row 8,
    // column 6, and 8 from row 8, column 1.
    QCOMPARE(Lines(u.host.TakeLog(), {"sprite"}), QString("sprite 11 r11c1 | sprite 55 r8c6 | sprite 99 r8c1"));
}

void DropTest::NoRowGivesTheBoardBackAndTheNextBalls()
{
    TurnFixture t(Empty);
    t.game.CheckingDrops = false;
    StartDrop(t, {11, 55, 99}, {1, 2, 3});
    t.host.RunFor(3 * 140);
    const auto log = t.host.TakeLog();
    // "strip" and "game over" are in the filter to show that neither happens; the board is enabled
    // before the next balls are picked.
    QCOMPARE(Lines(log, {"off", "strip", "enable", "next", "events", "game over"}),
             QString("off timNewThree | enable | next | events"));
    QVERIFY(!t.game.CheckingDrops);
    QVERIFY(t.host.BoardEnabled);
    QCOMPARE(int(t.game.Score), 0);
    QCOMPARE(t.host.FirstMisdrawnCell(), CellCode(0));
    QVERIFY(!t.host.TimerEnabled(TurnTimer::NewThree));
}

void DropTest::RowOfADroppedBallFinishesBeforeTheNextCell()
{
    TurnFixture t(TwoGaps);
    StartDrop(t, {51, 12, 59}, {2, 4, 6});  // balls 1 and 3 each complete a row
    t.host.RunFor(3 * 140);
    QVERIFY(t.host.RunUntilIdle());
    const auto log = t.host.TakeLog();
    // Each wait must be over before the next strip appears. The middle ball, at 12, completes
    // nothing and leaves no entry.
    QCOMPARE(Lines(log, {"strip", "wait", "enable"}),
             QString("strip ball2.bmp | wait | wait over | strip ball6.bmp | wait | wait over | enable"));
    // The second row starts only when the first count-up has ended: at 420 + 450 the first row
    // is gone, at 420 + 350 + 11 * 35 = 1155 its count-up.
    const QString timeline = Lines(log, {"@", "off timScore", "strip ball6"});
    QVERIFY2(timeline.contains("@1155 timScore | off timScore | strip ball6.bmp"), qPrintable(timeline));
    QCOMPARE(int(t.game.Score), 20);
    QCOMPARE(int(t.game.LastScore), 10);  // the second row's scoring started from the first one's
    // Both rows are gone, 10 points each, and only the 4 dropped at cell 12 remains, which leaves
    // 80 of the 81 cells free.
    QCOMPARE(t.game.Board, BoardFrom("........."
                                     "4........"
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     "........."
                                     ".........")
                               .Board);
    QCOMPARE(int(t.game.FreeCells), 80);
    QCOMPARE(t.host.FirstMisdrawnCell(), CellCode(0));
    QVERIFY(t.host.BoardEnabled);
    QVERIFY(!t.game.CheckingDrops);
}

void DropTest::TwoDroppedBallsInOneRow()
{
    TurnFixture t(
        "222......"
        "........."
        "........."
        "........."
        "........."
        "........."
        "........."
        "........."
        ".........");
    // The balls at 41 and 51 extend the three 2s to five. All three balls are placed before the
    // check, so the first cell already finds the whole row, and 51 is empty when its turn comes.
    // The 7 at 99 is the one piece left.
    StartDrop(t, {41, 51, 99}, {2, 2, 7});
    t.host.RunFor(3 * 140);
    t.host.RunUntilIdle();
    const auto log = t.host.TakeLog();
    QCOMPARE(Lines(log, {"strip"}), QString("strip ball2.bmp"));  // scored once, the second cell skipped
    QCOMPARE(int(t.game.Score), 10);
    QCOMPARE(int(t.game.FreeCells), 80);
    QCOMPARE(t.game.FreeCells, std::int16_t(t.game.Board.CountEmpty()));
}

// The strip is chosen by the dropped piece's own value, not by the row it completes: 13 joins the
// 3s but brings ball13.bmp.
void DropTest::StripOfTheDroppedPiece_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("strip");
    QTest::newRow("locked 13 in a row of 3s") << QString("3333") << 13 << "strip ball13.bmp";
    QTest::newRow("cross bomb in a line of cross bombs") << QString("++++") << 20 << "strip ball20.bmp";
}

void DropTest::StripOfTheDroppedPiece()
{
    QFETCH(QString, board);
    QFETCH(int, value);
    QFETCH(QString, strip);
    // Four pieces and 77 free cells make 81; the dropped piece lands at 51 as the fifth in the
    // line.
    const std::string rows = board.toStdString() + std::string(81 - 4, '.');
    TurnFixture t(rows);
    StartDrop(t, {51, 99, 98}, {static_cast<CellValue>(value), 1, 2});
    t.host.RunFor(3 * 140);
    t.host.RunUntilIdle();
    QCOMPARE(Lines(t.host.TakeLog(), {"strip"}), strip);
    QCOMPARE(int(t.game.Score), 10);
}

void DropTest::FullBoardEndsTheGameWithoutAPreview()
{
    std::string rows;
    // Colours change every two columns and shift by two from row to row: the first row is
    // 112233445, the second 334455667. No line in any direction has more than two equal
    // neighbours, so the filled board holds no row.
    for (int i = 0; i < 81; ++i) rows.push_back(static_cast<char>('1' + ((i % 9) / 2 + 2 * (i / 9)) % 7));
    rows[0] = rows[1] = rows[2] = '.';
    TurnFixture t(rows);
    StartDrop(t, {11, 21, 31}, {1, 2, 3});  // none of them makes a row
    // The free cells are used up when the drop starts, before the first ball is shown.
    QCOMPARE(int(t.game.FreeCells), 0);
    t.host.RunFor(3 * 140);
    const auto log = t.host.TakeLog();
    QCOMPARE(Lines(log, {"enable", "game over", "next"}), QString("enable | game over"));
    QCOMPARE(t.host.GameOverCalls, 1);
    // The log has an enable before the game over, yet the board ends up disabled: the game over
    // has the last word.
    QVERIFY(!t.host.BoardEnabled);
}

void DropTest::CountUpEndsAtTheTopScore()
{
    TurnFixture t(Empty);
    // The largest value of a std::int16_t: the count must stop on reaching it, as there is no
    // higher score to pass.
    t.game.Score = 32767;
    t.turn.ShownScore = 32760;
    t.host.BoardEnabled = false;
    t.host.SetTimerEnabled(TurnTimer::Score, true);
    QVERIFY(t.host.RunUntilIdle(100));
    // Seven points take eight ticks, one more than the points, as the 11 ticks for 10 points in
    // the row test do.
    QCOMPARE(t.host.Ticks(TurnTimer::Score), 8);
    QCOMPARE(int(t.host.ShownOnScoreBox), 32767);
    QVERIFY(t.host.BoardEnabled);
}

void DropTest::CountUpDuringTheCheckLeavesTheBoard()
{
    TurnFixture t(Empty);
    t.game.Score = 12;
    t.turn.ShownScore = 10;
    // The one difference in kind from the test above: while dropped cells are still being checked,
    // the end of a count-up must not enable the board, or the player could move in the middle of
    // the check.
    t.game.CheckingDrops = true;
    t.host.BoardEnabled = false;
    t.host.SetTimerEnabled(TurnTimer::Score, true);
    t.host.RunUntilIdle();
    QCOMPARE(t.host.Ticks(TurnTimer::Score), 3);
    QVERIFY(!t.host.BoardEnabled);
}

void DropTest::ClosingDuringTheWaitEndsTheTurn()
{
    TurnFixture t(TwoGaps);
    StartDrop(t, {51, 12, 59}, {2, 4, 6});
    t.host.Closing = true;  // the window closed while the first row vanishes
    t.host.RunFor(3 * 140);
    const auto log = t.host.TakeLog();
    // The check ends after the first wait: no strip for the row at 59, no board back, no next
    // balls.
    QCOMPARE(Lines(log, {"strip", "wait", "enable", "next", "game over"}), QString("strip ball2.bmp | wait | wait over"));
}

void DropTest::NewGameDuringTheWaitEndsTheCheck()
{
    TurnFixture t(TwoGaps);
    StartDrop(t, {51, 12, 59}, {2, 4, 6});
    std::optional<GameState> started;
    t.host.AfterTick = [&] {
        // While the first row vanishes, the player starts a new game.
        if (started || !t.host.TimerEnabled(TurnTimer::Disappear)) return;
        t.host.StartNewGame(t.clock, 1);
        // A copy of the fresh game, to compare with the state once the old check has returned from
        // its wait.
        started = t.game;
        t.host.TakeLog();
    };
    QVERIFY(t.host.RunUntilIdle());
    QVERIFY(started);
    // Nothing of the old turn runs over the new game: no second row, no board back, no new pick.
    QCOMPARE(Lines(t.host.TakeLog(), {"strip", "enable", "next", "@"}), QString());
    QCOMPARE(t.game.Board, started->Board);
    QCOMPARE(t.game.NextBalls, started->NextBalls);
    QCOMPARE(t.game.Score, std::int16_t(0));
    QVERIFY(!t.game.CheckingDrops);
    QVERIFY(t.host.BoardEnabled);
}

QTEST_APPLESS_MAIN(DropTest)
#include "tst_drop.moc"
