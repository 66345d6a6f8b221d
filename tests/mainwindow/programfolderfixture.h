#pragma once

#include "game/savedgame.h"
#include "platform/files/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A program folder of its own for each test, with the ball sheet the build made; the audio module
// is the one the build laid beside the game.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(bool withSheet = true)
    {
        SetProgramFolder(dir_.path());
        SetModuleFolder(qEnvironmentVariable("VANTORIX_RUNTIME_DIR"));
        if (withSheet) CopyRuntime("Image/mainball1.bmp");
    }

    // Copies a file the build made beside the game (Image/ball3.bmp, Sounds/2.wav) into the folder.
    void CopyRuntime(const QString& relative) const
    {
        QDir().mkpath(QFileInfo(dir_.filePath(relative)).path());
        QFile::copy(qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + "/" + relative, dir_.filePath(relative));
    }

    // Every disappearing-row strip the build made.
    void CopyStrips() const
    {
        for (const int v : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21})
            CopyRuntime(QStringLiteral("Image/ball%1.bmp").arg(v));
    }
    ~ProgramFolderFixture() { SetProgramFolder({}); }

    QString File(const QString& relative) const { return dir_.filePath(relative); }

    void WriteSettings(const QByteArray& text) const
    {
        QDir().mkpath(dir_.filePath("data"));
        QFile file(File("data/set.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void WriteSavedGame(const SavedGame& saved) const
    {
        QDir().mkpath(dir_.filePath("data"));
        const SavedGameBytes bytes = EncodeSavedGame(saved);
        QFile file(File("data/s.sav"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    QByteArray ReadFile(const QString& relative) const
    {
        QFile file(File(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};
