/*
 * Checks how runs of like-coloured cells are found, scored and removed on a 9 by 9 board. Boards
 * are drawn as strings, and a cell code is ten times the column plus the row, so 25 is column 2,
 * row 5. FindLinesAt writes the neighbours and length of each of four directions into the game's
 * LineCells; ScoreLines and RemoveLines then work from those records, so the search has to come
 * first. The scoring tests skip the search and write the lengths by hand.
 */
#include "boardfixture.h"
#include "boardprint.h"
#include "game/rules.h"

#include <QTest>

#include <vector>

// Lets std::vector<int> travel through Qt Test's data tables, where addColumn and QFETCH need a
// declared metatype.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A vertical row of 5 of colour 3 through (5, 5), crossed by a horizontal run of 4 (a locked 3 at the centre).
constexpr const char* RowAndRun =
    "........."
    "........."
    "....3...."
    "....3...."
    "..33c3..."
    "....3...."
    "....3...."
    "........."
    ".........";

}  // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once per row of the slot
// with the same name plus _data. No slot relies on another, since each builds its own GameState.
class LinesTest : public QObject {
    Q_OBJECT
private slots:
    void SameColourTable_data();
    void SameColourTable();
    void FindsRuns_data();
    void FindsRuns();
    void WalkOrderFromCentre();
    void RowAlongWholeColumn();
    void ScoresRows_data();
    void ScoresRows();
    void ScoreStopsAtLargestValue();
    void RemoveRowKeepsShortRun();
    void StaleCellsAreNeverRemoved();
};

// A locked ball is its colour plus 10, so 13 matches 3. That rule must not spread to other values:
// 20 and 21 are bombs, not locked balls of colours 10 and 11, and 10 is not a locked form of the
// empty cell 0.
void LinesTest::SameColourTable_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal balls") << 3 << 3 << true;
    QTest::newRow("ball and its locked ball") << 3 << 13 << true;
    QTest::newRow("locked ball and its ball") << 18 << 8 << true;
    QTest::newRow("equal locked balls") << 14 << 14 << true;
    QTest::newRow("other colours") << 3 << 4 << false;
    QTest::newRow("locked balls of two colours") << 13 << 14 << false;
    QTest::newRow("ball and another locked ball") << 3 << 14 << false;
    // Taking 10 off anything above 10 would turn a 20 into 10 and a 21 into 11; the rows from here
    // on catch that. Bombs match their own kind, and a cross bomb does not match a diagonal one.
    QTest::newRow("cross bombs") << 20 << 20 << true;
    QTest::newRow("cross and diagonal bomb") << 20 << 21 << false;
    QTest::newRow("bomb is not locked ball of colour 10") << 20 << 10 << false;
    QTest::newRow("diagonal bomb and ball 11") << 21 << 11 << false;
    QTest::newRow("obstacle itself") << 23 << 23 << true;
    QTest::newRow("obstacle and ball") << 23 << 13 << false;
    // Two empty cells do compare as equal, so a caller that walks the board cannot rely on this
    // function to stop at empty cells.
    QTest::newRow("empty and empty") << 0 << 0 << true;
    QTest::newRow("empty and locked 10") << 0 << 10 << false;
}

void LinesTest::SameColourTable()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, same);
    QCOMPARE(SameColour(CellValue(a), CellValue(b)), same);
    // The swapped call demands the same answer, so a rule that unlocks one argument but not the
    // other fails here.
    QCOMPARE(SameColour(CellValue(b), CellValue(a)), same);
}

