#pragma once

// The ways a runtime file of the game (an effect, a track, a strip, the ball sheet) can be spoiled
// in place: one table of cases that every reader of such files runs, made from the real file's
// bytes. Every case must end promptly; the readers run them under a BlockingWatchdog.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

enum class Spoil { Missing, Empty, CutAfterHeader, CutInTheMiddle, NamedPipe, Folder, LinkToZero, LinkToRandom, HugeHeader };
Q_DECLARE_METATYPE(Spoil)

// Column "spoil", one row per way.
inline void AddSpoiledFileRows()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::newRow("missing") << Spoil::Missing;
    QTest::newRow("empty") << Spoil::Empty;
    QTest::newRow("cut after the header") << Spoil::CutAfterHeader;
    QTest::newRow("cut in the middle") << Spoil::CutInTheMiddle;
    QTest::newRow("named pipe") << Spoil::NamedPipe;
    QTest::newRow("folder") << Spoil::Folder;
    QTest::newRow("link to /dev/zero") << Spoil::LinkToZero;
    QTest::newRow("link to /dev/urandom") << Spoil::LinkToRandom;
    QTest::newRow("header claims 1.5 GB") << Spoil::HugeHeader;
}

// The real file's bytes with its header claiming 1.5 GB that the file does not hold: the RIFF and
// data sizes of a WAV, the first track's length of a MIDI file, the size, height and pixel bytes of
// a BMP.
inline QByteArray WithHugeHeader(QByteArray bytes)
{
    constexpr quint32 Huge = 1'500'000'000;
    const auto put = [&](qsizetype at, quint32 value) {
        if (at >= 0 && at + 4 <= bytes.size()) qToLittleEndian(value, bytes.data() + at);
    };
    if (bytes.startsWith("RIFF")) {
        put(4, Huge + 36);
        const qsizetype data = bytes.indexOf("data");
        if (data >= 0) put(data + 4, Huge);
    } else if (bytes.startsWith("MThd")) {
        const qsizetype track = bytes.indexOf("MTrk");
        if (track >= 0 && track + 8 <= bytes.size()) qToBigEndian(Huge, bytes.data() + track + 4);
    } else if (bytes.startsWith("BM") && bytes.size() >= 54) {
        const auto width = qFromLittleEndian<qint32>(bytes.constData() + 18);
        const auto bits = qFromLittleEndian<quint16>(bytes.constData() + 28);
        const auto rowBytes = static_cast<quint32>((width * bits + 31) / 32 * 4);
        put(2, Huge);
        put(22, Huge / rowBytes);
        put(34, Huge);
    }
    return bytes;
}

// Puts the spoiled form of a file whose real bytes are `real` at path (its folder is made).
inline bool SpoilFile(const QString& path, Spoil spoil, const QByteArray& real)
{
    if (real.size() < 120 || !QDir().mkpath(QFileInfo(path).path())) return false;
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    QByteArray bytes;
    switch (spoil) {
    case Spoil::Missing: return true;
    case Spoil::NamedPipe: return ::mkfifo(name.constData(), 0600) == 0;
    case Spoil::Folder: return QDir().mkdir(path);
    case Spoil::LinkToZero: return ::symlink("/dev/zero", name.constData()) == 0;
    case Spoil::LinkToRandom: return ::symlink("/dev/urandom", name.constData()) == 0;
    case Spoil::Empty: break;
    case Spoil::CutAfterHeader: bytes = real.left(60); break;
    case Spoil::CutInTheMiddle: bytes = real.left(real.size() / 2); break;
    case Spoil::HugeHeader: bytes = WithHugeHeader(real); break;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of a file the build made beside the game ("Sounds/2.wav", "Image/ball3.bmp").
inline QByteArray RuntimeFileBytes(const QString& relative)
{
    QFile file(qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + QStringLiteral("/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
