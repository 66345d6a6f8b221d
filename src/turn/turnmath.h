#pragma once

// The small arithmetic of a turn's animations: the jump cycle, the travel counter and the pixel
// position of a ball between two cells, and the sprite cell of a piece.

#include "game/cell.h"
#include "game/sheetlayout.h"

#include <cstdint>

// The jump starts at 12 on a selection; the units digit is the sprite column drawn next.
inline constexpr std::uint8_t JumpStart = 12;

// One tick of the jump cycle 12, 13, 14, 24, 23, 22, 1, 12...: the column drawn now (its units
// digit) and the value after it. The columns shown are 2, 3, 4, 4, 3, 2, 1, repeating.
struct JumpStep {
    int column;
    std::uint8_t next;
};
constexpr JumpStep NextJump(std::uint8_t frame)
{
    switch (frame) {
    case 12: return {2, 13};
    case 13: return {3, 14};
    case 14: return {4, 24};
    case 24: return {4, 23};
    case 23: return {3, 22};
    case 22: return {2, 1};
    default: return {1, 12};  // 1, the frame at rest; any stray value restarts the cycle
    }
}

// Sheet row of a piece that is selected, jumping or moving: a ball's own colour row, a bomb's
// row 10 (cross) or 11 (diagonal).
constexpr int MovingSpriteRow(CellValue v) { return v < 20 ? v : v - 10; }

// The move counter, in fifths of a cell: 5, 7, 8, 9, 10, 12, 13...; after a whole cell it skips
// one fifth, so each cell takes four ticks. The finish comes at 5 * length + 2.
inline constexpr std::uint16_t MoveStart = 5;
constexpr std::uint16_t NextMoveStep(std::uint16_t step)
{
    return static_cast<std::uint16_t>(step % 5 == 0 ? step + 2 : step + 1);
}

// Top-left pixel of a ball `fifths` (0..4) of the way from cell a to the neighbouring cell b:
// 14, 22 and 29 pixels along for 2, 3 and 4 fifths.
struct PixelPoint {
    int x;
    int y;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};
PixelPoint BallPixelBetween(CellCode a, CellCode b, int fifths);

// Top-left pixel of a board cell.
constexpr PixelPoint CellOrigin(CellCode c) { return {(CellX(c) - 1) * CellSize, (CellY(c) - 1) * CellSize}; }

// The cell under a release at whole pixel (x, y) of the board, or 0 off the board.
constexpr CellCode CellAtPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= BoardSize * CellSize || y >= BoardSize * CellSize) return 0;
    return MakeCellCode(x / CellSize + 1, y / CellSize + 1);
}
