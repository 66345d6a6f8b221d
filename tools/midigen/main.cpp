// Writes the game's two background-music tracks as General MIDI files into the folder given:
//   0.mid  "Garden Morning"  F major, 4/4 at 96: a flute tune over nylon guitar, bass and strings
//   1.mid  "Evening Tide"    A minor, 3/4 at 80: a piano tune over harp, fretless bass and a warm pad
// Both are played softly (moderate velocities and channel volumes) so the effects sit above them.
#include "score.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using score::Chord;
using score::KeyAtOrAbove;
using score::ParseChords;
using score::Song;
using score::TicksPerEighth;

std::uint32_t Ticks(int eighths) { return static_cast<std::uint32_t>(eighths) * TicksPerEighth; }

// The chord tone `index` counted upwards from the root placed at or above `floor`:
// 0 the root, 1 the next chord tone, and past the last tone on into the next octave.
int ChordKey(const Chord& chord, int floor, int index)
{
    const int root = KeyAtOrAbove(chord.root, floor);
    const auto size = static_cast<int>(chord.tones.size());
    return root + 12 * (index / size) + chord.tones[static_cast<std::size_t>(index % size)];
}

// Plays `accompany` for each chord of `chords` from eighth `start`; returns the eighth after them.
template <typename Accompany>
int EachChord(int start, const char* chords, Accompany accompany)
{
    int at = start;
    for (const Chord& chord : ParseChords(chords)) {
        accompany(chord, at);
        at += chord.eighths;
    }
    return at;
}

// How a song's closing chord is played, held for two bars.
struct Ending {
    int roll, rollFloor, rollNotes, rollSpread, rollVelocity;  // rolled upwards, a note every spread ticks
    int bass, bassFloor, bassVelocity;                         // the root
    int pad, padFloor, padVelocity;                            // three chord tones above the root
};

void CloseOnChord(Song& song, int at, const Chord& home, const Ending& e)
{
    const std::uint32_t held = Ticks(2 * song.EighthsPerBar());
    const auto spread = static_cast<std::uint32_t>(e.rollSpread);
    for (int index = 0; index < e.rollNotes; ++index)
        song.TrackOf(e.roll).Note(Ticks(at) + static_cast<std::uint32_t>(index) * spread,
                                  held - spread * static_cast<std::uint32_t>(e.rollNotes), song.Channel(e.roll),
                                  ChordKey(home, e.rollFloor, index), e.rollVelocity - 3 * index);
    song.TrackOf(e.bass).Note(Ticks(at), held - 60, song.Channel(e.bass), KeyAtOrAbove(home.root, e.bassFloor),
                              e.bassVelocity);
    for (int index = 1; index <= 3; ++index)
        song.TrackOf(e.pad).Note(Ticks(at), held, song.Channel(e.pad), ChordKey(home, e.padFloor, index), e.padVelocity);
}

// ---------------------------------------------------------------------------------------------
// Track 0: bright and lilting.