// Each row gives a board, the cell to search from, whether a row of five or more is expected, and
// the length per direction: vertical, horizontal, then the two diagonals. A length counts the
// starting cell, so a ball without a like neighbour in some direction has 1 there.
void LinesTest::FindsRuns_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("found");
    QTest::addColumn<std::vector<int>>("lengths");  // per direction 1..4
    // The length 4 is still recorded although the search reports no row, so later steps have to
    // check lengths and not treat any record as a row.
    QTest::newRow("run of 4 is no row") << QString("........."
                                                   "........."
                                                   "........."
                                                   "........."
                                                   ".2222...."
                                                   "........."
                                                   "........."
                                                   "........."
                                                   ".........")
                                        << 25 << false << std::vector<int>{1, 4, 1, 1};
    // The search starts at the left end, 25, and has to reach 65. Stopping one step early would
    // give 4 and no row.
    QTest::newRow("fifth cell at the end") << QString("........."
                                                      "........."
                                                      "........."
                                                      "........."
                                                      ".22222..."
                                                      "........."
                                                      "........."
                                                      "........."
                                                      ".........")
                                           << 25 << true << std::vector<int>{1, 5, 1, 1};
    // Starts inside the run at 45: two cells to the left, two to the right and the start itself
    // make 5. Free and locked balls of colour 3 alternate, so both kinds must join the run from
    // either side.
    QTest::newRow("mixed free and locked balls") << QString("........."
                                                            "........."
                                                            "........."
                                                            "........."
                                                            ".3c3c3..."
                                                            "........."
                                                            "........."
                                                            "........."
                                                            ".........")
                                                 << 45 << true << std::vector<int>{1, 5, 1, 1};
    // In this drawing c is a locked 3 and d a locked 4. The walk from 25 takes 35 and 45 and stops
    // at the d in 55, giving 3; the 3 beyond it in 65 must not be counted.
    QTest::newRow("locked ball of another colour breaks") << QString("........."
                                                                     "........."
                                                                     "........."
                                                                     "........."
                                                                     ".3c3d3..."
                                                                     "........."
                                                                     "........."
                                                                     "........."
                                                                     ".........")
                                                          << 25 << false << std::vector<int>{1, 3, 1, 1};
    // The bomb in 45 is no joker: the three balls on its left count as 3, not as a run of 7
    // through it.
    QTest::newRow("bomb splits two groups") << QString("........."
                                                       "........."
                                                       "........."
                                                       "........."
                                                       "333+333.."
                                                       "........."
                                                       "........."
                                                       "........."
                                                       ".........")
                                            << 25 << false << std::vector<int>{1, 3, 1, 1};
    // The obstacle in 53 cuts column 5, so the two balls above it are left out and 54 to 58 give
    // exactly 5.
    QTest::newRow("obstacle splits two groups") << QString("....4...."
                                                           "....4...."
                                                           "....#...."
                                                           "....4...."
                                                           "....4...."
                                                           "....4...."
                                                           "....4...."
                                                           "....4...."
                                                           ".........")
                                                << 55 << true << std::vector<int>{5, 1, 1, 1};
    // Bombs of one kind form a row just as balls do, here 35 to 75.
    QTest::newRow("row of bombs") << QString("........."
                                             "........."
                                             "........."
                                             "........."
                                             "..+++++.."
                                             "........."
                                             "........."
                                             "........."
                                             ".........")
                                  << 35 << true << std::vector<int>{1, 5, 1, 1};
    // One search from the crossing point must report both diagonals, 5 each, so it may not stop at
    // the first row it finds.
    QTest::newRow("both diagonals") << QString("1...1...."
                                               ".1.1....."
                                               "..1......"
                                               ".1.1....."
                                               "1...1...."
                                               "........."
                                               "........."
                                               "........."
                                               ".........")
                                    << 33 << true << std::vector<int>{1, 1, 5, 5};
    // The start is the locked ball at the crossing. A row in one direction and a run of 4 in
    // another are both recorded, which is the case the removal test builds on.
    QTest::newRow("row and crossing run") << QString(RowAndRun) << 55 << true << std::vector<int>{5, 4, 1, 1};
}

