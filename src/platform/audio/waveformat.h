#pragma once

// The bytes of a mono 16-bit PCM WAV file. Standard C++ only, so that the sound generator of
// tools/ writes its effects with the same code the player builds its default chime with.

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> EncodeMonoWave(const std::vector<std::int16_t>& samples, std::uint32_t rate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> wav(44 + dataBytes);
    std::size_t at = 0;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav[at++] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    const auto tag = [&](const char (&name)[5]) {
        for (int i = 0; i < 4; ++i) wav[at++] = static_cast<std::uint8_t>(name[i]);
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);        // format chunk size
    put(1, 2);         // PCM
    put(1, 2);         // mono
    put(rate, 4);
    put(rate * 2, 4);  // bytes per second
    put(2, 2);         // bytes per frame
    put(16, 2);        // bits per sample
    tag("data");
    put(dataBytes, 4);
    for (const std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    return wav;
}

// Whether the bytes are a RIFF WAVE file that holds what its sizes declare: the RIFF size, and
// every chunk up to the "data" chunk, lie within the file, and a "fmt " chunk comes before the
// samples. A header that claims more than the file holds is refused before the mixer allocates it.
inline bool WaveFitsFile(const std::uint8_t* bytes, std::size_t size)
{
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    const auto is = [&](std::size_t at, const char (&name)[5]) {
        for (std::size_t i = 0; i < 4; ++i)
            if (bytes[at + i] != static_cast<std::uint8_t>(name[i])) return false;
        return true;
    };
    if (size < 12 || !is(0, "RIFF") || !is(8, "WAVE")) return false;
    const std::size_t end = std::size_t{u32(4)} + 8;
    if (end > size) return false;
    bool format = false;
    for (std::size_t at = 12; end - at >= 8;) {
        const std::size_t length = u32(at + 4);
        if (length > end - at - 8) return false;
        if (is(at, "fmt ")) format = true;
        if (is(at, "data")) return format;
        at += 8 + length + (length & 1);  // chunks are padded to an even length
        if (at > end) return false;
    }
    return false;
}
