// The closing step, the same for the close button and for every other way the window closes.

#include "session/session.h"

#include "base/clock.h"
#include "base/filerewrite.h"
#include "game/savedgame.h"
#include "turn/turnport.h"
#include "turn/turnflow.h"

#include <algorithm>
#include <cstdint>
#include <limits>

std::int32_t PlayingSeconds(double startTime, double now)
{
    return static_cast<std::int32_t>(
        std::clamp<long long>(SecondsBetween(startTime, now), 0, std::numeric_limits<std::int32_t>::max()));
}

void CloseSession(SessionState& state, const Clock& clock, const std::filesystem::path& dataFolder,
                  SessionPort& port, TurnPort& host)
{
    if (state.Closed) return;
    state.Closed = true;
    // No turn goes on past the closing. The turn in flight is first played to its end on the model
    // alone, so that the saved game holds a board at rest: no standing row, no point counted twice.
    // What is under way is read from the turn timers, so they stop only after it.
    FinishTurnAtRest(state.Game, state.Turn, state.Random, host);
    host.StopTurnTimers();

    const GameState& game = state.Game;
    if (state.AutoSave && !game.IsGameOver && game.FreeCells > 3) {
        SavedGame saved;
        saved.Board = game.Board;
        saved.Score = game.Score;
        saved.PlaySeconds = PlayingSeconds(game.StartTime, clock.Now());
        // A failed save (full disk, unwritable folder) keeps the old file whole.
        WriteSavedGame(SavedGamePath(dataFolder), saved);
    } else {
        RemoveFile(SavedGamePath(dataFolder));
    }
    // Off in memory only: the settings file keeps its value, so the next start plays again.
    if (state.Sounds.BackgroundMusic) port.StopMusic();
    state.Sounds.BackgroundMusic = false;
}
