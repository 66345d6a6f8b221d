/*
 * Checks the route a piece takes over the board: the shortest one by orthogonal steps through
 * empty cells, with a fixed choice among equals. Each test lays out a board, calls FindPath and
 * reads the route that the call leaves in the game itself. A cell code is ten times the column
 * plus the row, so 56 lies right below 55. The route holds both its ends and starts at slot 1.
 */
#include "boardfixture.h"
#include "boardprint.h"
#include "game/rules.h"

#include <QTest>

#include <vector>

// Lets a test table carry a std::vector<int> column. It has to stand at global scope, ahead of the
// first use of the type in a column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

std::vector<int> PathOf(const GameState& game)
{
    // Skips the unused slot 0 and takes PathLength cells. The cell codes widen to int, so they
    // compare with the int vectors in the table.
    return {game.PathCells.begin() + 1, game.PathCells.begin() + 1 + game.PathLength};
}

}  // namespace

class PathTest : public QObject {
    Q_OBJECT
private slots:
    void ShortestPath_data();
    void ShortestPath();
    void EnclosedCornerGoesNowhere();
    void CorridorLongerThanFortyIsWhole();
    void BlockedTargetKeepsPreviousPath();
    void DetoursAroundEveryPiece();
};

void PathTest::ShortestPath_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<std::vector<int>>("path");
    QTest::newRow("right below") << QString(Lone) << 55 << 56 << std::vector<int>{55, 56};
    QTest::newRow("straight up") << QString(Lone) << 55 << 51 << std::vector<int>{55, 54, 53, 52, 51};
    // From 55 to 77 there are six routes of four steps. These rows pin the one chosen, so a search
    // that tries directions in another order fails even if its routes are as short.
    QTest::newRow("down then right") << QString(Lone) << 55 << 77 << std::vector<int>{55, 56, 57, 67, 77};
    QTest::newRow("left then up") << QString(Lone) << 55 << 33 << std::vector<int>{55, 45, 35, 34, 33};
    QTest::newRow("left then down") << QString(Lone) << 55 << 37 << std::vector<int>{55, 45, 35, 36, 37};
    QTest::newRow("right then up") << QString(Lone) << 55 << 73 << std::vector<int>{55, 65, 75, 74, 73};
    QTest::newRow("corner to (3, 3)") << QString("1" + QString(80, '.')) << 11 << 33
                                      << std::vector<int>{11, 12, 13, 23, 33};
}

void PathTest::ShortestPath()
{
    QFETCH(QString, board);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(std::vector<int>, path);
    GameState game = BoardFrom(board.toStdString());
    QVERIFY(FindPath(game, static_cast<CellCode>(from), static_cast<CellCode>(to)));
    QCOMPARE(PathOf(game), path);
    // Slots past the end have to be 0, so no cells of a longer route linger: a route of two cells
    // leaves slot 3 and up empty.
    for (std::size_t i = game.PathLength + 1u; i < game.PathCells.size(); ++i) QCOMPARE(int(game.PathCells[i]), 0);
}

void PathTest::EnclosedCornerGoesNowhere()
{
    GameState game = BoardFrom(
        "11......."
        "1........"
        "........."
        "........."
        "........."
        "........."
        "........."
        "........."
        ".........");
    // The piece at (1, 1) has neighbours at (2, 1) and (1, 2), both taken, while (2, 2) is free. A
    // search that allowed diagonal steps would get out there and reach the other cells.
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            if (game.Board(x, y) == EmptyCell) QVERIFY(!FindPath(game, 11, MakeCellCode(x, y)));
}

void PathTest::CorridorLongerThanFortyIsWhole()
{
    GameState game = BoardFrom(Corridor);
    QVERIFY(FindPath(game, 11, 99));
    QCOMPARE(int(game.PathLength), 49);
    QCOMPARE(int(game.PathCells[1]), 11);
    QCOMPARE(int(game.PathCells[49]), 99);
    for (std::size_t i = 1; i < 49; ++i) {
        const int dx = std::abs(CellX(game.PathCells[i + 1]) - CellX(game.PathCells[i]));
        const int dy = std::abs(CellY(game.PathCells[i + 1]) - CellY(game.PathCells[i]));
        QCOMPARE(dx + dy, 1);  // orthogonal steps only
        // Step 1 is the cell of the moving piece itself, which is not empty.
        if (i > 1) QCOMPARE(int(game.Board[game.PathCells[i]]), 0);
    }
}

void PathTest::BlockedTargetKeepsPreviousPath()
{
    GameState game = BoardFrom(Lone);
    QVERIFY(FindPath(game, 55, 56));
    // These two pieces shut off the empty corner (1, 1), so the search fails although its target
    // is free.
    game.Board(1, 2) = 3;
    game.Board(2, 1) = 3;
    QVERIFY(!FindPath(game, 55, 11));
    // A failed search leaves the earlier route in place, so only the return value tells whether
    // the route belongs to the last call. The parentheses keep the comma in the braces from
    // splitting the macro's arguments.
    QCOMPARE(PathOf(game), (std::vector<int>{55, 56}));
}

void PathTest::DetoursAroundEveryPiece()
{
    // A wall of a locked ball, both bombs and the obstacle across column 5 but for its bottom cell.
    GameState game = BoardFrom(
        "....a...."
        "....+...."
        "....x...."
        "....#...."
        "....2...."
        "....3...."
        "....4...."
        "....5...."
        ".........");
    game.Board(1, 1) = 1;
    QVERIFY(FindPath(game, 11, 91));
    // A passable piece in the wall would give a shorter route: through row 4 it would be 3 + 8 + 3
    // + 1 = 15 cells.
    QCOMPARE(int(game.PathLength), 8 + 8 + 8 + 1);  // down 8, right 8, up 8, both ends counted
    for (std::size_t i = 2; i < game.PathLength; ++i) QCOMPARE(int(game.Board[game.PathCells[i]]), 0);
}

QTEST_APPLESS_MAIN(PathTest)
#include "tst_path.moc"
