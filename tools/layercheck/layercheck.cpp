// layercheck: checks every #include of the source tree and every link of its CMake targets
// against the table of layers.
//   layercheck TABLE ROOT
// ROOT is the project folder: its units are the folders of ROOT/src and ROOT/tools that the table
// names. Prints one line per fault, "file:line: what", and exits 1 when there is any; 2 on a usage
// or table fault. The table's own comment (src/layers.txt) says what it holds.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

Words SplitWords(const std::string& text)
{
    std::istringstream in(text);
    Words words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Glob match: '*' any run of characters (slashes too), '?' one character.
bool Glob(const std::string& pattern, const std::string& text)
{
    std::size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsPattern(const std::string& word) { return word.find_first_of("*?") != std::string::npos; }

// ---- the table ---------------------------------------------------------------------------------

struct Unit {
    int line = 0;                   // where the table names it
    std::set<std::string> below;    // the units it may include and link
    Words headers;                  // outside headers it may include (patterns)
    std::vector<std::string> targets;
};

struct Allowance {
    int line = 0;
    std::string name;  // a unit or a file
    Words headers;
};

struct Table {
    std::string path;
    std::map<std::string, Unit> units;
    std::vector<Allowance> allowances;
    std::map<std::string, Words> fileHeaders;     // file -> outside headers it may include besides its unit's
    std::map<std::string, int> headerOnly;        // header -> table line
};

struct TableLine {
    int number;
    std::string keyword;  // "group", "allow", "header-only" or "" for a unit
    Words head;
    Words rest;
};

bool ReadTable(const fs::path& path, Table& table, std::string& error)
{
    table.path = path.generic_string();
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + table.path;
        return false;
    }
    const auto at = [&table](int number) { return table.path + ":" + std::to_string(number) + ": "; };

    // A line is "<head>: <words>"; a line that begins with white space and has no ':' goes on the
    // list of the line before it.
    std::vector<TableLine> lines;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (SplitWords(line).empty()) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            if (!lines.empty() && (line[0] == ' ' || line[0] == '\t')) {
                const Words more = SplitWords(line);
                lines.back().rest.insert(lines.back().rest.end(), more.begin(), more.end());
                continue;
            }
            error = at(number) + "no ':'";
            return false;
        }
        TableLine parsed{number, "", SplitWords(line.substr(0, colon)), SplitWords(line.substr(colon + 1))};
        if (parsed.head.empty()) {
            error = at(number) + "nothing before ':'";
            return false;
        }
        if (parsed.head[0] == "group" || parsed.head[0] == "allow" || parsed.head[0] == "header-only") {
            parsed.keyword = parsed.head[0];
            parsed.head.erase(parsed.head.begin());
        }
        const bool fits = parsed.keyword == "header-only" ? parsed.head.empty()
                        : parsed.keyword == "allow"       ? !parsed.head.empty()
                                                          : parsed.head.size() == 1;
        if (!fits) {
            error = at(number) + "cannot read this line (\"<unit>: <units>\", \"group <name>: <words>\", "
                                 "\"allow <unit or file>...: <headers>\", \"header-only: <headers>\")";
            return false;
        }
        lines.push_back(std::move(parsed));
    }

    std::map<std::string, Words> groups;
    for (const TableLine& line : lines) {
        if (line.keyword != "group") continue;
        if (groups.count(line.head[0])) {
            error = at(line.number) + "group " + line.head[0] + " is named twice";
            return false;
        }
        groups[line.head[0]] = line.rest;
    }
    // "@name" stands for the words of group name, which may name other groups.
    std::function<bool(const Words&, Words&, int, int)> expand = [&](const Words& words, Words& out, int line, int depth) {
        for (const std::string& word : words) {
            if (word[0] != '@') {
                out.push_back(word);
                continue;
            }
            const auto group = groups.find(word.substr(1));
            if (group == groups.end()) {
                error = at(line) + "no group " + word.substr(1);
                return false;
            }
            if (depth > 16) {
                error = at(line) + "group " + word.substr(1) + " names itself";
                return false;
            }
            if (!expand(group->second, out, line, depth + 1)) return false;
        }
        return true;
    };

    for (const TableLine& line : lines) {
        if (!line.keyword.empty()) continue;
        const std::string& name = line.head[0];
        if (name.front() == '/' || name.back() == '/' || name.find("..") != std::string::npos || name == "tools") {
            error = at(line.number) + name + " cannot name a unit (a folder of src/, or tools/<folder>)";
            return false;
        }
        if (table.units.count(name)) {
            error = at(line.number) + "unit " + name + " is named twice";
            return false;
        }
        table.units[name].line = line.number;
    }
    for (const TableLine& line : lines) {
        Words words;
        if (!expand(line.rest, words, line.number, 0)) return false;
        if (line.keyword.empty()) {
            Unit& unit = table.units[line.head[0]];
            for (const std::string& word : words) {
                bool found = false;
                for (const auto& [other, unused] : table.units)
                    if (other == word || (IsPattern(word) && Glob(word, other))) {
                        if (other != line.head[0]) unit.below.insert(other);
                        found = true;
                    }
                if (!found) {
                    error = at(line.number) + "unit " + line.head[0] + " may include " + word + ", which the table does not have";
                    return false;
                }
            }
        } else if (line.keyword == "allow") {
            for (const std::string& name : line.head) table.allowances.push_back({line.number, name, words});
        } else if (line.keyword == "header-only") {
            for (const std::string& header : words) table.headerOnly.emplace(header, line.number);
        }
    }
    for (const Allowance& allow : table.allowances) {
        const auto unit = table.units.find(allow.name);
        if (unit != table.units.end())
            unit->second.headers.insert(unit->second.headers.end(), allow.headers.begin(), allow.headers.end());
        else
            table.fileHeaders[allow.name].insert(table.fileHeaders[allow.name].end(), allow.headers.begin(), allow.headers.end());
    }
    return true;
}

