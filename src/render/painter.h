#pragma once

#include "game/cell.h"
#include "game/gamestate.h"
#include "game/sheetlayout.h"
#include "render/board.h"

#include <cstdint>

// Draws what a game and its turns show on the main window's surfaces: the whole board, a cell's
// tile and the sprites and strip frames laid over it, the preview and the score box. The main
// window's port calls forward to it. It reads the game state and the ball sheet in force, which
// the main window owns.
class BoardPainter {
public:
    BoardPainter(const MainSurfaces& surfaces, const GameState& game, const BallSkin& skin);

    // The score box emptied, and a score drawn into it; both shown at once.
    void ClearScoreBox();
    void PaintScore(std::int16_t score);

    // The whole board from the game state, and the next three balls in the preview.
    void PaintBoard();
    void PaintNextBalls();

    // A board cell's background tile, shown at once: the first half of a cell repaint.
    void PaintCellTile(CellCode cell);
    // The ball sheet's cell (row, column) over the board at pixel (x, y), keyed with the sheet's key.
    void PaintBallSprite(int x, int y, int row, int column);
    // Frame `frame` (from 1) of a strip over the board at pixel (x, y), keyed the same way.
    void PaintStripFrame(AnimationStrip strip, int x, int y, int frame);

    // Loads Image/ball<v>.bmp of the program folder as the vanish strip. A strip that cannot be
    // read must not leave another colour's strip in place: the piece v is then shown whole in
    // every frame, until the row vanishes at its last tick.
    void LoadVanishStrip(CellValue v);

private:
    const MainSurfaces& surfaces_;
    const GameState& game_;
    const BallSkin& skin_;
};
