#include "base/filerewrite.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The fault of the innermost RewriteFault scope; the rewrites of the game run on one thread.
std::atomic<RewriteStep> CurrentFault{RewriteStep::None};

constexpr std::size_t UniqueSuffixLength = 6;  // mkstemp's "XXXXXX"

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(); }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Take()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int LockExclusive(int fd)
{
    int result = 0;
    do result = ::flock(fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    return result;
}

// Opens a regular file for reading without waiting on a pipe or a device: the name is looked at
// first, and the descriptor checked again, in case something else was put there in between.
int OpenRegular(const fs::path& file, FileState& state, struct stat& info)
{
    if (::stat(file.c_str(), &info) != 0) {
        state = errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        state = FileState::Unreadable;
        return -1;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        state = errno == ENOENT ? FileState::Missing : FileState::Unreadable;
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        state = FileState::Unreadable;
        return -1;
    }
    state = FileState::Read;
    return fd;
}

FileBytes ReadDescriptor(int fd, std::size_t limit)
{
    FileBytes result;
    result.State = FileState::Read;
    std::vector<char> buffer(std::min<std::size_t>(limit, 64 * 1024) + 1);
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {FileState::Unreadable, {}, false};
        if (n == 0) break;
        result.Bytes.append(buffer.data(), static_cast<std::size_t>(n));
        if (result.Bytes.size() > limit) {
            result.Bytes.resize(limit);
            result.Truncated = true;
            break;
        }
    }
    return result;
}

// The exclusive lock of one data file. While the file exists the lock is on the file itself, and
// it is checked to be still the file of that name once granted: a writer that renamed a new file
// over it in the meantime has left the lock on a file nobody reads any more, so it is taken anew.
// While no file of that name exists, the folder is locked instead, and the name checked again.
class FileLock {
public:
    explicit FileLock(const fs::path& file)
    {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            struct stat info {};
            FileState state = FileState::Missing;
            Descriptor fd(OpenRegular(file, state, info));
            if (fd.Valid()) {
                if (LockExclusive(fd.Get()) != 0) return;
                struct stat now {};
                if (::stat(file.c_str(), &now) != 0 || !SameFile(now, info)) continue;
                state_ = FileState::Read;
                mode_ = info.st_mode & 07777;
                lock_.Reset(fd.Take());
                held_ = true;
                return;
            }
            if (state == FileState::Unreadable && ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
                state_ = FileState::Unreadable;
                notRegular_ = true;
                held_ = true;  // nothing to lock: such a name is never replaced
                return;
            }
            Descriptor folder(::open(ParentOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!folder.Valid() || LockExclusive(folder.Get()) != 0) return;
            struct stat now {};
            const bool missing = ::stat(file.c_str(), &now) != 0 && errno == ENOENT;
            if (state == FileState::Missing && !missing) continue;  // made meanwhile: lock the file
            state_ = state;
            lock_.Reset(folder.Take());
            held_ = true;
            return;
        }
    }

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return held_; }
    FileState State() const { return state_; }
    bool NotRegular() const { return notRegular_; }
    int FileDescriptor() const { return state_ == FileState::Read ? lock_.Get() : -1; }
    mode_t Mode() const { return mode_; }

    static fs::path ParentOf(const fs::path& file)
    {
        const fs::path parent = file.parent_path();
        return parent.empty() ? fs::path(".") : parent;
    }

private:
    Descriptor lock_;
    FileState state_ = FileState::Missing;
    bool notRegular_ = false;
    bool held_ = false;
    mode_t mode_ = 0644;
};

bool WriteAll(int fd, const char* data, std::size_t size)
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

int SyncDescriptor(int fd)
{
    int result = 0;
    do result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

// Makes a finished rename or removal survive a power cut; the change is in place either way.
void SyncFolder(const fs::path& folder)
{
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) SyncDescriptor(fd.Get());
}

