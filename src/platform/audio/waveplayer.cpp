/*
 * Plays one WAV effect at a time through SDL_mixer, with a synthesized chime as the fallback. Play
 * stops the previous sound, reads and checks the file in memory, then decodes it into fileChunk_;
 * a failure at any of these steps leads to PlayDefault. The queries compare the channel's chunk
 * with the two chunk pointers, so these must stay in step with the channel. Without an open device
 * no chunk is loaded.
 */
#include "platform/audio/waveplayer.h"

#include "platform/files/assetfile.h"
#include "platform/audio/waveformat.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// Every effect plays on this mixer channel, so a new one cuts off the one before.
constexpr int EffectChannel = 0;

// The default chime as a mono 16-bit WAV in memory: two soft tones a fourth apart, 0.2 s in all.
std::vector<uint8_t> DefaultChimeWav()
{
    constexpr int rate = 22050;
    constexpr int noteSamples = rate / 10;
    constexpr double frequencies[2] = {880.0, 659.26};  // A5 then E5
    std::vector<int16_t> samples;
    for (double frequency : frequencies) {
        for (int i = 0; i < noteSamples; ++i) {
            const double t = static_cast<double>(i) / rate;
            // Ramps up over the first 88 samples (4 ms) for a soft onset; the decay is down to
            // exp(-3), about 5 percent, when the note ends.
            const double attack = std::min(1.0, i / (0.004 * rate));
            const double envelope = attack * std::exp(-t * 30.0);
            const double wave = std::sin(2 * std::numbers::pi * frequency * t) +
                                0.3 * std::sin(4 * std::numbers::pi * frequency * t);
            // The two sines sum to at most 1.3, so a sample stays within 0.35 * 32767, about
            // 11468, and fits int16_t.
            samples.push_back(static_cast<int16_t>(std::lround(wave * envelope * 0.35 * 32767 / 1.3)));
        }
    }
    return EncodeMonoWave(samples, rate);
}

}  // namespace

WavePlayer::WavePlayer()
{
    if (!device_.IsOpen()) return;
    Mix_ReserveChannels(EffectChannel + 1);
    const std::vector<uint8_t> wav = DefaultChimeWav();
    // The chunk keeps its own decoded samples, so wav may go out of scope; the final 1 has the
    // mixer free the RWops.
    defaultChunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

WavePlayer::~WavePlayer()
{
    Stop();
    if (defaultChunk_) Mix_FreeChunk(defaultChunk_);
}

void WavePlayer::Play(const QString& fileName, bool wait)
{
    if (!device_.IsOpen()) return;
    Stop();
    // Decoded from memory: the mixer never opens the path, and never sees sizes the file lacks.
    const AssetFile file = ReadAssetFile(fileName);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.Bytes.constData());
    if (file.IsRead() && WaveFitsFile(bytes, static_cast<std::size_t>(file.Bytes.size())))
        fileChunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(file.Bytes.size())), 1);
    // Stop left fileChunk_ null, so a file refused above also ends in the chime.
    if (fileChunk_ && Mix_PlayChannel(EffectChannel, fileChunk_, 0) >= 0) {
        fileName_ = fileName;
    } else {
        if (fileChunk_) Mix_FreeChunk(fileChunk_);
        fileChunk_ = nullptr;
        PlayDefault();
    }
    if (wait)
        while (Mix_Playing(EffectChannel)) SDL_Delay(5);
}

void WavePlayer::PlayDefault()
{
    if (defaultChunk_) Mix_PlayChannel(EffectChannel, defaultChunk_, 0);
}

void WavePlayer::Stop()
{
    if (!device_.IsOpen()) return;
    // Halted before the free, so the mixer is no longer reading the chunk's samples.
    Mix_HaltChannel(EffectChannel);
    if (fileChunk_) Mix_FreeChunk(fileChunk_);
    fileChunk_ = nullptr;
    fileName_.clear();
}

bool WavePlayer::IsPlaying() const { return device_.IsOpen() && Mix_Playing(EffectChannel) != 0; }

bool WavePlayer::IsPlayingDefault() const
{
    // The mixer remembers a channel's last chunk after it has ended, so IsPlaying is asked first.
    return IsPlaying() && defaultChunk_ && Mix_GetChunk(EffectChannel) == defaultChunk_;
}

QString WavePlayer::PlayingFile() const
{
    if (!IsPlaying() || !fileChunk_ || Mix_GetChunk(EffectChannel) != fileChunk_) return {};
    return fileName_;
}
