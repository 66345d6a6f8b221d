#pragma once

#include <QString>

#include <cstdint>

class FormTimer;
struct ModuleMusic;

// What the background music works on: the switch and the track number of the sound state, the
// main window's end-of-track timer (every 400 ms) and the module that holds the player.
struct MusicControl {
    bool& BackgroundMusic;
    std::int16_t& MusicTrack;
    FormTimer& timMusic;
    ModuleMusic& Module;
};

// The file of track 0 or 1: "\Sounds\0.mid" or "\Sounds\1.mid" under the program folder.
QString MusicTrackFile(std::int16_t track);

// Switches the music on: track 0 plays from its beginning and the end-of-track check runs.
void StartMusic(const MusicControl& music);
// Switches the music off: the player stops and the check stops with it.
void StopMusic(const MusicControl& music);
// The end-of-track check: when the track in the player has played to its end, the other one
// starts (0, 1, 0, ...). With the music off, or nothing loaded, it does nothing.
void CheckMusicEnd(const MusicControl& music);
