/*
 * Checks how a bomb picks its targets and clears them, on boards small enough to read by eye. Each
 * table row gives a board, the bomb's cell, the targets in the order expected and the board
 * afterwards. The test first collects the targets into the game state, then explodes the bomb from
 * that state, so the two calls must come in that order. A separate test looks at the score, which
 * the table leaves out.
 */
#include "boardfixture.h"
#include "boardprint.h"
#include "game/rules.h"

#include <QTest>

#include <vector>

// Lets the test table hold a std::vector<int>, which the targets column needs.
Q_DECLARE_METATYPE(std::vector<int>)

class BombsTest : public QObject {
    Q_OBJECT
private slots:
    void CollectAndExplode_data();
    void CollectAndExplode();
    void ExplodeLeavesScoreAlone();
};

// A board is 81 characters, nine rows from the top, and a cell is ten times its column plus its
// row: 45 is column 4, row 5. A bomb drawn as + reaches the cells left, right, above and below it;
// one drawn as x reaches the four diagonal ones.
void BombsTest::CollectAndExplode_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("bomb");
    QTest::addColumn<std::vector<int>>("targets");
    QTest::addColumn<QString>("after");
    QTest::newRow("cross in the middle") << QString("........."
                                                    "........."
                                                    "........."
                                                    "....1...."
                                                    "...2+3..."
                                                    "....4...."
                                                    "........."
                                                    "........."
                                                    ".........")
                                         << 55 << std::vector<int>{45, 65, 54, 56} << QString(81, '.');
    // The 5 touches the bomb's side, not its corner, so it stays. The targets run along one
    // diagonal and then the other: upper left 44, lower right 66, upper right 64, lower left 46.
    QTest::newRow("diagonal in the middle") << QString("........."
                                                       "........."
                                                       "........."
                                                       "...1.2..."
                                                       "....x5..."
                                                       "...3.4..."
                                                       "........."
                                                       "........."
                                                       ".........")
                                            << 55 << std::vector<int>{44, 66, 64, 46}
                                            << QString("........."
                                                       "........."
                                                       "........."
                                                       "........."
                                                       ".....5..."
                                                       "........."
                                                       "........."
                                                       "........."
                                                       ".........");
    // Cells off the board are passed over: from 11 only the right neighbour 21 and the lower one
    // 12 exist, and they fill the first two places without gaps.
    QTest::newRow("cross in the corner") << QString("+1......."
                                                    "a........"
                                                    "........."
                                                    "........."
                                                    "........."
                                                    "........."
                                                    "........."
                                                    "........."
                                                    ".........")
                                         << 11 << std::vector<int>{21, 12} << QString(81, '.');
    // At column 1 both left diagonals fall off the board, which leaves lower right 26 before upper
    // right 24, the same order as in the middle.
    QTest::newRow("diagonal at the left edge") << QString("........."
                                                          "........."
                                                          "........."
                                                          ".2......."
                                                          "x........"
                                                          ".3......."
                                                          "........."
                                                          "........."
                                                          ".........")
                                               << 15 << std::vector<int>{26, 24} << QString(81, '.');
    // Left and right are empty, so 54 and 56 move up to the front of the list and the count is 2,
    // not 4.
    QTest::newRow("empty neighbours skipped") << QString("........."
                                                         "........."
                                                         "........."
                                                         "....1...."
                                                         "....+...."
                                                         "....2...."
                                                         "........."
                                                         "........."
                                                         ".........")
                                              << 55 << std::vector<int>{54, 56} << QString(81, '.');
    // With no targets the bomb itself still goes. The 1 lies straight below an x and is out of its
    // reach.
    QTest::newRow("alone") << QString("........."
                                      "........."
                                      "........."
                                      "........."
                                      "....x...."
                                      "....1...."
                                      "........."
                                      "........."
                                      ".........")
                           << 55 << std::vector<int>{}
                           << QString("........."
                                      "........."
                                      "........."
                                      "........."
                                      "........."
                                      "....1...."
                                      "........."
                                      "........."
                                      ".........");
    // Targets need not be balls: the other bomb at 45 and the # at 65 are cleared in the same way.
    QTest::newRow("bomb and obstacle cleared") << QString("........."
                                                          "........."
                                                          "........."
                                                          "........."
                                                          "...x+#..."
                                                          "........."
                                                          "........."
                                                          "........."
                                                          ".........")
                                               << 55 << std::vector<int>{45, 65} << QString(81, '.');
}

void BombsTest::CollectAndExplode()
{
    QFETCH(QString, board);
    QFETCH(int, bomb);
    QFETCH(std::vector<int>, targets);
    QFETCH(QString, after);
    GameState game = BoardFrom(board.toStdString());
    // 99 is a real cell, the lower right corner, but no case expects it, so a slot that was not
    // overwritten shows up as a wrong target.
    game.BombTargets = {0, 99, 99, 99, 99, 7};  // stale values from an earlier bomb
    const int freeBefore = game.FreeCells;
    // Collecting takes nothing but the game, so the bomb's place has to be set here first.
    game.TargetCell = CellCode(bomb);

    CollectBombTargets(game);
    QCOMPARE(int(game.BombTargets[BombCountSlot]), int(targets.size()));
    // Targets start at slot 1, and their order is checked as well as their cells.
    for (std::size_t i = 0; i < targets.size(); ++i) QCOMPARE(int(game.BombTargets[i + 1]), targets[i]);

    ExplodeBomb(game);
    QCOMPARE(game.Board, BoardFrom(after.toStdString()).Board);
    // The bomb's own cell becomes free along with its targets. In the first row five cells are
    // taken, so 76 free cells become 76 + 1 + 4 = 81.
    QCOMPARE(int(game.FreeCells), freeBefore + 1 + int(targets.size()));
    // The running counter must agree with a fresh count of the board.
    QCOMPARE(int(game.FreeCells), game.Board.CountEmpty());
    // The list ends up empty, so an explosion leaves no targets behind for the next bomb.
    QCOMPARE(int(game.BombTargets[BombCountSlot]), 0);
}

// The two scores differ, so copying one over the other would show as well as adding points.
void BombsTest::ExplodeLeavesScoreAlone()
{
    // The adjacent literals join before the +, giving four empty cells, the bomb at 51, a ball at
    // 61 and 75 empty cells: 81 in all.
    GameState game = BoardFrom("...." "+1" + std::string(75, '.'));
    game.Score = 140;
    game.LastScore = 120;
    game.TargetCell = 51;
    CollectBombTargets(game);
    ExplodeBomb(game);
    QCOMPARE(int(game.Score), 140);
    QCOMPARE(int(game.LastScore), 120);
    // Shows that the ball was really cleared; without this the score checks would also pass if
    // nothing had exploded.
    QCOMPARE(int(game.Board(6, 1)), 0);
}

// Creates no application object, as the tests need no event loop. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(BombsTest)
#include "tst_bombs.moc"
