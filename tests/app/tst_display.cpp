// The real executable on an X server of its own (Xvfb, on a display number it picks itself): when
// that server goes away the running game is still saved, and a start from a Wayland desktop opens
// X11 without a word about Wayland. Every wait is on a condition.

#include "gamefolder.h"
#include "game/savedgame.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <X11/Xlib.h>

#include <csignal>
#include <memory>
#include <utility>

namespace {

// An X error (a window that went away between listing and asking) is no reason to end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Xvfb with -displayfd: it takes the first free display number and writes it once it accepts clients.
class XServer {
public:
    XServer()
    {
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(QStringLiteral(VANTORIX_XVFB), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten",
                                                      "tcp", "-noreset"});
    }
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The display's name (":N"), empty when the server did not come up within the time.
    QString WaitReady()
    {
        QByteArray said;
        const QDeadlineTimer deadline(20000);
        while (!said.contains('\n') && !deadline.hasExpired() && server_.state() != QProcess::NotRunning)
            if (server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) said += server_.readAll();
        return said.contains('\n') ? QStringLiteral(":") + QString::fromLatin1(said.trimmed()) : QString();
    }

    // Its clients' connections break at once; SIGTERM rather than SIGKILL only lets the server
    // remove its socket file.
    void Stop()
    {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(10000)) server_.kill();
        server_.waitForFinished(10000);
    }

private:
    QProcess server_;
};

// True once a top-level window titled `title` is viewable on `display`; the test's own connection
// is closed again before it returns, so the server can go away without taking the test with it.
bool WaitForWindow(const QString& display, const char* title)
{
    XSetErrorHandler(IgnoreXError);
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(qPrintable(display)), XCloseDisplay);
    if (!connection) return false;
    const auto viewable = [&] {
        Window root = DefaultRootWindow(connection.get());
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        bool found = false;
        if (!XQueryTree(connection.get(), root, &root, &parent, &children, &count)) return false;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(connection.get(), children[i], &name) && name) {
                found = QByteArray(name) == title && XGetWindowAttributes(connection.get(), children[i], &attributes) &&
                        attributes.map_state == IsViewable;
                XFree(name);
            }
        }
        if (children) XFree(children);
        return found;
    };
    return QTest::qWaitFor(viewable, 20000);
}

// The game of `folder` on `display`, with the environment's QT_QPA_PLATFORM and anything in `set`.
void StartGame(QProcess& game, const GameFolder& folder, const QString& display,
               const QList<std::pair<QString, QString>>& set = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    env.insert(QStringLiteral("DISPLAY"), display);
    for (const auto& [name, value] : set) env.insert(name, value);
    game.setProcessEnvironment(env);
    game.start(folder.Path("vantorix"), {});
}

}  // namespace

class DisplayTest : public QObject {
    Q_OBJECT
private slots:
    void LostXServerSavesTheGame();
    void WaylandDesktopOpensX11Quietly();
};

void DisplayTest::LostXServerSavesTheGame()
{
    const GameFolder folder;
    folder.Write("data/set.ini", "[Settings]\r\nAutoSave=True\r\n");
    XServer server;
    const QString display = server.WaitReady();
    QVERIFY2(!display.isEmpty(), "Xvfb did not start");

    QProcess game;
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    StartGame(game, folder, display);
    QVERIFY(game.waitForStarted(10000));
    QVERIFY2(WaitForWindow(display, "Vantorix 1.10"), "the game's window did not come up");
    server.Stop();

    QVERIFY2(game.waitForFinished(10000), "the game outlived its X server");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QVERIFY(game.exitCode() != 0);
    // The closing step saved the new game: its board, score and seconds.
    QCOMPARE(QFileInfo(folder.Path("data/s.sav")).size(), qint64(SavedGameSize));
    const auto saved = ReadSavedGame(folder.Path("data/s.sav").toStdString());
    QVERIFY(saved);
    QCOMPARE(saved->Score, 0);
    QVERIFY(saved->Board.CountEmpty() < CellCount);
}

void DisplayTest::WaylandDesktopOpensX11Quietly()
{
    const GameFolder folder;
    XServer server;
    const QString display = server.WaitReady();
    QVERIFY2(!display.isEmpty(), "Xvfb did not start");

    QProcess game;
    StartGame(game, folder, display,
              {{QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")},
               {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0")}});
    QVERIFY(game.waitForStarted(10000));
    QVERIFY2(WaitForWindow(display, "Vantorix 1.10"), "the game's window did not come up");
    QCOMPARE(::kill(static_cast<pid_t>(game.processId()), SIGTERM), 0);
    QVERIFY(game.waitForFinished(10000));
    QCOMPARE(game.exitCode(), 0);
    const QByteArray said = game.readAllStandardError();
    QVERIFY2(!said.toLower().contains("wayland"), said.constData());
}

QTEST_GUILESS_MAIN(DisplayTest)
#include "tst_display.moc"