// ---- the tree ----------------------------------------------------------------------------------

// A file or folder of the tree is named by its path under src/ ("platform/audio/waveplayer.cpp"),
// or under the project folder for tools/ ("tools/imagegen/main.cpp").
struct Tree {
    fs::path root;
    std::vector<std::string> sources;     // names of the .h and .cpp files, sorted
    std::vector<std::string> cmakeFiles;  // names of the CMakeLists.txt files, sorted
};

std::string Shown(const std::string& name) { return name.rfind("tools/", 0) == 0 ? name : "src/" + name; }
fs::path OnDisk(const Tree& tree, const std::string& name) { return tree.root / Shown(name); }

bool IsSource(const fs::path& path)
{
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl"};
    return extensions.count(path.extension().string()) > 0;
}

bool ReadTree(const fs::path& root, Tree& tree, std::string& error)
{
    tree.root = root;
    if (!fs::is_directory(root / "src")) {
        error = "no folder " + (root / "src").string();
        return false;
    }
    for (const char* top : {"src", "tools"}) {
        const fs::path base = root / top;
        if (!fs::is_directory(base)) continue;
        std::error_code walkError;
        for (fs::recursive_directory_iterator it(base, walkError), end; !walkError && it != end; it.increment(walkError)) {
            if (!it->is_regular_file()) continue;
            std::string name = fs::relative(it->path(), top == std::string("src") ? base : root).generic_string();
            if (it->path().filename() == "CMakeLists.txt") tree.cmakeFiles.push_back(name);
            else if (IsSource(it->path())) tree.sources.push_back(name);
        }
        if (walkError) {
            error = "cannot read " + base.string() + ": " + walkError.message();
            return false;
        }
    }
    std::sort(tree.sources.begin(), tree.sources.end());
    std::sort(tree.cmakeFiles.begin(), tree.cmakeFiles.end());
    return true;
}

// The unit of a file or header name: the deepest folder on its path that the table names.
std::string UnitOf(const std::string& name, const Table& table)
{
    std::string best;
    for (const auto& [unit, unused] : table.units)
        if (name.size() > unit.size() && name.compare(0, unit.size(), unit) == 0 && name[unit.size()] == '/'
            && unit.size() > best.size())
            best = unit;
    return best;
}

