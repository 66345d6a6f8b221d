/*
 * Runs the end of a game from the "Game over!" message to the stored entry. The summaries in
 * ScoreState decide without reading the file whether the score earns a place; only then is the
 * name asked for and the file rewritten. The best score is raised before the rewrite and put back
 * if it fails, while the lowest is updated only afterwards, from the records written.
 */
#include "scores/gameover.h"

#include "base/clock.h"
#include "scores/frmdialog.h"
#include "scores/topinsert.h"
#include "services/frmmsg.h"

#include "platform/label.h"
#include "platform/form.h"

#include <algorithm>
#include <climits>

GameOverEnd GameOver(GameState& game, ScoreState& scores, MsgProtocol& msg, DialogProtocol& dialog, Random& random,
                     const Clock& clock, QWidget& owner, QWidget& picMain, Label& labMax,
                     const std::filesystem::path& dataFolder)
{
    game.IsGameOver = true;
    picMain.setEnabled(false);

    // Whole seconds of play; a clock set back during the game gives 0 rather than a negative time.
    const double endTime = clock.Now();
    const auto seconds =
        static_cast<std::int32_t>(std::clamp<long long>(SecondsBetween(game.StartTime, endTime), 0, INT32_MAX));

    if (!ShowMsg(msg, &owner, false, 110, QStringLiteral("Game over!"))) return GameOverEnd::Closing;

    const int p = game.GameLevel;
    // Guards the indexing of the summaries and of the list below.
    if (p < 1 || p > TopListCount) return GameOverEnd::NotListed;
    const auto level = static_cast<std::size_t>(p);
    TopSummaries& sums = scores.Summaries;
    // On equal scores the shorter time wins: with 300 points in 90 s in slot 8, 300 in 89 s
    // qualifies and 300 in 90 s does not.
    const bool qualifies =
        game.Score > sums.TopMin[level] || (game.Score == sums.TopMin[level] && seconds < sums.TopMinSeconds[level]);
    if (!qualifies) return GameOverEnd::NotListed;

    dialog.ShowFormType = ShowPlayerInfo;
    if (!ShowDialog(dialog, scores.PlayerName, msg, &owner)) return GameOverEnd::Closing;
    if (scores.PlayerName.empty()) return GameOverEnd::NoName;

    // Both the number and the caption are saved, so a failed write restores the label exactly as
    // it read.
    const std::int16_t oldMax = sums.TopMax[level];
    const QString oldMaxText = labMax.Caption();
    if (game.Score > sums.TopMax[level]) {
        sums.TopMax[level] = game.Score;
        labMax.SetCaption(QString::number(game.Score));
    }

    int slot = 0;
    TopRecord lowest;
    const bool written = RewriteTopList(dataFolder, random, clock, [&](TopList& records) {
        slot = InsertTopRecord(records, p, MakeTopRecord(scores.PlayerName, game.Score, seconds, random, clock));
        // Taken after the insertion, so it is the new slot 8, not the entry that dropped out.
        lowest = records[static_cast<std::size_t>(TopRecordIndex(p, TopSlotCount))];
    });
    if (!written) {
        // The file is as it was, so the best score goes back to the one it holds.
        sums.TopMax[level] = oldMax;
        labMax.SetCaption(oldMaxText);
        return GameOverEnd::NotWritten;
    }
    // Slot 0 means nothing was inserted, and the stored minimum stays.
    if (slot > 0) {
        sums.TopMin[level] = DecodeTopScore(lowest);
        sums.TopMinSeconds[level] = lowest.PlaySeconds;
    }
    return GameOverEnd::Entered;
}
