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
