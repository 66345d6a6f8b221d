#include "game/rules.h"

#include <array>

namespace {

struct Step {
    int dx;
    int dy;
};

// The neighbours each bomb clears, in the order both operations visit them.
constexpr std::array<Step, 4> CrossPattern{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
constexpr std::array<Step, 4> DiagonalPattern{{{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}};

// Calls visit(x, y) for every occupied neighbour of the bomb's pattern at (x, y).
template <typename Visit>
void ForEachTarget(const GameState& game, int x, int y, Visit visit)
{
    const CellValue bomb = game.Board(x, y);
    if (!IsBomb(bomb)) return;
    for (const Step step : bomb == CrossBomb ? CrossPattern : DiagonalPattern) {
        const int nx = x + step.dx;
        const int ny = y + step.dy;
        if (OnBoard(nx, ny) && game.Board(nx, ny) != EmptyCell) visit(nx, ny);
    }
}

}  // namespace

void CollectBombTargets(GameState& game)
{
    auto& targets = game.BombTargets;
    targets[BombCountSlot] = 0;
    ForEachTarget(game, CellX(game.TargetCell), CellY(game.TargetCell), [&](int nx, int ny) {
        const auto n = static_cast<std::size_t>(++targets[BombCountSlot]);
        targets[n] = MakeCellCode(nx, ny);
    });
}

void ExplodeBomb(GameState& game)
{
    const int x = CellX(game.TargetCell);
    const int y = CellY(game.TargetCell);
    int cleared = game.Board(x, y) != EmptyCell ? 1 : 0;  // an empty cell is not counted twice
    // The neighbours are found before the bomb's own cell is emptied: the pattern depends on it.
    ForEachTarget(game, x, y, [&](int nx, int ny) {
        game.Board(nx, ny) = EmptyCell;
        ++cleared;
    });
    game.Board(x, y) = EmptyCell;
    game.FreeCells = static_cast<std::int16_t>(game.FreeCells + cleared);
    game.BombTargets[BombCountSlot] = 0;
}
