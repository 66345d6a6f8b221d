#include "platform/files/profile.h"

#include "base/filerewrite.h"

#include <QByteArrayList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

// One line of the file as it stands on disk, with its "\n" or "\r\n" (the last line may have none).
using Lines = QByteArrayList;

// How the file's text is stored. Editors save a byte-order mark in front of UTF-8, and UTF-16
// files always carry one; a file is written back in the form it was read in.
enum class TextForm { Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// The lines in UTF-8 whatever the file's form, and that form.
struct ProfileText {
    TextForm Form = TextForm::Utf8;
    Lines Text;
};

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

// Text of the file as it is: QString::fromUtf8 would drop a U+FEFF at the start of a name or value.
QString FromFileText(const QByteArray& utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

Lines SplitLines(const QByteArray& bytes)
{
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

QByteArray FromUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    // The mark is already taken off: a second one belongs to the text and is kept.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    return text.toUtf8();
}

QByteArray ToUtf16(const QByteArray& utf8, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return encoder.encode(FromFileText(utf8));
}

// The text of a file as read; nothing when it exists but cannot be read whole.
std::optional<ProfileText> DecodeProfile(const FileBytes& file)
{
    if (file.State == FileState::Unreadable || file.Truncated) return std::nullopt;
    const QByteArray bytes = QByteArray::fromStdString(file.Bytes);
    ProfileText profile;
    if (bytes.startsWith(Utf8Mark)) {
        profile.Form = TextForm::Utf8WithMark;
        profile.Text = SplitLines(bytes.mid(Utf8Mark.size()));
    } else if (bytes.startsWith(Utf16LEMark)) {
        profile.Form = TextForm::Utf16LE;
        profile.Text = SplitLines(FromUtf16(bytes.mid(2), QStringConverter::Utf16LE));
    } else if (bytes.startsWith(Utf16BEMark)) {
        profile.Form = TextForm::Utf16BE;
        profile.Text = SplitLines(FromUtf16(bytes.mid(2), QStringConverter::Utf16BE));
    } else {
        profile.Text = SplitLines(bytes);
    }
    return profile;
}

std::string EncodeProfile(const ProfileText& profile)
{
    const QByteArray utf8 = profile.Text.join();
    switch (profile.Form) {
    case TextForm::Utf8WithMark: return (Utf8Mark + utf8).toStdString();
    case TextForm::Utf16LE: return (Utf16LEMark + ToUtf16(utf8, QStringConverter::Utf16LE)).toStdString();
    case TextForm::Utf16BE: return (Utf16BEMark + ToUtf16(utf8, QStringConverter::Utf16BE)).toStdString();
    case TextForm::Utf8: break;
    }
    return utf8.toStdString();
}

std::optional<Lines> ReadLines(const QString& path)
{
    const auto profile = DecodeProfile(ReadFileBytes(path.toStdString(), RewriteOptions{}.ReadLimit));
    if (!profile) return std::nullopt;
    return profile->Text;
}

// Changes the file's lines under its lock and writes them back in the file's form. edit returns
// false to leave the file as it is. False when the file exists but cannot be read, or cannot be
// written.
bool EditLines(const QString& path, const std::function<bool(Lines&)>& edit)
{
    bool readable = true;
    const bool written = RewriteFile(
        path.toStdString(),
        [&](const FileBytes& old) -> std::optional<std::string> {
            auto profile = DecodeProfile(old);
            readable = profile.has_value();
            if (!profile || !edit(profile->Text)) return std::nullopt;  // unreadable: rewriting it would lose what it holds
            return EncodeProfile(*profile);
        });
    return written && readable;
}

bool HasLineEnd(const QByteArray& line) { return line.endsWith('\n'); }

// Gives a last line without "\n" the file's line ending; a last line that ends in a lone "\r"
// of a CRLF file only lacks the "\n".
void EndLine(QByteArray& line, const QByteArray& lineEnd)
{
    if (HasLineEnd(line)) return;
    line += line.endsWith('\r') && lineEnd == "\r\n" ? QByteArray("\n") : lineEnd;
}

// The line ending the file already uses, so lines we add match it; LF for a new file.
QByteArray LineEndOf(const Lines& lines)
{
    for (const QByteArray& line : lines)
        if (HasLineEnd(line)) return line.endsWith("\r\n") ? "\r\n" : "\n";
    return "\n";
}

QByteArray Trimmed(const QByteArray& line) { return line.trimmed(); }

bool IsQuoted(const QByteArray& value)
{
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// A value in matching double or single quotes reads without them: Sound="True" is True.
QByteArray Unquoted(const QByteArray& value) { return IsQuoted(value) ? value.mid(1, value.size() - 2) : value; }

// The stored form of a value: quoted when reading would otherwise change it (blanks at either end,
// or quotes of its own around it).
QByteArray StoredValue(const QString& value)
{
    const QByteArray text = value.toUtf8();
    return text != Trimmed(text) || IsQuoted(text) ? '"' + text + '"' : text;
}

bool SameName(const QByteArray& fileName, const QString& name)
{
    return FromFileText(fileName).compare(name, Qt::CaseInsensitive) == 0;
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
    KeyLine key{Trimmed(text.left(equals)), Unquoted(Trimmed(text.mid(equals + 1)))};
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
    return FromFileText(KeyOf((*lines)[at])->value).left(capacity - 1);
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
        const QString name = FromFileText(line->name);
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

    return EditLines(
        path,
        [&](Lines& lines) {
            const QByteArray lineEnd = LineEndOf(lines);
            const QByteArray keyText = keyName.toUtf8() + '=' + StoredValue(value);

            const SectionRange range = FindSection(lines, sectionName);
            if (range.first < 0) {
                if (!lines.isEmpty()) EndLine(lines.last(), lineEnd);
                lines.append('[' + sectionName.toUtf8() + ']' + lineEnd);
                lines.append(keyText + lineEnd);
                return true;
            }

            const qsizetype at = FindKey(lines, range, keyName);
            if (at >= 0) {
                // Keep the key's spelling and the line's own ending; "Sound = False" becomes "Sound=True".
                const QByteArray& old = lines[at];
                const QByteArray ending = old.endsWith("\r\n") ? "\r\n" : old.endsWith('\n') ? "\n" : "";
                lines[at] = KeyOf(old)->name + '=' + StoredValue(value) + ending;
                return true;
            }

            // A new key goes after the section's last non-blank line, before the blank lines that part
            // it from the next section.
            qsizetype insertAt = range.last;
            while (insertAt - 1 > range.first && Trimmed(lines[insertAt - 1]).isEmpty()) --insertAt;
            EndLine(lines[insertAt - 1], lineEnd);
            lines.insert(insertAt, keyText + lineEnd);
            return true;
        });
}

bool DeleteProfileSection(const QString& path, const QString& section)
{
    const QString sectionName = section.trimmed();
    return EditLines(path, [&](Lines& lines) {
        bool removed = false;
        for (SectionRange range = FindSection(lines, sectionName); range.first >= 0;
             range = FindSection(lines, sectionName, range.first)) {
            lines.remove(range.first, range.last - range.first);
            removed = true;
        }
        return removed;
    });
}
