#include "game/rules.h"

#include <array>
#include <cstdint>

namespace {

// The search works on bit sets of cells, bit n standing for the cell code n (11..99). A step up or
// down moves a code by 1, left or right by 10; codes with a 0 digit or above 99 lie off the board
// and are masked away, which also removes whatever a shift carries across a column.
// The 128 bits are two 64-bit words: bit n is bit n % 64 of word n / 64.
// No member initialisers: the search's ring array is written before it is read.
struct CellSet {
    std::uint64_t low;
    std::uint64_t high;

    constexpr bool IsEmpty() const { return (low | high) == 0; }
    constexpr CellSet operator|(CellSet other) const { return {low | other.low, high | other.high}; }
    constexpr CellSet operator&(CellSet other) const { return {low & other.low, high & other.high}; }
    constexpr CellSet operator~() const { return {~low, ~high}; }
    constexpr CellSet& operator|=(CellSet other) { return *this = *this | other; }
    // Shifts by 0 < n < 64 bits towards higher codes, and towards lower ones.
    constexpr CellSet Up(unsigned n) const { return {low << n, (high << n) | (low >> (64 - n))}; }
    constexpr CellSet Down(unsigned n) const { return {(low >> n) | (high << (64 - n)), high >> n}; }
};

constexpr CellSet Bit(int code)
{
    const auto bit = std::uint64_t{1} << (static_cast<unsigned>(code) % 64);
    return code < 64 ? CellSet{bit, 0} : CellSet{0, bit};
}

constexpr CellSet OnBoardCells()
{
    CellSet set{};
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y) set |= Bit(x * 10 + y);
    return set;
}

constexpr CellSet BoardCells = OnBoardCells();

constexpr CellSet Neighbours(CellSet set) { return (set.Down(1) | set.Up(1) | set.Down(10) | set.Up(10)) & BoardCells; }

// Read from the target backwards, each step prefers the cell below, then left, then above, then right.
constexpr std::array<int, 4> TraceOrder{1, -10, -1, 10};

}  // namespace

bool FindPath(GameState& game, CellCode fromCell, CellCode toCell)
{
    if (fromCell == toCell || game.Board[toCell] != EmptyCell) return false;

    CellSet free{};
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y)
            if (game.Board(x, y) == EmptyCell) free |= Bit(x * 10 + y);

    // Breadth first, one ring of equal distance at a time: ring[d] holds the cells whose shortest
    // path from the source has d cells, both ends counted. It stops at the ring that holds the target.
    std::array<CellSet, MaxPathLength + 1> ring;
    ring[1] = Bit(fromCell);
    CellSet reached = ring[1];
    const CellSet target = Bit(toCell);
    std::size_t length = 1;
    while ((ring[length] & target).IsEmpty()) {
        const CellSet next = Neighbours(ring[length]) & free & ~reached;
        if (next.IsEmpty()) return false;
        ring[++length] = next;
        reached |= next;
    }

    game.PathCells.fill(0);
    game.PathCells[length] = toCell;
    int at = toCell;
    for (std::size_t k = length - 1; k >= 1; --k) {
        for (const int step : TraceOrder) {
            const int cell = at + step;
            if (cell > 0 && !(ring[k] & Bit(cell)).IsEmpty()) {
                at = cell;
                break;
            }
        }
        game.PathCells[k] = static_cast<CellCode>(at);
    }
    game.PathLength = static_cast<std::uint8_t>(length);
    return true;
}
