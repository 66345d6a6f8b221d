// Starts the real game under an X server (xvfb-run provides one), waits for its window, checks its
// size and closes it through the window system, as a window manager's close button would; then
// plays a short real game: a crafted saved game, two clicks through the window system's pointer
// (xdotool), and the saved game written at the close shows the row gone and its points added.
// Every wait is on a condition, never on a fixed time, so a loaded machine only makes it slower.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

// An X error (a window that went away between listing and asking, say) is no reason to end the
// test process, as Xlib's default handler would: the waits try again.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The first top-level window whose title is `title`, or 0.
Window FindWindow(Display* display, const char* title)
{
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (QByteArray(name) == title) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// Asks the window to close, as a window manager's close button does.
void SendClose(Display* display, Window window)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
}

// The saved game's 87 bytes: the board column by column (x = 1..9, each y = 1..9), the score
// (16-bit) and the playing seconds (32-bit), little-endian.
QByteArray SavedGameBytes(const char* rows, int score, int seconds)
{
    QByteArray bytes;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const char c = rows[y * 9 + x];
            bytes.append(static_cast<char>(c == '.' ? 0 : c - '0'));
        }
    for (int i = 0; i < 2; ++i) bytes.append(static_cast<char>((score >> (8 * i)) & 0xFF));
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((seconds >> (8 * i)) & 0xFF));
    return bytes;
}

bool CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files))
        if (!QFile::copy(entry.filePath(), to + "/" + entry.fileName())) return false;
    return true;
}

// The game in a folder of its own: the executable and its modules, its pictures and sounds and an
// empty data folder, so that nothing left in the build's runtime folder changes what the game
// starts with.
bool MakeProgramFolder(const QTemporaryDir& folder)
{
    const QString runtime = QFileInfo(QStringLiteral(VANTORIX_EXECUTABLE)).path();
    return folder.isValid() && QFile::copy(QStringLiteral(VANTORIX_EXECUTABLE), folder.filePath("vantorix")) &&
           QFile::copy(runtime + "/vantorix-audio.so", folder.filePath("vantorix-audio.so")) &&
           QFile::copy(runtime + "/vantorix-net.so", folder.filePath("vantorix-net.so")) &&
           CopyTree(runtime + "/Image", folder.filePath("Image")) &&
           CopyTree(runtime + "/Sounds", folder.filePath("Sounds")) && QDir().mkpath(folder.filePath("data"));
}

// Starts the game of `folder` on the X display.
void StartGame(QProcess& game, const QTemporaryDir& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(folder.filePath("vantorix"), {});
}

}  // namespace

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    // One connection for the whole run: an X server resets when its last client leaves and
    // refuses connections meanwhile, which a test opening its own connection could run into.
    void initTestCase()
    {
        XSetErrorHandler(IgnoreXError);
        connection_.reset(XOpenDisplay(nullptr));
        QVERIFY2(connection_, "no X display: run under xvfb-run");
    }
    void StartsShowsAndCloses();
    void PlaysARowThroughThePointer();

private:
    std::unique_ptr<Display, int (*)(Display*)> connection_{nullptr, XCloseDisplay};
};