Song GardenMorning()
{
    Song song("Garden Morning", 96, 4, 4);
    const int flute = song.AddVoice("Flute", {0, 73, 88, 70, 50});
    const int guitar = song.AddVoice("Guitar", {1, 24, 84, 50, 40});
    const int bass = song.AddVoice("Bass", {2, 32, 92, 64, 24});
    const int strings = song.AddVoice("Strings", {3, 49, 58, 84, 70});
    const int vibes = song.AddVoice("Vibraphone", {4, 11, 60, 84, 60});
    const int bar = song.EighthsPerBar();

    // Guitar in eighths: root, fifth, the third an octave up, fifth, the seventh or octave, and so on.
    auto accompany = [&](const Chord& chord, int at) {
        static constexpr int pattern[8] = {0, 1, 2, 1, 3, 1, 2, 1};
        const auto size = static_cast<int>(chord.tones.size());
        const int tone[4] = {0, 2, size + 1, size == 4 ? 3 : size};
        for (int i = 0; i < chord.eighths; ++i) {
            const int key = ChordKey(chord, 48, tone[pattern[i % 8]]);
            const int accent = i % 8 == 0 ? 10 : (i % 2 == 0 ? 4 : 0);
            song.TrackOf(guitar).Note(Ticks(at + i), Ticks(std::min(2, chord.eighths - i)), song.Channel(guitar), key,
                                      50 + accent);
        }
        const int root = KeyAtOrAbove(chord.root, 36);
        song.TrackOf(bass).Note(Ticks(at), Ticks(3) - 20, song.Channel(bass), root, 80);
        song.TrackOf(bass).Note(Ticks(at + 3), Ticks(1) - 20, song.Channel(bass), root + 7, 62);
        if (chord.eighths >= 8) {
            song.TrackOf(bass).Note(Ticks(at + 4), Ticks(3) - 20, song.Channel(bass), root, 72);
            song.TrackOf(bass).Note(Ticks(at + 7), Ticks(1) - 20, song.Channel(bass), root + 12, 60);
        }
        for (int index = 1; index <= 3; ++index)
            song.TrackOf(strings).Note(Ticks(at), Ticks(chord.eighths), song.Channel(strings), ChordKey(chord, 55, index),
                                       44);
    };

    const char* introChords = "F.8 Dm.8 Bb.8 C.8";
    const char* aChords = "F.8 Dm.8 Bb.8 C.8 F.8 Am.8 Bb.4 C.4 F.8";
    const char* aTune = "A4.2 C5.2 F5.3 E5.1  D5.3 C5.1 A4.4  Bb4.2 D5.2 F5.2 D5.2  C5.6 r.2 "
                        "A4.2 C5.2 F5.3 G5.1  A5.3 G5.1 E5.4  F5.2 D5.2 E5.2 G5.2  F5.6 r.2";
    const char* bChords = "Bb.8 C.8 Am.8 Dm.8 Gm.8 C.8 F.4 Dm.4 Gm.4 C7.4";
    const char* bTune = "D5.1 C5.1 D5.2 F5.2 D5.2  E5.1 D5.1 E5.2 G5.4  C5.2 E5.2 A5.3 G5.1  F5.4 D5.2 r.2 "
                        "Bb4.2 D5.2 G5.3 F5.1  E5.2 G5.2 C6.4  A5.2 F5.2 D5.2 F5.2  G5.3 F5.1 E5.2 C5.2";
    const char* outroChords = "Bb.8 C.8 Bb.4 C.4";
    const char* outroTune = "r.4 D5.2 C5.2  Bb4.2 G4.2 C5.4  D5.4 E5.4";

    int at = EachChord(0, introChords, accompany);
    song.Melody(flute, at, aTune, 70);
    at = EachChord(at, aChords, accompany);
    song.Melody(flute, at, bTune, 72);
    song.Melody(vibes, at, "r.8 r.8 r.8 r.8 D5.8 E5.8 F5.4 D5.4 Bb4.4 C5.4", 46);
    at = EachChord(at, bChords, accompany);
    song.Melody(flute, at, aTune, 70);
    song.Melody(vibes, at, aTune, 42, -12, 0.8);
    at = EachChord(at, aChords, accompany);
    song.Melody(flute, at, outroTune, 66);
    song.TempoAt(at + 2 * bar, 90);
    song.TempoAt(at + 3 * bar, 84);
    at = EachChord(at, outroChords, accompany);

    // The last chord: rolled on the guitar and held with the flute's tonic.
    CloseOnChord(song, at, ParseChords("F.8").front(), {guitar, 48, 5, 60, 56, bass, 36, 76, strings, 55, 44});
    song.Melody(flute, at, "F5.12", 64);
    song.EndAt(at + 2 * bar + 2);
    return song;
}

// ---------------------------------------------------------------------------------------------
// Track 1: calm and wistful.

