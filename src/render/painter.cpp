/*
 * Passes paint requests on to the drawing functions, supplying the surfaces, game state and skin
 * it was built with. To repaint a cell, call PaintCellTile first and then a sprite or strip frame,
 * because the tile is opaque and would hide them.
 */
#include "render/painter.h"

#include "platform/files/programfolder.h"
#include "platform/ui/surface.h"
#include "render/sprite.h"

#include <QString>

// Only references are kept: all three objects must outlive the painter, and a changed board or key
// colour takes effect at the next paint.
BoardPainter::BoardPainter(const MainSurfaces& surfaces, const GameState& game, const BallSkin& skin)
    : surfaces_(surfaces), game_(game), skin_(skin)
{
}

void BoardPainter::ClearScoreBox()
{
    surfaces_.picScore[0]->Clear();
    surfaces_.picScore[0]->Refresh();
}

void BoardPainter::PaintScore(std::int16_t score)
{
    DrawScore(surfaces_, score);
    surfaces_.picScore[0]->Refresh();
}

void BoardPainter::PaintBoard() { DrawBoard(surfaces_, game_, skin_); }

void BoardPainter::PaintNextBalls() { DrawNextBalls(surfaces_, game_); }

void BoardPainter::PaintCellTile(CellCode cell)
{
    DrawCellBackground(surfaces_, CellX(cell), CellY(cell));
    surfaces_.picMain.Refresh();
}

void BoardPainter::PaintBallSprite(int x, int y, int row, int column)
{
    DrawSprite(surfaces_.picMain, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), CellSize, CellSize,
               surfaces_.picBall, static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), CellSize,
               skin_.KeyColor);
}

void BoardPainter::PaintStripFrame(AnimationStrip strip, int x, int y, int frame)
{
    const auto px = static_cast<std::int16_t>(x);
    const auto py = static_cast<std::int16_t>(y);
    const auto f = static_cast<std::int16_t>(frame);
    // The explosion is drawn as row 1, column `frame` of a one-row sheet; the vanish strip by frame.
    if (strip == AnimationStrip::Explosion)
        DrawSprite(surfaces_.picMain, px, py, CellSize, CellSize, surfaces_.picBomb, 1, f, CellSize, skin_.KeyColor);
    else DrawStripFrame(surfaces_.picMain, px, py, CellSize, CellSize, surfaces_.picBallDisappear, f, skin_.KeyColor);
}

void BoardPainter::LoadVanishStrip(CellValue v)
{
    // The fallback is filled with the same key that PaintStripFrame leaves out, so only the piece
    // shows. It is cut from picBall, which must therefore hold the ball sheet by then.
    if (!surfaces_.picBallDisappear.LoadPicture(ProgramFile(QStringLiteral("\\Image\\ball%1.bmp").arg(v))))
        surfaces_.picBallDisappear.SetPicture(RestingStrip(surfaces_, v, skin_.KeyColor));
}
