#pragma once

// Short MIDI tracks for the music tests, written by the game's own MIDI writer.
#include "smfwriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

constexpr std::uint32_t ShortTrackTicksPerQuarter = 480;

// A track of `quarters` quarter notes at `perMinute` a minute (by default 120, half a second each):
// one soft chord on the piano for the whole length. Its length in ticks is quarters * 480 at any tempo.
inline std::vector<std::uint8_t> ShortTrackBytes(int quarters, int key = 72, int perMinute = 120)
{
    smf::Track track;
    track.Tempo(0, perMinute);
    track.Program(0, 0, 0);
    const auto length = static_cast<std::uint32_t>(quarters) * ShortTrackTicksPerQuarter;
    for (int interval : {0, 4, 7}) track.Note(0, length, 0, key + interval, 60);
    return smf::WriteFile({track}, static_cast<std::uint16_t>(ShortTrackTicksPerQuarter));
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool WriteShortTrack(const QString& path, int quarters, int key = 72, int perMinute = 120)
{
    const std::vector<std::uint8_t> bytes = ShortTrackBytes(quarters, key, perMinute);
    return WriteBytes(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}
