#pragma once

// The audio module's interface: what the game asks of the effects player and the music player.
// The module (SDL2_mixer and FluidSynth, built beside the executable) implements it; the game
// loads the module at its first effect or its first track, so a game played with sound and music
// off never maps those libraries. Both sides include this header and are built together.

#include <QString>

#include <cstdint>

// Plays one WAV effect at a time; a new effect stops the one before.
class WaveOutput {
public:
    virtual ~WaveOutput() = default;
    // Starts `fileName` and returns at once; with `wait`, returns when the sound has ended.
    virtual void Play(const QString& fileName, bool wait) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // True while the default chime sounds in place of a file that could not be played.
    virtual bool IsPlayingDefault() const = 0;
    // The file now sounding; empty when nothing or the default chime sounds.
    virtual QString PlayingFile() const = 0;
    // False when no sound device (not even the dummy driver) is open: nothing ever sounds.
    virtual bool HasDevice() const = 0;
};

// Plays one MIDI track at a time; positions and lengths are in MIDI ticks.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // Loads `fileName` and plays it from its beginning; the track before stops first.
    virtual void SetFileName(const QString& fileName) = 0;
    // The file most recently set, whether or not it could be played.
    virtual QString FileName() const = 0;
    virtual double Position() const = 0;
    virtual double Length() const = 0;
    // Stops playing and goes back to the beginning of the track.
    virtual void Stop() = 0;
    // True when the file set could be read and the synthesizer is ready.
    virtual bool IsLoaded() const = 0;
    virtual bool IsPlaying() const = 0;
};

// What the module's one entry returns. Version comes first in every version of the table, so a
// module built from other sources is told apart before anything else in it is used.
struct AudioModule {
    static constexpr std::uint32_t InterfaceVersion = 1;
    static constexpr char FileName[] = "vantorix-audio.so";
    static constexpr char EntryName[] = "vantorix_audio_module";

    std::uint32_t Version;
    // Each returns a new player that the caller owns (and deletes through the interface).
    WaveOutput* (*NewWaveOutput)();
    MidiOutput* (*NewMidiOutput)();
};
