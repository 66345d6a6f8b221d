#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class Clock;
class Random;

// Length of a stored player name, in bytes on disk.
inline constexpr int TopNameLength = 20;

// One high-score entry as it lies in the high-score file. The score is kept obscured: a random
// divisor per entry, with the quotient and the negated remainder each shifted by a fixed addend.
struct TopRecord {
    std::int16_t ScorePart1 = 0;   // score \ ScoreKey + TopScoreAddend1
    std::int16_t ScoreKey = 0;     // the entry's divisor, 50..200
    std::array<char, TopNameLength> RecordName{};  // the stored bytes, blank-filled (see topname.h)
    std::int16_t ScorePart2 = 0;   // -((score Mod ScoreKey) + TopScoreAddend2)
    double RecordDate = 0.0;       // OLE Automation date of the day, at midnight
    std::int32_t PlaySeconds = 0;
    bool Uploaded = false;         // sent to the score server, or a default entry

    bool operator==(const TopRecord&) const = default;
};

// The two fixed addends of the obscuring, shared by every writer and reader of the file.
// Both leave room in 16 bits: 32767 \ 50 + 3719 and 199 + 1187 are far below 32767.
inline constexpr std::int16_t TopScoreAddend1 = 3719;
inline constexpr std::int16_t TopScoreAddend2 = 1187;

// The divisors an entry may draw.
inline constexpr std::int16_t TopScoreKeyMin = 50;
inline constexpr std::int16_t TopScoreKeyMax = 200;

// The highest score the file holds; a decoding outside 0..TopScoreMax reads as 0.
inline constexpr std::int16_t TopScoreMax = 32767;

// The name of a default entry: the host name of the game's web site (a reserved test domain, so
// that nothing real is contacted by default).
inline constexpr std::string_view DefaultTopName = "vantorix.test";
static_assert(DefaultTopName.size() == 13);

// The score and playing time of a default entry: 10 points in 0h15m0s.
inline constexpr std::int16_t DefaultTopScore = 10;
inline constexpr std::int32_t DefaultTopSeconds = 900;

// Stores score obscured with the divisor scoreKey (taken into 50..200). Exact for 0..32767.
void EncodeTopScore(TopRecord& record, std::int16_t score, std::int16_t scoreKey);

// The score of a record: (ScorePart1 - addend 1) * ScoreKey - ScorePart2 - addend 2, worked out
// wide enough for any stored bytes; a result outside 0..32767 (a damaged record) reads as 0.
std::int16_t DecodeTopScore(const TopRecord& record);

// A new, unsent entry made today: reseeds the generator from the time of day, draws the divisor
// 50 + R(150), stores the name cut or blank-filled to 20 bytes and the day at midnight.
TopRecord MakeTopRecord(std::string_view name, std::int16_t score, std::int32_t seconds, Random& random,
                        const Clock& clock);

// The default entry: DefaultTopName, 10 points, 900 seconds, today, marked as sent. It draws its
// divisor without reseeding, so a caller writing several reseeds once beforehand.
TopRecord MakeDefaultTopRecord(Random& random, const Clock& clock);

// The 40 bytes of a record on disk: the fields packed in order, integers little-endian, the date
// an IEEE 754 double, Uploaded FF FF for sent and 00 00 for unsent.
inline constexpr std::size_t TopRecordSize = 40;
using TopRecordBytes = std::array<unsigned char, TopRecordSize>;

TopRecordBytes PackTopRecord(const TopRecord& record);
// Any 40 bytes give a record; a nonzero Uploaded reads as sent.
TopRecord UnpackTopRecord(const unsigned char* bytes);
