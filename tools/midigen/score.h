#pragma once

// A small notation for writing music by hand, and the song it builds into a MIDI file.
//   notes:  "A4.2 C5.2 r.1 F#5.3"  a name with its octave (C4 is middle C), or r for a rest,
//           then the length in eighth notes
//   chords: "F.8 Dm.4 C7.4"        a root, a quality (m, 7, m7, maj7, sus) and the length in eighths
#include "smfwriter.h"

#include <string_view>
#include <vector>

namespace score {

constexpr std::uint32_t TicksPerQuarter = 480;
constexpr std::uint32_t TicksPerEighth = TicksPerQuarter / 2;

struct Note {
    int key;  // MIDI key; -1 for a rest
    int eighths;
};

struct Chord {
    int root;                // pitch class, 0 = C
    std::vector<int> tones;  // semitones above the root, the root (0) first
    int eighths;
};

// The key of a note name such as "C4", "F#5" or "Bb3"; -1 when it is not one.
int Key(std::string_view name);
std::vector<Note> ParseNotes(std::string_view text);
std::vector<Chord> ParseChords(std::string_view text);
int Eighths(const std::vector<Note>& notes);
int Eighths(const std::vector<Chord>& chords);

// The lowest key of pitch class `pitchClass` at or above `floor`.
int KeyAtOrAbove(int pitchClass, int floor);

// One instrument on its own channel and track.
struct Voice {
    int channel;
    int program;  // General MIDI program, 0-based
    int volume;   // controller 7
    int pan;      // controller 10, 64 = centre
    int reverb;   // controller 91
};

class Song {
public:
    Song(const char* title, double beatsPerMinute, int beatsPerBar, int beatUnit);

    // Adds a voice; returns its index for the calls below.
    int AddVoice(const char* name, const Voice& voice);
    // Plays one note on `voice`, on its own track and channel, from `tick` for `length` ticks.
    void Play(int voice, std::uint32_t tick, std::uint32_t length, int key, int velocity)
    {
        TrackOf(voice).Note(tick, length, Channel(voice), key, velocity);
    }

    // Plays `text` on `voice` from eighth `start`; `legato` is the share of each length that sounds.
    // Notes on a beat are played a little stronger than the ones between.
    void Melody(int voice, int start, std::string_view text, int velocity, int transpose = 0, double legato = 0.92);
    void TempoAt(int eighth, double beatsPerMinute);
    // Ends every track at eighth `eighth`.
    void EndAt(int eighth);
    std::vector<std::uint8_t> File() const { return smf::WriteFile(tracks_, TicksPerQuarter); }

    int EighthsPerBar() const { return eighthsPerBar_; }

private:
    smf::Track& TrackOf(int voice) { return tracks_[static_cast<std::size_t>(voice) + 1]; }
    int Channel(int voice) const { return voices_[static_cast<std::size_t>(voice)].channel; }

    std::vector<smf::Track> tracks_;
    std::vector<Voice> voices_;
    int eighthsPerBar_;
};

}  // namespace score
