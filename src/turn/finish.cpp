// The rest of a turn in flight, played on the model alone when the program closes mid-turn.

#include "game/rules.h"
#include "turn/turnflow.h"
#include "turn/turnport.h"

namespace {

// The tick of the Disappear timer that clears the cells: the explosion's last frame, the one
// after the disappearing row's last frame.
constexpr std::int16_t ExplosionLastFrame = ExplosionFrames;
constexpr std::int16_t RowLastTick = VanishFrames + 1;

// The rows of the three dropped cells, scored and removed one after the other, then the game over
// on a full board or the next three balls. A cell already tested holds no row any more: its row
// is gone or it never had one, so the three are simply tested again.
void FinishDropCheck(GameState& game, Random& random)
{
    for (int i = 1; i <= 3; ++i)
        if (ScoreDroppedRow(game, i)) RemoveLines(game);
    game.CheckingDrops = false;
    if (game.FreeCells <= 0) {
        game.IsGameOver = true;
        return;
    }
    PickNextBalls(game, random);
}

// The end of the move: the explosion, the row, or the drop of the next three and their rows.
void FinishMoveAtRest(GameState& game, TurnState& turn, Random& random, TurnPort& host)
{
    if (turn.BombMoved) {
        CollectBombTargets(game);
        ExplodeBomb(game);
        turn.BombMoved = false;
        return;
    }
    if (FindLinesAt(game, game.TargetCell)) {
        ScoreLines(game);
        RemoveLines(game);
        return;
    }
    if (game.FreeCells < 3) {  // the drop would end the game; only the mark is wanted here
        game.IsGameOver = true;
        return;
    }
    DropNextBalls(game, random, host);
    game.CheckingDrops = true;
    FinishDropCheck(game, random);
}

}  // namespace

void FinishTurnAtRest(GameState& game, TurnState& turn, Random& random, TurnPort& host)
{
    if (game.IsGameOver) return;
    if (host.TimerEnabled(TurnTimer::Move)) {
        FinishMoveAtRest(game, turn, random, host);
        return;
    }
    if (host.TimerEnabled(TurnTimer::Disappear)) {
        if (turn.BombMoved) {
            // The targets were collected when the explosion began; its last frame clears them.
            if (turn.AnimFrame < ExplosionLastFrame) ExplodeBomb(game);
            turn.BombMoved = false;
            return;
        }
        // The row is scored already; its last tick removes it.
        if (turn.AnimFrame < RowLastTick) RemoveLines(game);
    }
    // The dropped balls lie on the board from the drop's start; the check may be under way.
    if (host.TimerEnabled(TurnTimer::NewThree) || game.CheckingDrops) FinishDropCheck(game, random);
}
