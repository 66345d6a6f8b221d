/*
 * Finds, scores and clears rows of five or more through one cell. FindLinesAt records the runs in
 * LineCells, ScoreLines turns their lengths into points, and RemoveLines empties the cells and
 * resets the lengths, so scoring must come before removal.
 */
#include "game/rules.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

struct Step {
    int dx;
    int dy;
};

// Per direction 1..4: the first side's step, then the second side's.
constexpr std::array<std::array<Step, 2>, 5> Sides{{
    {},
    {{{0, -1}, {0, 1}}},    // vertical: up, down
    {{{-1, 0}, {1, 0}}},    // horizontal: left, right
    {{{-1, -1}, {1, 1}}},   // diagonal: up-left, down-right
    {{{1, -1}, {-1, 1}}},   // anti-diagonal: up-right, down-left
}};

constexpr int MaxScore = 32767;

}  // namespace

bool SameColour(CellValue a, CellValue b)
{
    // A locked ball matches the free ball of its colour, so 13 matches 3. Equality also matches
    // two empty cells, so a search should start from an occupied one.
    return a == b || (IsLockedBall(a) && a == b + LockedOffset) || (IsLockedBall(b) && b == a + LockedOffset);
}

bool FindLinesAt(GameState& game, CellCode cell)
{
    const int x = CellX(cell);
    const int y = CellY(cell);
    const CellValue centre = game.Board(x, y);
    bool found = false;
    for (std::size_t d = 1; d <= 4; ++d) {
        auto& run = game.LineCells[d];
        // Starts at 1 to count the centre, which is not stored in the run: two matches on each
        // side fill slots 1 to 4 and leave a length of 5.
        std::size_t k = 1;
        for (const Step step : Sides[d]) {
            int cx = x + step.dx;
            int cy = y + step.dy;
            while (OnBoard(cx, cy) && SameColour(game.Board(cx, cy), centre)) {
                run[k++] = MakeCellCode(cx, cy);
                cx += step.dx;
                cy += step.dy;
            }
        }
        run[RunLengthSlot] = static_cast<CellCode>(k);
        found = found || k >= 5;
    }
    return found;
}

void ScoreLines(GameState& game)
{
    int sum = 0;
    std::size_t rows = 0;
    for (std::size_t d = 1; d <= 4; ++d) {
        const std::size_t length = game.LineCells[d][RunLengthSlot];
        if (length >= 5) {
            ++rows;
            sum += game.LinePoints[length];
        }
    }
    game.LastScore = game.Score;
    // Several rows at once earn a bonus; the score field holds at most 32767 and stops there.
    static constexpr std::array<std::array<int, 2>, 5> Bonus{{{1, 0}, {1, 0}, {3, -15}, {6, -60}, {9, 0}}};
    if (rows == 0) return;
    // With the default points, two rows of five sum to 20 and add 3 * 20 - 15 = 45.
    const int added = Bonus[rows][0] * sum + Bonus[rows][1];
    game.Score = static_cast<std::int16_t>(std::min(MaxScore, game.Score + added));
}

void RemoveLines(GameState& game)
{
    game.Board[game.TargetCell] = EmptyCell;
    // The centre is in no stored run, so it is counted once here: two rows of five remove 1 + 4 +
    // 4 = 9 cells.
    int removed = 1;
    for (std::size_t d = 1; d <= 4; ++d) {
        auto& run = game.LineCells[d];
        if (run[RunLengthSlot] >= 5) {
            for (std::size_t j = 1; j < run[RunLengthSlot]; ++j) {
                game.Board[run[j]] = EmptyCell;
                ++removed;
            }
        }
        run[RunLengthSlot] = 0;
    }
    game.FreeCells = static_cast<std::int16_t>(game.FreeCells + removed);
}
