#pragma once

#include <QByteArray>
#include <QString>

// Every runtime file beside the program (the WAV effects, the MIDI tracks, the disappearing-row
// strips, the ball sheet) is read whole into memory here and decoded from there, so that no
// library ever opens such a path itself.

// The largest runtime file the game reads. Its own files stay far below: the ball sheet is
// 256,662 bytes, a strip 66,150, the longest effect 79,424 and a track 5,693 (the largest picture
// compiled in, 667,374); 4 MiB is sixteen times the largest runtime file, and still a small read.
inline constexpr qsizetype AssetFileLimit = 4 * 1024 * 1024;

enum class AssetState {
    Read,        // a regular file (or a link to one) of at most AssetFileLimit bytes, read whole
    Missing,     // nothing of that name
    Unreadable,  // a folder, pipe, device or other non-regular file, or a read that failed
    TooLarge,    // a regular file of more than AssetFileLimit bytes
};

struct AssetFile {
    AssetState State = AssetState::Missing;
    QByteArray Bytes;  // the whole file when State is Read, else empty

    bool IsRead() const { return State == AssetState::Read; }
    // Why the file could not be read, for a message: "the file is missing" and the like.
    QString Fault() const;
};

// Reads a runtime file without waiting: a named pipe, a device (also behind a link) or a folder
// is unreadable at once and never opened for reading. A resource path (":/...") is read from
// the program's own resources.
AssetFile ReadAssetFile(const QString& path);
