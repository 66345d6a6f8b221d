#pragma once

#include "game/cell.h"
#include "game/gamestate.h"
#include "game/sheetlayout.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

class Surface;

// The main window's surfaces that the board drawing uses; the main window owns them.
struct MainSurfaces {
    Surface& picMain;           // the board, 324 x 324
    Surface& picNext;           // the preview, 108 x 36, its own picture the tiles 0, 1, 0
    Surface& picBall;           // the ball sheet, 216 x 396
    Surface& picBack;           // the two background tiles, 72 x 36
    Surface& picNoMove;         // the obstacle tile
    Surface& picBomb;           // the explosion strip (AnimationStrip::Explosion)
    Surface& picBallDisappear;  // the disappearing-row strip (AnimationStrip::Vanish)
    std::array<Surface*, 2> picScore;  // picScore[0] the score box, picScore[1] the digit strip
};

// The ball sheet in force: KeyColor is its pixel (0, 0), read when it is loaded; BallStyle is the
// number in its file name.
struct BallSkin {
    std::uint32_t KeyColor = SheetKeyColor;
    std::int16_t BallStyle = 1;
};

// Background tile (0 or 1) of board cell (x, y): tile 0 where x + y is even.
constexpr int BackTileOf(int x, int y) { return (9 * x + y) % 2; }

// Copies the background tile of board cell (x, y) opaquely onto picMain: the first half of a cell repaint.
void DrawCellBackground(const MainSurfaces& surfaces, int x, int y);

// The checkerboard, with the obstacle tile on level 5.
void DrawBoardBackground(const MainSurfaces& surfaces, const GameState& game);

// The whole board: background and every piece, keyed with skin.KeyColor.
void DrawBoard(const MainSurfaces& surfaces, const GameState& game, const BallSkin& skin);

// The next three balls on picNext, keyed with SheetKeyColor whatever the sheet's corner holds.
void DrawNextBalls(const MainSurfaces& surfaces, const GameState& game);

// A score as digit pictures, right-aligned in four digits of picScore[0], a fifth from x = 1.
// Does not clear the box first: 9 drawn over 10 leaves the 1 standing.
void DrawScore(const MainSurfaces& surfaces, std::int16_t value);

// What LoadBallSkin found: ok, or the path that could not be read and why.
struct LoadResult {
    bool ok = false;
    QString path;
    QString error;
};

// Loads "Image/mainball<BallStyle>.bmp" of the program folder into picBall and takes its pixel
// (0, 0) as skin.KeyColor. A missing or unreadable sheet leaves picBall and skin as they were.
[[nodiscard]] LoadResult LoadBallSkin(const MainSurfaces& surfaces, BallSkin& skin);

// A disappearing-row strip that shows the piece v whole in all its frames, on the key colour: what
// a row is animated with when the strip file of its colour cannot be read.
QImage RestingStrip(const MainSurfaces& surfaces, CellValue v, std::uint32_t key);