void LinesTest::FindsRuns()
{
    QFETCH(QString, board);
    QFETCH(int, cell);
    QFETCH(bool, found);
    QFETCH(std::vector<int>, lengths);
    GameState game = BoardFrom(board.toStdString());
    QCOMPARE(FindLinesAt(game, CellCode(cell)), found);
    // Directions are numbered from 1 in LineCells, while the expected vector starts at 0, hence
    // the d - 1. Lengths are compared for boards without a row too.
    for (std::size_t d = 1; d <= 4; ++d) QCOMPARE(int(game.LineCells[d][RunLengthSlot]), lengths[d - 1]);
}

// Pins the order in which neighbours are stored: outward from the start towards row 1, then
// outward towards row 9. From 55 that gives 54, 53, then 56, 57, and the 2s at 52 and 58 end both
// walks.
void LinesTest::WalkOrderFromCentre()
{
    GameState game = BoardFrom(
        "........."
        "....2...."
        "....1...."
        "....1...."
        "....1...."
        "....1...."
        "....1...."
        "....2...."
        ".........");
    QVERIFY(FindLinesAt(game, 55));
    const auto& run = game.LineCells[Vertical];
    // Entries start at index 1 and leave out the starting cell, so a run of length 5 fills entries
    // 1 to 4.
    QCOMPARE(std::vector<int>(run.begin() + 1, run.begin() + 5), (std::vector<int>{54, 53, 56, 57}));
    QCOMPARE(int(run[RunLengthSlot]), 5);
}

// The longest possible run, started at the board's edge: the upward walk finds nothing and the
// downward walk must stop at row 9. It fills eight entries and the length is 9.
void LinesTest::RowAlongWholeColumn()
{
    GameState game = BoardFrom(
        "....6...."
        "....6...."
        "....6...."
        "....6...."
        "....6...."
        "....6...."
        "....6...."
        "....6...."
        "....6....");
    QVERIFY(FindLinesAt(game, 51));
    const auto& run = game.LineCells[Vertical];
    QCOMPARE(int(run[RunLengthSlot]), 9);
    QCOMPARE(std::vector<int>(run.begin() + 1, run.begin() + 9), (std::vector<int>{52, 53, 54, 55, 56, 57, 58, 59}));
    // Scoring takes its lengths from the search just made; one row of 9 is worth 35 points on a
    // score that starts at 0.
    ScoreLines(game);
    QCOMPARE(int(game.Score), 35);
}

// Rows made by the same move are worth more together than apart: one row of 5 adds 10, two add 45
// instead of 20, and four add 360. The direction a row lies in makes no difference, so the lengths
// are spread over different places.
void LinesTest::ScoresRows_data()
{
    QTest::addColumn<std::vector<int>>("runs");  // run lengths of directions 1..4
    QTest::addColumn<int>("added");
    QTest::newRow("(5)") << std::vector<int>{5, 1, 1, 1} << 10;
    QTest::newRow("(9)") << std::vector<int>{1, 1, 9, 1} << 35;
    QTest::newRow("(5, 5)") << std::vector<int>{5, 5, 1, 1} << 45;
    QTest::newRow("(5, 6)") << std::vector<int>{5, 1, 6, 1} << 51;
    QTest::newRow("(5, 9)") << std::vector<int>{1, 5, 1, 9} << 120;
    QTest::newRow("(5, 5, 5)") << std::vector<int>{5, 5, 5, 4} << 120;
    QTest::newRow("(5, 5, 5, 5)") << std::vector<int>{5, 5, 5, 5} << 360;
    QTest::newRow("(9, 9, 9, 9)") << std::vector<int>{9, 9, 9, 9} << 1260;
    // Runs shorter than 5 add nothing, even when two of them have length 4.
    QTest::newRow("no row") << std::vector<int>{4, 4, 1, 2} << 0;
}

