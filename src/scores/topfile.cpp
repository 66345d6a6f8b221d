/*
 * Moves the high-score lists between toplist.txt and memory, and condenses them into per-level
 * summaries. Stored bytes become a full TopList by unpacking the whole records and filling the
 * rest with defaults; packing turns a list back into 1920 bytes. Reading, creating and changing
 * the file share that path, and a change runs inside the RewriteFile callback, on the bytes handed
 * to it there. Summaries are computed from the list passed in, so they must be taken again after a
 * change.
 */
#include "scores/topfile.h"

#include "base/random.h"

#include <string>

namespace {

// The whole records at the start of bytes go into records; the result tells how many.
int UnpackRecords(const std::string& bytes, TopList& records)
{
    // A trailing partial record is dropped: 100 bytes give 100 / 40 = 2 records, and bytes past
    // 1920 are ignored.
    const int wholeRecords = static_cast<int>(std::min<std::size_t>(bytes.size(), TopFileSize) / TopRecordSize);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < wholeRecords; ++i)
        records[static_cast<std::size_t>(i)] = UnpackTopRecord(data + static_cast<std::size_t>(i) * TopRecordSize);
    return wholeRecords;
}

void FillWithDefaults(TopList& records, int from, Random& random, const Clock& clock)
{
    // A full file returns here, before the generator is reseeded.
    if (from >= TopRecordCount) return;
    random.Reseed();
    for (int i = from; i < TopRecordCount; ++i) records[static_cast<std::size_t>(i)] = MakeDefaultTopRecord(random, clock);
}

// The records of a file as read (defaults after its whole records, all defaults when it is missing).
TopList RecordsOf(const FileBytes& file, Random& random, const Clock& clock)
{
    TopList records;
    // A missing and an unreadable file both count as 0 whole records, so callers that must tell
    // them apart check State themselves.
    const int wholeRecords = file.State == FileState::Read ? UnpackRecords(file.Bytes, records) : 0;
    FillWithDefaults(records, wholeRecords, random, clock);
    return records;
}

std::string PackRecords(const TopList& records)
{
    std::string bytes;
    bytes.reserve(TopFileSize);
    for (const TopRecord& record : records) {
        const TopRecordBytes packed = PackTopRecord(record);
        // The length is passed explicitly because packed records contain zero bytes.
        bytes.append(reinterpret_cast<const char*>(packed.data()), packed.size());
    }
    return bytes;
}

RewriteOptions TopFileOptions()
{
    RewriteOptions options;
    options.ReadLimit = TopFileSize;
    options.ScratchStem = TopScratchFileName;
    return options;
}

}  // namespace

// Nothing is merged from the old file, so entries added to it since records was read are lost;
// RewriteTopList avoids this.
bool WriteTopList(const std::filesystem::path& dataFolder, const TopList& records)
{
    return ReplaceFile(dataFolder / TopFileName, PackRecords(records), TopFileOptions());
}

TopList ReadTopList(const std::filesystem::path& dataFolder, Random& random, const Clock& clock)
{
    const std::filesystem::path file = dataFolder / TopFileName;
    const FileBytes read = ReadFileBytes(file, TopFileSize);
    if (read.State != FileState::Missing) return RecordsOf(read, random, clock);

    // A missing file is made with default entries, unless another copy of the game made it first.
    TopList records;
    // The callback looks at the file again because it may have appeared since the read above; its
    // records are then returned and nothing is packed.
    RewriteFile(
        file,
        [&](const FileBytes& old) -> std::optional<std::string> {
            records = RecordsOf(old, random, clock);
            if (old.State != FileState::Missing) return std::nullopt;
            return PackRecords(records);
        },
        TopFileOptions());
    return records;
}

bool RewriteTopList(const std::filesystem::path& dataFolder, Random& random, const Clock& clock,
                    const std::function<void(TopList&)>& change)
{
    // Carries the unreadable case out of the callback, so the result is false whatever RewriteFile
    // returns.
    bool readable = true;
    const bool written = RewriteFile(
        dataFolder / TopFileName,
        [&](const FileBytes& old) -> std::optional<std::string> {
            readable = old.State != FileState::Unreadable;
            if (!readable) return std::nullopt;
            const TopList before = RecordsOf(old, random, clock);
            TopList records = before;
            change(records);
            std::string bytes = PackRecords(records);
            // A record that the change left alone keeps its stored bytes, even those that reading
            // evens out (an Uploaded of 00 01 reads as sent and would be written as FF FF).
            const std::size_t whole = std::min<std::size_t>(old.Bytes.size(), TopFileSize) / TopRecordSize;
            // Compared by position and in packed form, so an undamaged match does not depend on
            // comparing doubles, where a NaN date would differ from itself. An insertion at slot 3
            // of list 1 shifts elements 2 to 7, which take newly packed bytes if they differ.
            for (std::size_t i = 0; i < whole; ++i)
                if (PackTopRecord(records[i]) == PackTopRecord(before[i]))
                    bytes.replace(i * TopRecordSize, TopRecordSize, old.Bytes, i * TopRecordSize, TopRecordSize);
            return bytes;
        },
        TopFileOptions());
    return written && readable;
}

void RemoveTopListLeftovers(const std::filesystem::path& dataFolder)
{
    RemoveLeftoverScratchCopies(dataFolder / TopFileName, TopScratchFileName);
}

TopSummaries SummarizeTopList(const TopList& records)
{
    TopSummaries summaries;
    for (int list = 1; list <= TopListCount; ++list) {
        // Rank is taken from position, without sorting: list 2 uses elements 8 and 15.
        const TopRecord& best = records[static_cast<std::size_t>(TopRecordIndex(list, 1))];
        const TopRecord& last = records[static_cast<std::size_t>(TopRecordIndex(list, TopSlotCount))];
        summaries.TopMax[static_cast<std::size_t>(list)] = DecodeTopScore(best);
        summaries.TopMin[static_cast<std::size_t>(list)] = DecodeTopScore(last);
        summaries.TopMinSeconds[static_cast<std::size_t>(list)] = last.PlaySeconds;
    }
    return summaries;
}
