#include "game/rules.h"

#include <array>

namespace {

// The search works on bit sets of cells, bit n standing for the cell code n (11..99). A step up or
// down moves a code by 1, left or right by 10; codes with a 0 digit or above 99 lie off the board
// and are masked away, which also removes whatever a shift carries across a column.
__extension__ typedef unsigned __int128 CellSet;

constexpr CellSet Bit(int code) { return CellSet{1} << code; }

constexpr CellSet OnBoardCells()
{
    CellSet set = 0;
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y) set |= Bit(x * 10 + y);
    return set;
}

constexpr CellSet BoardCells = OnBoardCells();

constexpr CellSet Neighbours(CellSet set) { return ((set >> 1) | (set << 1) | (set >> 10) | (set << 10)) & BoardCells; }

// Read from the target backwards, each step prefers the cell below, then left, then above, then right.
constexpr std::array<int, 4> TraceOrder{1, -10, -1, 10};

}  // namespace

bool FindPath(GameState& game, CellCode fromCell, CellCode toCell)
{
    if (fromCell == toCell || game.Board[toCell] != EmptyCell) return false;

    CellSet free = 0;
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y)
            if (game.Board(x, y) == EmptyCell) free |= Bit(x * 10 + y);

    // Breadth first, one ring of equal distance at a time: ring[d] holds the cells whose shortest
    // path from the source has d cells, both ends counted. It stops at the ring that holds the target.
    std::array<CellSet, MaxPathLength + 1> ring;
    ring[1] = Bit(fromCell);
    CellSet reached = ring[1];
    const CellSet target = Bit(toCell);
    int length = 1;
    while ((ring[length] & target) == 0) {
        const CellSet next = Neighbours(ring[length]) & free & ~reached;
        if (next == 0) return false;
        ring[++length] = next;
        reached |= next;
    }

    game.PathCells.fill(0);
    game.PathCells[length] = toCell;
    int at = toCell;
    for (int k = length - 1; k >= 1; --k) {
        for (const int step : TraceOrder) {
            const int cell = at + step;
            if (cell > 0 && (ring[k] & Bit(cell)) != 0) {
                at = cell;
                break;
            }
        }
        game.PathCells[k] = static_cast<CellCode>(at);
    }
    game.PathLength = static_cast<std::uint8_t>(length);
    return true;
}
