// A program that closes mid-turn plays the rest of the turn on the model alone: whatever tick the
// close comes after, the board and score are those of the turn played to its end.

#include "game/rules.h"
#include "turnfixture.h"

#include <QTest>

#include <optional>

namespace {

// Seven colours in a pattern where no two neighbours in any direction match: a dropped ball can
// never complete a row. The gaps are the '.' cells.
constexpr const char* FullButThree =
    ".45671234"
    "456712345"
    "671234567"
    "123456712"
    "3456.1234"
    "567123456"
    "712345671"
    "234567123"
    "45671234.";

constexpr const char* FullButTwo =
    ".45671234"
    "456712345"
    "671234567"
    "123456712"
    "345671234"
    "567123456"
    "712345671"
    "234567123"
    "45671234.";

constexpr const char* FourOnesAndOne =
    "........."
    "........."
    "........."
    "........."
    "1111....."
    "........."
    "........."
    "........."
    "........1";

constexpr const char* BombAndNeighbours =
    "........."
    "........."
    "........."
    "....2...."
    "...2....."
    "....23..."
    "........."
    "........."
    "........+";

struct Outcome {
    BoardGrid board;
    std::int16_t score = 0;
    std::int16_t freeCells = 0;
    bool over = false;
    std::array<CellValue, 4> next{};
};

Outcome OutcomeOf(const GameState& game)
{
    return {game.Board, game.Score, game.FreeCells, game.IsGameOver, game.NextBalls};
}

// The turn of a scenario: a move from `from` to `to`, or (from 0) the drop of TwoGaps' balls.
void StartTurn(TurnFixture& t, CellCode from, CellCode to)
{
    t.game.FreeCells = static_cast<std::int16_t>(t.game.Board.CountEmpty());
    if (from == 0) {
        StartDrop(t.game, t.turn, t.host, {51, 12, 59}, {2, 4, 6});
        return;
    }
    t.host.Click(from);
    t.host.Click(to);
    QVERIFY(t.host.TimerEnabled(TurnTimer::Move));
}

// Plays the scenario; with closeAfter set, the program closes after that many ticks (0: at once).
Outcome Play(const char* board, CellCode from, CellCode to, std::optional<int> closeAfter, int* ticks = nullptr)
{
    TurnFixture t(board);
    t.host.Recording = false;
    StartTurn(t, from, to);
    int n = 0;
    const auto close = [&t] {
        FinishTurnAtRest(t.game, t.turn, t.random, t.host);
        t.host.StopTurnTimers();
        t.host.Closing = true;
    };
    if (closeAfter == 0) close();
    t.host.AfterTick = [&] {
        if (++n == closeAfter) close();
    };
    // The jump of the selected ball is not part of the turn once the move is on.
    t.host.SetTimerEnabled(TurnTimer::Jump, false);
    if (!t.host.RunUntilIdle()) qFatal("the turn does not end");
    if (ticks) *ticks = n;
    return OutcomeOf(t.game);
}

bool HasRowOfFive(const BoardGrid& board)
{
    GameState game;
    game.Board = board;
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y)
            if (game.Board(x, y) != EmptyCell && game.Board(x, y) != Obstacle && FindLinesAt(game, MakeCellCode(x, y)))
                return true;
    return false;
}

}  // namespace

class ClosingTest : public QObject {
    Q_OBJECT
private slots:
    void ClosingAtAnyTickLeavesTheTurnsEnd_data();
    void ClosingAtAnyTickLeavesTheTurnsEnd();
};

void ClosingTest::ClosingAtAnyTickLeavesTheTurnsEnd_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("over");
    QTest::newRow("a move that completes a row") << QString(FourOnesAndOne) << 99 << 55 << false;
    QTest::newRow("a bomb that explodes") << QString(BombAndNeighbours) << 99 << 55 << false;
    QTest::newRow("a move, then the drop and the next three") << QString(Lone) << 55 << 11 << false;
    QTest::newRow("a drop whose balls complete two rows") << QString(TwoGaps) << 0 << 0 << false;
    QTest::newRow("a drop that fills the board") << QString(FullButThree) << 21 << 11 << true;
    QTest::newRow("a move that leaves too few cells") << QString(FullButTwo) << 21 << 11 << true;
}

void ClosingTest::ClosingAtAnyTickLeavesTheTurnsEnd()
{
    QFETCH(QString, board);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, over);
    const std::string rows = board.toStdString();
    int ticks = 0;
    const Outcome end = Play(rows.c_str(), static_cast<CellCode>(from), static_cast<CellCode>(to), std::nullopt, &ticks);
    QCOMPARE(end.over, over);
    QVERIFY(!HasRowOfFive(end.board));
    QVERIFY(ticks > 5);
    for (int k = 0; k <= ticks; ++k) {
        const Outcome closed = Play(rows.c_str(), static_cast<CellCode>(from), static_cast<CellCode>(to), k);
        const QByteArray at = QByteArray("closed after tick ") + QByteArray::number(k);
        QVERIFY2(closed.board == end.board, at.constData());
        QVERIFY2(closed.score == end.score, at.constData());  // each row scored once
        QVERIFY2(closed.freeCells == end.freeCells, at.constData());
        QVERIFY2(closed.over == end.over, at.constData());
        if (!over) QVERIFY2(closed.next == end.next, at.constData());
        QVERIFY2(!HasRowOfFive(closed.board), at.constData());
    }
}

QTEST_APPLESS_MAIN(ClosingTest)
#include "tst_closing.moc"
