#pragma once

#include "platform/audio/audiodevice.h"
#include "platform/audio/audiomodule.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

// Plays one Standard MIDI File at a time through FluidSynth with a General MIDI soundfont. The
// synthesizer renders inside the mixer's music hook on the sound device the effects use, so the
// playing position advances in real time even on SDL's dummy driver.
//
// Setting a file name loads that file and plays it from its beginning. The position and the length
// are in MIDI ticks; a track that has played to its end reports a position equal to its length.
// A missing or unreadable file, or no soundfont, plays nothing and says so in one line on stderr.
class MidiPlayer final : public MidiOutput {
public:
    // `soundFonts`: the soundfont files to try, in order; the first that loads is used.
    explicit MidiPlayer(QStringList soundFonts = DefaultSoundFonts());
    ~MidiPlayer() override;
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    // Loads `fileName` and plays it from its beginning; the track before stops first.
    void SetFileName(const QString& fileName) override;
    // The file most recently set, whether or not it could be played.
    QString FileName() const override { return fileName_; }
    double Position() const override;
    double Length() const override;
    // Stops playing and goes back to the beginning of the track, which stays loaded.
    void Stop() override;

    // True when the file set could be read and a soundfont is loaded.
    bool IsLoaded() const override { return length_ > 0; }
    bool IsPlaying() const override;

    // The General MIDI soundfonts of the Debian packages, the usual one first.
    static QStringList DefaultSoundFonts();
    // The length in ticks of a Standard MIDI File (the latest end of its tracks); 0 when the bytes
    // are not a complete MIDI file or hold no time at all.
    static std::uint32_t FileTicks(const std::vector<std::uint8_t>& bytes);

private:
    bool StartSynth();
    void DropPlayer();
    static void Render(void* self, std::uint8_t* stream, int length);

    AudioDevice device_;
    mutable std::mutex mutex_;  // held by the audio callback while it renders
    QStringList soundFonts_;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    bool synthFailed_ = false;
    bool hooked_ = false;
    bool playing_ = false;
    int outputChannels_ = 2;
    std::vector<std::int16_t> scratch_;
    QString fileName_;
    std::uint32_t length_ = 0;
};