std::string FolderOf(const std::string& name)
{
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

// ---- CMake -------------------------------------------------------------------------------------

struct Argument {
    std::string text;
    int line;
};

struct Command {
    std::string name;  // lower case
    int line;
    std::vector<Argument> args;
};

// The commands of a CMakeLists.txt with their arguments: enough of the language for the targets and
// their links (comments, quoted and bracket arguments, nested parentheses).
std::vector<Command> ReadCMake(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<Command> commands;
    std::size_t i = 0;
    int line = 1;
    const auto skipBracket = [&](std::size_t open) {  // at "[", "[=[", ...: skips past the matching close
        std::size_t j = open + 1;
        while (j < text.size() && text[j] == '=') ++j;
        if (j >= text.size() || text[j] != '[') return false;
        std::string close(j - open + 1, '=');  // "]", as many '=' as the opening, "]"
        close.front() = close.back() = ']';
        const std::size_t end = text.find(close, j);
        const std::size_t stop = end == std::string::npos ? text.size() : end + close.size();
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(open), text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        i = stop;
        return true;
    };
    const auto skipComment = [&] {  // at '#'
        if (i + 1 < text.size() && text[i + 1] == '[' && skipBracket(i + 1)) return;
        while (i < text.size() && text[i] != '\n') ++i;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '#') {
            skipComment();
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            Command command{"", line, {}};
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                command.name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (i >= text.size() || text[i] != '(') continue;
            ++i;
            for (int depth = 1; i < text.size() && depth > 0;) {
                const char a = text[i];
                if (a == '\n') {
                    ++line;
                    ++i;
                } else if (a == ' ' || a == '\t' || a == '\r') {
                    ++i;
                } else if (a == '#') {
                    skipComment();
                } else if (a == '(') {
                    ++depth;
                    ++i;
                } else if (a == ')') {
                    --depth;
                    ++i;
                } else if (a == '"') {
                    Argument arg{"", line};
                    for (++i; i < text.size() && text[i] != '"'; ++i) {
                        if (text[i] == '\\' && i + 1 < text.size()) ++i;
                        if (text[i] == '\n') ++line;
                        arg.text += text[i];
                    }
                    ++i;
                    command.args.push_back(arg);
                } else if (a == '[' && skipBracket(i)) {
                    command.args.push_back({"", line});
                } else {
                    Argument arg{"", line};
                    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '(' && text[i] != ')'
                           && text[i] != '#' && text[i] != '"')
                        arg.text += text[i++];
                    command.args.push_back(arg);
                }
            }
            commands.push_back(std::move(command));
        } else {
            ++i;
        }
    }
    return commands;
}

// "$<BUILD_INTERFACE:vantorix_base>" names vantorix_base; any other item names itself.
std::string LinkedName(std::string item)
{
    while (item.size() > 3 && item.compare(0, 2, "$<") == 0 && item.back() == '>') {
        const auto colon = item.find(':');
        if (colon == std::string::npos) break;
        item = item.substr(colon + 1, item.size() - colon - 2);
    }
    return item;
}

// The name of a file a target builds, given as written in the CMakeLists.txt of folder: "" for
// keywords and for paths through variables other than the folder's own.
std::string BuiltFile(const std::string& folder, std::string item)
{
    static const std::set<std::string> keywords{"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL",
                                                "WIN32", "MACOSX_BUNDLE", "PUBLIC", "PRIVATE"};
    if (keywords.count(item)) return "";
    const std::string here = "${CMAKE_CURRENT_SOURCE_DIR}/";
    if (item.compare(0, here.size(), here) == 0) item.erase(0, here.size());
    if (item.find('$') != std::string::npos || item.empty() || item[0] == '/') return "";
    return fs::path(folder.empty() ? item : folder + "/" + item).lexically_normal().generic_string();
}

