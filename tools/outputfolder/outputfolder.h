#pragma once

// The command line of the generators that write their files into one folder,
// `<generator> [--list] <folder>`, and the writing of one such file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace outputfolder {

struct Command {
    std::filesystem::path folder;
    bool list = false;  // print the files' paths, one a line, instead of writing them
};

// The folder to write into, after --list to print the files' paths instead; an option such as
// --help is never taken for the folder. Any other command line prints the usage line: nothing.
inline std::optional<Command> ReadCommand(int argc, char** argv, const char* generator)
{
    const bool list = argc == 3 && std::string_view(argv[1]) == "--list";
    const char* const folderArg = argc > 1 ? argv[argc - 1] : "";
    if ((argc != 2 && !list) || folderArg[0] == '-' || folderArg[0] == '\0') {
        std::fprintf(stderr, "usage: %s [--list] <folder>\n", generator);
        return std::nullopt;
    }
    return Command{folderArg, list};
}

// Writes `bytes` as the file `name` of the folder, making the folder first if need be; says on
// standard error when it cannot.
inline bool WriteFile(const Command& command, const char* generator, const char* name,
                      const std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(command.folder, error);
    const std::filesystem::path path = command.folder / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "%s: cannot write %s\n", generator, path.c_str());
    return false;
}

}  // namespace outputfolder