bool IsUniqueSuffix(std::string_view text)
{
    return text.size() == UniqueSuffixLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::string StemOf(const fs::path& file, std::string_view scratchStem)
{
    return scratchStem.empty() ? file.filename().string() : std::string(scratchStem);
}

// Removes "<stem>.XXXXXX" copies, and "<stem>" itself when that is another name than the file's.
void RemoveLeftovers(const fs::path& file, const std::string& stem)
{
    const fs::path folder = FileLock::ParentOf(file);
    std::error_code error;
    bool removed = false;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool fixedName = name == stem && stem != file.filename().string();
        const bool uniqueName = name.size() == stem.size() + 1 + UniqueSuffixLength && name.starts_with(stem) &&
                                name[stem.size()] == '.' && IsUniqueSuffix(std::string_view(name).substr(stem.size() + 1));
        if (!fixedName && !uniqueName) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(it->path().c_str()) == 0)
            removed = true;
    }
    if (removed) SyncFolder(folder);
}

bool WriteScratchAndRename(const fs::path& file, std::string_view bytes, mode_t mode, const RewriteOptions& options)
{
    const fs::path folder = FileLock::ParentOf(file);
    std::string name = (folder / (StemOf(file, options.ScratchStem) + ".XXXXXX")).string();
    const RewriteStep failAt = RewriteFault::Current();
    const int created = failAt == RewriteStep::Create ? -1 : ::mkostemp(name.data(), O_CLOEXEC);
    if (created < 0) return false;
    Descriptor fd(created);
    ::fchmod(fd.Get(), mode);

    // A full disk part-way: the injected fault writes half the bytes, then stops.
    const bool failWrite = failAt == RewriteStep::Write;
    bool ok = WriteAll(fd.Get(), bytes.data(), failWrite ? bytes.size() / 2 : bytes.size()) && !failWrite;
    ok = ok && failAt != RewriteStep::Sync && SyncDescriptor(fd.Get()) == 0;
    const int closed = ::close(fd.Take());
    ok = ok && closed == 0 && failAt != RewriteStep::Flush;
    // rename() replaces the old file in one step: the name always holds the whole old or whole new file.
    ok = ok && failAt != RewriteStep::Rename && ::rename(name.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(name.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace

RewriteFault::RewriteFault(RewriteStep step) : outer_(CurrentFault.exchange(step)) {}

RewriteFault::~RewriteFault() { CurrentFault.store(outer_); }

RewriteStep RewriteFault::Current() { return CurrentFault.load(); }

FileBytes ReadFileBytes(const fs::path& file, std::size_t limit)
{
    struct stat info {};
    FileState state = FileState::Missing;
    const Descriptor fd(OpenRegular(file, state, info));
    if (!fd.Valid()) return {state, {}, false};
    return ReadDescriptor(fd.Get(), limit);
}

bool RewriteFile(const fs::path& file, const RewriteChange& change, const RewriteOptions& options)
{
    const FileLock lock(file);
    if (!lock.Held() || lock.NotRegular()) return false;
    FileBytes old{lock.State(), {}, false};
    if (lock.State() == FileState::Read) old = ReadDescriptor(lock.FileDescriptor(), options.ReadLimit);
    const std::optional<std::string> bytes = change(old);
    if (!bytes) return true;
    RemoveLeftovers(file, StemOf(file, options.ScratchStem));
    return WriteScratchAndRename(file, *bytes, lock.State() == FileState::Read ? lock.Mode() : mode_t{0644}, options);
}

bool ReplaceFile(const fs::path& file, std::string_view bytes, const RewriteOptions& options)
{
    RewriteOptions replace = options;
    replace.ReadLimit = 0;
    return RewriteFile(file, [&](const FileBytes&) { return std::optional<std::string>(bytes); }, replace);
}

bool RemoveFile(const fs::path& file)
{
    const FileLock lock(file);
    if (!lock.Held() || lock.NotRegular()) return false;
    if (lock.State() == FileState::Missing) return true;
    if (::unlink(file.c_str()) != 0) return errno == ENOENT;
    SyncFolder(FileLock::ParentOf(file));
    return true;
}

bool FileExists(const fs::path& file)
{
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0;
}

bool IsRegularFile(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool MakeFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

void RemoveLeftoverScratchCopies(const fs::path& file, std::string_view scratchStem)
{
    const FileLock lock(file);
    if (!lock.Held()) return;
    RemoveLeftovers(file, StemOf(file, scratchStem));
}
