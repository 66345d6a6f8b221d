#pragma once

#include "platform/audio/audiomodule.h"

#include <QString>

#include <cstdint>
#include <memory>

// The sound effects player of the main window. A caller plays an effect only when SoundState's
// Sound is on: it sets SoundFile to the effect's path, ProgramFile("\\Sounds\\4.wav"), and calls
// PlayWave(SoundFile, 0).
struct ModuleMusic {
    QString SoundFile;  // full path of the effect most recently started

    // Plays the WAV file FileName; Wait 0 returns at once, any other value when the sound ends.
    // A sound still playing stops; a file that cannot be played sounds the default chime.
    void PlayWave(const QString& FileName, int16_t Wait);

    // The effects player; the audio module is loaded and the sound device opens with the first
    // effect, so that a game played without sound never loads either.
    WaveOutput& EffectPlayer();

    // The background-music player, made when the music first starts: with the music off no track
    // is ever loaded and the soundfont is never read. Without the audio module both stay silent.
    MidiOutput& MusicPlayer();
    bool HasMusicPlayer() const { return musicPlayer_ != nullptr; }

private:
    std::unique_ptr<WaveOutput> effectPlayer_;
    std::unique_ptr<MidiOutput> musicPlayer_;
};
