/*
 * Turns short hand-written strings of notes and chords into timed MIDI events. The text is split
 * into words, each word into a name and a length, and the names into keys or chord tones. Song
 * then lays notes on absolute ticks counted in eighths from the start of the piece. Its track 0
 * carries title, metre and tempo, and each added voice gets a track of its own, so a voice must be
 * added before anything is played on it.
 */
#include "score.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace score {

namespace {

// Splits on spaces.
std::vector<std::string_view> Words(std::string_view text)
{
    // The words are views into `text`, so they are valid only while its characters live.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ') ++end;
        // Trailing spaces leave `end` equal to `at`, and no empty word is added.
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

int PitchClass(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

// "name.length": the name and the length in eighths; a fault in the hand-written score stops the build.
std::pair<std::string_view, int> NameAndLength(std::string_view word)
{
    const std::size_t dot = word.find('.');
    if (dot == std::string_view::npos || dot + 1 >= word.size())
        throw std::invalid_argument("no length in " + std::string(word));
    const int length = std::stoi(std::string(word.substr(dot + 1)));
    if (length <= 0) throw std::invalid_argument("bad length in " + std::string(word));
    return {word.substr(0, dot), length};
}

}  // namespace

int Key(std::string_view name)
{
    if (name.size() < 2) return -1;
    int pitch = PitchClass(name[0]);
    if (pitch < 0) return -1;
    // An accidental may carry the pitch out of 0 to 11, which lands in the neighbouring octave:
    // "C4" is (4 + 1) * 12 + 0 = 60, "Cb4" is 59.
    std::size_t at = 1;
    if (name[at] == '#') ++pitch, ++at;
    else if (name[at] == 'b') --pitch, ++at;
    // Exactly one octave digit must remain. The size test comes first, so "C#" is rejected before
    // a character past its end is read.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
    return (name[at] - '0' + 1) * 12 + pitch;
}

std::vector<Note> ParseNotes(std::string_view text)
{
    std::vector<Note> notes;
    for (std::string_view word : Words(text)) {
        const auto [name, length] = NameAndLength(word);
        // Both a rest and an unreadable name give -1, so the name itself tells them apart below.
        const int key = name == "r" ? -1 : Key(name);
        if (key < 0 && name != "r") throw std::invalid_argument("bad note " + std::string(word));
        notes.push_back({key, length});
    }
    return notes;
}

std::vector<Chord> ParseChords(std::string_view text)
{
    std::vector<Chord> chords;
    for (std::string_view word : Words(text)) {
        auto [name, length] = NameAndLength(word);
        int root = name.empty() ? -1 : PitchClass(name[0]);
        if (root < 0) throw std::invalid_argument("bad chord " + std::string(word));
        name.remove_prefix(1);
        if (!name.empty() && (name[0] == '#' || name[0] == 'b')) {
            root += name[0] == '#' ? 1 : -1;
            name.remove_prefix(1);
        }
        std::vector<int> tones;
        if (name.empty()) tones = {0, 4, 7};
        else if (name == "m") tones = {0, 3, 7};
        else if (name == "7") tones = {0, 4, 7, 10};
        else if (name == "m7") tones = {0, 3, 7, 10};
        else if (name == "maj7") tones = {0, 4, 7, 11};
        else if (name == "sus") tones = {0, 5, 7};
        else throw std::invalid_argument("bad chord " + std::string(word));
        // Wraps an accidental at the octave's edge: "Cb" gives -1 and becomes 11, "B#" gives 12
        // and becomes 0.
        chords.push_back({(root + 12) % 12, tones, length});
    }
    return chords;
}

int Eighths(const std::vector<Note>& notes)
{
    int total = 0;
    for (const Note& note : notes) total += note.eighths;
    return total;
}

int Eighths(const std::vector<Chord>& chords)
{
    int total = 0;
    for (const Chord& chord : chords) total += chord.eighths;
    return total;
}

int KeyAtOrAbove(int pitchClass, int floor)
{
    // Steps down to the nearest key of the class at or below `floor`, then up an octave if that
    // fell short. For class 7 and floor 40: 40 - 9 = 31, so 43.
    int key = floor - ((floor % 12) - pitchClass + 12) % 12;
    if (key < floor) key += 12;
    return key;
}

Song::Song(const char* title, double beatsPerMinute, int beatsPerBar, int beatUnit)
    : tracks_(1), eighthsPerBar_(beatsPerBar * 8 / beatUnit)
{
    tracks_[0].Name(title);
    tracks_[0].TimeSignature(0, beatsPerBar, beatUnit);
    tracks_[0].Tempo(0, beatsPerMinute);
}

int Song::AddVoice(const char* name, const Voice& voice)
{
    smf::Track track;
    track.Name(name);
    track.Control(0, voice.channel, 121, 0);  // reset controllers
    track.Program(0, voice.channel, voice.program);
    track.Control(0, voice.channel, 7, voice.volume);
    track.Control(0, voice.channel, 10, voice.pan);
    track.Control(0, voice.channel, 91, voice.reverb);
    track.Control(0, voice.channel, 93, 12);
    // Track and voice are appended together, keeping voice n on track n + 1, as TrackOf expects.
    tracks_.push_back(std::move(track));
    voices_.push_back(voice);
    return static_cast<int>(voices_.size()) - 1;
}

void Song::Melody(int voice, int start, std::string_view text, int velocity, int transpose, double legato)
{
    int at = start;
    constexpr int beat = 2;  // a beat on every quarter note
    // The whole text is parsed before the first note is played, so a bad word throws with nothing
    // added.
    for (const Note& note : ParseNotes(text)) {
        if (note.key >= 0) {
            // Bars are counted from eighth 0 of the song, not from `start`. In 4/4, velocity 80
            // becomes 88 at eighth 8, 83 at 10 and 77 at 11.
            const int accent = at % eighthsPerBar_ == 0 ? 8 : (at % beat == 0 ? 3 : -3);
            const double ticks = static_cast<double>(note.eighths) * TicksPerEighth * legato;
            const auto length = static_cast<std::uint32_t>(std::lround(ticks));
            Play(voice, static_cast<std::uint32_t>(at) * TicksPerEighth, length, note.key + transpose,
                 velocity + accent);
        }
        // Moves on by the full written length, for rests too; `legato` shortens only the sound.
        // Two eighths at 0.92 sound for 442 of 480 ticks.
        at += note.eighths;
    }
}

void Song::TempoAt(int eighth, double beatsPerMinute)
{
    tracks_[0].Tempo(static_cast<std::uint32_t>(eighth) * TicksPerEighth, beatsPerMinute);
}

void Song::EndAt(int eighth)
{
    // Reaches only the tracks that exist now, so call it after the last AddVoice.
    for (smf::Track& track : tracks_) track.EndAt(static_cast<std::uint32_t>(eighth) * TicksPerEighth);
}

}  // namespace score
