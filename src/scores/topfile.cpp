#include "scores/topfile.h"

#include "game/random.h"
#include "scores/topfilefault.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class ReadOutcome { Read, Missing, Unreadable };

// Reads the whole records at the start of the file into records; wholeRecords tells how many.
ReadOutcome ReadRecords(const std::filesystem::path& dataFolder, TopList& records, int& wholeRecords)
{
    wholeRecords = 0;
    const int fd = ::open((dataFolder / TopFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;

    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadOutcome::Unreadable;
    }
    std::vector<unsigned char> bytes(TopFileSize);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);

    wholeRecords = static_cast<int>(got / TopRecordSize);
    for (std::size_t i = 0; i < static_cast<std::size_t>(wholeRecords); ++i)
        records[i] = UnpackTopRecord(bytes.data() + i * TopRecordSize);
    return ReadOutcome::Read;
}

void FillWithDefaults(TopList& records, int from, Random& random, const Clock& clock)
{
    if (from >= TopRecordCount) return;
    random.Reseed();
    for (int i = from; i < TopRecordCount; ++i) records[static_cast<std::size_t>(i)] = MakeDefaultTopRecord(random, clock);
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a finished rename survive a power cut; the new file is already in place either way.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteTopListWithFault(const std::filesystem::path& dataFolder, const TopList& records, TopWriteFault fault)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(TopFileSize);
    for (const TopRecord& record : records) {
        const TopRecordBytes packed = PackTopRecord(record);
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }

    const std::filesystem::path scratch = dataFolder / TopScratchFileName;
    const std::filesystem::path target = dataFolder / TopFileName;
    const int fd = fault == TopWriteFault::CreateScratch
                       ? -1
                       : ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        // A full disk part-way: the injected fault writes half the records, then stops.
        const std::size_t size = fault == TopWriteFault::Write ? bytes.size() / 2 : bytes.size();
        ok = WriteAll(fd, bytes.data(), size) && fault != TopWriteFault::Write;
        ok = ok && fault != TopWriteFault::Flush && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
    }
    // rename() replaces the old file in one step: it is always either the whole old or whole new list.
    ok = ok && fault != TopWriteFault::Rename && ::rename(scratch.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(scratch.c_str());
        return false;
    }
    SyncFolder(dataFolder);
    return true;
}

bool WriteTopList(const std::filesystem::path& dataFolder, const TopList& records)
{
    return WriteTopListWithFault(dataFolder, records, TopWriteFault::None);
}

TopList ReadTopList(const std::filesystem::path& dataFolder, Random& random, const Clock& clock)
{
    TopList records;
    int wholeRecords = 0;
    const ReadOutcome outcome = ReadRecords(dataFolder, records, wholeRecords);
    FillWithDefaults(records, wholeRecords, random, clock);
    if (outcome == ReadOutcome::Missing) WriteTopList(dataFolder, records);
    return records;
}

bool RewriteTopList(const std::filesystem::path& dataFolder, Random& random, const Clock& clock,
                    const std::function<void(TopList&)>& change)
{
    TopList records;
    int wholeRecords = 0;
    if (ReadRecords(dataFolder, records, wholeRecords) == ReadOutcome::Unreadable) return false;
    FillWithDefaults(records, wholeRecords, random, clock);
    change(records);
    return WriteTopList(dataFolder, records);
}

TopSummaries SummarizeTopList(const TopList& records)
{
    TopSummaries summaries;
    for (int list = 1; list <= TopListCount; ++list) {
        const TopRecord& best = records[static_cast<std::size_t>(TopRecordIndex(list, 1))];
        const TopRecord& last = records[static_cast<std::size_t>(TopRecordIndex(list, TopSlotCount))];
        const auto slot = static_cast<std::size_t>(list);
        summaries.TopMax[slot] = DecodeTopScore(best);
        summaries.TopMin[slot] = DecodeTopScore(last);
        summaries.TopMinSeconds[slot] = last.PlaySeconds;
    }
    return summaries;
}
