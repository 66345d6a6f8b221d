#pragma once

#include "services/modulemusic.h"

#include <QString>

#include <cstdint>

class FormTimer;

// The file of track 0 or 1: "\Sounds\0.mid" or "\Sounds\1.mid" under the program folder.
QString MusicTrackFile(std::int16_t track);

// The background music and the sound effects of the main window: one owner for both players
// (each made at its first use), made once with the sound state's music switch and track and the
// window's end-of-track timer (every 400 ms), which it works on for the whole run.
class MusicControl {
public:
    MusicControl(bool& backgroundMusic, std::int16_t& musicTrack, FormTimer& timMusic);

    // Switches the music on: track 0 plays from its beginning and the end-of-track check runs.
    void Start();
    // Switches the music off: the player stops and the check stops with it.
    void Stop();
    // The end-of-track check: when the track in the player has played to its end, the other one
    // starts (0, 1, 0, ...). With the music off, or nothing loaded, it does nothing.
    void CheckEnd();

    // Opens the sound device now rather than at the first effect.
    void OpenEffects();
    // Plays the effect file asynchronously; SoundFile keeps its path.
    void PlayEffect(const QString& file);

    ModuleMusic Module;  // the two players

private:
    bool& backgroundMusic_;
    std::int16_t& musicTrack_;
    FormTimer& timMusic_;
};
