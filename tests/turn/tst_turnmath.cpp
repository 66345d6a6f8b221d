/*
 * Checks the arithmetic behind the animations without a board, a host or a timer. Two step
 * functions are called again and again on their own results, as a timer would do, and the
 * sequences are compared with written lists. The others are checked value by value: the position
 * of a ball between two cells, the cell under a pixel, and the place of a piece on the sprite
 * sheet.
 */
#include "turn/turnmath.h"

#include <QTest>

class TurnMathTest : public QObject {
    Q_OBJECT
private slots:
    void JumpCycle();
    void MoveSteps();
    void BallBetweenCells_data();
    void BallBetweenCells();
    void CellAtPixel_data();
    void CellAtPixel();
    void SpriteRows();
};

void TurnMathTest::JumpCycle()
{
    // From a selection: columns 2, 3, 4, 4, 3, 2, 1 and round again.
    std::uint8_t frame = JumpStart;
    QList<int> columns;
    // A cycle has seven steps, so fifteen cover it twice and show the start of a third.
    for (int i = 0; i < 15; ++i) {
        const JumpStep step = NextJump(frame);
        columns << step.column;
        frame = step.next;
    }
    QCOMPARE(columns, (QList<int>{2, 3, 4, 4, 3, 2, 1, 2, 3, 4, 4, 3, 2, 1, 2}));
    QCOMPARE(int(NextJump(0).next), 12);  // a stray value starts the cycle again
}

void TurnMathTest::MoveSteps()
{
    std::uint16_t s = MoveStart;
    QList<int> steps;
    for (int i = 0; i < 10; ++i) {
        steps << s;
        s = NextMoveStep(s);
    }
    // The value after each multiple of five is left out (6, 11, 16), which leaves four ticks for a
    // cell.
    QCOMPARE(steps, (QList<int>{5, 7, 8, 9, 10, 12, 13, 14, 15, 17}));
    // The longest path, all 81 cells, finishes at 5 * 81 + 2: no wrap of the counter.
    s = MoveStart;
    int ticks = 1;
    while (s <= 5 * 81) {
        s = NextMoveStep(s);
        ++ticks;
    }
    QCOMPARE(int(s), 407);
    // The loop starts with ticks at 1 because the tick that finds the path finished counts too: 4
    // * 81 - 2 = 322.
    QCOMPARE(ticks, 4 * 81 - 2);
}

void TurnMathTest::BallBetweenCells_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("right") << 55 << 65 << 1 << 0;
    QTest::newRow("left") << 55 << 45 << -1 << 0;
    QTest::newRow("down") << 55 << 56 << 0 << 1;
    QTest::newRow("up") << 55 << 54 << 0 << -1;
}

void TurnMathTest::BallBetweenCells()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, dx);
    QFETCH(int, dy);
    const PixelPoint origin = CellOrigin(static_cast<CellCode>(from));
    // Fifths of a 36 pixel cell, rounded: 7.2, 14.4, 21.6 and 28.8. Moves to the left and up must
    // round the same way, so the distances are mirrored.
    const int along[5] = {0, 7, 14, 22, 29};
    for (int f = 0; f <= 4; ++f) {
        const PixelPoint p = BallPixelBetween(static_cast<CellCode>(from), static_cast<CellCode>(to), f);
        QCOMPARE(p, (PixelPoint{origin.x + dx * along[f], origin.y + dy * along[f]}));
    }
}

void TurnMathTest::CellAtPixel_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("cell");
    QTest::newRow("origin") << 0 << 0 << 11;
    QTest::newRow("35 is column 1") << 35 << 0 << 11;
    QTest::newRow("36 is column 2") << 36 << 0 << 21;
    QTest::newRow("323 is column 9") << 323 << 323 << 99;
    // Nine cells of 36 pixels end at 323. A point outside gives 0, which is not a cell code.
    QTest::newRow("324 is off") << 324 << 10 << 0;
    QTest::newRow("y 324 is off") << 10 << 324 << 0;
    QTest::newRow("negative x") << -1 << 10 << 0;
    QTest::newRow("negative y") << 10 << -1 << 0;
}

void TurnMathTest::CellAtPixel()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, cell);
    // The leading :: is needed because the test slot has the same name and would hide the
    // function.
    QCOMPARE(int(::CellAtPixel(x, y)), cell);
}

void TurnMathTest::SpriteRows()
{
    for (int v = 1; v <= 8; ++v) QCOMPARE(MovingSpriteRow(static_cast<CellValue>(v)), v);
    QCOMPARE(MovingSpriteRow(CrossBomb), 10);
    QCOMPARE(MovingSpriteRow(DiagonalBomb), 11);
    // The sheet cell of a dropped or resting piece: locked balls in column 6 of their colour.
    QCOMPARE(CellOfValue(13).row, std::int16_t(3));
    QCOMPARE(CellOfValue(13).column, std::int16_t(6));
    QCOMPARE(CellOfValue(CrossBomb).row, std::int16_t(10));
    QCOMPARE(CellOfValue(DiagonalBomb).column, std::int16_t(1));
    QCOMPARE(CellOfValue(Obstacle).row, std::int16_t(0));
}

QTEST_APPLESS_MAIN(TurnMathTest)
#include "tst_turnmath.moc"