void SmokeTest::StartsShowsAndCloses()
{
    Display* display = connection_.get();
    QTemporaryDir folder;
    QVERIFY(MakeProgramFolder(folder));

    QProcess game;
    StartGame(game, folder);
    QVERIFY(game.waitForStarted(10000));

    Window window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = FindWindow(display, "Vantorix 1.10")) != 0, 20000);
    XWindowAttributes attributes{};
    QTRY_VERIFY_WITH_TIMEOUT(XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable,
                             10000);
    QCOMPARE(attributes.width, 530);
    QCOMPARE(attributes.height, 390);

    SendClose(display, window);

    QVERIFY(game.waitForFinished(10000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
}

void SmokeTest::PlaysARowThroughThePointer()
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!xdotool.isEmpty(), "xdotool is missing: scripts/deps.sh installs it");
    Display* display = connection_.get();

    // A saved game in which the 3 in the top-right corner completes the column of 3s at (5, 5).
    QTemporaryDir folder;
    QVERIFY(MakeProgramFolder(folder));
    {
        QFile settings(folder.filePath("data/set.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\r\nAutoSave=True\r\nSound=True\r\n");
        QFile saved(folder.filePath("data/s.sav"));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(SavedGameBytes("........3"
                                   "....3...."
                                   "....3...."
                                   "....3...."
                                   "........."
                                   "....3...."
                                   "........."
                                   ".1.....2."
                                   ".........",
                                   125, 60));
    }

    QProcess game;
    StartGame(game, folder);
    QVERIFY(game.waitForStarted(10000));

    Window window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = FindWindow(display, "Vantorix 1.10")) != 0, 20000);
    XWindowAttributes attributes{};
    QTRY_VERIFY_WITH_TIMEOUT(XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable,
                             10000);
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);

    // The board lies at (192, 64) of the window; a cell is 36 pixels.
    const auto click = [&](int x, int y) {
        const QStringList args{QStringLiteral("mousemove"), QString::number(left + 192 + (x - 1) * 36 + 18),
                               QString::number(top + 64 + (y - 1) * 36 + 18), QStringLiteral("click"),
                               QStringLiteral("1")};
        return QProcess::execute(xdotool, args) == 0;
    };
    // The pixels of a cell as the window shows it; empty when they cannot be read.
    const auto cell = [&](int x, int y) {
        XImage* image = XGetImage(display, window, 192 + (x - 1) * 36, 64 + (y - 1) * 36, 36, 36, AllPlanes, ZPixmap);
        if (!image) return QByteArray();
        const QByteArray pixels(image->data, image->bytes_per_line * image->height);
        XDestroyImage(image);
        return pixels;
    };
    const auto sameCells = [&](int x1, int y1, int x2, int y2) {
        const QByteArray a = cell(x1, y1);
        return !a.isEmpty() && a == cell(x2, y2);
    };
    // Clicks the ball at (x, y) until the board takes the click, which shows as the ball's jump;
    // false when it has not jumped within `ms`.
    const auto jumpsOnClick = [&](int x, int y, int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QByteArray before;
            if (!QTest::qWaitFor([&] { return !(before = cell(x, y)).isEmpty(); }, 1000) || !click(x, y)) continue;
            // The first jump frame comes 60 ms after a click that was taken; a click not taken
            // within half a second is sent again.
            if (QTest::qWaitFor([&] {
                    const QByteArray now = cell(x, y);
                    return !now.isEmpty() && now != before;
                }, 500))
                return true;
        }
        return false;
    };
    // (6, 1) and (5, 2) have the same background tile; the row's cells show it once the row is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!sameCells(5, 2, 6, 1) && !cell(5, 2).isEmpty(), 10000);
    // The first click is taken before the second goes: the ball jumps.
    QVERIFY2(jumpsOnClick(9, 1, 10000), "the board took no click");
    QVERIFY(click(5, 5));
    // The move and the row take about a second; the points are added when the row is found.
    QTRY_VERIFY_WITH_TIMEOUT(sameCells(5, 2, 6, 1) && sameCells(5, 6, 6, 5), 10000);
    // The count-up ends and gives the board back: a ball can be selected again.
    QVERIFY2(jumpsOnClick(2, 8, 10000), "the board was not given back");
    SendClose(display, window);
    QVERIFY(game.waitForFinished(10000));
    QCOMPARE(game.exitCode(), 0);

    QFile saved(folder.filePath("data/s.sav"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes.size(), 87);
    QCOMPARE(bytes.left(81), SavedGameBytes("........."
                                            "........."
                                            "........."
                                            "........."
                                            "........."
                                            "........."
                                            "........."
                                            ".1.....2."
                                            ".........",
                                            0, 0)
                                 .left(81));
    QCOMPARE(int(static_cast<unsigned char>(bytes[81]) | (static_cast<unsigned char>(bytes[82]) << 8)), 135);
}

QTEST_GUILESS_MAIN(SmokeTest)
#include "tst_smoke.moc"
