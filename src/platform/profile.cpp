#include "platform/profile.h"

#include <QByteArrayList>
#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

// One line of the file as it stands on disk, with its "\n" or "\r\n" (the last line may have none).
using Lines = QByteArrayList;

std::optional<Lines> ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    Lines lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(start, end - start));
        start = end;
    }
    return lines;
}

bool WriteLines(const QString& path, const Lines& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const QByteArray& line : lines)
        if (file.write(line) != line.size()) return false;  // QSaveFile drops the scratch copy
    return file.commit();
}

bool HasLineEnd(const QByteArray& line) { return line.endsWith('\n'); }

// The line ending the file already uses, so lines we add match it; LF for a new file.
QByteArray LineEndOf(const Lines& lines)
{
    for (const QByteArray& line : lines)
        if (HasLineEnd(line)) return line.endsWith("\r\n") ? "\r\n" : "\n";
    return "\n";
}

QByteArray Trimmed(const QByteArray& line) { return line.trimmed(); }

bool SameName(const QByteArray& fileName, const QString& name)
{
    return QString::fromUtf8(fileName).compare(name, Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<QByteArray> SectionOf(const QByteArray& line)
{
    const QByteArray text = Trimmed(line);
    if (!text.startsWith('[')) return std::nullopt;
    const qsizetype close = text.indexOf(']');
    return Trimmed(text.mid(1, close < 0 ? -1 : close - 1));
}

struct KeyLine {
    QByteArray name;
    QByteArray value;
};

// The key and value of a "name=value" line; nullopt for comments, blank lines and lines without '='.
std::optional<KeyLine> KeyOf(const QByteArray& line)
{
    const QByteArray text = Trimmed(line);
    if (text.isEmpty() || text.startsWith(';') || text.startsWith('#') || text.startsWith('[')) return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    if (equals <= 0) return std::nullopt;
    KeyLine key{Trimmed(text.left(equals)), Trimmed(text.mid(equals + 1))};
    if (key.name.isEmpty()) return std::nullopt;
    return key;
}

// The lines [first, last) of the first section named `section`: first is its header line.
struct SectionRange {
    qsizetype first = -1;
    qsizetype last = -1;
};

SectionRange FindSection(const Lines& lines, const QString& section, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i]);
        if (!name || !SameName(*name, section)) continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !SectionOf(lines[end])) ++end;
        return {i, end};
    }
    return {};
}

qsizetype FindKey(const Lines& lines, SectionRange range, const QString& key)
{
    for (qsizetype i = range.first + 1; i < range.last; ++i) {
        const auto line = KeyOf(lines[i]);
        if (line && SameName(line->name, key)) return i;
    }
    return -1;
}

bool StorableAsLine(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

bool StorableKey(const QString& key)
{
    return !key.isEmpty() && StorableAsLine(key) && !key.contains(QLatin1Char('=')) &&
           !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('#'));
}

bool StorableSection(const QString& section)
{
    return !section.isEmpty() && StorableAsLine(section) && !section.contains(QLatin1Char(']'));
}

}  // namespace

QString ReadProfileString(const QString& path, const QString& section, const QString& key, int capacity)
{
    if (capacity <= 1) return {};
    const auto lines = ReadLines(path);
    if (!lines) return {};
    const SectionRange range = FindSection(*lines, section.trimmed());
    if (range.first < 0) return {};
    const qsizetype at = FindKey(*lines, range, key.trimmed());
    if (at < 0) return {};
    return QString::fromUtf8(KeyOf((*lines)[at])->value).left(capacity - 1);
}

QStringList ReadProfileKeys(const QString& path, const QString& section, int capacity)
{
    QStringList names;
    const auto lines = ReadLines(path);
    if (!lines) return names;
    const SectionRange range = FindSection(*lines, section.trimmed());
    if (range.first < 0) return names;
    qsizetype room = capacity - 1;  // the NUL that closes the list
    for (qsizetype i = range.first + 1; i < range.last; ++i) {
        const auto line = KeyOf((*lines)[i]);
        if (!line) continue;
        const QString name = QString::fromUtf8(line->name);
        if (name.size() + 1 <= room) {
            names.append(name);
            room -= name.size() + 1;
            continue;
        }
        if (room > 1) names.append(name.left(room - 1));
        break;
    }
    return names;
}

bool WriteProfileString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (!StorableSection(sectionName) || !StorableKey(keyName) || !StorableAsLine(value)) return false;

    Lines lines;
    if (QFile::exists(path)) {
        auto existing = ReadLines(path);
        if (!existing) return false;  // unreadable: rewriting it would lose what it holds
        lines = std::move(*existing);
    }
    const QByteArray lineEnd = LineEndOf(lines);
    const QByteArray keyText = keyName.toUtf8() + '=' + value.toUtf8();

    const SectionRange range = FindSection(lines, sectionName);
    if (range.first < 0) {
        if (!lines.isEmpty() && !HasLineEnd(lines.last())) lines.last() += lineEnd;
        lines.append('[' + sectionName.toUtf8() + ']' + lineEnd);
        lines.append(keyText + lineEnd);
        return WriteLines(path, lines);
    }

    const qsizetype at = FindKey(lines, range, keyName);
    if (at >= 0) {
        // Keep the key's spelling and the line's own ending; "Sound = False" becomes "Sound=True".
        const QByteArray& old = lines[at];
        const QByteArray ending = old.endsWith("\r\n") ? "\r\n" : old.endsWith('\n') ? "\n" : "";
        lines[at] = KeyOf(old)->name + '=' + value.toUtf8() + ending;
        return WriteLines(path, lines);
    }

    // A new key goes after the section's last non-blank line, before the blank lines that part it
    // from the next section.
    qsizetype insertAt = range.last;
    while (insertAt - 1 > range.first && Trimmed(lines[insertAt - 1]).isEmpty()) --insertAt;
    if (!HasLineEnd(lines[insertAt - 1])) lines[insertAt - 1] += lineEnd;
    lines.insert(insertAt, keyText + lineEnd);
    return WriteLines(path, lines);
}

bool DeleteProfileSection(const QString& path, const QString& section)
{
    if (!QFile::exists(path)) return true;
    auto lines = ReadLines(path);
    if (!lines) return false;
    const QString sectionName = section.trimmed();
    bool removed = false;
    for (SectionRange range = FindSection(*lines, sectionName); range.first >= 0;
         range = FindSection(*lines, sectionName, range.first)) {
        lines->remove(range.first, range.last - range.first);
        removed = true;
    }
    if (!removed) return true;
    return WriteLines(path, *lines);
}
