/*
 * Checks and measures a MIDI file, then lets FluidSynth play it from memory while SDL_mixer's
 * music hook pulls the samples. SetFileName drops the old player, validates the new file, starts
 * the synthesizer if needed and builds a fresh player; Render, on the audio thread, makes that
 * player advance. Both threads reach the player and playing_ under mutex_. The synthesizer and the
 * hook, once set up, serve every later track until the destructor.
 */
#include "platform/audio/midiplayer.h"

#include "platform/files/assetfile.h"

#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Loud enough to hear, quiet enough for the effects to sit on top.
constexpr double SynthGain = 0.8;
void Complain(const QString& text) { std::fprintf(stderr, "vantorix: %s\n", text.toLocal8Bit().constData()); }

// FluidSynth's own messages would repeat what the one line on stderr says.
void Quiet(int, const char*, void*) {}

// A cursor over one chunk, from begin up to but not including end. It keeps a reference, so the
// byte vector must outlive it; reads that would pass the end return false.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), at_(begin), end_(end) {}
    bool AtEnd() const { return at_ >= end_; }
    bool Byte(std::uint8_t& out)
    {
        if (at_ >= end_) return false;
        out = bytes_[at_++];
        return true;
    }
    // Reads a variable-length number: seven bits per byte, with the high bit set while more
    // follow. 0x81 0x48 gives (1 << 7) | 72 = 200. A fourth byte that still asks for more is
    // refused.
    bool Variable(std::uint32_t& out)
    {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            out = (out << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) return true;
        }
        return false;
    }
    bool Skip(std::uint32_t count)
    {
        // Compared with what remains rather than added to at_ first, so a huge count cannot wrap
        // round; at_ stays at or below end_.
        if (count > end_ - at_) return false;
        at_ += count;
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
    std::size_t end_;
};

// Does no bounds check: the caller must already know that count bytes exist from at.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// The tick at which one track chunk ends; false when its events run past the chunk.
bool TrackTicks(Reader reader, std::uint32_t& ticks)
{
    ticks = 0;
    std::uint8_t status = 0;
    while (!reader.AtEnd()) {
        std::uint32_t delta = 0;
        if (!reader.Variable(delta)) return false;
        ticks += delta;
        std::uint8_t first = 0;
        if (!reader.Byte(first)) return false;
        if (first == 0xFF) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!reader.Byte(type) || !reader.Variable(length) || !reader.Skip(length)) return false;
            if (type == 0x2F) return true;  // end of track
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            std::uint32_t length = 0;
            if (!reader.Variable(length) || !reader.Skip(length)) return false;
            continue;
        }
        std::uint32_t dataBytes = 0;
        if (first & 0x80u) {
            status = first;
            // The mask catches 0xC0 to 0xDF: 0xC5 & 0xE0 is 0xC0, one data byte, while 0x90 & 0xE0
            // is 0x80, two.
            dataBytes = (status & 0xE0u) == 0xC0u ? 1 : 2;  // program and channel pressure have one
        } else {
            if (status == 0) return false;  // running status with nothing to run on
            // Under running status, first was itself a data byte, so one fewer is left to skip.
            dataBytes = (status & 0xE0u) == 0xC0u ? 0 : 1;
        }
        if (!reader.Skip(dataBytes)) return false;
    }
    // A chunk that ends exactly after an event is accepted even without an end-of-track event.
    return true;
}

}  // namespace

QStringList MidiPlayer::DefaultSoundFonts()
{
    return {QStringLiteral("/usr/share/sounds/sf3/default-GM.sf3"), QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"), QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf3/FluidR3_GM.sf3")};
}

