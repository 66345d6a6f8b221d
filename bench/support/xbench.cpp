/*
 * Runs programs on a private Xvfb display, watches their windows as a separate X client and reads
 * their memory and processor time from /proc. XServer yields the display name that MapWatcher
 * connects to and that ChildEnvironment hands to Spawn; WaitForMap then reports the program's
 * window. Stop ends and reaps the process, so the /proc readers have to run before it. Set-up
 * failures are kept as empty or negative state instead of being thrown, and BenchRig::Ready has to
 * succeed before the rig is used.
 */
#include "xbench.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

double MillisecondsBetween(BenchClock::time_point from, BenchClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

namespace {

// Errors of requests about windows that have just gone are no reason to stop a benchmark.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A file that cannot be opened gives an empty string, which the /proc readers below take as a
// process or thread that has gone.
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// Xvfb picks a free display itself and writes its number into the pipe, so parallel runs do not
// compete for a fixed one. If any step fails, display_ stays empty.
XServer::XServer(int width, int height)
{
    int ready[2];
    if (pipe(ready) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(ready[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its start-up chatter
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this end closed, the server holds the last writer: if it dies early, the read below
    // returns end of file at once instead of leaving the poll to wait out its 10 s.
    close(ready[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(ready[0]);
        return;
    }
    // The display number arrives once the server accepts clients.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // The number comes as digits and a newline, so "101\n" becomes ":101". The 10 s limit applies
    // to each byte, not to the whole wait.
    while (poll(&wait, 1, 10000) > 0) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer()
{
    if (pid_ > 0) Stop(pid_);
}

MapWatcher::MapWatcher(const std::string& display)
{
    // The handler is process-wide. Xlib's default one would end the program on the first failed
    // request.
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(display.c_str());
    if (!display_) return;
    // Asks for the map events of the root's direct children, the top-level windows. The XSync
    // makes the server act on this before the constructor returns, so a program started afterwards
    // cannot map its window unnoticed.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

MapWatcher::~MapWatcher()
{
    if (display_) XCloseDisplay(display_);
}

// Call this before starting a program: a MapNotify left from an earlier one would otherwise
// satisfy the next WaitForMap. The XSync first brings in what the server has already sent.
void MapWatcher::Drain()
{
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

bool MapWatcher::WaitForMap(BenchClock::time_point deadline, XWindowId& window, BenchClock::time_point& at)
{
    for (;;) {
        // Xlib may already have read events into its own queue, where a poll of the socket would
        // not see them, so the queue is emptied before each wait.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // Override-redirect windows, such as menus and tooltips, do not count as a program's
            // window.
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                event.xmap.event == DefaultRootWindow(display_)) {
                at = BenchClock::now();
                window = event.xmap.window;
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BenchClock::now()).count();
        if (left <= 0) return false;
        pollfd wait{ConnectionNumber(display_), POLLIN, 0};
        // The result does not matter: after an event, a timeout or an interruption the loop looks
        // at the queue and the deadline again.
        poll(&wait, 1, static_cast<int>(left));
    }
}

// Gives the position on the screen. The x and y among the attributes are relative to the parent
// window, so the window's origin is translated to the root instead. Returns false if the window
// has gone.
bool MapWatcher::Geometry(XWindowId window, int& x, int& y, int& width, int& height) const
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return false;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

void MapWatcher::MovePointer(int x, int y) const
{
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    // Waits until the server has carried out the move, so that a caller's pause starts after it.
    XSync(display_, False);
}

// Reads the root window, and so whatever is visible at that place, whichever window it belongs to.
// The pixels come row by row: at width 10, column 2 of row 1 is element 12. The result is empty if
// the server refuses the rectangle, for example one that reaches off the screen.
std::vector<unsigned long> MapWatcher::Pixels(int x, int y, int width, int height) const
{
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) pixels.push_back(XGetPixel(image, col, row));
    XDestroyImage(image);
    return pixels;
}

// Returns the new process or -1; the caller must pass the process to Stop. The first element of
// argv is the program's path, so argv must not be empty, and PATH is not searched.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    // The environment of this process, with each NAME=value given replacing its own NAME.
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry(*variable);
        // The name keeps its '=', so a given "DISPLAY=:101" replaces "DISPLAY=:0" but not a
        // variable whose name merely begins alike.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(environment.begin(), environment.end(),
                                          [&](const std::string& given) { return given.rfind(name, 0) == 0; });
        if (!replaced) variables.push_back(entry);
    }
    std::vector<std::string> args(argv);
    std::vector<char*> argp, envp;
    for (std::string& arg : args) argp.push_back(arg.data());
    argp.push_back(nullptr);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the program's standard output out of the printed figures; its standard error still
    // shows.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

std::vector<std::string> ChildEnvironment(const std::string& display)
{
    std::vector<std::string> environment{"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy"};
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // One folder for the whole run (mode 0700, as the toolkit wants it), removed at the exit.
        struct RuntimeFolder {
            std::string Path = (std::filesystem::temp_directory_path() / "vantorix-bench-runtime-XXXXXX").string();
            RuntimeFolder()
            {
                // mkdtemp replaces the XXXXXX in place. On failure the empty path keeps the
                // variable unset and leaves the destructor nothing to remove.
                if (!mkdtemp(Path.data())) Path.clear();
            }
            ~RuntimeFolder()
            {
                std::error_code error;
                if (!Path.empty()) std::filesystem::remove_all(Path, error);
            }
        };
        static const RuntimeFolder runtime;
        if (!runtime.Path.empty()) environment.push_back("XDG_RUNTIME_DIR=" + runtime.Path);
    }
    return environment;
}

void Stop(pid_t pid)
{
    // Needed because kill takes 0 and negative numbers as whole groups of processes, and -1 is
    // what a failed Spawn returns.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Allows 200 waits of 10 ms, about 2 s, for an orderly end before SIGKILL. waitpid also reaps
    // the process, which works for children of this program only.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long ResidentKiB(pid_t pid)
{
    std::istringstream status(ReadWhole("/proc/" + std::to_string(pid) + "/status"));
    // The number starts after the six characters of "VmRSS:"; strtol skips the blanks and stops at
    // the unit.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double CpuMilliseconds(pid_t pid)
{
    // Fields 14 and 15 (utime, stime) follow the command name, which ends at the last ')'.
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    // Searching from the end matters because the command name may itself contain blanks and
    // brackets.
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    unsigned long long ticks = 0;
    // The text after ") " begins with field 3, hence the start of i. At 100 ticks a second, utime
    // 20 and stime 5 give 250 ms.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::strtoull(field.c_str(), nullptr, 10);
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Adds up the threads alive at this moment, so the time of a thread that has ended drops out of
// later readings.
double OnCpuMilliseconds(pid_t pid)
{
    std::error_code error;
    unsigned long long nanoseconds = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        const std::string line = ReadWhole((task.path() / "schedstat").string());
        if (line.empty()) continue;
        // The first number of the line is the time spent running; strtoull stops at the blank
        // after it.
        nanoseconds += std::strtoull(line.c_str(), nullptr, 10);
        any = true;
    }
    return any ? static_cast<double>(nanoseconds) / 1e6 : -1;
}

bool MapsLibrary(pid_t pid, const std::string& stem)
{
    std::istringstream maps(ReadWhole("/proc/" + std::to_string(pid) + "/maps"));
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.rfind('/');
        // Compares the start of the file name alone: "libcurl" matches "/usr/lib/libcurl.so.4",
        // but not a folder of that name.
        if (slash != std::string::npos && line.compare(slash + 1, stem.size(), stem) == 0) return true;
    }
    return false;
}

const std::vector<std::string>& OptionalLibraries()
{
    static const std::vector<std::string> stems{"libcurl", "libSDL2", "libfluidsynth"};
    return stems;
}

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 3, 10 gives 2.5.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

ProgramCopy::ProgramCopy(const std::filesystem::path& executable, const std::string& settings)
{
    namespace fs = std::filesystem;
    std::string scratch = (fs::temp_directory_path() / "vantorix-bench-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return;
    const fs::path folder(scratch);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(executable.parent_path(), error)) {
        // The caller's data folder stays out, so the copy starts from the given settings alone.
        if (entry.path().filename() == "data") continue;
        fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive, error);
        if (error) break;
    }
    fs::create_directory(folder / "data", error);
    std::ofstream(folder / "data" / "set.ini", std::ios::binary) << settings;
    if (error || !fs::exists(folder / executable.filename())) {
        fs::remove_all(folder, error);
        return;
    }
    // Set last, so that the early returns leave both paths empty and the destructor removes
    // nothing.
    folder_ = folder;
    executable_ = folder / executable.filename();
}

ProgramCopy::~ProgramCopy()
{
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
}

int IntOption(int argc, char* argv[], const char* name, int fallback)
{
    const std::string text = TextOption(argc, argv, name, {});
    // Text that does not start with a number gives 0, not the fallback.
    return text.empty() ? fallback : std::atoi(text.c_str());
}

std::string TextOption(int argc, char* argv[], const char* name, const std::string& fallback)
{
    // The first match wins, and a name in last place counts as absent because no value follows it.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return fallback;
}

bool BenchRig::Ready(const std::string& gameProgram) const
{
    // The server is checked first, since without its display the watcher could not connect either
    // and the message would name the wrong cause.
    if (!server.Ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    if (!watcher.Ok() || !game.Ok()) {
        std::fprintf(stderr, "no X connection, or no copy of the program folder of %s\n", gameProgram.c_str());
        return false;
    }
    return true;
}
