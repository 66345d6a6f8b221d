#pragma once

// The pixel layout of the pictures the board is drawn from: the ball sheet, the two animation
// strips and the score digits. The turn, the board drawing and the picture generator all take it
// from here. Standard C++ only.

#include "game/cell.h"

#include <cstdint>

// Pixels of a board cell, of every sprite cell and of every strip frame.
inline constexpr int CellSize = 36;

// The ball sheet: 6 columns by 11 rows of cells, 216 x 396. Cell (row, column), from 1, lies at
// x = 36 * (column - 1), y = 36 * (row - 1).
inline constexpr int SheetColumns = 6;
inline constexpr int SheetRows = 11;
inline constexpr int SheetWidth = SheetColumns * CellSize;
inline constexpr int SheetHeight = SheetRows * CellSize;

// Its columns: the piece at rest, the three poses of the jump, the locked ball of the row's colour
// (column 5 is never drawn).
inline constexpr int RestColumn = 1;
inline constexpr int FirstJumpColumn = 2;
inline constexpr int LastJumpColumn = 4;
inline constexpr int LockedColumn = 6;

// Its rows: 1..8 the colours (row 9 is never drawn), then the two bombs.
inline constexpr int CrossBombRow = 10;
inline constexpr int DiagonalBombRow = 11;

// The two animation strips, one row of frames each, frame n (from 1) at x = 36 * (n - 1): the
// explosion of a bomb, 11 frames (396 x 36), and the disappearing row, 17 frames (612 x 36).
enum class AnimationStrip : int { Explosion, Vanish };
inline constexpr int ExplosionFrames = 11;
inline constexpr int VanishFrames = 17;
constexpr int StripFrames(AnimationStrip strip) { return strip == AnimationStrip::Explosion ? ExplosionFrames : VanishFrames; }

// The key colour in the &H00BBGGRR form: the background of the ball sheet and of every strip
// (red 128, green 128, blue 64). The preview keys it out whatever the sheet's corner holds.
inline constexpr std::uint32_t SheetKeyColor = 0x408080;

// The score digits: 0 to 9 left to right, each 21 x 26, on the score box's own colour (red 0,
// green 88, blue 131), so that a digit copied opaquely shows no frame.
inline constexpr int DigitWidth = 21;
inline constexpr int DigitHeight = 26;
inline constexpr std::uint32_t DigitBackColor = 0x835800;

// Row and column (from 1) of a value's cell in the ball sheet: balls in the rest column of their
// colour's row, locked balls in the locked column of it, bombs in their own rows; row 0 for the
// empty cell and the obstacle, which are never drawn from the sheet.
struct SheetCell {
    std::int16_t row = 0;
    std::int16_t column = 0;
};
constexpr SheetCell CellOfValue(CellValue v)
{
    if (IsBall(v)) return {static_cast<std::int16_t>(v), RestColumn};
    if (IsLockedBall(v)) return {static_cast<std::int16_t>(v - LockedOffset), LockedColumn};
    if (v == CrossBomb) return {CrossBombRow, RestColumn};
    if (v == DiagonalBomb) return {DiagonalBombRow, RestColumn};
    return {};
}
