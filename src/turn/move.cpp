// The move animation along the path and the dispatch at its end.

#include "game/rules.h"
#include "turn/turnflow.h"
#include "turn/turnmath.h"
#include "turn/turnport.h"

namespace {

void FinishMove(GameState& game, TurnState& turn, Random& random, TurnPort& host)
{
    host.SetTimerEnabled(TurnTimer::Move, false);
    if (turn.BombMoved) {
        // A bomb never makes a row: it explodes.
        CollectBombTargets(game);
        StartExplosion(turn, host);
        return;
    }
    const CellValue v = game.Board[game.TargetCell];
    if (FindLinesAt(game, game.TargetCell)) {
        ScoreLines(game);
        StartRowDisappear(turn, host, v);
        return;
    }
    DropNextBalls(game, random, host);
    if (game.IsGameOver) return;
    turn.DropIndex = 1;
    host.SetTimerEnabled(TurnTimer::NewThree, true);
    if (host.SoundOn()) host.PlayEffect("2.wav");
}

}  // namespace

void MoveTick(GameState& game, TurnState& turn, Random& random, TurnPort& host)
{
    const int s = turn.MoveStep;
    const int length = game.PathLength;
    if (s > 5 * length) {
        FinishMove(game, turn, random, host);
        return;
    }
    const CellValue v = game.Board[game.TargetCell];
    const int row = MovingSpriteRow(v);
    const int k = s / 5;
    if (s % 5 != 0) {
        // Between two cells: both tiles, then the ball f fifths of the way.
        const CellCode a = game.PathCells[static_cast<std::size_t>(k)];
        const CellCode b = game.PathCells[static_cast<std::size_t>(k + 1)];
        host.PaintCellTile(a);
        host.PaintCellTile(b);
        const PixelPoint at = BallPixelBetween(a, b, s % 5);
        host.PaintBallSprite(at.x, at.y, row, RestColumn);
    } else {
        // On a cell; the first tick draws over the last jump frame left on the source.
        const CellCode c = game.PathCells[static_cast<std::size_t>(k)];
        if (s > 5) {
            host.PaintCellTile(game.PathCells[static_cast<std::size_t>(k - 1)]);
            host.PaintCellTile(c);
        }
        const PixelPoint at = CellOrigin(c);
        host.PaintBallSprite(at.x, at.y, row, RestColumn);
    }
    turn.MoveStep = NextMoveStep(turn.MoveStep);
}
