/*
 * Checks how the next three balls are drawn and dropped, and the rounding and random numbers used
 * for games. The clock is fixed and the seeds are written in the tests, so the draws do not hang
 * on the time of day. Picking is judged by frequency over many draws, dropping by comparing the
 * board before and after. Next balls and dropped cells are both counted from slot 1, and slot i of
 * one belongs to slot i of the other.
 */
#include "boardfixture.h"
#include "boardprint.h"
#include "fixedclock.h"
#include "simulatedhost.h"
#include "base/random.h"
#include "game/rules.h"

#include <QTest>

#include <cmath>

namespace {

// Full but for (3, 4), (7, 6) and (9, 8).
constexpr const char* ThreeFreeCells =
    "111111111"
    "222222222"
    "333333333"
    "44.444444"
    "555555555"
    "666666.66"
    "777777777"
    "11111111."
    "222222222";

}  // namespace

class NextBallsTest : public QObject {
    Q_OBJECT
private slots:
    void RoundsHalfToEven_data();
    void RoundsHalfToEven();
    void ReseedInTheSameSecondMovesOn();
    void PickByLevel_data();
    void PickByLevel();
    void DropFillsExactlyThreeFreeCells();
    void DropOntoTwoFreeCellsEndsTheGame();
    void DropLandsOnEmptyCellsOnly();
};

void NextBallsTest::RoundsHalfToEven_data()
{
    // Halves go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, where std::round would give
    // 1 and 3. The rows just beside 2.5 show that only an exact half is treated so.
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("2.5001") << 2.5001 << 3;
    QTest::newRow("209.7") << 209.7 << 210;
}

void NextBallsTest::RoundsHalfToEven()
{
    QFETCH(double, x);
    QFETCH(int, rounded);
    QCOMPARE(RoundHalfEven(x), rounded);
}

void NextBallsTest::ReseedInTheSameSecondMovesOn()
{
    // A new game drops and picks within one second: the pick must not repeat the drop's draws.
    FixedClock clock;
    Random random(clock, 1);
    random.Reseed();
    // A braced list is evaluated from left to right, so these are three successive draws.
    const double first[3] = {random.Next(), random.Next(), random.Next()};
    random.Reseed();
    const double second[3] = {random.Next(), random.Next(), random.Next()};
    // One differing draw is enough, since a single number may match by chance.
    QVERIFY(first[0] != second[0] || first[1] != second[1] || first[2] != second[2]);

    // Reseeding with the same time in a row also gives fresh numbers.
    random.Reseed();
    const double a = random.Next();
    random.Reseed();
    // Two reseeds with no draw between them must not bring back the number that followed the
    // single one.
    random.Reseed();
    QVERIFY(random.Next() != a);
}

void NextBallsTest::PickByLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("colours");
    QTest::addColumn<double>("locked");  // probability that slot 2 is locked
    QTest::addColumn<double>("cross");   // probability that slot 3 is a cross bomb
    QTest::addColumn<double>("diagonal");
    QTest::newRow("level 1") << 1 << 7 << 0.0 << 0.0 << 0.0;
    QTest::newRow("level 2") << 2 << 7 << 17.0 / 120 << 29.0 / 660 << 19.0 / 440;
    QTest::newRow("level 3") << 3 << 8 << 0.0 << 0.0 << 0.0;
    QTest::newRow("level 4") << 4 << 8 << 17.0 / 120 << 1.0 / 22 << 1.0 / 22;
    // Zero is checked exactly: one locked ball or bomb in 60000 picks fails levels 1, 3 and 5.
    QTest::newRow("level 5") << 5 << 7 << 0.0 << 0.0 << 0.0;
}

