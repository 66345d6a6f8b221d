// Idle cost of the running game beside the toolkit's floor (bench/floor: a bare frameless 530 x 390
// window with a 20 ms timer that reads the pointer, as the eyes do), both running at once on one
// Xvfb of this program's own. Both windows centre themselves, so they lie on the same place of the
// screen, the game above: the pointer rests on the centre of a skinned button of the game
// (cmdNewGame, at its place in the design data), at the same place of the floor's window. Each
// round measures the CPU time (user and system, /proc/PID/stat) of both over the same seconds.
//
//   bench_idle [--rounds 5] [--seconds 10] [--button cmdNewGame] [--game PATH] [--floor PATH]

#include "xbench.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// The rectangle of a control of the main window's design, in window pixels, through its containers.
bool ControlRect(const QString& name, int& left, int& top, int& width, int& height)
{
    QFile file(QStringLiteral(VANTORIX_MAIN_DESIGN));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QJsonArray controls = QJsonDocument::fromJson(file.readAll()).object().value("controls").toArray();
    const auto find = [&controls](const QString& wanted) {
        for (const QJsonValue& control : controls)
            if (control.toObject().value("name").toString() == wanted) return control.toObject();
        return QJsonObject();
    };
    QJsonObject control = find(name);
    if (control.isEmpty()) return false;
    width = control.value("width").toInt();
    height = control.value("height").toInt();
    left = top = 0;
    for (int depth = 0; !control.isEmpty() && depth < 8; ++depth) {
        left += control.value("left").toInt();
        top += control.value("top").toInt();
        const QString container = control.value("container").toString();
        control = container.isEmpty() ? QJsonObject() : find(container);
    }
    return true;
}

struct Running {
    pid_t Pid = -1;
    XWindowId Window = 0;
};

bool Start(MapWatcher& watcher, const std::string& display, const std::string& program, Running& running)
{
    const auto start = BenchClock::now();
    running.Pid = Spawn({program}, ChildEnvironment(display));
    BenchClock::time_point mapped;
    if (running.Pid > 0 && watcher.WaitForMap(start + std::chrono::seconds(20), running.Window, mapped)) return true;
    std::fprintf(stderr, "%s did not start or mapped no window\n", program.c_str());
    return false;
}

// The two measures of CPU time of a process at one instant.
struct Sample {
    double Stat = 0;   // utime + stime
    double OnCpu = 0;  // schedstat
    Sample operator-(const Sample& earlier) const { return {Stat - earlier.Stat, OnCpu - earlier.OnCpu}; }
};

Sample Measure(pid_t pid) { return {CpuMilliseconds(pid), OnCpuMilliseconds(pid)}; }

// The share of the elapsed time that each process ran, round by round, and the ratio game/floor.
struct Percentages {
    std::vector<double> Floor, Game, Ratio;

    void Add(double floorMs, double gameMs, double elapsedMs)
    {
        Floor.push_back(100.0 * floorMs / elapsedMs);
        Game.push_back(100.0 * gameMs / elapsedMs);
        Ratio.push_back(floorMs > 0 ? gameMs / floorMs : 0.0);
    }

    void Print(const char* measure) const
    {
        const Spread f = SpreadOf(Floor), g = SpreadOf(Game), r = SpreadOf(Ratio);
        std::printf("  %s\n    idle CPU  floor %.2f %% (%.2f - %.2f)   game %.2f %% (%.2f - %.2f)   ratio %.2f (%.2f - %.2f)"
                    "   goal <= 1.3 %s\n",
                    measure, f.Median, f.Min, f.Max, g.Median, g.Min, g.Max, r.Median, r.Min, r.Max,
                    r.Median <= 1.3 ? "met" : "NOT MET");
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    const int rounds = IntOption(argc, argv, "--rounds", 5);
    const int seconds = IntOption(argc, argv, "--seconds", 10);
    const std::string button = TextOption(argc, argv, "--button", "cmdNewGame");
    const std::string gameProgram = TextOption(argc, argv, "--game", VANTORIX_EXECUTABLE);
    const std::string floorProgram = TextOption(argc, argv, "--floor", VANTORIX_FLOOR);

    int left = 0, top = 0, width = 0, height = 0;
    if (!ControlRect(QString::fromStdString(button), left, top, width, height)) {
        std::fprintf(stderr, "the design has no control %s\n", button.c_str());
        return 1;
    }
    BenchRig rig(gameProgram);
    if (!rig.Ready(gameProgram)) return 1;
    XServer& server = rig.server;
    MapWatcher& watcher = rig.watcher;
    const ProgramCopy& game = rig.game;

    std::printf("Idle CPU on Xvfb %s over %d s, pointer resting on %s, game and floor running at once\n",
                server.DisplayName().c_str(), seconds, button.c_str());
    Percentages stat, onCpu;
    for (int round = 1; round <= rounds; ++round) {
        watcher.Drain();
        watcher.MovePointer(1, 1);  // off both windows until they are up
        // The floor first, so that the game's window lies above it.
        Running floor, played;
        const bool started = Start(watcher, server.DisplayName(), floorProgram, floor) &&
                             Start(watcher, server.DisplayName(), game.Executable().string(), played);
        int x = 0, y = 0, w = 0, h = 0;
        if (!started || !watcher.Geometry(played.Window, x, y, w, h)) {
            Stop(floor.Pid);
            Stop(played.Pid);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the start-up's own work is over
        const std::vector<unsigned long> before = watcher.Pixels(x + left, y + top, width, height);
        // Two moves, as a player's: the first onto the button only starts its watch of the pointer,
        // the second shows the over face.
        for (const int step : {-1, 0}) {
            watcher.MovePointer(x + left + width / 2 + step, y + top + height / 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        const std::vector<unsigned long> after = watcher.Pixels(x + left, y + top, width, height);
        const bool overFace = after != before;

        const Sample floorStart = Measure(floor.Pid), gameStart = Measure(played.Pid);
        const auto start = BenchClock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const Sample floorUsed = Measure(floor.Pid) - floorStart, gameUsed = Measure(played.Pid) - gameStart;
        const double elapsed = MillisecondsBetween(start, BenchClock::now());
        Stop(played.Pid);
        Stop(floor.Pid);

        stat.Add(floorUsed.Stat, gameUsed.Stat, elapsed);
        onCpu.Add(floorUsed.OnCpu, gameUsed.OnCpu, elapsed);
        std::printf("round %d: floor %6.1f ms (%.2f %%)   game %6.1f ms (%.2f %%)   ratio %.2f   [on-CPU %.1f / %.1f ms, "
                    "ratio %.2f]   button %s\n",
                    round, floorUsed.Stat, stat.Floor.back(), gameUsed.Stat, stat.Game.back(), stat.Ratio.back(),
                    floorUsed.OnCpu, gameUsed.OnCpu, onCpu.Ratio.back(),
                    overFace ? "shows its over face" : "DID NOT CHANGE (pointer not on it?)");
        std::fflush(stdout);
    }
    std::printf("median (min - max) of %d rounds:\n", rounds);
    stat.Print("utime+stime (/proc/PID/stat, ticks of 10 ms)");
    onCpu.Print("on-CPU time (/proc/PID/task/*/schedstat, ns)");
    std::printf("game  %s\nfloor %s\n", gameProgram.c_str(), floorProgram.c_str());
    return 0;
}
