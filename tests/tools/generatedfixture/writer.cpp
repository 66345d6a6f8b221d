// writer [--list] <names file> <folder>: writes each file the names file lists (one a line) into
// the folder, or with --list prints their paths and writes nothing. Both runs want the environment
// the build gives, FIXTURE_NOTE=a=b.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    const bool list = argc == 4 && std::string_view(argv[1]) == "--list";
    if (argc != 3 && !list) return 2;
    const char* const note = std::getenv("FIXTURE_NOTE");
    if (note == nullptr || std::string_view(note) != "a=b") return 3;
    std::ifstream names(argv[argc - 2]);
    const std::filesystem::path folder = argv[argc - 1];
    for (std::string name; std::getline(names, name);) {
        const std::filesystem::path path = folder / name;
        if (list) {
            std::printf("%s\n", path.c_str());
            continue;
        }
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << name << '\n';
    }
    return 0;
}