std::uint32_t MidiPlayer::FileTicks(const std::vector<std::uint8_t>& bytes)
{
    // Fourteen bytes are the 8-byte chunk head and the smallest header of 6. This test also keeps
    // the size subtraction below from wrapping.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return 0;
    const std::uint32_t headerLength = BigEndian(bytes, 4, 4);
    const std::uint32_t trackCount = BigEndian(bytes, 10, 2);
    if (headerLength < 6 || trackCount == 0 || headerLength > bytes.size() - 8) return 0;
    // Steps over the stated header length, so a header longer than 6 bytes still leads to the
    // first track.
    std::size_t at = 8 + headerLength;
    std::uint32_t longest = 0;
    for (std::uint32_t track = 0; track < trackCount; ++track) {
        // Each accepted chunk leaves at no greater than the size, so this subtraction cannot wrap
        // either.
        if (bytes.size() - at < 8 || std::memcmp(bytes.data() + at, "MTrk", 4) != 0) return 0;
        const std::uint32_t length = BigEndian(bytes, at + 4, 4);
        if (length > bytes.size() - at - 8) return 0;
        std::uint32_t ticks = 0;
        if (!TrackTicks(Reader(bytes, at + 8, at + 8 + length), ticks)) return 0;
        // Tracks are taken to start together: ends at 960 and 1200 give 1200, not their sum.
        longest = std::max(longest, ticks);
        at += 8 + length;
    }
    return longest;
}

MidiPlayer::MidiPlayer(QStringList soundFonts) : soundFonts_(std::move(soundFonts)) {}

MidiPlayer::~MidiPlayer()
{
    // The hook goes first: once Mix_HookMusic returns, the callback no longer runs or sees us.
    if (hooked_) Mix_HookMusic(nullptr, nullptr);
    // The order matters from here: the player uses the synthesizer, and the synthesizer uses the
    // settings, so each goes before what it depends on.
    DropPlayer();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

bool MidiPlayer::StartSynth()
{
    if (synth_) return true;
    if (synthFailed_) return false;
    synthFailed_ = true;  // until it has worked once, and so that a failure is told only once
    if (!device_.IsOpen()) {
        Complain(QStringLiteral("no sound device could be opened; the music stays silent"));
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
        Complain(QStringLiteral("the sound device has no 16-bit output; the music stays silent"));
        return false;
    }
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, Quiet, nullptr);

    settings_ = new_fluid_settings();
    // The rate comes from the opened mixer, not from a constant, because Render writes straight
    // into its buffer with no resampling; another rate would shift pitch and tempo.
    fluid_settings_setnum(settings_, "synth.sample-rate", frequency);
    fluid_settings_setnum(settings_, "synth.gain", SynthGain);
    fluid_settings_setint(settings_, "synth.polyphony", 96);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    fluid_settings_setint(settings_, "synth.reverb.active", 1);
    synth_ = new_fluid_synth(settings_);
    QString font;
    for (const QString& candidate : soundFonts_) {
        if (!QFileInfo(candidate).isFile()) continue;
        if (synth_ && fluid_synth_sfload(synth_, QFile::encodeName(candidate).constData(), 1) != FLUID_FAILED) {
            font = candidate;
            break;
        }
    }
    // A synthesizer that could not be created also ends here, since no font loads without one.
    // Clearing both pointers keeps the destructor from freeing them again.
    if (font.isEmpty()) {
        Complain(QStringLiteral("no General MIDI soundfont found (looked for %1); the music stays silent")
                     .arg(soundFonts_.join(QStringLiteral(", "))));
        if (synth_) delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
        synth_ = nullptr;
        settings_ = nullptr;
        return false;
    }
    outputChannels_ = channels;
    // Hooked last, because the audio thread may call Render at once and needs the synthesizer and
    // the channel count in place.
    Mix_HookMusic(&MidiPlayer::Render, this);
    hooked_ = true;
    synthFailed_ = false;
    return true;
}

