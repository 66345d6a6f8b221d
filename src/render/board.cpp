/*
 * Paints the board, the preview and the score box from the game state, and loads the ball sheet
 * that pieces are cut from. Board cells count from 1 and become pixels through (n - 1) * CellSize.
 * Tiles go down before the keyed sprites, since a tile copied later would cover its piece.
 * LoadBallSkin sets the key colour that DrawBoard uses, so a new skin is loaded before the board
 * is repainted.
 */
#include "render/board.h"

#include "platform/ui/color.h"
#include "platform/files/programfolder.h"
#include "platform/ui/surface.h"
#include "render/sprite.h"

#include <charconv>
#include <cstring>
#include <cstdlib>

// With 36-pixel cells, cell (2, 1) gives tile 19 % 2 = 1, so the copy reads from x = 36 and lands
// at (36, 0).
void DrawCellBackground(const MainSurfaces& surfaces, int x, int y)
{
    surfaces.picMain.PaintPicture(surfaces.picBack.Image(), (x - 1) * CellSize, (y - 1) * CellSize, CellSize,
                                  CellSize, CellSize * BackTileOf(x, y), 0);
}

void DrawBoardBackground(const MainSurfaces& surfaces, const GameState& game)
{
    surfaces.picMain.Clear();
    for (int x = 1; x <= BoardSize; ++x) {
        for (int y = 1; y <= BoardSize; ++y) {
            DrawCellBackground(surfaces, x, y);
            if (game.Board(x, y) == Obstacle && game.GameLevel == 5)
                surfaces.picMain.PaintPicture(surfaces.picNoMove.Image(), (x - 1) * CellSize, (y - 1) * CellSize,
                                              CellSize, CellSize, 0, 0);
        }
    }
}

void DrawBoard(const MainSurfaces& surfaces, const GameState& game, const BallSkin& skin)
{
    DrawBoardBackground(surfaces, game);
    for (int x = 1; x <= BoardSize; ++x) {
        for (int y = 1; y <= BoardSize; ++y) {
            const SheetCell c = CellOfValue(game.Board(x, y));
            // Row 0 marks a value without a sprite; passed on, it would put the source corner a
            // whole cell above the sheet.
            if (c.row == 0) continue;
            DrawSprite(surfaces.picMain, static_cast<std::int16_t>((x - 1) * CellSize),
                       static_cast<std::int16_t>((y - 1) * CellSize), CellSize, CellSize, surfaces.picBall, c.row,
                       c.column, CellSize, skin.KeyColor);
        }
    }
}

void DrawNextBalls(const MainSurfaces& surfaces, const GameState& game)
{
    surfaces.picNext.Clear();
    for (std::size_t i = 1; i <= 3; ++i) {
        const SheetCell c = CellOfValue(game.NextBalls[i]);
        if (c.row == 0) continue;
        DrawSprite(surfaces.picNext, static_cast<std::int16_t>((i - 1) * CellSize), 0, CellSize, CellSize,
                   surfaces.picBall, c.row, c.column, CellSize, SheetKeyColor);
    }
}

void DrawScore(const MainSurfaces& surfaces, std::int16_t value)
{
    // Digits only: the decimal text of the magnitude, 1 to 5 characters.
    char digits[8];
    // to_chars writes no terminator, so the length comes from its end pointer. Even -32768 fits:
    // as an int its magnitude is 32768, five digits.
    const auto end = std::to_chars(digits, digits + sizeof digits, std::abs(static_cast<int>(value))).ptr;
    const int length = static_cast<int>(end - digits);

    Surface& box = *surfaces.picScore[0];
    const QImage& strip = surfaces.picScore[1]->Image();
    for (int k = 1; k <= length; ++k) {
        // For 305 the length is 3, so the digits land at x = 43, 64 and 85.
        const int d = digits[k - 1] - '0';
        // the last digit always lands at x = 85; a fifth digit begins at x = 1
        box.PaintPicture(strip, 22 + DigitWidth * ((4 - length) + k - 1), 5, DigitWidth, DigitHeight, DigitWidth * d, 0);
    }
}

LoadResult LoadBallSkin(const MainSurfaces& surfaces, BallSkin& skin)
{
    LoadResult result;
    result.path = ProgramFile(QStringLiteral("\\Image\\mainball%1.bmp").arg(skin.BallStyle));
    result.ok = surfaces.picBall.LoadPicture(result.path, &result.error);
    // Taken only after a successful load, so that a failure keeps the earlier key.
    if (result.ok) skin.KeyColor = surfaces.picBall.Pixel(0, 0);
    return result;
}

QImage RestingStrip(const MainSurfaces& surfaces, CellValue v, std::uint32_t key)
{
    constexpr int Frames = VanishFrames;
    QImage strip(Frames * CellSize, CellSize, QImage::Format_RGB32);
    strip.fill(RgbFromBgr(key));
    const SheetCell c = CellOfValue(v);
    if (c.row == 0) return strip;
    const QImage piece = surfaces.picBall.Image()
                             .copy(CellSize * (c.column - 1), CellSize * (c.row - 1), CellSize, CellSize)
                             .convertToFormat(QImage::Format_RGB32);
    // Both images are RGB32, four bytes a pixel, so whole rows can be copied: with 36-pixel cells,
    // frame 2 starts 288 bytes into the row.
    for (int y = 0; y < CellSize; ++y)
        for (int frame = 0; frame < Frames; ++frame)
            std::memcpy(strip.scanLine(y) + frame * CellSize * 4, piece.constScanLine(y), CellSize * 4);
    return strip;
}
