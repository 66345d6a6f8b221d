// The game over: the decision whether the score enters the level's list, and the entry.

#include "session/session.h"

#include "base/clock.h"
#include "scores/topfile.h"
#include "scores/topinsert.h"
#include "scores/toprecord.h"

#include <cstddef>

GameOverEnd DecideGameOver(SessionState& state, const Clock& clock, const std::filesystem::path& dataFolder, GameOverPort& port)
{
    GameState& game = state.Game;
    ScoreState& scores = state.Scores;
    game.IsGameOver = true;
    port.DisableBoard();

    // Counted once, at the moment of the game over, for the qualification and the entry alike.
    const std::int32_t seconds = PlayingSeconds(game.StartTime, clock.Now());

    if (!port.TellGameOver()) return GameOverEnd::Closing;

    const int p = game.GameLevel;
    if (p < 1 || p > TopListCount) return GameOverEnd::NotListed;
    const auto level = static_cast<std::size_t>(p);
    TopSummaries& sums = scores.Summaries;
    const bool qualifies =
        game.Score > sums.TopMin[level] || (game.Score == sums.TopMin[level] && seconds < sums.TopMinSeconds[level]);
    if (!qualifies) return GameOverEnd::NotListed;

    if (!port.AskPlayerName(scores.PlayerName)) return GameOverEnd::Closing;
    if (scores.PlayerName.empty()) return GameOverEnd::NoName;

    // A new best shows before the file is rewritten.
    const std::int16_t oldMax = sums.TopMax[level];
    if (game.Score > oldMax) {
        sums.TopMax[level] = game.Score;
        port.ShowBestScore(game.Score);
    }

    int slot = 0;
    TopRecord lowest;
    const bool written = RewriteTopList(dataFolder, state.Random, clock, [&](TopList& records) {
        slot = InsertTopRecord(records, p, MakeTopRecord(scores.PlayerName, game.Score, seconds, state.Random, clock));
        lowest = records[static_cast<std::size_t>(TopRecordIndex(p, TopSlotCount))];
    });
    if (!written) {
        // The file is as it was, so the best score goes back to the one it holds.
        if (sums.TopMax[level] != oldMax) {
            sums.TopMax[level] = oldMax;
            port.ShowBestScore(oldMax);
        }
        return GameOverEnd::NotWritten;
    }
    if (slot > 0) {
        sums.TopMin[level] = DecodeTopScore(lowest);
        sums.TopMinSeconds[level] = lowest.PlaySeconds;
    }
    return GameOverEnd::Entered;
}
