// The board release and the selected ball's jump.

#include "game/rules.h"
#include "turn/turnflow.h"
#include "turn/turnmath.h"
#include "turn/turnport.h"

namespace {

// The cell repaint: the cell's tile, then the sheet's (row, column) over it.
void RepaintCell(TurnPort& host, CellCode cell, int row, int column)
{
    host.PaintCellTile(cell);
    const PixelPoint at = CellOrigin(cell);
    host.PaintBallSprite(at.x, at.y, row, column);
}

void RepaintAtRest(const GameState& game, TurnPort& host, CellCode cell)
{
    RepaintCell(host, cell, MovingSpriteRow(game.Board[cell]), RestColumn);
}

CellCode SelectedCellOf(const TurnState& turn) { return static_cast<CellCode>(turn.SelectedCell); }

void StartMove(GameState& game, TurnState& turn, TurnPort& host)
{
    host.DisableBoard();
    host.SetTimerEnabled(TurnTimer::Jump, false);
    const CellCode source = SelectedCellOf(turn);
    game.Board[game.TargetCell] = game.Board[source];
    game.Board[source] = EmptyCell;
    turn.BallSelected = false;
    if (IsBomb(game.Board[game.TargetCell])) turn.BombMoved = true;
    turn.MoveStep = MoveStart;
    host.SetTimerEnabled(TurnTimer::Move, true);
}

}  // namespace

void ReleaseOnBoard(GameState& game, TurnState& turn, TurnPort& host, int button, int x, int y)
{
    if (button != LeftButton) return;
    game.CheckingDrops = false;
    const CellCode cell = CellAtPixel(x, y);
    const CellValue v = cell != 0 ? game.Board[cell] : EmptyCell;

    // A locked ball or the obstacle drops the selection.
    if (cell != 0 && (v == Obstacle || IsLockedBall(v))) {
        if (turn.BallSelected) RepaintAtRest(game, host, SelectedCellOf(turn));
        turn.BallSelected = false;
        host.SetTimerEnabled(TurnTimer::Jump, false);
        return;
    }

    if (!turn.BallSelected) {
        if (cell == 0 || v == EmptyCell) return;
        // The first tick, one interval later, shows the first jump frame.
        turn.BallSelected = true;
        turn.SelectedCell = cell;
        turn.JumpFrame = JumpStart;
        host.SetTimerInterval(TurnTimer::Jump, 60);
        host.SetTimerEnabled(TurnTimer::Jump, true);
        return;
    }

    if (cell == 0) return;  // off the board: the ball keeps jumping
    if (v != EmptyCell) {
        // Another ball, or the same one: the jump starts again on it.
        RepaintAtRest(game, host, SelectedCellOf(turn));
        turn.SelectedCell = cell;
        turn.JumpFrame = JumpStart;
        return;
    }
    game.TargetCell = cell;
    if (FindPath(game, SelectedCellOf(turn), game.TargetCell)) StartMove(game, turn, host);
}

void BallJumpTick(const GameState& game, TurnState& turn, TurnPort& host)
{
    const CellCode cell = SelectedCellOf(turn);
    const JumpStep step = NextJump(turn.JumpFrame);
    turn.JumpFrame = step.next;
    RepaintCell(host, cell, MovingSpriteRow(game.Board[cell]), step.column);
}
