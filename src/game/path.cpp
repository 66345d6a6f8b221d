#include "game/rules.h"

#include <array>

namespace {

struct Step {
    int dx;
    int dy;
};

// The search expands above, right, below, left; the trace back prefers below, left, above, right.
constexpr std::array<Step, 4> ExpandOrder{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
constexpr std::array<Step, 4> TraceOrder{{{0, 1}, {-1, 0}, {0, -1}, {1, 0}}};

}  // namespace

bool FindPath(GameState& game, CellCode fromCell, CellCode toCell)
{
    // distance[x][y]: cells on a shortest path from the source to (x, y), both ends counted; 0 = not reached.
    std::array<std::array<std::uint8_t, BoardSize + 1>, BoardSize + 1> distance{};
    std::array<CellCode, CellCount + 1> queue{};
    int read = 0;
    int write = 1;
    queue[1] = fromCell;
    distance[CellX(fromCell)][CellY(fromCell)] = 1;

    bool found = false;
    while (!found && read != write) {
        const CellCode c = queue[++read];
        const int cx = CellX(c);
        const int cy = CellY(c);
        for (const Step step : ExpandOrder) {
            const int nx = cx + step.dx;
            const int ny = cy + step.dy;
            if (!OnBoard(nx, ny)) continue;
            if (distance[nx][ny] == 0 && game.Board(nx, ny) == EmptyCell) {
                distance[nx][ny] = static_cast<std::uint8_t>(distance[cx][cy] + 1);
                queue[++write] = MakeCellCode(nx, ny);
            }
            if (MakeCellCode(nx, ny) == toCell) {
                found = true;
                break;
            }
        }
    }
    if (!found) return false;

    const int length = distance[CellX(toCell)][CellY(toCell)];
    if (length < 2) return false;  // the target is occupied: nothing reaches it

    game.PathCells.fill(0);
    game.PathCells[length] = toCell;
    for (int k = length - 1; k >= 1; --k) {
        const CellCode next = game.PathCells[k + 1];
        for (const Step step : TraceOrder) {
            const int px = CellX(next) + step.dx;
            const int py = CellY(next) + step.dy;
            if (OnBoard(px, py) && distance[px][py] == k) {
                game.PathCells[k] = MakeCellCode(px, py);
                break;
            }
        }
    }
    game.PathLength = static_cast<std::uint8_t>(length);
    return true;
}
