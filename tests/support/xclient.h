#pragma once

// What the tests of the real executable in a real window ask of the X server: the game's window
// by its title, its corner on the screen, its pixels and a close as a window manager sends it.
// Include it after the Qt headers: Xlib's macros would spoil theirs.
#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

using XConnection = std::unique_ptr<Display, int (*)(Display*)>;

// An X error (a window that went away between listing and asking, say) is no reason to end the
// test process, as Xlib's default handler would: the waits try again.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A connection to the display named (the environment's DISPLAY when none), or an empty one.
inline XConnection OpenXConnection(const char* name = nullptr)
{
    XSetErrorHandler(IgnoreXError);
    return XConnection(XOpenDisplay(name), XCloseDisplay);
}

// The first viewable top-level window whose title is `title`, or 0.
inline Window FindShownWindow(Display* display, const char* title)
{
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &name) && name) {
            if (QByteArray(name) == title && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// Starts `program` (the game) on the X display; its main window once that is viewable, or 0
// when the game did not start or its window did not come up.
inline Window StartShownGame(QProcess& game, const QString& program, Display* display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(program, {});
    if (!game.waitForStarted(10000)) return 0;
    Window window = 0;
    const bool shown = QTest::qWaitFor([&] { return (window = FindShownWindow(display, "Vantorix 1.10")) != 0; }, 30000);
    return shown ? window : 0;
}

// The screen position of a window's corner.
inline QPoint Corner(Display* display, Window window)
{
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    return {left, top};
}

// The pixels of a rectangle of a window; empty when they cannot be read.
inline QByteArray Pixels(Display* display, Window window, QRect area)
{
    XImage* image = XGetImage(display, window, area.x(), area.y(), static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    const QByteArray pixels(image->data, image->bytes_per_line * image->height);
    XDestroyImage(image);
    return pixels;
}

// Asks the window to close, as a window manager's close button does.
inline void SendClose(Display* display, Window window)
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

// A click of the first button at a point of the screen, through xdotool (the path to it).
inline bool ClickOnScreen(const QString& xdotool, QPoint at)
{
    return QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                       QStringLiteral("click"), QStringLiteral("1")}) == 0;
}
