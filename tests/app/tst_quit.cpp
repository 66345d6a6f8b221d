// The real executable on the offscreen platform: a quit signal saves the running game and ends the
// program with status 0, also after a broken pipe; with no display the program says so in one line
// and ends with status 1, and a quit signal also ends the notice of a missing picture.

#include "boardprint.h"
#include "gamefolder.h"
#include "game/savedgame.h"
#include "platform/ui/displaycheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

SavedGame TwentyBalls()
{
    SavedGame saved;
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 5; ++y) saved.Board(x, y) = static_cast<std::uint8_t>(1 + (x + y) % 7);
    saved.Score = 140;
    saved.PlaySeconds = 100;
    return saved;
}

// Whether the program's main thread sleeps in poll(): its event loop is waiting, with nothing
// left to do, for the next event.
bool WaitsInItsEventLoop(const QProcess& program)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(program.processId()));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
}

}  // namespace

Q_DECLARE_METATYPE(SavedGame)

class QuitTest : public QObject {
    Q_OBJECT
private slots:
    void QuitSignalSavesTheGame_data();
    void QuitSignalSavesTheGame();
    void BrokenPipeLeavesTheGameRunning_data();
    void BrokenPipeLeavesTheGameRunning();
    void NoDisplayIsSaidInOneLine();
    void QuitSignalEndsTheMissingPictureNotice();
};

void QuitTest::QuitSignalSavesTheGame_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("music");
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    QTest::newRow("SIGINT") << SIGINT << false;
    // With the music playing, the player and the sound device close with the program: no crash, no hang.
    QTest::newRow("SIGTERM with the music on") << SIGTERM << true;
}

void QuitTest::QuitSignalSavesTheGame()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, music);
    const GameFolder folder;
    folder.Write("data/set.ini", music ? "[Settings]\r\nAutoSave=True\r\nBackgroundMusic=True\r\n"
                                       : "[Settings]\r\nAutoSave=True\r\n");
    const SavedGame saved = TwentyBalls();
    QVERIFY(WriteSavedGame(folder.Path("data/s.sav").toStdString(), saved));
    // Scratch copies of a save killed before its rename: start-up removes them.
    folder.Write("data/s.sav.Ab12Cd", "half a save");
    folder.Write("data/toplist2.txt.Qw12Er", "half a list");

    QProcess game;
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(folder.Path("vantorix"), {});
    QVERIFY(game.waitForStarted(10000));
    // The high-score file is made at start-up, once the quit signals are routed into the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.Path("data/toplist.txt")), 20000);
    // Two seconds of play on the game's own clock: the running time is what is saved, and no
    // event of the program marks it, so this wait stays in real time.
    QTest::qWait(2200);
    QCOMPARE(::kill(static_cast<pid_t>(game.processId()), signalNumber), 0);

    QVERIFY2(game.waitForFinished(10000), "the game did not end after the signal");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    const auto after = ReadSavedGame(folder.Path("data/s.sav").toStdString());
    QVERIFY(after);
    QCOMPARE(after->Board, saved.Board);
    QCOMPARE(after->Score, saved.Score);
    QVERIFY2(after->PlaySeconds >= saved.PlaySeconds + 2, qPrintable(QString::number(after->PlaySeconds)));
    QCOMPARE(QDir(folder.Path("data")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"s.sav", "set.ini", "toplist.txt"}));
}

void QuitTest::BrokenPipeLeavesTheGameRunning_data()
{
    QTest::addColumn<bool>("readerGone");
    QTest::newRow("a stray SIGPIPE") << false;
    // Standard error is a pipe whose reader closed before the start: every diagnostic fails.
    QTest::newRow("standard error without a reader") << true;
}

void QuitTest::BrokenPipeLeavesTheGameRunning()
{
    QFETCH(bool, readerGone);
    const GameFolder folder;
    folder.Write("data/set.ini", "[Settings]\r\nAutoSave=True\r\n");

    QProcess game;
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    int ends[2] = {-1, -1};
    if (readerGone) {
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        ::close(ends[0]);
        const int writeEnd = ends[1];
        game.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDERR_FILENO); });
        // The toolkit's report of its plugins: diagnostics written at every start.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
        game.setProcessEnvironment(env);
    }
    game.start(folder.Path("vantorix"), {});
    const bool started = game.waitForStarted(10000);
    if (readerGone) ::close(ends[1]);
    QVERIFY(started);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.Path("data/toplist.txt")) || game.state() == QProcess::NotRunning,
                             20000);
    QVERIFY2(game.state() == QProcess::Running, "the game ended during its start");
    // A SIGPIPE that ended the game would come before the SIGTERM and show as a crash.
    if (!readerGone) QCOMPARE(::kill(static_cast<pid_t>(game.processId()), SIGPIPE), 0);
    QCOMPARE(::kill(static_cast<pid_t>(game.processId()), SIGTERM), 0);

    QVERIFY2(game.waitForFinished(10000), "the game did not end after the quit signal");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
    // The closing step saved the new game.
    QCOMPARE(QFileInfo(folder.Path("data/s.sav")).size(), qint64(SavedGameSize));
    const auto after = ReadSavedGame(folder.Path("data/s.sav").toStdString());
    QVERIFY(after);
    QCOMPARE(after->Score, 0);
    QVERIFY(after->Board.CountEmpty() < CellCount);
}

void QuitTest::NoDisplayIsSaidInOneLine()
{
    const GameFolder folder;
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    game.setProcessEnvironment(env);
    game.start(folder.Path("vantorix"), {});
    QVERIFY(game.waitForStarted(10000));
    QVERIFY(game.waitForFinished(20000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
    QCOMPARE(game.exitCode(), 1);
    QCOMPARE(game.readAllStandardError(), QByteArray(NoDisplayMessage) + '\n');
    QVERIFY(!QFile::exists(folder.Path("data/toplist.txt")));
}

void QuitTest::QuitSignalEndsTheMissingPictureNotice()
{
    const GameFolder folder;
    QVERIFY(QFile::remove(folder.Path("Image")));
    QVERIFY(QDir().mkdir(folder.Path("Image")));  // no ball sheet: the game says so in a box
    QProcess game;
    game.start(folder.Path("vantorix"), {});
    QVERIFY(game.waitForStarted(10000));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += game.readAllStandardError()).contains("mainball1.bmp is missing"), 20000);
    // The box is up: after the line, the program's next wait for events is the box's own.
    QTRY_VERIFY_WITH_TIMEOUT(WaitsInItsEventLoop(game), 20000);
    QCOMPARE(::kill(static_cast<pid_t>(game.processId()), SIGTERM), 0);
    QVERIFY2(game.waitForFinished(10000), "the notice stayed up after the signal");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 1);
}

QTEST_GUILESS_MAIN(QuitTest)
#include "tst_quit.moc"
