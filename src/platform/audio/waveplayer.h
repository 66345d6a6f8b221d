#pragma once

#include "platform/audio/audiodevice.h"
#include "platform/audio/audiomodule.h"

#include <QString>

struct Mix_Chunk;

// Plays one WAV effect at a time on the mixer. Starting an effect stops the one still sounding;
// a file that cannot be read or played (a folder, pipe or device in its place, a WAV whose sizes
// claim more than the file holds) sounds a short default chime of our own instead. Nothing
// is ever reported: a game goes on the same with or without its sounds.
class WavePlayer final : public WaveOutput {
public:
    WavePlayer();
    ~WavePlayer() override;
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Starts `fileName` and returns at once; with `wait`, returns when the sound has ended.
    void Play(const QString& fileName, bool wait) override;
    void Stop() override;

    bool IsPlaying() const override;
    // True while the default chime sounds in place of a file that could not be played.
    bool IsPlayingDefault() const override;
    // The file now sounding; empty when nothing or the default chime sounds.
    QString PlayingFile() const override;

    bool HasDevice() const override { return device_.IsOpen(); }
    const AudioDevice& Device() const { return device_; }

private:
    void PlayDefault();

    AudioDevice device_;
    Mix_Chunk* defaultChunk_ = nullptr;
    Mix_Chunk* fileChunk_ = nullptr;
    QString fileName_;
};
