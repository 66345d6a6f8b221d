#include "game/rules.h"

#include <array>
#include <cstdint>

namespace {

// The search works on bit sets of cells, bit n standing for the cell code n (11..99). A step up or
// down moves a code by 1, left or right by 10; codes with a 0 digit or above 99 lie off the board
// and are masked away, which also removes whatever a shift carries across a column.
// 128 bits as two words, so that the rules need no compiler extension.
struct CellSet {
    std::uint64_t Low = 0;   // cell codes 0..63
    std::uint64_t High = 0;  // cell codes 64..127

    constexpr bool Any() const { return (Low | High) != 0; }
    friend constexpr CellSet operator|(CellSet a, CellSet b) { return {a.Low | b.Low, a.High | b.High}; }
    friend constexpr CellSet operator&(CellSet a, CellSet b) { return {a.Low & b.Low, a.High & b.High}; }
    friend constexpr CellSet operator~(CellSet a) { return {~a.Low, ~a.High}; }
    constexpr CellSet& operator|=(CellSet other) { return *this = *this | other; }
    // Shifts by 1 to 63 places.
    friend constexpr CellSet operator<<(CellSet a, int n) { return {a.Low << n, (a.High << n) | (a.Low >> (64 - n))}; }
    friend constexpr CellSet operator>>(CellSet a, int n) { return {(a.Low >> n) | (a.High << (64 - n)), a.High >> n}; }
};

constexpr CellSet Bit(int code)
{
    return code < 64 ? CellSet{std::uint64_t{1} << code, 0} : CellSet{0, std::uint64_t{1} << (code - 64)};
}

constexpr CellSet OnBoardCells()
{
    CellSet set;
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

    CellSet free;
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
    while (!(ring[length] & target).Any()) {
        const CellSet next = Neighbours(ring[length]) & free & ~reached;
        if (!next.Any()) return false;
        ring[++length] = next;
        reached |= next;
    }

    game.PathCells.fill(0);
    game.PathCells[length] = toCell;
    int at = toCell;
    for (int k = length - 1; k >= 1; --k) {
        for (const int step : TraceOrder) {
            const int cell = at + step;
            if (cell > 0 && (ring[k] & Bit(cell)).Any()) {
                at = cell;
                break;
            }
        }
        game.PathCells[k] = static_cast<CellCode>(at);
    }
    game.PathLength = static_cast<std::uint8_t>(length);
    return true;
}
