/*
 * Starts a game, fresh or resumed, by filling the GameState and showing it through the port.
 * StartGame first stops the timers and resets the unfinished turn, then takes one of the two
 * paths, and only then lets the board take clicks.
 */
#include "game/newgame.h"

#include "base/clock.h"
#include "base/random.h"
#include "game/rules.h"
#include "game/savedgame.h"
#include "game/gameport.h"

#include <optional>

namespace {

void StartNewGame(GameState& game, Random& random, const Clock& clock, GamePort& host)
{
    game.Board.Clear();
    // The obstacle goes in after the clearing and before the drop, so that no ball lands on its
    // cell.
    if (game.GameLevel == 5) PlaceObstacle(game, random);
    PickNextBalls(game, random);
    game.FreeCells = game.GameLevel == 5 ? 80 : 81;
    game.Score = 0;
    game.StartTime = clock.Now();
    host.PaintScore(0);
    // The drop needs the balls picked and FreeCells set above. It paints nothing itself, so the
    // board is painted after it.
    DropNextBalls(game, random, host);
    host.PaintBoard();
    PickNextBalls(game, random);  // the preview for the first move
    host.PaintNextBalls();
}

void ResumeGame(GameState& game, Random& random, const Clock& clock, GamePort& host, const SavedGame& saved)
{
    game.Board = saved.Board;
    game.Score = saved.Score;
    // Counted from the restored board, so that the two agree when play goes on.
    game.FreeCells = static_cast<std::int16_t>(game.Board.CountEmpty());
    // The playing time goes on from where it stood: the game began that many seconds ago.
    game.StartTime = clock.Now() - saved.PlaySeconds / 86400.0;
    host.PaintScore(game.Score);
    host.PaintBoard();
    // The preview is picked anew, not restored from the saved game.
    PickNextBalls(game, random);
    host.PaintNextBalls();
}

}  // namespace

void PlaceObstacle(GameState& game, Random& random)
{
    random.Reseed();
    const int k = random.R(70) % 7 + 2;
    const int side = random.R(40) % 4;
    switch (side) {
    case 0: game.Board(2, k) = Obstacle; break;
    case 1: game.Board(8, k) = Obstacle; break;
    case 2: game.Board(k, 2) = Obstacle; break;
    default: game.Board(k, 7) = Obstacle; break;
    }
}

void StartGame(GameState& game, TurnState& turn, Random& random, const Clock& clock, GamePort& host, StartMode mode,
               std::int16_t bestScore, const std::filesystem::path& savedGame)
{
    host.StopTurnTimers();
    host.ShowBestScore(bestScore);
    host.ClearScoreBox();
    turn.BallSelected = false;
    turn.BombMoved = false;
    ++turn.GameNumber;  // ends a row check that waits for its animation
    game.CheckingDrops = false;

    std::optional<SavedGame> saved;
    if (mode == StartMode::Resume) saved = ReadSavedGame(savedGame);
    if (saved) ResumeGame(game, random, clock, host, *saved);
    else StartNewGame(game, random, clock, host);

    game.IsGameOver = false;
    host.EnableBoard();
}
