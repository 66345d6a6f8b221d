/*
 * Collects MIDI messages per track in whatever order they are added and serialises them on
 * request. The adders build the raw bytes and pass them to Add with a rank for events sharing a
 * tick. Chunk sorts them and turns absolute ticks into deltas, and WriteFile joins the chunks
 * behind the header.
 */
#include "smfwriter.h"

#include <algorithm>
#include <cmath>

namespace smf {

namespace {

// Data bytes are held to 127 because a set top bit would mark a status byte.
std::uint8_t Byte(int value, int low, int high) { return static_cast<std::uint8_t>(std::clamp(value, low, high)); }

// Seven bits per byte, highest group first, with the top bit set on all but the last: 480 becomes
// 0x83 0x60. Zero still yields one byte, and 32 bits need at most five groups.
void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7Fu);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80u));
    out.push_back(groups[0]);
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

void Track::Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes)
{
    events_.push_back({tick, order, static_cast<std::uint32_t>(events_.size()), std::move(bytes)});
}

// A note-on with velocity 0 means note-off, hence the minimum of 1. `length` must be above 0,
// since at an equal tick the note-off sorts before its own note-on.
void Track::Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity)
{
    const std::uint8_t status = Byte(channel, 0, 15);
    Add(tick, 3, {static_cast<std::uint8_t>(0x90u | status), Byte(key, 0, 127), Byte(velocity, 1, 127)});
    Add(tick + length, 1, {static_cast<std::uint8_t>(0x80u | status), Byte(key, 0, 127), 0});
}

void Track::Program(std::uint32_t tick, int channel, int program)
{
    Add(tick, 2, {static_cast<std::uint8_t>(0xC0u | Byte(channel, 0, 15)), Byte(program, 0, 127)});
}

void Track::Control(std::uint32_t tick, int channel, int controller, int value)
{
    Add(tick, 2, {static_cast<std::uint8_t>(0xB0u | Byte(channel, 0, 15)), Byte(controller, 0, 127), Byte(value, 0, 127)});
}

void Track::Tempo(std::uint32_t tick, double beatsPerMinute)
{
    // Microseconds per quarter note, stored in three bytes: 96 gives 625000, or 0x09 0x89 0x68.
    // Tempos below about 3.6 would not fit.
    const auto micros = static_cast<std::uint32_t>(std::lround(60'000'000.0 / beatsPerMinute));
    Add(tick, 0, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(micros >> 16), static_cast<std::uint8_t>(micros >> 8),
                  static_cast<std::uint8_t>(micros)});
}

void Track::TimeSignature(std::uint32_t tick, int numerator, int denominator)
{
    // The exponent is stored, so 4 becomes 2 and 8 becomes 3.
    int power = 0;
    while ((1 << power) < denominator) ++power;
    Add(tick, 0, {0xFF, 0x58, 0x04, Byte(numerator, 1, 255), Byte(power, 0, 255), 24, 8});
}

void Track::Name(const std::string& text)
{
    std::vector<std::uint8_t> bytes = {0xFF, 0x03};
    PutVariable(bytes, static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    Add(0, 0, std::move(bytes));
}

std::uint32_t Track::EndTick() const
{
    std::uint32_t last = end_;
    for (const Event& event : events_) last = std::max(last, event.tick);
    return last;
}

std::vector<std::uint8_t> Track::Chunk() const
{
    // Sorting pointers leaves events_ untouched and copies no message bytes.
    std::vector<const Event*> sorted;
    for (const Event& event : events_) sorted.push_back(&event);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        // At a shared tick the rank releases a repeated key before it is struck again; `sequence`
        // then keeps insertion order.
        if (a->tick != b->tick) return a->tick < b->tick;
        if (a->order != b->order) return a->order < b->order;
        return a->sequence < b->sequence;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const Event* event : sorted) {
        // Sorted order keeps this unsigned difference from wrapping. Ticks 0, 240, 240 give deltas
        // 0, 240, 0.
        PutVariable(body, event->tick - now);
        now = event->tick;
        body.insert(body.end(), event->bytes.begin(), event->bytes.end());
    }
    // EndTick is never before the last event, so this can't wrap either.
    PutVariable(body, EndTick() - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
    // The length field precedes the events, so the body has to be complete first.
    PutBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<std::uint8_t> WriteFile(const std::vector<Track>& tracks, std::uint16_t ticksPerQuarter)
{
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    PutBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    PutBigEndian(out, ticksPerQuarter, 2);
    for (const Track& track : tracks) {
        const std::vector<std::uint8_t> chunk = track.Chunk();
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace smf