void LinesTest::ScoresRows()
{
    QFETCH(std::vector<int>, runs);
    QFETCH(int, added);
    GameState game;
    game.LinePoints = DefaultLinePoints;
    game.Score = 100;
    // Writes the lengths alone and leaves the neighbour entries unset, since the points depend on
    // how long the runs are and not on where they lie.
    for (std::size_t d = 1; d <= 4; ++d) game.LineCells[d][RunLengthSlot] = CellCode(runs[d - 1]);
    ScoreLines(game);
    // LastScore must hold the score from before the points were added, so it stays at 100 here
    // even when the row adds 1260.
    QCOMPARE(int(game.LastScore), 100);
    QCOMPARE(int(game.Score), 100 + added);
}

// The score is held at 32767, the largest signed 16-bit value. Four rows of 9 add 1260, and 32000
// + 1260 = 33260 would otherwise wrap to a negative number.
void LinesTest::ScoreStopsAtLargestValue()
{
    GameState game;
    game.LinePoints = DefaultLinePoints;
    game.Score = 32000;
    game.LineCells[1][RunLengthSlot] = 9;
    game.LineCells[2][RunLengthSlot] = 9;
    game.LineCells[3][RunLengthSlot] = 9;
    game.LineCells[4][RunLengthSlot] = 9;
    ScoreLines(game);
    QCOMPARE(int(game.Score), 32767);
    QCOMPARE(int(game.LastScore), 32000);
    // Scoring again from the limit must leave the score there, not push it over.
    ScoreLines(game);
    QCOMPARE(int(game.Score), 32767);
}

// Only runs of 5 or more are taken off the board. The vertical row 53 to 57 goes, and of the
// horizontal run of 4 just the shared centre 55 disappears.
void LinesTest::RemoveRowKeepsShortRun()
{
    GameState game = BoardFrom(RowAndRun);
    const int freeBefore = game.FreeCells;
    // The stored entries leave out the starting cell, so the removal learns it from TargetCell,
    // which has to be the cell that was searched from.
    game.TargetCell = 55;
    QVERIFY(FindLinesAt(game, game.TargetCell));
    RemoveLines(game);
    // Five cells become free, with the centre counted once although it belongs to both runs.
    QCOMPARE(int(game.FreeCells), freeBefore + 5);
    QCOMPARE(int(game.FreeCells), game.Board.CountEmpty());
    GameState expected = BoardFrom(
        "........."
        "........."
        "........."
        "........."
        "..33.3..."
        "........."
        "........."
        "........."
        ".........");
    QCOMPARE(game.Board, expected.Board);
    // Removal also sets the four lengths back to 0, so the same runs cannot be scored or removed a
    // second time.
    for (std::size_t d = 1; d <= 4; ++d) QCOMPARE(int(game.LineCells[d][RunLengthSlot]), 0);
}

// A search does not have to clear old entries, so the length is what tells which are valid. The
// first search stores 25 to 95; the second has length 6 and covers 25 to 65, and what lies behind
// those entries may still name 75, 85 and 95.
void LinesTest::StaleCellsAreNeverRemoved()
{
    // A long run first, then a shorter one in the same direction: the stale tail must stay.
    GameState game = BoardFrom(
        "........."
        "........."
        "........."
        "........."
        "777777777"
        "........."
        "........."
        "........."
        ".........");
    QVERIFY(FindLinesAt(game, 15));  // fills horizontal entries 1..8
    game.Board(9, 5) = 2;
    game.Board(8, 5) = 2;
    game.Board(7, 5) = 2;
    // Writing to the board directly does not update the count of free cells, so it is counted
    // afresh before the removal changes it.
    game.FreeCells = static_cast<std::int16_t>(game.Board.CountEmpty());
    game.TargetCell = 15;
    QVERIFY(FindLinesAt(game, 15));  // now 6 long
    RemoveLines(game);
    // These cells were in the first run and now hold another colour; a removal that went past the
    // current length would empty them.
    QCOMPARE(int(game.Board(7, 5)), 2);
    QCOMPARE(int(game.Board(9, 5)), 2);
    QCOMPARE(int(game.FreeCells), game.Board.CountEmpty());
}

QTEST_APPLESS_MAIN(LinesTest)
#include "tst_lines.moc"
