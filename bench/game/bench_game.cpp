// Rules figures: FindPath on an empty, a crowded and the corridor board, FindLinesAt, and whole
// games through the real turn flow in simulated time, without a window (games per second). The
// boards, the fixed clock and the whole-game player are the fixtures the tests use (fixtures/).

#include "autoplay.h"
#include "boardfixture.h"
#include "fixedclock.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A crowded board of 51 balls whose 30 empty cells make one winding corridor from the ball at
// (1, 1) to (9, 7): right along row 1, down column 9, left along row 4, down column 1 and right
// along row 7. The search has to reach every empty cell, and the path has 31 cells.
constexpr const char* Crowded =
    "1........"
    "34567123."
    "45671234."
    "........."
    ".56712345"
    ".67123456"
    "........."
    "712345671"
    "123456712";

// Times FindPath from `from` to `to` on the board drawn as `rows`. The setup checks that the board
// still gives a path of at least `leastCells` cells, so a board that lets the search stop early
// fails loudly instead of timing the early stop.
void FindPathOn(benchmark::State& state, const char* rows, CellCode from, CellCode to, int leastCells)
{
    GameState game = BoardFrom(rows);
    if (!FindPath(game, from, to) || game.PathLength < leastCells) {
        state.SkipWithError("the board no longer gives the path it is drawn for");
        return;
    }
    state.counters["path cells"] = game.PathLength;
    for (auto _ : state) benchmark::DoNotOptimize(FindPath(game, from, to));
}

void BM_FindPathEmpty(benchmark::State& state)
{
    std::string rows(81, '.');
    rows[0] = '1';
    FindPathOn(state, rows.c_str(), 11, 99, 17);
}

void BM_FindPathCrowded(benchmark::State& state) { FindPathOn(state, Crowded, 11, 97, 31); }
void BM_FindPathCorridor(benchmark::State& state) { FindPathOn(state, Corridor, 11, 99, 49); }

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
