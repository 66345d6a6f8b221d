#pragma once

// The files a process has mapped, from /proc/<pid>/maps: which libraries it has loaded so far.
#include <QFile>
#include <QString>
#include <QStringList>

// The distinct mapped files of process `pid` ("self": this process) whose paths contain `part`.
inline QStringList MappedFiles(const QString& part, const QString& pid = QStringLiteral("self"))
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no maps of process %1)").arg(pid)};
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0) continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash));
        if (file.contains(part) && !files.contains(file)) files << file;
    }
    return files;
}

// The optional libraries that only the audio and network modules may bring in: SDL2, SDL2_mixer,
// FluidSynth and libcurl.
inline QStringList MappedOptionalLibraries(const QString& pid = QStringLiteral("self"))
{
    QStringList files;
    for (const char* part : {"SDL", "fluidsynth", "curl"}) files += MappedFiles(QString::fromLatin1(part), pid);
    return files;
}
