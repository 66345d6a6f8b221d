// The cost of single turn ticks on the real main window: a jump tick (one tile and one sprite),
// a move tick (two tiles and one sprite), and a disappearing-row tick over five cells. The
// repaint of the widget itself comes later, once per handler, and is not counted here.

#include "game/rules.h"
#include "turn/turnflow.h"
#include "turnbench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_JumpTick(benchmark::State& state)
{
    TurnBench bench;
    bench.SetBoard(Corridor);
    bench.Click(11);
    for (auto _ : state) bench.window->timBallJump_Timer();
    bench.window->StopTurnTimers();
}

void BM_MoveTick(benchmark::State& state)
{
    TurnBench bench;
    bench.SetBoard(Corridor);
    bench.Click(11);
    bench.Click(99);
    TurnState& turn = bench.state.Turn;
    const int last = 5 * bench.state.Game.PathLength;
    for (auto _ : state) {
        bench.window->timMove_Timer();
        if (turn.MoveStep >= last) turn.MoveStep = 5;  // round the path again, never to its finish
    }
    bench.window->StopTurnTimers();
}

void BM_RowTick(benchmark::State& state)
{
    TurnBench bench;
    bench.SetBoard(
        "........."
        "........."
        "........."
        "........."
        "..33333.."
        "........."
        "........."
        "........."
        ".........");
    GameState& game = bench.state.Game;
    TurnState& turn = bench.state.Turn;
    game.TargetCell = 55;
    FindLinesAt(game, 55);
    StartRowDisappear(turn, *bench.window, 3);
    for (auto _ : state) {
        bench.window->timDisappear_Timer();
        if (turn.AnimFrame >= 17) turn.AnimFrame = 0;  // frames 1 to 17, never the removal
    }
    bench.window->StopTurnTimers();
}

}  // namespace

BENCHMARK(BM_JumpTick);
BENCHMARK(BM_MoveTick);
BENCHMARK(BM_RowTick);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
