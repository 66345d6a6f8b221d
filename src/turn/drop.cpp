// The dropped balls, the rows they complete, and the score count-up.

#include "base/random.h"
#include "game/rules.h"
#include "turn/turnflow.h"
#include "turn/turnmath.h"
#include "turn/turnport.h"

#include <algorithm>
#include <limits>

void NewThreeTick(GameState& game, TurnState& turn, Random& random, TurnPort& host)
{
    const int n = turn.DropIndex;
    if (n < 1 || n > 3) {  // only a drop started by the move's end sets it
        host.SetTimerEnabled(TurnTimer::NewThree, false);
        return;
    }
    // The cell was empty, so its tile already shows: the ball goes straight over it.
    const CellCode cell = game.DroppedCells[static_cast<std::size_t>(n)];
    const SheetCell sprite = CellOfValue(game.NextBalls[static_cast<std::size_t>(n)]);
    const PixelPoint at = CellOrigin(cell);
    if (sprite.row != 0) host.PaintBallSprite(at.x, at.y, sprite.row, sprite.column);
    turn.DropIndex = static_cast<std::int16_t>(n + 1);
    if (turn.DropIndex <= 3) return;

    host.SetTimerEnabled(TurnTimer::NewThree, false);
    if (!CheckDroppedBalls(game, turn, host)) return;  // the program is closing, or a new game began
    if (game.FreeCells <= 0) {
        host.GameOver();
        return;
    }
    PickNextBalls(game, random);
    host.PaintNextBalls();
    host.ProcessPendingEvents();
}

void ScoreTick(const GameState& game, TurnState& turn, TurnPort& host)
{
    // Counted in a wider integer: at 32767 the step past the score must not wrap round.
    const int shown = turn.ShownScore + 1;
    turn.ShownScore = static_cast<std::int16_t>(std::min<int>(shown, std::numeric_limits<std::int16_t>::max()));
    if (shown <= game.Score) {
        host.PaintScore(turn.ShownScore);
        return;
    }
    host.SetTimerEnabled(TurnTimer::Score, false);
    if (!game.CheckingDrops) host.EnableBoard();
}

std::optional<CellValue> ScoreDroppedRow(GameState& game, int i)
{
    game.TargetCell = game.DroppedCells[static_cast<std::size_t>(i)];
    // Read before the row test: the value of the dropped piece itself.
    const CellValue v = game.Board[game.TargetCell];
    if (v == EmptyCell || !FindLinesAt(game, game.TargetCell)) return std::nullopt;
    ScoreLines(game);
    return v;
}

bool CheckDroppedBalls(GameState& game, TurnState& turn, TurnPort& host)
{
    game.CheckingDrops = true;
    const std::uint32_t gameNumber = turn.GameNumber;
    for (int i = 1; i <= 3; ++i) {
        const std::optional<CellValue> strip = ScoreDroppedRow(game, i);
        if (!strip) continue;
        StartRowDisappear(turn, host, *strip);
        // A close or a new game during the wait ends the check: nothing of this turn goes on.
        if (!host.WaitForAnimations() || turn.GameNumber != gameNumber) return false;
    }
    game.CheckingDrops = false;
    host.EnableBoard();
    return true;
}
