#pragma once

// A program folder of its own for a test of the real executable: a copy of the executable (the
// program folder is the executable's real folder), the modules the build made beside it (unless
// told otherwise), the generated pictures and sounds, and an empty data folder. The test defines
// VANTORIX_EXECUTABLE and VANTORIX_RUNTIME_DIR.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

class GameFolder {
public:
    explicit GameFolder(bool withModules = true)
    {
        QVERIFY(dir_.isValid());
        const QString runtime = QStringLiteral(VANTORIX_RUNTIME_DIR);
        QVERIFY(QFile::copy(QStringLiteral(VANTORIX_EXECUTABLE), Path("vantorix")));
        QVERIFY(QFile::setPermissions(Path("vantorix"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::link(runtime + "/Image", Path("Image")));
        QVERIFY(QFile::link(runtime + "/Sounds", Path("Sounds")));
        if (withModules)
            for (const char* module : {"vantorix-audio.so", "vantorix-net.so"}) QVERIFY(QFile::link(runtime + "/" + module, Path(module)));
        QVERIFY(QDir().mkdir(Path("data")));
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }

    void Write(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(Path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

private:
    QTemporaryDir dir_;
};
