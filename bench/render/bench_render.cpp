// DrawSprite of one 36-pixel cell, and DrawBoard of a full board of 81 pieces.
#include "platform/ui/surface.h"
#include "render/board.h"
#include "render/sprite.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The sheet holds 6 columns and 11 rows of 36-pixel cells. Each cell has a disc around its own
// point (18, 18): at x = 54, 54 % 36 - 18 is 0, the middle of the second column.
QImage Sheet()
{
    QImage img(216, 396, QImage::Format_RGB32);
    img.fill(qRgb(128, 128, 64));
    for (int y = 0; y < 396; ++y)
        for (int x = 0; x < 216; ++x)
            if ((x % 36 - 18) * (x % 36 - 18) + (y % 36 - 18) * (y % 36 - 18) < 13 * 13)
                img.setPixel(x, y, qRgb(x & 255, y & 255, 90));
    return img;
}

struct Window {
    Surface picMain, picNext, picBall, picBack, picNoMove, picBomb, picBallDisappear, score0, score1;
    // The addresses of score0 and score1 go in here, so the surfaces must be declared before this
    // member and the object must stay in place while it is in use.
    MainSurfaces surfaces{picMain, picNext, picBall, picBack, picNoMove, picBomb, picBallDisappear, {&score0, &score1}};
    Window()
    {
        picMain.SetSize(324, 324);
        picBall.SetAutoSize(true);
        picBall.SetPicture(Sheet());
        QImage tiles(72, 36, QImage::Format_RGB32);
        tiles.fill(qRgb(50, 60, 80));
        picBack.SetAutoSize(true);
        picBack.SetPicture(tiles);
        picNoMove.SetAutoSize(true);
        picNoMove.SetPicture(tiles.copy(0, 0, 36, 36));
    }
};

void BM_DrawSprite(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        DrawSprite(w.picMain, 144, 144, 36, 36, w.picBall, 3, 1, 36, SheetKeyColor);
        // Makes the drawn pixels count as observed, so the drawing cannot be optimised away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawSprite);

void BM_DrawBoardFull(benchmark::State& state)
{
    Window w;
    GameState game;
    game.GameLevel = 5;
    const CellValue values[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21};
    int i = 0;
    // With 81 cells and 18 values, the first nine values occur five times and the others four.
    // Cell (2, 1) is the tenth filled and gets 12.
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) game.Board(x, y) = values[i++ % 18];
    const BallSkin skin;
    for (auto _ : state) {
        DrawBoard(w.surfaces, game, skin);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawBoardFull)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform while it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
