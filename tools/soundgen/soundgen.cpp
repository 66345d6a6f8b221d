// Writes the game's four sound effects as 16-bit mono PCM WAV files into the folder given:
//   1.wav  new game       a rising bell arpeggio
//   2.wav  balls dropped  three soft falling plops, one per ball
//   4.wav  explosion      a dull noise burst over a low thump
//   5.wav  row scored     a quick sparkling run up a pentatonic scale
// All four are brought to the same short-term loudness, so none stands out from the others.
#include "platform/audio/waveformat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double TwoPi = 2 * std::numbers::pi;

using Signal = std::vector<double>;

Signal Silence(double seconds) { return Signal(static_cast<size_t>(seconds * SampleRate), 0.0); }

double Time(size_t i) { return static_cast<double>(i) / SampleRate; }

// Adds `note` into `out` starting at `start` seconds.
void Mix(Signal& out, const Signal& note, double start)
{
    const auto offset = static_cast<size_t>(start * SampleRate);
    for (size_t i = 0; i < note.size() && offset + i < out.size(); ++i) out[offset + i] += note[i];
}

// A struck bell-like tone: a few harmonics, the higher ones dying away sooner.
Signal Bell(double frequency, double seconds, double decay)
{
    Signal note = Silence(seconds);
    constexpr double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.05}};
    for (size_t i = 0; i < note.size(); ++i) {
        const double t = Time(i);
        const double attack = std::min(1.0, t / 0.003);
        double value = 0;
        for (const auto& [ratio, level] : partials)
            value += level * std::exp(-t * decay * ratio) * std::sin(TwoPi * frequency * ratio * t);
        note[i] = attack * value;
    }
    return note;
}

// A round drop: a sine whose pitch falls by an octave as it fades.
Signal Plop(double frequency, double seconds)
{
    Signal note = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < note.size(); ++i) {
        const double t = Time(i);
        const double pitch = frequency * (0.5 + 0.5 * std::exp(-t * 40.0));
        phase += TwoPi * pitch / SampleRate;
        const double attack = std::min(1.0, t / 0.002);
        note[i] = attack * std::exp(-t * 28.0) * (std::sin(phase) + 0.15 * std::sin(2 * phase));
    }
    return note;
}

// A burst of noise through a low-pass filter that closes as it fades, over a falling thump.
Signal Explosion(double seconds)
{
    Signal out = Silence(seconds);
    uint32_t state = 0x2545F491u;  // fixed seed: the file is the same at every build
    double low = 0, lower = 0, phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Time(i);
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
        const double cutoff = 200.0 + 2800.0 * std::exp(-t * 6.0);
        const double k = 1.0 - std::exp(-TwoPi * cutoff / SampleRate);
        low += k * (white - low);
        lower += k * (low - lower);
        const double attack = std::min(1.0, t / 0.004);
        const double rumble = attack * std::exp(-t * 4.5) * lower * 2.5;
        phase += TwoPi * (38.0 + 50.0 * std::exp(-t * 10.0)) / SampleRate;
        const double thump = attack * std::exp(-t * 7.0) * std::sin(phase);
        out[i] = rumble + 0.8 * thump;
    }
    return out;
}

// Fades the last `seconds` to silence so the sound ends without a click.
void FadeOut(Signal& signal, double seconds)
{
    const auto n = std::min(signal.size(), static_cast<size_t>(seconds * SampleRate));
    for (size_t i = 0; i < n; ++i) signal[signal.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

Signal NewGame()
{
    Signal out = Silence(0.85);
    const double notes[] = {523.25, 659.26, 783.99, 1046.50};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) Mix(out, Bell(notes[i], 0.85 - 0.09 * i, i == 3 ? 4.0 : 7.0), 0.09 * i);
    FadeOut(out, 0.05);
    return out;
}

Signal BallsDropped()
{
    Signal out = Silence(0.40);
    const double notes[] = {620.0, 540.0, 470.0};
    for (int i = 0; i < 3; ++i) Mix(out, Plop(notes[i], 0.2), 0.08 * i);
    FadeOut(out, 0.03);
    return out;
}

Signal BombExplosion()
{
    Signal out = Explosion(0.9);
    FadeOut(out, 0.1);
    return out;
}

Signal RowScored()
{
    Signal out = Silence(0.65);
    const double notes[] = {783.99, 880.00, 1046.50, 1174.66, 1318.51, 1567.98};  // G5 A5 C6 D6 E6 G6
    for (int i = 0; i < 6; ++i) Mix(out, Bell(notes[i], 0.65 - 0.05 * i, i == 5 ? 6.0 : 12.0), 0.05 * i);
    FadeOut(out, 0.05);
    return out;
}

// The loudest 50 ms stretch of the sound, as a root-mean-square level: short effects are heard
// by their loudest moment, not by their average over a tail of silence.
double ShortTermLevel(const Signal& signal)
{
    const size_t window = SampleRate / 20, hop = SampleRate / 100;
    double best = 0;
    for (size_t start = 0; start + window <= signal.size(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += signal[i] * signal[i];
        best = std::max(best, std::sqrt(sum / static_cast<double>(window)));
    }
    return best;
}

double Peak(const Signal& signal)
{
    double peak = 0;
    for (double v : signal) peak = std::max(peak, std::abs(v));
    return peak;
}

bool WriteWav(const std::filesystem::path& path, const Signal& signal)
{
    std::vector<int16_t> samples;
    samples.reserve(signal.size());
    for (double v : signal) samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
    const std::vector<uint8_t> wav = EncodeMonoWave(samples, SampleRate);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    // The output folder, after --list to print the files' paths instead of writing them; any other
    // option (even --help) is not taken for a folder.
    const bool list = argc == 3 && std::string_view(argv[1]) == "--list";
    const char* const folderArg = argc > 1 ? argv[argc - 1] : "";
    if ((argc != 2 && !list) || folderArg[0] == '-' || folderArg[0] == '\0') {
        std::fprintf(stderr, "usage: soundgen [--list] <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = folderArg;

    struct Effect {
        const char* file;
        Signal signal;
    };
    std::vector<Effect> effects = {
        {"1.wav", NewGame()}, {"2.wav", BallsDropped()}, {"4.wav", BombExplosion()}, {"5.wav", RowScored()}};
    if (list) {
        for (const Effect& effect : effects) std::printf("%s\n", (folder / effect.file).c_str());
        return 0;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    // One common level, lowered if needed so that no effect's peak goes above 0.9.
    double target = 0.22;
    for (const Effect& effect : effects)
        target = std::min(target, 0.9 * ShortTermLevel(effect.signal) / Peak(effect.signal));
    for (Effect& effect : effects) {
        const double gain = target / ShortTermLevel(effect.signal);
        for (double& v : effect.signal) v *= gain;
        if (!WriteWav(folder / effect.file, effect.signal)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / effect.file).c_str());
            return 1;
        }
    }
    return 0;
}
