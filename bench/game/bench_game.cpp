// Rules figures: FindPath on an empty, a crowded and the corridor board, FindLinesAt, and whole
// games through the real turn flow in simulated time, without a window (games per second).

#include "autoplay.h"
#include "boardfixture.h"
#include "fixedclock.h"

#include <benchmark/benchmark.h>

namespace {

// Times single rule calls on fixed boards, and whole simulated games. Each fixed board is built
// from text once, ahead of its timing loop, so parsing stays out of the figures. The path cases
// share one helper and the same two end cells, so only the board differs between them.
constexpr const char* Crowded =
    "1.23.45.6"
    ".7.1..2.3"
    "45..6.7.1"
    ".2.3.4..5"
    "6.7..1.2."
    "3..4.5.6."
    ".7.1..2.3"
    "4.5.6..7."
    "1..2.3.4.";

void FindPathOn(benchmark::State& state, const char* rows, CellCode from, CellCode to)
{
    GameState game = BoardFrom(rows);
    // DoNotOptimize keeps the compiler from dropping a search whose result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(FindPath(game, from, to));
}

void BM_FindPathEmpty(benchmark::State& state)
{
    std::string rows(81, '.');
    // The path needs a ball at its start: the first of the 81 characters is cell 11, the last is
    // 99.
    rows[0] = '1';
    FindPathOn(state, rows.c_str(), 11, 99);
}

void BM_FindPathCrowded(benchmark::State& state) { FindPathOn(state, Crowded, 11, 99); }
void BM_FindPathCorridor(benchmark::State& state) { FindPathOn(state, Corridor, 11, 99); }

void BM_FindLinesAt(benchmark::State& state)
{
    GameState game = BoardFrom(
        "1...1...."
        ".1.1....."
        "..1......"
        ".111111.."
        "1...1...."
        "....1...."
        "........."
        "........."
        ".........");
    for (auto _ : state) benchmark::DoNotOptimize(FindLinesAt(game, 34));
}

void BM_WholeGame(benchmark::State& state)
{
    // Made once for all passes, so setting them up is not counted per game.
    FixedClock clock;
    Random random(clock, 42);
    Random player(clock, 7);
    GameState game;
    TurnState turn;
    std::int64_t moves = 0;
    for (auto _ : state)
        moves += PlayWholeGame(game, turn, random, player, clock, static_cast<std::int16_t>(state.range(0)), 0.0).moves;
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A plain mean: 300 moves over 4 passes give 75.
    state.counters["moves/game"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_FindPathEmpty);
BENCHMARK(BM_FindPathCrowded);
BENCHMARK(BM_FindPathCorridor);
BENCHMARK(BM_FindLinesAt);
BENCHMARK(BM_WholeGame)->Arg(1)->Arg(4)->Arg(5);

BENCHMARK_MAIN();
