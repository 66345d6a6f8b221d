#pragma once

// What the benchmarks on a real X server share: an Xvfb of their own on a free display number, an
// outside observer of the windows mapped there, child processes started with exec, their figures
// from /proc, and medians with their spread.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

// An X window's id (Xlib's Window), so that this header brings in no X11 names.
using XWindowId = unsigned long;

// Milliseconds between two instants.
double MillisecondsBetween(BenchClock::time_point from, BenchClock::time_point to);

// An Xvfb of its own: it takes the first free display number (-displayfd) and ends with the object.
class XServer {
public:
    explicit XServer(int width = 1280, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Ok() const { return !display_.empty(); }
    const std::string& DisplayName() const { return display_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A connection to the X server that watches the root window for top-level windows being mapped.
class MapWatcher {
public:
    explicit MapWatcher(const std::string& display);
    ~MapWatcher();
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    bool Ok() const { return display_ != nullptr; }

    // Forgets the events seen so far (the windows of earlier runs going away).
    void Drain();

    // Waits until the deadline for the next top-level window mapped (not an override-redirect one,
    // as a tooltip is): false when none came. `at` is the instant its MapNotify arrived.
    bool WaitForMap(BenchClock::time_point deadline, XWindowId& window, BenchClock::time_point& at);

    // The window's origin on the screen and its size.
    bool Geometry(XWindowId window, int& x, int& y, int& width, int& height) const;

    // Moves the pointer to (x, y) of the screen, as a player's mouse would, and waits for the server.
    void MovePointer(int x, int y) const;

    // The pixels of a rectangle of the screen, to tell whether a window's drawing changed.
    std::vector<unsigned long> Pixels(int x, int y, int width, int height) const;

private:
    struct _XDisplay* display_ = nullptr;  // Xlib's Display
};

// Starts a program with exec (no shell), with these variables added to or replacing the
// environment; its standard output goes to /dev/null, its standard error stays. -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment);

// What a program started on the display gets in its environment: the display, Qt's X11 platform,
// SDL's dummy audio, and a private runtime folder where none is set.
std::vector<std::string> ChildEnvironment(const std::string& display);

// Ends a child: SIGTERM, then SIGKILL after two seconds; reaps it.
void Stop(pid_t pid);

// Figures of a running process from /proc: resident memory (VmRSS) in KiB, CPU time (user and
// system, from stat, in milliseconds), and whether a library whose file name starts with `stem`
// is mapped.
long ResidentKiB(pid_t pid);
double CpuMilliseconds(pid_t pid);
bool MapsLibrary(pid_t pid, const std::string& stem);
// The time its threads have run on a CPU, in milliseconds to the nanosecond (the first field of
// each /proc/PID/task/TID/schedstat), for figures finer than stat's 10 ms ticks; -1 where the
// kernel gives none.
double OnCpuMilliseconds(pid_t pid);

// The libraries that start-up should not map with sound and music off, as file-name stems.
const std::vector<std::string>& OptionalLibraries();

// The median of a set of samples with its smallest and largest values.
struct Spread {
    double Median = 0;
    double Min = 0;
    double Max = 0;
};
Spread SpreadOf(std::vector<double> values);

// A temporary copy of the game's program folder: everything beside the executable but data/, which
// gets a settings file with the given text. Removed with the object.
class ProgramCopy {
public:
    ProgramCopy(const std::filesystem::path& executable, const std::string& settings);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    bool Ok() const { return !folder_.empty(); }
    std::filesystem::path Executable() const { return executable_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path executable_;
};

// Settings with sound and music off (the defaults, written out).
inline constexpr const char* QuietSettings = "[Settings]\r\nBackgroundMusic=False\r\nSound=False\r\n";

// What each X benchmark runs on: its own Xvfb, a watcher of the windows mapped there, and a copy
// of the game's program folder with sound and music off.
struct BenchRig {
    explicit BenchRig(const std::string& gameProgram) : watcher(server.DisplayName()), game(gameProgram, QuietSettings) {}
    // False, after saying what is wanting on standard error, when one of the three is not there.
    bool Ready(const std::string& gameProgram) const;

    XServer server;
    MapWatcher watcher;
    ProgramCopy game;
};

// Reads "--name value" from the command line; the fallback when it is absent.
int IntOption(int argc, char* argv[], const char* name, int fallback);
std::string TextOption(int argc, char* argv[], const char* name, const std::string& fallback);
