#pragma once

#include "base/filerewrite.h"
#include "scores/toprecord.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>

class Clock;
class Random;

// The high-score file: six lists of eight entries, one list per level (list 6 is carried but no
// game reaches it), 48 records of 40 bytes, no header.
inline constexpr int TopListCount = 6;
inline constexpr int TopSlotCount = 8;
inline constexpr int TopRecordCount = TopListCount * TopSlotCount;
inline constexpr std::uintmax_t TopFileSize = TopRecordCount * TopRecordSize;  // 1920

// The file and its scratch copy, in the data folder (the program folder's "data"). Each writer's
// scratch copy is "toplist2.txt." followed by six characters of its own, so that two copies of the
// game never write into one; a plain "toplist2.txt" is only ever a leftover of an earlier version.
inline constexpr const char* TopFileName = "toplist.txt";
inline constexpr const char* TopScratchFileName = "toplist2.txt";

// The 48 records in file order: record r (1..48) is element r - 1.
using TopList = std::array<TopRecord, TopRecordCount>;

// The element of slot (1..8) of list (1..6): record 8 * (list - 1) + slot. List 2, slot 1 -> 8.
constexpr int TopRecordIndex(int list, int slot) { return TopSlotCount * (list - 1) + slot - 1; }

// Reads the 48 records. A missing file is created with 48 default entries; a short file keeps
// its whole records and the rest read as default entries; a file that exists but cannot be read
// gives default entries and is left alone.
TopList ReadTopList(const std::filesystem::path& dataFolder, Random& random, const Clock& clock);

// Replaces the file with the 48 records: the scratch copy is written whole, flushed to disk and
// renamed over the file in one step. On any failure the old file stays as it was, no scratch copy
// is left, and the result is false.
bool WriteTopList(const std::filesystem::path& dataFolder, const TopList& records);

// The rewrite every change goes through: reads the 48 records as ReadTopList does, lets change
// decide each of them (copy, change, replace, insert and drop), then writes them as WriteTopList
// does. A file that exists but cannot be read is not replaced: the result is false. The file is
// locked from the read to the rename, so rewrites by two copies of the game run one after the
// other and neither is lost; change must therefore not read or write the file itself.
bool RewriteTopList(const std::filesystem::path& dataFolder, Random& random, const Clock& clock,
                    const std::function<void(TopList&)>& change);

// Removes scratch copies of the high-score file left by a writer that was killed.
void RemoveTopListLeftovers(const std::filesystem::path& dataFolder);

// The per-level summaries held for the whole run, indexed 1..8 (slot 0 unused; 7 and 8 stay 0):
// the scores of slots 1 and 8 of each list and the playing seconds of slot 8.
struct TopSummaries {
    std::array<std::int16_t, 9> TopMax{};
    std::array<std::int16_t, 9> TopMin{};
    std::array<std::int32_t, 9> TopMinSeconds{};
};

// The summaries of lists 1..6 of a file's records.
TopSummaries SummarizeTopList(const TopList& records);
