#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The one way the game's data files (the saved game, the settings file, the high-score file) are
// read, replaced and removed. A rewrite holds an exclusive advisory lock (flock) on the file for
// its whole read, change and rename, so that two copies of the game rewriting the same file run
// one after the other; it writes a scratch copy with a name of its own beside the file, checks
// every write, fsyncs it and renames it over the file, then fsyncs the folder. On any failure the
// old file stays byte for byte and the scratch copy is removed.

enum class FileState {
    Read,        // a regular file, read
    Missing,     // no file of that name
    Unreadable,  // a file that cannot be read, or that is not a regular file (folder, pipe, device)
};

struct FileBytes {
    FileState State = FileState::Missing;
    std::string Bytes;       // the first bytes of the file, at most the limit asked for
    bool Truncated = false;  // the file holds more than the limit
};

// Reads a data file without waiting: a named pipe or a device reads as unreadable at once.
FileBytes ReadFileBytes(const std::filesystem::path& file, std::size_t limit);

// The step of a rewrite that fails on purpose, as a full disk or a broken file system would.
enum class RewriteStep {
    None,
    Create,  // the scratch copy cannot be created
    Write,   // the disk fills after half the bytes
    Flush,   // the close of the scratch copy reports a deferred write error
    Sync,    // fsync of the scratch copy fails
    Rename,  // the rename over the file fails
};

// The fault hook of every rewrite. The game never sets one; a test holds one for a scope, and each
// rewrite in that scope fails at its step. Scopes nest: the outer fault comes back at the end.
class RewriteFault {
public:
    explicit RewriteFault(RewriteStep step);
    ~RewriteFault();
    RewriteFault(const RewriteFault&) = delete;
    RewriteFault& operator=(const RewriteFault&) = delete;

    // The step that fails now: None outside every scope.
    static RewriteStep Current();

private:
    RewriteStep outer_;
};

struct RewriteOptions {
    std::size_t ReadLimit = std::size_t{16} << 20;  // bytes of the old file handed to the change
    // The scratch copy is named ScratchStem (the file's own name when empty) followed by "." and six
    // characters of its own, so that concurrent writers never share one.
    std::string ScratchStem;
};

// The new content of the file made from the old one, or nothing to leave the file as it is.
using RewriteChange = std::function<std::optional<std::string>(const FileBytes& old)>;

// Locks the file, hands its current content to change and, when change gives new bytes, replaces
// the file with them. A name that holds something other than a regular file is never replaced.
// False when the lock, a write or the rename failed; true when the file holds the new bytes or
// change left it as it was.
bool RewriteFile(const std::filesystem::path& file, const RewriteChange& change, const RewriteOptions& options = {});

// Replaces the file with bytes, whatever it held.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, const RewriteOptions& options = {});

// Removes the file under its lock. True when no file of that name is left (also when there was
// none); a folder, pipe or device of that name is left alone and gives false.
bool RemoveFile(const std::filesystem::path& file);

// Whether anything of that name exists.
bool FileExists(const std::filesystem::path& file);

// Whether a regular file (or a link to one) of that name exists: not a folder, pipe or device.
bool IsRegularFile(const std::filesystem::path& file);

// Makes the folder and the folders above it as needed; true when it exists afterwards.
bool MakeFolder(const std::filesystem::path& folder);

// Removes the scratch copies of the file that a writer killed before its rename left behind,
// and a leftover named ScratchStem itself when that is not the file's own name. Runs under the
// file's lock, so a rewrite in progress in another copy of the game keeps its scratch copy.
void RemoveLeftoverScratchCopies(const std::filesystem::path& file, std::string_view scratchStem = {});