void MidiPlayer::DropPlayer()
{
    // Called with the audio callback locked out (or unhooked): the player's timer lives in the synth.
    if (player_) {
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    // Silences notes still sounding on all channels (-1), which would otherwise ring on into the
    // next track. The synthesizer and its font stay loaded.
    if (synth_) fluid_synth_all_sounds_off(synth_, -1);
    playing_ = false;
}

void MidiPlayer::SetFileName(const QString& fileName)
{
    {
        // Held only for the drop, so reading the file from disk does not stall the audio callback.
        std::lock_guard lock(mutex_);
        DropPlayer();
    }
    fileName_ = fileName;
    // Cleared before anything can fail, so a refused file reports not loaded rather than keeping
    // the previous track's length.
    length_ = 0;

    // Read whole first and handed to the synthesizer from memory: a pipe, a device or a folder
    // under the track's name is refused at once, and FluidSynth never opens the path.
    const AssetFile file = ReadAssetFile(fileName);
    const std::vector<std::uint8_t> bytes(file.Bytes.begin(), file.Bytes.end());
    QString fault = file.Fault();
    // A file that holds no time is refused too, which lets a length above 0 stand for loaded.
    if (file.IsRead() && FileTicks(bytes) == 0) fault = QStringLiteral("it is not a complete MIDI file");
    if (!fault.isEmpty()) {
        Complain(QStringLiteral("cannot play the music %1: %2").arg(fileName, fault));
        return;
    }
    // Called without mutex_: Mix_HookMusic takes the audio lock, which the callback already holds
    // when it waits for mutex_, so holding both here could deadlock.
    if (!StartSynth()) return;

    std::lock_guard lock(mutex_);
    player_ = new_fluid_player(synth_);
    // FluidSynth copies the bytes, so the local vector may go when this method returns.
    if (!player_ || fluid_player_add_mem(player_, bytes.data(), bytes.size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK) {
        DropPlayer();
        Complain(QStringLiteral("cannot play the music %1: the synthesizer refused it").arg(fileName));
        return;
    }
    length_ = FileTicks(bytes);
    playing_ = true;
}

double MidiPlayer::Position() const
{
    std::lock_guard lock(mutex_);
    if (!player_ || length_ == 0) return 0;
    const int tick = fluid_player_get_current_tick(player_);
    // Keeps the position within the track: tick 1205 of a 1200-tick track reports 1200. After Stop
    // there is no player, and the result is 0.
    return std::clamp<double>(tick, 0, length_);
}

double MidiPlayer::Length() const { return length_; }

void MidiPlayer::Stop()
{
    std::lock_guard lock(mutex_);
    DropPlayer();
}

bool MidiPlayer::IsPlaying() const
{
    std::lock_guard lock(mutex_);
    // The end is judged by the tick; playing_ stays true past it, so Render goes on and the last
    // notes can fade out.
    return playing_ && player_ && fluid_player_get_current_tick(player_) < static_cast<int>(length_);
}

void MidiPlayer::Render(void* self, std::uint8_t* stream, int length)
{
    auto& player = *static_cast<MidiPlayer*>(self);
    std::lock_guard lock(player.mutex_);
    if (!player.playing_ || !player.synth_) return;  // the mixer has filled the stream with silence
    const int channels = player.outputChannels_;
    // The length is in bytes, at two per sample: 4096 bytes of stereo are 1024 frames.
    const int frames = length / (2 * channels);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    if (channels == 2) {
        // Left starts at sample 0 and right at sample 1, each stepping by 2, which interleaves
        // them in the one buffer.
        fluid_synth_write_s16(player.synth_, frames, out, 0, 2, out, 1, 2);
        return;
    }
    // Another layout: render stereo aside, then fold it to mono or lay it on the front pair.
    player.scratch_.resize(static_cast<std::size_t>(frames) * 2);
    std::int16_t* stereo = player.scratch_.data();
    fluid_synth_write_s16(player.synth_, frames, stereo, 0, 2, stereo, 1, 2);
    for (int frame = 0; frame < frames; ++frame) {
        const std::int16_t left = stereo[2 * frame], right = stereo[2 * frame + 1];
        std::int16_t* at = out + frame * channels;
        // The sum is made in int, so 30000 + 30000 does not overflow, and its half fits 16 bits
        // again.
        if (channels == 1) at[0] = static_cast<std::int16_t>((left + right) / 2);
        else {
            // Channels beyond the first two are not written and keep the mixer's silence.
            at[0] = left;
            at[1] = right;
        }
    }
}
