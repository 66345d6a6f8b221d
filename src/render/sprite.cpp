/*
 * Turns one-based sheet positions into pixel corners, copies the cell with its key colour masked
 * out, and refreshes the destination after every sprite.
 */
#include "render/sprite.h"

#include "game/sheetlayout.h"
#include "platform/ui/surface.h"

void DrawSprite(Surface& destination, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                const Surface& source, std::int16_t row, std::int16_t column, std::int16_t cell, std::uint32_t key)
{
    // The source corner is worked out in 16 bits, as the sheet's callers expect.
    const auto sx = static_cast<std::int16_t>(cell * (column - 1));
    // With 36-pixel cells, row 2, column 3 starts at (72, 36); offsets must stay within 32767.
    const auto sy = static_cast<std::int16_t>(cell * (row - 1));
    destination.MaskedCopy(x, y, width, height, source, sx, sy, key);
    destination.Refresh();
}

void DrawStripFrame(Surface& destination, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                    const Surface& source, std::int16_t frame, std::uint32_t key)
{
    // Frames lie side by side in one row, so frame 1 starts at x = 0.
    const auto sx = static_cast<std::int16_t>(CellSize * (frame - 1));
    destination.MaskedCopy(x, y, width, height, source, sx, 0, key);
    destination.Refresh();
}
