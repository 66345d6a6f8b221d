// layercheck: checks every #include of the source tree against the table of layers.
//   layercheck TABLE SRC_DIR
// Prints one line per fault, "file:line: what", and exits 1 when there is any; 2 on a usage or
// table fault. The table's own comment says what it holds.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Table {
    std::map<std::string, std::set<std::string>> allowed;  // unit -> units it may include
    std::set<std::string> standardOnly;                     // units that include no library header
    std::vector<std::regex> confined;                       // library headers kept below
    std::set<std::string> confinedIn;                       // units the confined headers are checked in
    std::set<std::pair<std::string, std::string>> waived;   // (file, header) let through for now
    std::map<std::string, std::string> placed;              // file -> unit, for windows' helpers not named frm*
};

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ReadTable(const fs::path& path, Table& table, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto colon = line.find(':');
        if (Words(line).empty()) continue;
        if (colon == std::string::npos) {
            error = path.string() + ":" + std::to_string(number) + ": no ':'";
            return false;
        }
        const std::vector<std::string> head = Words(line.substr(0, colon));
        const std::vector<std::string> rest = Words(line.substr(colon + 1));
        if (head.size() == 1 && head[0] == "confined") {
            for (const std::string& pattern : rest) table.confined.emplace_back(pattern);
        } else if (head.size() == 1 && head[0] == "confined-in") {
            table.confinedIn.insert(rest.begin(), rest.end());
        } else if (head.size() == 2 && head[0] == "place") {
            for (const std::string& file : rest) table.placed[file] = head[1];
        } else if (head.size() == 2 && head[0] == "waive") {
            for (const std::string& header : rest) table.waived.emplace(head[1], header);
        } else if (head.size() == 1 || (head.size() == 2 && head[1] == "std")) {
            table.allowed[head[0]].insert(rest.begin(), rest.end());
            if (head.size() == 2) table.standardOnly.insert(head[0]);
        } else {
            error = path.string() + ":" + std::to_string(number) + ": cannot read this line";
            return false;
        }
    }
    for (const auto& [unit, below] : table.allowed)
        for (const std::string& other : below)
            if (!table.allowed.count(other)) {
                error = "unit " + unit + " may include " + other + ", which the table does not have";
                return false;
            }
    return true;
}

// The unit of a file given by its path under src/: its folder, or folder/frm for the windows
// (names beginning with "frm") of a folder that the table splits so.
std::string UnitOf(const std::string& relative, const Table& table)
{
    const auto slash = relative.find('/');
    if (slash == std::string::npos) return "";
    if (const auto placed = table.placed.find(relative); placed != table.placed.end()) return placed->second;
    const std::string folder = relative.substr(0, slash);
    const std::string name = fs::path(relative).filename().string();
    if (name.rfind("frm", 0) == 0 && table.allowed.count(folder + "/frm")) return folder + "/frm";
    return folder;
}

// The headers of the libraries and of the system (POSIX) that standard C++ units do without.
bool IsLibraryHeader(const std::string& header)
{
    static const std::regex library(R"(^(Q|Qt|SDL|curl/|fluidsynth|X11/|sys/|(unistd|fcntl|dirent|pthread|poll)\.h$))");
    return std::regex_search(header, library);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
        std::fprintf(stderr, "usage: layercheck <table> <src folder>\n");
        return 2;
    }
    Table table;
    std::string error;
    if (!ReadTable(argv[1], table, error)) {
        std::fprintf(stderr, "layercheck: %s\n", error.c_str());
        return 2;
    }
    const fs::path root = argv[2];
    std::error_code walkError;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, walkError), end; !walkError && it != end; it.increment(walkError)) {
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(it->path());
    }
    if (walkError) {
        std::fprintf(stderr, "layercheck: cannot read %s: %s\n", root.c_str(), walkError.message().c_str());
        return 2;
    }
    std::sort(files.begin(), files.end());

    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    int faults = 0;
    const auto fault = [&faults](const std::string& file, int line, const std::string& what) {
        std::printf("%s:%d: %s\n", file.c_str(), line, what.c_str());
        ++faults;
    };
    for (const fs::path& path : files) {
        const std::string relative = fs::relative(path, root).generic_string();
        const std::string unit = UnitOf(relative, table);
        const std::string shown = "src/" + relative;
        if (!table.allowed.count(unit)) {
            fault(shown, 1, "lies in no unit of the table");
            continue;
        }
        std::ifstream in(path);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[2];
            // A header of the tree named in angle brackets ("<game/cell.h>") is checked as one in quotes.
            const bool quoted = m[1] == "\"" || table.allowed.count(UnitOf(header, table));
            if (!quoted) {
                const std::string name = fs::path(header).filename().string();
                if (table.waived.count({relative, name})) continue;
                if (table.standardOnly.count(unit) && IsLibraryHeader(header))
                    fault(shown, number, unit + " is standard C++ only: <" + header + ">");
                else if (table.confinedIn.count(unit) || table.confinedIn.count(unit.substr(0, unit.find('/'))))
                    for (const std::regex& pattern : table.confined)
                        if (std::regex_match(name, pattern)) {
                            fault(shown, number, "<" + header + "> stays in the platform and the controls");
                            break;
                        }
                continue;
            }
            if (header.find('/') == std::string::npos) continue;  // beside the file: its own unit
            const std::string target = UnitOf(header, table);
            if (target == unit) continue;
            const std::string named = m[1] == "<" ? "<" + header + ">" : "\"" + header + "\"";
            if (!table.allowed.count(target)) fault(shown, number, named + " is in no unit of the table");
            else if (!table.allowed.at(unit).count(target)) fault(shown, number, unit + " may not include " + target + ": " + named);
        }
    }
    if (faults) std::printf("%d include fault(s) against %s\n", faults, argv[1]);
    return faults ? 1 : 0;
}
