#pragma once

// What the fuzz targets share: the libFuzzer entry point, a property check that stops the run
// with a message, and a scratch folder of the process's own for the files a target reads.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A property that does not hold: the input is reported as a crash and kept by the fuzzer.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

// A folder under the system's temporary folder, made once per process and emptied by the caller.
std::filesystem::path FuzzFolder();

// Writes bytes as the whole of file.
void WriteFuzzFile(const std::filesystem::path& file, std::string_view bytes);
