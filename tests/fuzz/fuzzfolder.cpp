/*
 * Makes a randomly named scratch folder on first use and hands back the same path after that; a
 * file written again loses its old content.
 */
#include "fuzzcheck.h"

#include <fstream>
#include <random>

std::filesystem::path FuzzFolder()
{
    // The initializer runs on the first call only, so later calls draw no new numbers.
    static const std::filesystem::path folder = [] {
        std::random_device seed;
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("vantorix-fuzz-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

void WriteFuzzFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}
