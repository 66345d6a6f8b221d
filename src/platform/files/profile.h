#pragma once

#include "base/filerewrite.h"

#include <QString>
#include <QStringList>

// Profile (INI) files: "[Section]" lines open a section, "Key=Value" lines hold its keys.
// Section and key names match without regard to letter case, blanks around the names and the
// value are ignored, and lines may end in LF or CRLF. Lines starting with ';' or '#' are comments.
// A value in matching double or single quotes reads without them. Text is UTF-8, with or without a
// byte-order mark, or UTF-16 with its mark; a write keeps the form the file had. A name that holds
// no regular file (a folder, a pipe, a device) reads as a missing file, at once, and is never
// written.
//
// A write changes only the line it concerns (or adds the lines it needs); every other line of the
// file stays byte for byte. The new file is written to a scratch copy beside it and then renamed
// over it under the file's lock, so a failed or interrupted write leaves the previous file whole and
// two copies of the game writing at once lose neither change.

// The value of `key` in `section`, cut to `capacity` - 1 characters as a buffer of `capacity`
// characters would hold it (capacity 255 gives at most 254). Empty when the file, the section or
// the key is missing, or when the value is empty.
QString ReadProfileString(const QString& path, const QString& section, const QString& key, int capacity);

// The names of the keys of `section` in file order, as many as fit a list of `capacity` characters
// where each name is followed by a NUL and the list is closed by one more NUL; a last name that
// does not fit whole is cut. Empty when the file or the section is missing.
QStringList ReadProfileKeys(const QString& path, const QString& section, int capacity);

// Sets `key` of `section` to `value`, creating the file, the section or the key as needed and
// replacing an existing value. False when the file cannot be written (the file is then unchanged)
// or when a name or the value cannot be stored as one line: a line break anywhere, '=' in the
// key, ']' in the section, or an empty section or key name.
// A value that reading would change (blanks at either end, quotes around it) is stored in double
// quotes, so it reads back as written.
bool WriteProfileString(const QString& path, const QString& section, const QString& key, const QString& value);

// Removes every "[section]" with all the lines up to the next section. True when the file now
// holds no such section (also when the file or the section was missing).
bool DeleteProfileSection(const QString& path, const QString& section);
