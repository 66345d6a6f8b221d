#pragma once

// A small Standard MIDI File writer: events are collected per track at absolute ticks, then
// written as a format-1 file with delta times. Standard C++ only, so tests and tools can use it.
#include <cstdint>
#include <string>
#include <vector>

namespace smf {

class Track {
public:
    // A note from `tick` lasting `length` ticks; a velocity of 0 is clamped to 1.
    void Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);
    void Program(std::uint32_t tick, int channel, int program);
    void Control(std::uint32_t tick, int channel, int controller, int value);
    // Tempo in quarter notes per minute.
    void Tempo(std::uint32_t tick, double beatsPerMinute);
    // Numerator and the denominator as a power of two (4 for quarters, 8 for eighths).
    void TimeSignature(std::uint32_t tick, int numerator, int denominator);
    void Name(const std::string& text);
    // Where the track's end-of-track mark goes; without it, at its last event.
    void EndAt(std::uint32_t tick) { end_ = tick; }

    // The tick of the end-of-track mark.
    std::uint32_t EndTick() const;
    // The track chunk ("MTrk", length, events), events in time order, note-offs first at a tick.
    std::vector<std::uint8_t> Chunk() const;

private:
    struct Event {
        std::uint32_t tick;
        int order;  // at one tick: 0 meta, 1 note-off, 2 controls and programs, 3 note-on
        std::uint32_t sequence;
        std::vector<std::uint8_t> bytes;
    };
    void Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes);

    std::vector<Event> events_;
    std::uint32_t end_ = 0;
};

// The whole file: header ("MThd", format 1, the track count, `ticksPerQuarter`), then the tracks.
std::vector<std::uint8_t> WriteFile(const std::vector<Track>& tracks, std::uint16_t ticksPerQuarter);

}  // namespace smf
