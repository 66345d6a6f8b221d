// Start-up figures of the game beside the toolkit's floor (bench/floor: a bare frameless 530 x 390
// window with a 20 ms pointer timer), both on one Xvfb of this program's own, in interleaved runs:
// the time from exec to the first top-level window mapped, as an outside X client sees its
// MapNotify; the resident memory and the CPU time 2 s after exec; and whether the optional libraries
// (libcurl, SDL2, FluidSynth) are mapped then. The game runs from a temporary copy of its program
// folder with sound and music off.
//
//   bench_startup [--runs 11] [--game build/release/bin/vantorix] [--floor bench/floor/vantorix_floor]

#include "xbench.h"

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto Settle = std::chrono::seconds(2);  // memory and CPU are read this long after exec

struct Figures {
    std::vector<double> MapMs, ResidentMiB, CpuMs;
    std::map<std::string, int> Mapped;  // runs in which each optional library was mapped
    int Runs = 0;
};

// One start of a program: exec, its first window, the figures at 2 s, and its end.
bool RunOnce(MapWatcher& watcher, const std::string& display, const std::string& program, Figures& figures)
{
    watcher.Drain();
    const auto start = BenchClock::now();
    const pid_t pid = Spawn({program}, ChildEnvironment(display));
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return false;
    }
    XWindowId window = 0;
    BenchClock::time_point mapped;
    if (!watcher.WaitForMap(start + std::chrono::seconds(20), window, mapped)) {
        std::fprintf(stderr, "%s mapped no window within 20 s\n", program.c_str());
        Stop(pid);
        return false;
    }
    int x = 0, y = 0, width = 0, height = 0;
    if (watcher.Geometry(window, x, y, width, height) && (width != 530 || height != 390))
        std::fprintf(stderr, "note: %s mapped a %d x %d window first\n", program.c_str(), width, height);
    std::this_thread::sleep_until(start + Settle);
    figures.MapMs.push_back(MillisecondsBetween(start, mapped));
    figures.ResidentMiB.push_back(static_cast<double>(ResidentKiB(pid)) / 1024.0);
    figures.CpuMs.push_back(CpuMilliseconds(pid));
    for (const std::string& library : OptionalLibraries())
        if (MapsLibrary(pid, library)) ++figures.Mapped[library];
    ++figures.Runs;
    Stop(pid);
    return true;
}

void PrintRow(const char* figure, const char* unit, const std::vector<double>& floor, const std::vector<double>& game,
              double goal)
{
    const Spread f = SpreadOf(floor), g = SpreadOf(game);
    const double ratio = g.Median / f.Median;
    char goalText[40] = "";
    if (goal > 0) std::snprintf(goalText, sizeof goalText, "<= %.1f %s", goal, ratio <= goal ? "met" : "NOT MET");
    std::printf("%-28s %-3s %8.1f (%6.1f - %6.1f)   %8.1f (%6.1f - %6.1f)   %5.2f   %s\n", figure, unit, f.Median,
                f.Min, f.Max, g.Median, g.Min, g.Max, ratio, goalText);
}

}  // namespace

int main(int argc, char* argv[])
{
    const int runs = IntOption(argc, argv, "--runs", 11);
    const std::string gameProgram = TextOption(argc, argv, "--game", VANTORIX_EXECUTABLE);
    const std::string floorProgram = TextOption(argc, argv, "--floor", VANTORIX_FLOOR);

    BenchRig rig(gameProgram);
    if (!rig.Ready(gameProgram)) return 1;
    XServer& server = rig.server;
    MapWatcher& watcher = rig.watcher;
    const ProgramCopy& game = rig.game;
    const std::string gameCopy = game.Executable().string();

    // One start of each first, uncounted: it fills the file caches and writes the game's data files.
    Figures warmUp;
    if (!RunOnce(watcher, server.DisplayName(), floorProgram, warmUp) ||
        !RunOnce(watcher, server.DisplayName(), gameCopy, warmUp))
        return 1;

    // Interleaved, the order swapped every run, so that both see the same machine.
    Figures floor, played;
    for (int run = 0; run < runs; ++run) {
        const bool floorFirst = run % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isFloor = (turn == 0) == floorFirst;
            if (!RunOnce(watcher, server.DisplayName(), isFloor ? floorProgram : gameCopy, isFloor ? floor : played))
                return 1;
        }
    }

    std::printf("Start-up on Xvfb %s, %d interleaved runs of each (median (min - max)), sound and music off\n",
                server.DisplayName().c_str(), runs);
    std::printf("%-32s %-27s   %-27s   %-5s   %s\n", "figure", "floor", "game", "ratio", "goal");
    PrintRow("exec to first window mapped", "ms", floor.MapMs, played.MapMs, 1.4);
    PrintRow("RSS 2 s after exec", "MB", floor.ResidentMiB, played.ResidentMiB, 1.3);
    PrintRow("CPU in the first 2 s", "ms", floor.CpuMs, played.CpuMs, 0);
    std::printf("optional libraries mapped 2 s after exec (runs of %d):", played.Runs);
    bool any = false;
    for (const std::string& library : OptionalLibraries()) {
        std::printf("  %s game %d, floor %d", library.c_str(), played.Mapped[library], floor.Mapped[library]);
        any = any || played.Mapped[library] > 0;
    }
    std::printf("\n  goal: none mapped by the game: %s\n", any ? "NOT MET" : "met");
    std::printf("game  %s\nfloor %s\n", gameProgram.c_str(), floorProgram.c_str());
    return 0;
}
