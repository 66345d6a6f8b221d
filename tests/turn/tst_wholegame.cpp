// Whole seeded games at every level, played through the real turn flow in simulated time.

#include "autoplay.h"
#include "boardprint.h"
#include "fixedclock.h"

#include <QTest>

class WholeGameTest : public QObject {
    Q_OBJECT
private slots:
    void PlaysToTheEnd_data();
    void PlaysToTheEnd();
    void ObstacleStaysOffTheBorder();
};

void WholeGameTest::PlaysToTheEnd_data()
{
    QTest::addColumn<int>("level");
    for (int level = 1; level <= 5; ++level) QTest::newRow(qPrintable(QString("level %1").arg(level))) << level;
}

void WholeGameTest::PlaysToTheEnd()
{
    QFETCH(int, level);
    FixedClock clock;
    int bombs = 0;
    int rows = 0;
    int overs = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        // The factor 7919 is larger than any level number, so no two games of this test share a
        // seed. The player draws from a generator of its own, so its choices do not shift the
        // game's random numbers.
        Random random(clock, seed * 7919 + static_cast<std::uint64_t>(level));
        Random player(clock, seed);
        clock.Set(46000.0 + static_cast<double>(seed) / 86400.0);
        GameState game;
        TurnState turn;
        QString failure;
        int turns = 0;
        // After every turn the model holds only the rules' values, FreeCells counts the empty
        // cells, the board takes clicks unless the game is over, and the drawn board is the model's.
        const auto check = [&](const GameState& g, const SimulatedHost& host) {
            // Only the first failure is kept, with the turn it came at, since later ones may just
            // follow from it. QVERIFY would leave only the lambda, so the text is tested after the
            // game has ended.
            if (!failure.isEmpty()) return;
            const QString at = QString("turn %1").arg(turns++);
            if (g.FreeCells != g.Board.CountEmpty())
                failure = QString("FreeCells %1 but %2 empty after %3").arg(g.FreeCells).arg(g.Board.CountEmpty()).arg(at);
            for (int x = 1; x <= 9; ++x)
                for (int y = 1; y <= 9; ++y)
                    if (!IsCellValue(g.Board(x, y)))
                        failure = QString("cell %1%2 holds %3 after %4").arg(x).arg(y).arg(g.Board(x, y)).arg(at);
            // A code of 0 means that every cell is drawn as the model has it.
            if (const CellCode c = host.FirstMisdrawnCell())
                failure = QString("cell %1 shows %2 for %3 after %4%5")
                              .arg(c)
                              .arg(host.Shows(c))
                              .arg(g.Board[c])
                              .arg(at, QString::fromStdString(BoardText(g.Board)));
            if (!g.IsGameOver && !host.BoardEnabled) failure = QString("board left disabled after %1").arg(at);
        };
        const GameSummary summary =
            PlayWholeGame(game, turn, random, player, clock, static_cast<std::int16_t>(level), 0.7, check);
        QVERIFY2(failure.isEmpty(), qPrintable(QString("seed %1: %2").arg(seed).arg(failure)));
        QVERIFY(game.IsGameOver || summary.stuck);
        overs += game.IsGameOver;
        QVERIFY(summary.moves > 0);
        QVERIFY(game.Score >= 0);
        bombs += summary.explosions;
        rows += summary.scoringMoves;
    }
    // Counted over all 60 games, because a single one may end without a row or by getting stuck.
    QVERIFY(rows > 0);
    QVERIFY(overs > 0);
    if (level == 2 || level == 4) QVERIFY(bombs > 0);
    else QCOMPARE(bombs, 0);
}

void WholeGameTest::ObstacleStaysOffTheBorder()
{
    FixedClock clock;
    // One generator serves all 4000 games; a new one with the same seed in each pass would draw
    // the same board again.
    Random random(clock, 5);
    bool seen[10][10] = {};
    for (int n = 0; n < 4000; ++n) {
        GameState game;
        TurnState turn;
        SimulatedHost host(game, turn, random);
        // Nothing here reads the log, so none is kept for the 4000 games.
        host.Recording = false;
        host.StartNewGame(clock, 5);
        int obstacles = 0;
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y)
                if (game.Board(x, y) == Obstacle) {
                    ++obstacles;
                    seen[x][y] = true;
                    QVERIFY(x >= 2 && x <= 8 && y >= 2 && y <= 8);
                    // Together the two checks leave 24 cells: columns 2 and 8 from row 2 to row 8,
                    // and rows 2 and 7 between them.
                    QVERIFY(x == 2 || x == 8 || y == 2 || y == 7);
                }
        QCOMPARE(obstacles, 1);
        // 81 cells less the obstacle and three starting pieces.
        QCOMPARE(int(game.FreeCells), 77);
    }
    // Row 8 holds it only at (2, 8) and (8, 8); row 7 at every column from 2 to 8.
    for (int x = 3; x <= 7; ++x) QVERIFY(!seen[x][8]);
    QVERIFY(seen[2][8] && seen[8][8]);
    for (int x = 2; x <= 8; ++x) QVERIFY(seen[x][7]);
}

QTEST_APPLESS_MAIN(WholeGameTest)
#include "tst_wholegame.moc"