struct Target {
    std::string unit;
    std::string file;  // the CMakeLists.txt that defines it
    int line;
};

struct Link {
    std::string from, to;  // targets
    bool interface;        // PUBLIC or INTERFACE (or the plain signature): passed on to its users
    bool own;              // PUBLIC or PRIVATE (or plain): on the target's own compile line
    std::string file;
    int line;
};

// ---- the standard library ----------------------------------------------------------------------

bool IsStandardHeader(const std::string& header)
{
    static const std::set<std::string> standard{
        "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono", "codecvt",
        "compare", "complex", "concepts", "condition_variable", "coroutine", "deque", "exception", "execution",
        "expected", "filesystem", "flat_map", "flat_set", "format", "forward_list", "fstream", "functional",
        "future", "generator", "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator",
        "latch", "limits", "list", "locale", "map", "mdspan", "memory", "memory_resource", "mutex", "new",
        "numbers", "numeric", "optional", "ostream", "print", "queue", "random", "ranges", "ratio", "regex",
        "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span", "spanstream",
        "sstream", "stack", "stacktrace", "stdexcept", "stdfloat", "stop_token", "streambuf", "string",
        "string_view", "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo",
        "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
        "cassert", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "climits", "clocale", "cmath", "csetjmp",
        "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar", "cwchar",
        "cwctype"};
    return standard.count(header) > 0;
}

// <QtWidgets/QWidget> is checked as <QWidget>.
std::string PlainHeader(const std::string& header)
{
    static const std::regex module(R"(^Qt[A-Za-z]+/(.+)$)");
    std::smatch m;
    return std::regex_match(header, m, module) ? std::string(m[1]) : header;
}

struct Include {
    int line;
    bool quoted;
    std::string header;
};

std::vector<Include> ReadIncludes(const fs::path& path)
{
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::ifstream in(path);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (std::regex_search(line, m, include)) includes.push_back({number, m[1] == "\"", m[2]});
    }
    return includes;
}

// ---- the checks --------------------------------------------------------------------------------

struct Fault {
    std::string file;
    int line;
    std::string what;
    bool operator<(const Fault& o) const { return std::tie(file, line, what) < std::tie(o.file, o.line, o.what); }
};
using Faults = std::vector<Fault>;

// The table against the tree: each unit a folder, each allowance a unit or file, each header-only
// header a file without a source file of its own.
void CheckTable(const Table& table, const Tree& tree, const std::set<std::string>& sources, Faults& faults)
{
    for (const auto& [name, unit] : table.units)
        if (!fs::is_directory(OnDisk(tree, name))) faults.push_back({table.path, unit.line, "unit " + name + ": no folder " + Shown(name)});
    for (const Allowance& allow : table.allowances)
        if (!table.units.count(allow.name) && !sources.count(allow.name))
            faults.push_back({table.path, allow.line, "allow " + allow.name + ": no unit or file " + Shown(allow.name)});
    for (const auto& [header, line] : table.headerOnly) {
        if (!sources.count(header)) {
            faults.push_back({table.path, line, "header-only " + header + ": no file " + Shown(header)});
            continue;
        }
        const std::string ext = fs::path(header).extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".inl") {
            faults.push_back({table.path, line, "header-only " + header + " is no header"});
            continue;
        }
        const std::string stem = fs::path(header).replace_extension().generic_string();
        for (const char* source : {".cpp", ".cc", ".cxx"})
            if (sources.count(stem + source)) faults.push_back({table.path, line, "header-only " + header + " has a source file " + Shown(stem + source)});
    }
}

struct Build {
    std::map<std::string, Target> targets;
    std::map<std::string, std::string> builtBy;           // file -> the target that lists it
    std::vector<Link> links;
    std::map<std::string, std::set<std::string>> seenBy;  // target -> the targets whose headers it sees