void NextBallsTest::PickByLevel()
{
    QFETCH(int, level);
    QFETCH(int, colours);
    QFETCH(double, locked);
    QFETCH(double, cross);
    QFETCH(double, diagonal);

    FixedClock clock;
    Random random(clock, 20261221u + static_cast<unsigned>(level));
    GameState game;
    game.GameLevel = static_cast<std::int16_t>(level);

    constexpr int Picks = 60000;
    // Colours run from 1 to 8 at most; index 0 stays unused.
    int colourCount[9] = {};
    int lockedCount = 0;
    int crossCount = 0;
    int diagonalCount = 0;
    for (int n = 0; n < Picks; ++n) {
        PickNextBalls(game, random);
        for (std::size_t i = 1; i <= 3; ++i) {
            const CellValue v = game.NextBalls[i];
            const bool isLocked = IsLockedBall(v);
            const bool isBomb = IsBomb(v);
            QVERIFY2(!isLocked || i == 2, "a locked ball outside the second place");
            QVERIFY2(!isBomb || i == 3, "a bomb outside the third place");
            const int colour = isLocked ? v - LockedOffset : v;
            if (!isBomb) {
                QVERIFY(colour >= 1 && colour <= colours);
                // Only the first slot is counted: the checks above allow neither a locked ball nor
                // a bomb there, so it gives exactly one plain colour for each pick and Picks is
                // the right sample size.
                if (i == 1) ++colourCount[colour];
            }
            lockedCount += isLocked;
            crossCount += v == CrossBomb;
            diagonalCount += v == DiagonalBomb;
        }
    }

    // Each frequency must lie within five standard deviations of its probability.
    const auto within = [](int count, double p) {
        // For one of seven colours, p = 1/7 gives a mean of 8571.4 and a sigma of 85.7, so counts
        // from 8143 to 9000 pass. With p = 0 sigma is 0 and the count has to be 0; the tiny term
        // only absorbs rounding.
        const double sigma = std::sqrt(Picks * p * (1 - p));
        return std::abs(count - Picks * p) <= 5 * sigma + 1e-9;
    };
    for (int c = 1; c <= colours; ++c) QVERIFY2(within(colourCount[c], 1.0 / colours), qPrintable(QString::number(c)));
    QVERIFY(within(lockedCount, locked));
    QVERIFY(within(crossCount, cross));
    QVERIFY(within(diagonalCount, diagonal));
}

void NextBallsTest::DropFillsExactlyThreeFreeCells()
{
    FixedClock clock;
    Random random(clock, 7);
    GameState game = BoardFrom(ThreeFreeCells);
    TurnState turn;
    SimulatedHost host(game, turn, random);
    game.NextBalls = {0, 4, 14, 20};
    DropNextBalls(game, random, host);
    // Three free cells are just enough: the board ends up full, yet the drop itself does not end
    // the game.
    QCOMPARE(host.GameOverCalls, 0);
    QCOMPARE(int(game.FreeCells), 0);
    QCOMPARE(game.Board.CountEmpty(), 0);
    for (std::size_t i = 1; i <= 3; ++i) QCOMPARE(game.Board[game.DroppedCells[i]], game.NextBalls[i]);
    // All three pairs are compared, since two balls on one cell would overwrite each other.
    QVERIFY(game.DroppedCells[1] != game.DroppedCells[2] && game.DroppedCells[2] != game.DroppedCells[3] &&
            game.DroppedCells[1] != game.DroppedCells[3]);
}

void NextBallsTest::DropOntoTwoFreeCellsEndsTheGame()
{
    FixedClock clock;
    Random random(clock, 7);
    GameState game = BoardFrom(ThreeFreeCells);
    TurnState turn;
    SimulatedHost host(game, turn, random);
    game.Board(7, 6) = 6;
    // Writing to the board does not change the stored count, so it is set by hand to match: (3, 4)
    // and (9, 8) are left.
    game.FreeCells = 2;
    // Marker values that a drop begun and then given up would overwrite.
    game.DroppedCells = {0, 11, 12, 13};
    const GameState before = game;
    DropNextBalls(game, random, host);
    QCOMPARE(host.GameOverCalls, 1);
    // The drop is all or nothing: with two cells free it places no ball, not even the two that
    // would fit.
    QCOMPARE(game.Board, before.Board);
    QCOMPARE(game.DroppedCells, before.DroppedCells);
    QCOMPARE(int(game.FreeCells), 2);
}

void NextBallsTest::DropLandsOnEmptyCellsOnly()
{
    FixedClock clock;
    Random random(clock, 99);
    GameState game;
    TurnState turn;
    SimulatedHost host(game, turn, random);
    for (int round = 0; round < 200; ++round) {
        game = BoardFrom(std::string(81, '.'));
        game.NextBalls = {0, 1, 2, 3};
        while (game.FreeCells >= 3) {
            // Copied before the drop, because afterwards the cells hold the new balls and no
            // longer show whether they were empty.
            const BoardGrid before = game.Board;
            DropNextBalls(game, random, host);
            for (std::size_t i = 1; i <= 3; ++i) QCOMPARE(int(before[game.DroppedCells[i]]), 0);
            // This also guards the loop, which ends only if the stored count falls: 81, 78 and so
            // on down to 0, or 27 drops a round.
            QCOMPARE(int(game.FreeCells), game.Board.CountEmpty());
        }
    }
    // The host outlives the rounds, so this covers the drops of all 200.
    QCOMPARE(host.GameOverCalls, 0);
}

QTEST_APPLESS_MAIN(NextBallsTest)
#include "tst_nextballs.moc"
