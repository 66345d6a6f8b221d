#pragma once

// The main window's tests: a program folder of its own for each test.

#include "game/savedgame.h"
#include "platform/programfolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A program folder of its own for each test, with the ball sheet the build made.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(bool withSheet = true)
    {
        SetProgramFolder(dir_.path());
        if (withSheet) {
            QDir().mkpath(dir_.filePath("Image"));
            const QString runtime = qEnvironmentVariable("VANTORIX_RUNTIME_DIR");
            QFile::copy(runtime + "/Image/mainball1.bmp", dir_.filePath("Image/mainball1.bmp"));
        }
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