    // The target that builds a file: the one that lists it, or a header's source file beside it.
    std::string TargetOf(const std::string& file) const
    {
        if (const auto built = builtBy.find(file); built != builtBy.end()) return built->second;
        const std::string stem = fs::path(file).replace_extension().generic_string();
        for (const char* ext : {".cpp", ".cc", ".cxx"})
            if (const auto built = builtBy.find(stem + ext); built != builtBy.end()) return built->second;
        return "";
    }
};

// Our own functions that define a target named by one of their arguments (a module, a generator):
// function name -> that argument's place.
std::map<std::string, std::size_t> ReadDefiners(const std::vector<std::vector<Command>>& files)
{
    std::map<std::string, std::size_t> definers;
    for (const std::vector<Command>& list : files) {
        std::string function;
        std::vector<std::string> params;
        for (const Command& command : list) {
            if ((command.name == "function" || command.name == "macro") && !command.args.empty()) {
                function = command.args[0].text;
                std::transform(function.begin(), function.end(), function.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                params.clear();
                for (std::size_t k = 1; k < command.args.size(); ++k) params.push_back("${" + command.args[k].text + "}");
            } else if (command.name == "endfunction" || command.name == "endmacro") {
                function.clear();
            } else if (!function.empty() && (command.name == "add_library" || command.name == "add_executable") && !command.args.empty()) {
                const auto param = std::find(params.begin(), params.end(), command.args[0].text);
                if (param != params.end()) definers[function] = static_cast<std::size_t>(param - params.begin());
            }
        }
    }
    return definers;
}

// The targets of the CMakeLists.txt files: each defined in a unit's own folder, with the files it
// builds (add_library, add_executable, target_sources, or a function of ours that calls them) and
// its links to other targets of the tree.
Build ReadBuild(Table& table, const Tree& tree, Faults& faults)
{
    Build build;
    std::map<std::string, std::vector<Command>> commands;  // CMakeLists.txt -> its commands
    for (const std::string& cmake : tree.cmakeFiles) commands[cmake] = ReadCMake(OnDisk(tree, cmake));
    std::vector<std::vector<Command>> helpers;
    std::error_code listError;
    for (fs::directory_iterator it(tree.root / "cmake", listError), end; !listError && it != end; it.increment(listError))
        if (it->path().extension() == ".cmake") helpers.push_back(ReadCMake(it->path()));
    for (const auto& [cmake, list] : commands) helpers.push_back(list);
    const std::map<std::string, std::size_t> definers = ReadDefiners(helpers);

    std::map<std::string, std::string> aliases;          // alias -> target
    std::vector<std::pair<std::string, Command>> later;  // target_sources, target_link_libraries by folder
    for (auto& [cmake, list] : commands) {
        const std::string folder = FolderOf(cmake);
        int body = 0;  // inside a function or macro: it runs where it is called
        for (Command& command : list) {
            if (command.name == "function" || command.name == "macro") ++body;
            if (command.name == "endfunction" || command.name == "endmacro") --body;
            if (body > 0 || command.args.empty()) continue;
            const auto has = [&command](const char* word) {
                return std::any_of(command.args.begin(), command.args.end(), [word](const Argument& a) { return a.text == word; });
            };
            const bool builtin = command.name == "add_library" || command.name == "add_executable";
            const auto definer = definers.find(command.name);
            if (!builtin && definer == definers.end()) {
                if (command.name == "target_link_libraries" || command.name == "target_sources") later.emplace_back(folder, std::move(command));
                continue;
            }
            const std::size_t at = builtin ? 0 : definer->second;
            if (at >= command.args.size()) continue;
            const std::string name = command.args[at].text;
            if (name.find("${") != std::string::npos || (builtin && has("IMPORTED"))) continue;
            if (builtin && has("ALIAS")) {
                aliases[name] = command.args.back().text;
                continue;
            }
            if (!table.units.count(folder)) {
                faults.push_back({Shown(cmake), command.line, "defines " + name + ", but " + (folder.empty() ? "src" : folder) + " is no unit of the table"});
                continue;
            }
            build.targets[name] = {folder, Shown(cmake), command.line};
            table.units[folder].targets.push_back(name);
            for (std::size_t k = 0; k < command.args.size(); ++k)
                if (const std::string built = BuiltFile(folder, command.args[k].text); k != at && IsSource(built)) build.builtBy.emplace(built, name);
            // The other arguments of a function of ours that name targets are the new target's links.
            if (!builtin) {
                Command linking{"target_link_libraries", command.line, {command.args[at], {"PRIVATE", command.line}}};
                for (std::size_t k = 0; k < command.args.size(); ++k)
                    if (k != at) linking.args.push_back(command.args[k]);
                later.emplace_back(folder, std::move(linking));
            }
        }
    }
    for (const auto& [name, unit] : table.units)
        if (unit.targets.empty() && fs::is_directory(OnDisk(tree, name)))
            faults.push_back({table.path, unit.line, "unit " + name + " defines no target (add_library or add_executable in " + Shown(name) + "/CMakeLists.txt)"});

    const auto targetNamed = [&aliases](const std::string& item) {
        const std::string name = LinkedName(item);
        const auto alias = aliases.find(name);
        return alias == aliases.end() ? name : alias->second;
    };
    for (const auto& [folder, command] : later) {
        const std::string from = targetNamed(command.args[0].text);
        if (!build.targets.count(from)) continue;  // a target of no unit, or outside the tree
        const std::string file = Shown(folder.empty() ? "CMakeLists.txt" : folder + "/CMakeLists.txt");
        bool interface = true, own = true;
        for (std::size_t k = 1; k < command.args.size(); ++k) {
            const std::string& item = command.args[k].text;
            if (item == "PUBLIC" || item == "PRIVATE" || item == "INTERFACE") {
                interface = item != "PRIVATE";
                own = item != "INTERFACE";
            } else if (command.name == "target_sources") {
                if (const std::string built = BuiltFile(folder, item); IsSource(built)) build.builtBy.emplace(built, from);
            } else if (build.targets.count(targetNamed(item))) {
                build.links.push_back({from, targetNamed(item), interface, own, file, command.args[k].line});
            }
        }
    }

    // The targets whose headers a target sees: those it links (PUBLIC or PRIVATE), and on through
    // the PUBLIC and INTERFACE links of those, as CMake passes them on.
    for (const auto& [name, unused] : build.targets) {
        std::set<std::string>& seen = build.seenBy[name];
        std::vector<std::string> work;
        for (const Link& link : build.links)
            if (link.own && link.from == name && seen.insert(link.to).second) work.push_back(link.to);
        while (!work.empty()) {
            const std::string target = work.back();
            work.pop_back();
            for (const Link& link : build.links)
                if (link.interface && link.from == target && seen.insert(link.to).second) work.push_back(link.to);
        }
    }
    return build;
}

// Each link to another unit's target is one the table allows.
void CheckLinks(const Table& table, const Build& build, Faults& faults)
{
    for (const Link& link : build.links) {
        const std::string& from = build.targets.at(link.from).unit;
        const std::string& to = build.targets.at(link.to).unit;
        if (from != to && !table.units.at(from).below.count(to))
            faults.push_back({link.file, link.line, from + " may not link " + to + ": " + link.to});
    }
}

// Each include of each source file: against its unit's list of units and of outside headers, and
// against the links of its target.
void CheckIncludes(const Table& table, const Tree& tree, const std::set<std::string>& sources, const Build& build, Faults& faults)
{
    for (const std::string& file : tree.sources) {
        const std::string unit = UnitOf(file, table);
        const auto fault = [&faults, &file](int line, const std::string& what) { faults.push_back({Shown(file), line, what}); };
        if (unit.empty()) {
            fault(1, "lies in no unit of the table");
            continue;
        }
        const Unit& mine = table.units.at(unit);
        const bool headerOnly = table.headerOnly.count(file) > 0;
        const auto fileHeaders = table.fileHeaders.find(file);
        const std::string by = build.TargetOf(file);
        // The targets the file is built in: its own, or else any of its unit's.
        const std::vector<std::string> builders = by.empty() ? mine.targets : std::vector<std::string>{by};
        const auto sees = [&](const std::string& target) {
            return std::any_of(builders.begin(), builders.end(), [&](const std::string& t) { return t == target || build.seenBy.at(t).count(target); });
        };
        for (const Include& include : ReadIncludes(OnDisk(tree, file))) {
            const std::string named = include.quoted ? "\"" + include.header + "\"" : "<" + include.header + ">";
            if (include.quoted && include.header.find('/') == std::string::npos) {  // beside the file: its own unit
                const std::string beside = FolderOf(file) + "/" + include.header;
                if (headerOnly && sources.count(beside) && !table.headerOnly.count(beside))
                    fault(include.line, "header-only " + file + " includes " + named + ", which is not header-only");
                continue;
            }
            const std::string other = UnitOf(include.header, table);
            if (other.empty() && include.quoted) {
                fault(include.line, named + " is in no unit of the table");
                continue;
            }
            if (other.empty()) {  // the standard library or an outside header
                const std::string& header = include.header;
                const std::string plain = PlainHeader(header);
                if (IsStandardHeader(header)) continue;
                const auto fits = [&](const Words& patterns) {
                    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return Glob(p, header) || Glob(p, plain); });
                };
                if (!fits(mine.headers) && !(fileHeaders != table.fileHeaders.end() && fits(fileHeaders->second)))
                    fault(include.line, unit + " may not include " + named);
                continue;
            }
            if (headerOnly && !table.headerOnly.count(include.header))
                fault(include.line, "header-only " + file + " includes " + named + ", which is not header-only");
            if (other != unit && !mine.below.count(other)) {
                fault(include.line, unit + " may not include " + other + ": " + named);
                continue;
            }
            if (table.headerOnly.count(include.header)) continue;
            // The header's own target must be seen, or else (a header of no target's source) one of
            // its unit's targets.
            const std::string needed = build.TargetOf(include.header);
            if (!needed.empty()) {
                if (!sees(needed)) fault(include.line, (by.empty() ? unit : by) + " includes " + named + " of " + needed + " but does not link it");
            } else if (other != unit) {
                const std::vector<std::string>& theirs = table.units.at(other).targets;
                if (!std::any_of(theirs.begin(), theirs.end(), sees))
                    fault(include.line, unit + " includes " + named + " but links no target of " + other);
            }
        }
    }
}

}  // namespace

