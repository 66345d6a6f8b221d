// The real executable and its optional libraries: it links none of SDL, FluidSynth and libcurl;
// a start with sound and music off maps none of them, a start with either on loads the audio
// module at once, and a game without its module starts and plays on in silence.

#include "gamefolder.h"
#include "mappedfiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace {

// What `program` prints for the executable; empty when it could not run.
QString ToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// Starts the game of `folder` with `settings` and waits until its start-up has read the settings
// and made the high-score file; false when it did not get there.
bool StartGame(QProcess& game, const GameFolder& folder, const QByteArray& settings)
{
    if (!settings.isEmpty()) folder.Write("data/set.ini", settings);
    game.setProcessChannelMode(QProcess::SeparateChannels);
    game.start(folder.Path("vantorix"), {});
    if (!game.waitForStarted(10000)) return false;
    const QString topList = folder.Path("data/toplist.txt");
    return QTest::qWaitFor([&] { return QFile::exists(topList); }, 20000) && game.state() == QProcess::Running;
}

// Ends the game as the window system would; false when it did not end with status 0.
bool EndGame(QProcess& game)
{
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    return game.waitForFinished(10000) && game.exitStatus() == QProcess::NormalExit && game.exitCode() == 0;
}

}  // namespace

class ModulesTest : public QObject {
    Q_OBJECT
private slots:
    void ExecutableLinksNoOptionalLibrary_data();
    void ExecutableLinksNoOptionalLibrary();
    void StartLoadsOnlyWhatTheSettingsNeed_data();
    void StartLoadsOnlyWhatTheSettingsNeed();
    void GameWithoutItsModuleIsSilent();
};

void ModulesTest::ExecutableLinksNoOptionalLibrary_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // The libraries it names itself, and every library the dynamic loader maps at its start.
    QTest::newRow("readelf -d") << "readelf" << QStringList{"-d", VANTORIX_EXECUTABLE};
    QTest::newRow("ldd") << "ldd" << QStringList{VANTORIX_EXECUTABLE};
}

void ModulesTest::ExecutableLinksNoOptionalLibrary()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const QString output = ToolOutput(program, arguments);
    QVERIFY2(output.contains("libQt6Core"), qPrintable(program + " gave no list of libraries"));
    const QRegularExpression optional(QStringLiteral("libcurl|libSDL2|libfluidsynth"));
    QVERIFY2(!output.contains(optional), qPrintable(output));
}

void ModulesTest::StartLoadsOnlyWhatTheSettingsNeed_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("audio");
    QTest::newRow("no settings file") << QByteArray() << false;
    QTest::newRow("sound and music off") << QByteArray("[Settings]\r\nSound=False\r\nBackgroundMusic=False\r\n") << false;
    QTest::newRow("sound on") << QByteArray("[Settings]\r\nSound=True\r\n") << true;
    QTest::newRow("music on") << QByteArray("[Settings]\r\nBackgroundMusic=True\r\n") << true;
}

void ModulesTest::StartLoadsOnlyWhatTheSettingsNeed()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, audio);
    const GameFolder folder;
    QProcess game;
    QVERIFY(StartGame(game, folder, settings));
    const QString pid = QString::number(game.processId());
    if (audio) {
        QCOMPARE(MappedFiles("vantorix-audio.so", pid).size(), 1);
        QVERIFY(!MappedFiles("libSDL2_mixer", pid).isEmpty());
    } else {
        QCOMPARE(MappedFiles("vantorix-audio.so", pid), QStringList());
        QCOMPARE(MappedOptionalLibraries(pid), QStringList());
    }
    QVERIFY(EndGame(game));
    QCOMPARE(game.readAllStandardError().count("cannot load the module"), 0);
}

void ModulesTest::GameWithoutItsModuleIsSilent()
{
    const GameFolder folder(false);
    QProcess game;
    QVERIFY(StartGame(game, folder, "[Settings]\r\nSound=True\r\nBackgroundMusic=True\r\n"));
    QCOMPARE(MappedOptionalLibraries(QString::number(game.processId())), QStringList());
    QVERIFY(EndGame(game));
    const QByteArray told = game.readAllStandardError();
    QCOMPARE(told.count("cannot load the module"), 1);
    QVERIFY2(told.contains("vantorix-audio.so (the file is missing); the game plays without sound and music\n"),
             told.constData());
}

QTEST_GUILESS_MAIN(ModulesTest)
#include "tst_modules.moc"
