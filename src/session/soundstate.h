#pragma once

#include <cstdint>

// The sound and music flags, held for the whole run: Sound turns the effects on, BackgroundMusic
// the music, and MusicTrack is the track (0 or 1) that plays or plays next.
struct SoundState {
    bool Sound = false;
    bool BackgroundMusic = false;
    std::int16_t MusicTrack = 0;
};
