#pragma once

#include <cstdint>

class Surface;

// One cell of a sheet laid over destination at (x, y): the w x h block at
// (cell * (column - 1), cell * (row - 1)) of the source, pixels equal to key (0x00BBGGRR) left
// transparent; then the destination is refreshed.
void DrawSprite(Surface& destination, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                const Surface& source, std::int16_t row, std::int16_t column, std::int16_t cell, std::uint32_t key);

// Frame `frame` (from 1) of a horizontal strip of CellSize frames, drawn like DrawSprite.
void DrawStripFrame(Surface& destination, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                    const Surface& source, std::int16_t frame, std::uint32_t key);
