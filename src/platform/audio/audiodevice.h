#pragma once

#include <QString>

// Holds SDL's audio and the mixer open for as long as it lives. The sound device is one for the
// whole process, so the effects player and the music player each hold an AudioDevice: the first
// opens the device, the last one gone closes it and shuts SDL down.
//
// The real sound device is tried first; when there is none (or it cannot be opened), SDL's dummy
// driver takes its place, which plays in real time with no output, so the game runs the same.
class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False only when not even the dummy driver could be opened; nothing then plays.
    bool IsOpen() const { return open_; }

    // The SDL driver in use, such as "pulseaudio", "alsa" or "dummy"; empty when not open.
    static QString DriverName();

    static constexpr int Frequency = 44100;
    static constexpr int Channels = 2;

private:
    bool open_ = false;
};
