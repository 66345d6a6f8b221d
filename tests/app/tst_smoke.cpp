// Starts the real game under an X server (xvfb-run provides one), waits for its window, checks its
// size and closes it through the window system, as a window manager's close button would.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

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

}  // namespace

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void StartsShowsAndCloses();
};

void SmokeTest::StartsShowsAndCloses()
{
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* display = connection.get();
    QVERIFY2(display, "no X display: run under xvfb-run");

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(QStringLiteral(VANTORIX_EXECUTABLE), {});
    QVERIFY(game.waitForStarted(10000));

    Window window = 0;
    QTRY_VERIFY_WITH_TIMEOUT((window = FindWindow(display, "Vantorix 1.10")) != 0, 20000);
    XWindowAttributes attributes{};
    QTRY_VERIFY_WITH_TIMEOUT(XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable,
                             10000);
    QCOMPARE(attributes.width, 530);
    QCOMPARE(attributes.height, 390);

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);

    QVERIFY(game.waitForFinished(10000));
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);
}

QTEST_GUILESS_MAIN(SmokeTest)
#include "tst_smoke.moc"