// Two headers of one name make an include read as the other ("formloader.h" of two units): every
// header of the tree has a name of its own.
void CheckHeaderNames(const Tree& tree, Faults& faults)
{
    std::map<std::string, std::string> first;
    for (const std::string& name : tree.sources) {
        const fs::path path(name);
        if (path.extension() != ".h" && path.extension() != ".hpp") continue;
        const auto [at, added] = first.emplace(path.filename().string(), name);
        if (!added) faults.push_back({Shown(name), 1, "header " + at->first + " has the name of " + Shown(at->second)});
    }
}

int main(int argc, char** argv)
{
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
        std::fprintf(stderr, "usage: layercheck <table> <project folder holding src/ and tools/>\n");
        return 2;
    }
    Table table;
    Tree tree;
    std::string error;
    if (!ReadTable(argv[1], table, error) || !ReadTree(argv[2], tree, error)) {
        std::fprintf(stderr, "layercheck: %s\n", error.c_str());
        return 2;
    }
    const std::set<std::string> sources(tree.sources.begin(), tree.sources.end());
    Faults faults;
    CheckTable(table, tree, sources, faults);
    const Build build = ReadBuild(table, tree, faults);
    CheckLinks(table, build, faults);
    CheckIncludes(table, tree, sources, build, faults);
    CheckHeaderNames(tree, faults);

    std::sort(faults.begin(), faults.end());
    for (const Fault& f : faults) std::printf("%s:%d: %s\n", f.file.c_str(), f.line, f.what.c_str());
    if (!faults.empty()) std::printf("%zu layer fault(s) against %s\n", faults.size(), table.path.c_str());
    return faults.empty() ? 0 : 1;
}
