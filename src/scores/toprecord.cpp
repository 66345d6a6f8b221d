/*
 * Builds high-score entries and converts them between the in-memory record and its 40 bytes on
 * disk. A new entry draws a divisor, has its score split by that divisor into two shifted parts,
 * and takes its name bytes and the day from the clock. Packing and unpacking share one table of
 * offsets, so both directions change together, and decoding the score needs nothing but the
 * record's own three score fields.
 */
#include "scores/toprecord.h"

#include "base/clock.h"
#include "base/random.h"
#include "scores/topname.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

std::int16_t DrawScoreKey(Random& random)
{
    // 50 + R(150): 50 and 200 come half as often as each divisor between them.
    return static_cast<std::int16_t>(TopScoreKeyMin + random.R(TopScoreKeyMax - TopScoreKeyMin));
}

// Shifting the value, not copying its memory, fixes the byte order whatever the machine's own is.
// The caller provides room for the given number of bytes, at most 8.
void PutLittleEndian(unsigned char* out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetLittleEndian(const unsigned char* in, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}

// Offsets of the fields within a record on disk.
constexpr int ScorePart1At = 0;
constexpr int ScoreKeyAt = 2;
constexpr int RecordNameAt = 4;
constexpr int ScorePart2At = 24;
constexpr int RecordDateAt = 26;
constexpr int PlaySecondsAt = 34;
constexpr int UploadedAt = 38;
// Checks only where the last field ends; a wrong offset in the middle would still compile.
static_assert(UploadedAt + 2 == TopRecordSize);

}  // namespace

void EncodeTopScore(TopRecord& record, std::int16_t score, std::int16_t scoreKey)
{
    // The clamp also rules out a zero divisor in the two lines below.
    const int key = std::clamp<int>(scoreKey, TopScoreKeyMin, TopScoreKeyMax);
    record.ScoreKey = static_cast<std::int16_t>(key);
    // Score 1000 with key 150 gives 6 + 3719 = 3725 here and -(100 + 1187) = -1287 in the second
    // part; decoding takes 6 * 150 + 1287 - 1187 = 1000.
    record.ScorePart1 = static_cast<std::int16_t>(score / key + TopScoreAddend1);
    record.ScorePart2 = static_cast<std::int16_t>(-((score % key) + TopScoreAddend2));
}

std::int16_t DecodeTopScore(const TopRecord& record)
{
    // Garbage bytes can give any 16-bit fields; 64 bits hold every product and sum of them.
    const std::int64_t score = (static_cast<std::int64_t>(record.ScorePart1) - TopScoreAddend1) * record.ScoreKey -
                               record.ScorePart2 - TopScoreAddend2;
    // The range is tested before narrowing, as 65546 cut to 16 bits would pass for a score of 10.
    return score >= 0 && score <= TopScoreMax ? static_cast<std::int16_t>(score) : std::int16_t{0};
}

namespace {

TopRecord NewTopRecord(std::string_view name, std::int16_t score, std::int32_t seconds, bool uploaded, Random& random,
                       const Clock& clock)
{
    TopRecord record;
    EncodeTopScore(record, score, DrawScoreKey(random));
    record.RecordName = EncodeTopName(name);
    record.RecordDate = OleDateOnly(clock.Now());
    record.PlaySeconds = seconds;
    record.Uploaded = uploaded;
    return record;
}

}  // namespace

TopRecord MakeTopRecord(std::string_view name, std::int16_t score, std::int32_t seconds, Random& random,
                        const Clock& clock)
{
    random.Reseed();
    return NewTopRecord(name, score, seconds, false, random, clock);
}

TopRecord MakeDefaultTopRecord(Random& random, const Clock& clock)
{
    return NewTopRecord(DefaultTopName, DefaultTopScore, DefaultTopSeconds, true, random, clock);
}

TopRecordBytes PackTopRecord(const TopRecord& record)
{
    TopRecordBytes bytes{};
    PutLittleEndian(&bytes[ScorePart1At], static_cast<std::uint16_t>(record.ScorePart1), 2);
    PutLittleEndian(&bytes[ScoreKeyAt], static_cast<std::uint16_t>(record.ScoreKey), 2);
    std::memcpy(&bytes[RecordNameAt], record.RecordName.data(), TopNameLength);
    // The negative part is stored in two's complement: -1287 becomes 0xFAF9, written F9 FA, and
    // the signed cast on unpacking restores it.
    PutLittleEndian(&bytes[ScorePart2At], static_cast<std::uint16_t>(record.ScorePart2), 2);
    PutLittleEndian(&bytes[RecordDateAt], std::bit_cast<std::uint64_t>(record.RecordDate), 8);
    PutLittleEndian(&bytes[PlaySecondsAt], static_cast<std::uint32_t>(record.PlaySeconds), 4);
    PutLittleEndian(&bytes[UploadedAt], record.Uploaded ? 0xFFFFu : 0u, 2);
    return bytes;
}

TopRecord UnpackTopRecord(const unsigned char* bytes)
{
    // Reads a full 40 bytes from the pointer without a length to check, so the caller must have
    // that many.
    TopRecord record;
    record.ScorePart1 = static_cast<std::int16_t>(GetLittleEndian(bytes + ScorePart1At, 2));
    record.ScoreKey = static_cast<std::int16_t>(GetLittleEndian(bytes + ScoreKeyAt, 2));
    std::memcpy(record.RecordName.data(), bytes + RecordNameAt, TopNameLength);
    record.ScorePart2 = static_cast<std::int16_t>(GetLittleEndian(bytes + ScorePart2At, 2));
    record.RecordDate = std::bit_cast<double>(GetLittleEndian(bytes + RecordDateAt, 8));
    record.PlaySeconds = static_cast<std::int32_t>(GetLittleEndian(bytes + PlaySecondsAt, 4));
    record.Uploaded = GetLittleEndian(bytes + UploadedAt, 2) != 0;
    return record;
}