Song EveningTide()
{
    Song song("Evening Tide", 80, 3, 4);
    const int piano = song.AddVoice("Piano", {0, 0, 86, 60, 56});
    const int harp = song.AddVoice("Harp", {1, 46, 80, 76, 64});
    const int bass = song.AddVoice("Bass", {2, 35, 90, 64, 40});
    const int pad = song.AddVoice("Pad", {3, 89, 60, 58, 76});
    const int strings = song.AddVoice("Strings", {4, 48, 56, 50, 70});
    const int bar = song.EighthsPerBar();

    // Harp in eighths: root, fifth, octave, tenth, octave, fifth; the bass holds the root.
    auto accompany = [&](const Chord& chord, int at) {
        static constexpr int pattern[6] = {0, 1, 2, 3, 2, 1};
        for (int i = 0; i < chord.eighths; ++i) {
            const int step = pattern[i % 6];
            int key = KeyAtOrAbove(chord.root, 45);
            if (step == 1) key += 7;
            if (step == 2) key += 12;
            if (step == 3) key += 12 + chord.tones[1];
            const int accent = i % 6 == 0 ? 8 : 0;
            song.TrackOf(harp).Note(Ticks(at + i), Ticks(std::min(2, chord.eighths - i)), song.Channel(harp), key,
                                    48 + accent);
        }
        song.TrackOf(bass).Note(Ticks(at), Ticks(chord.eighths) - 30, song.Channel(bass), KeyAtOrAbove(chord.root, 33), 74);
        for (int index = 1; index <= 3; ++index)
            song.TrackOf(pad).Note(Ticks(at), Ticks(chord.eighths), song.Channel(pad),
                                   ChordKey(chord, 52, index), 42);
    };

    const char* introChords = "Am.6 F.6 C.6 E7.6";
    const char* aChords = "Am.6 F.6 C.6 G.6 Am.6 F.6 Dm.3 E.3 Am.6";
    const char* aTune = "E5.3 D5.1 C5.2  A4.4 C5.2  G4.2 C5.2 E5.2  D5.6 "
                        "E5.3 F5.1 E5.2  C5.2 A4.2 F5.2  D5.3 B4.2 G#4.1  A4.6";
    const char* a2Tune = "A5.3 G5.1 E5.2  F5.2 E5.2 C5.2  E5.3 D5.1 C5.2  B4.2 D5.2 G5.2 "
                         "C6.3 B5.1 A5.2  A5.2 F5.2 C5.2  D5.2 F5.1 E5.3  A4.6";
    const char* bChords = "C.6 G.6 Am.6 Em.6 F.6 C.6 Dm.6 E7.6";
    const char* bTune = "G5.2 E5.2 C5.2  D5.3 B4.1 G4.2  A4.2 C5.2 E5.2  G5.4 E5.2 "
                        "F5.2 A5.2 C6.2  G5.3 E5.1 C5.2  F5.2 E5.2 D5.2  B4.2 D5.2 E5.2";
    const char* outroChords = "F.6 Dm.6 E7.6";
    const char* outroTune = "C5.3 A4.1 C5.2  D5.3 C5.1 A4.2  B4.3 G#4.1 B4.2";

    int at = EachChord(0, introChords, accompany);
    song.Melody(piano, at, aTune, 68, 0, 0.97);
    at = EachChord(at, aChords, accompany);
    song.Melody(piano, at, a2Tune, 70, 0, 0.97);
    at = EachChord(at, aChords, accompany);
    song.Melody(piano, at, bTune, 72, 0, 0.97);
    song.Melody(strings, at, "E4.6 D4.6 C4.6 B3.6 A3.6 G3.6 A3.6 B3.6", 50, 0, 1.0);
    at = EachChord(at, bChords, accompany);
    song.Melody(piano, at, aTune, 66, 0, 0.97);
    song.Melody(strings, at, aTune, 40, -12, 1.0);
    at = EachChord(at, aChords, accompany);
    song.Melody(piano, at, outroTune, 62, 0, 0.97);
    song.TempoAt(at + bar, 76);
    song.TempoAt(at + 2 * bar, 70);
    at = EachChord(at, outroChords, accompany);

    // The last chord: the harp rolls A minor up two octaves, held under the piano's low A.
    CloseOnChord(song, at, ParseChords("Am.6").front(), {harp, 45, 6, 80, 54, bass, 33, 72, pad, 52, 42});
    song.Melody(piano, at, "A4.6 E4.3 A3.3", 58, 0, 1.0);
    song.EndAt(at + 2 * bar + 2);
    return song;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    // The folder to write into, after --list to print the files' paths instead; an option such as
    // --help is never taken for the folder.
    const bool list = argc == 3 && std::string_view(argv[1]) == "--list";
    const char* const folderArg = argc > 1 ? argv[argc - 1] : "";
    if ((argc != 2 && !list) || folderArg[0] == '-' || folderArg[0] == '\0') {
        std::fprintf(stderr, "usage: midigen [--list] <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = folderArg;
    try {
        const std::pair<const char*, Song> tracks[] = {{"0.mid", GardenMorning()}, {"1.mid", EveningTide()}};
        if (list) {
            for (const auto& track : tracks) std::printf("%s\n", (folder / track.first).c_str());
            return 0;
        }
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        for (const auto& [name, song] : tracks) {
            if (!WriteFile(folder / name, song.File())) {
                std::fprintf(stderr, "midigen: cannot write %s\n", (folder / name).c_str());
                return 1;
            }
        }
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "midigen: %s\n", fault.what());
        return 1;
    }
    return 0;
}
