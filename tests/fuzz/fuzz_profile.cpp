// The settings file: a setting written reads back as written, and every other line of the file
// is kept. The input is three lengths, the section, the key and the value, then the file.

#include "fuzzcheck.h"
#include "platform/files/profile.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <fstream>
#include <iterator>
#include <optional>

namespace {

QByteArrayList LinesWithoutEndings(const QByteArray& bytes)
{
    QByteArrayList lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // after the last "\n"
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

// After is before with one edit at one place: at most one line (the key's) replaced, or at most two
// lines (a key, or a section header and its key) added; every other line is the same.
bool KeepsOtherLines(const QByteArray& before, const QByteArray& after)
{
    const QByteArrayList old = LinesWithoutEndings(before);
    const QByteArrayList now = LinesWithoutEndings(after);
    qsizetype front = 0;
    while (front < old.size() && front < now.size() && old[front] == now[front]) ++front;
    qsizetype back = 0;
    while (back < old.size() - front && back < now.size() - front &&
           old[old.size() - 1 - back] == now[now.size() - 1 - back])
        ++back;
    const qsizetype oldChanged = old.size() - front - back;
    const qsizetype newChanged = now.size() - front - back;
    return oldChanged <= 1 && newChanged <= 2 && newChanged >= oldChanged;
}

// The lines of a UTF-16 file (after its mark) as UTF-8, or nothing when the text does not come back
// byte for byte from its decoding: a lone surrogate or an odd last byte cannot be kept by a rewrite.
std::optional<QByteArray> Utf16AsUtf8(const QByteArray& bytes)
{
    const bool little = bytes.startsWith("\xFF\xFE");
    if (!little && !bytes.startsWith("\xFE\xFF")) return std::nullopt;
    const auto encoding = little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    const QByteArray body = bytes.mid(2);
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(body);
    QStringEncoder encoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    if (decoder.hasError() || QByteArray(encoder.encode(text)) != body) return std::nullopt;
    return text.toUtf8();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    const std::size_t sectionLength = data[0] % 16;
    const std::size_t keyLength = data[1] % 16;
    const std::size_t valueLength = data[2] % 64;
    if (size < 3 + sectionLength + keyLength + valueLength) return 0;
    const char* text = reinterpret_cast<const char*>(data) + 3;
    const QString section = QString::fromUtf8(text, static_cast<qsizetype>(sectionLength));
    const QString key = QString::fromUtf8(text + sectionLength, static_cast<qsizetype>(keyLength));
    const QString value = QString::fromUtf8(text + sectionLength + keyLength, static_cast<qsizetype>(valueLength));
    const std::size_t fileAt = 3 + sectionLength + keyLength + valueLength;
    const QByteArray before(text + fileAt - 3, static_cast<qsizetype>(size - fileAt));

    const QString path = QString::fromStdString((FuzzFolder() / "set.ini").string());
    WriteFuzzFile(path.toStdString(), std::string_view(before.constData(), static_cast<std::size_t>(before.size())));

    const bool written = WriteProfileString(path, section, key, value);
    const QByteArray after = ReadAll(path);
    if (!written) {
        FUZZ_CHECK(after == before);
        return 0;
    }
    FUZZ_CHECK(ReadProfileString(path, section, key, 1 << 20) == value);
    const bool utf16 = before.startsWith("\xFF\xFE") || before.startsWith("\xFE\xFF");
    if (!utf16) FUZZ_CHECK(KeepsOtherLines(before, after));
    // A UTF-16 file keeps its form and its other lines, compared as text.
    const auto textBefore = Utf16AsUtf8(before);
    if (textBefore) {
        FUZZ_CHECK(after.left(2) == before.left(2));
        const auto textAfter = Utf16AsUtf8(after);
        FUZZ_CHECK(textAfter && KeepsOtherLines(*textBefore, *textAfter));
    }

    // Written once more with the same value, the file stays as it is.
    FUZZ_CHECK(WriteProfileString(path, section, key, value));
    FUZZ_CHECK(ReadAll(path) == after);
    return 0;
}
