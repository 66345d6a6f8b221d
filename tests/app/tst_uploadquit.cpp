// The real game under an X server (xvfb-run): the upload page is opened through the window
// system's pointer (xdotool) and sends 48 unsent entries to a local server that answers each one
// after 2 s. A SIGTERM once the third request is out ends the game at once with status 0: the
// closing step has saved the game, the two answered entries are marked sent, the third and the
// rest are not. Sending all 48 would take a minute and a half.

#include "base/clock.h"
#include "base/random.h"
#include "httptestserver.h"
#include "scores/topfile.h"
#include "scores/topname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

class StillClock final : public Clock {
public:
    double Now() const override { return 45366.5; }
};

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The first viewable top-level window whose title is `title`, or 0.
Window FindShownWindow(Display* display, const char* title)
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

// The screen position of a window's corner.
QPoint Corner(Display* display, Window window)
{
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    return {left, top};
}

// The pixels of a rectangle of a window; empty when they cannot be read.
QByteArray Pixels(Display* display, Window window, QRect area)
{
    XImage* image = XGetImage(display, window, area.x(), area.y(), static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    const QByteArray pixels(image->data, image->bytes_per_line * image->height);
    XDestroyImage(image);
    return pixels;
}

// Repeats act until done holds, giving each try `ms`; false when ten tries did not do it.
bool Retry(const std::function<void()>& act, const std::function<bool()>& done, int ms = 2000)
{
    for (int tries = 0; tries < 10; ++tries) {
        act();
        if (QTest::qWaitFor(done, ms)) return true;
    }
    return done();
}

}  // namespace

class UploadQuitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        XSetErrorHandler(IgnoreXError);
        connection_.reset(XOpenDisplay(nullptr));
        QVERIFY2(connection_, "no X display: run under xvfb-run");
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        QVERIFY2(!xdotool_.isEmpty(), "xdotool is missing: scripts/deps.sh installs it");
        UnsetProxyEnvironment();
    }
    void QuitSignalEndsTheUploadAtOnce();

private:
    bool Click(QPoint at) const
    {
        return QProcess::execute(xdotool_, {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                                            "1"}) == 0;
    }

    std::unique_ptr<Display, int (*)(Display*)> connection_{nullptr, XCloseDisplay};
    QString xdotool_;
};

void UploadQuitTest::QuitSignalEndsTheUploadAtOnce()
{
    Display* display = connection_.get();
    HttpTestServer server;
    server.SetReplyDelay(2000);  // inside the game's 5 s limit for a request

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString runtime = QFileInfo(QStringLiteral(VANTORIX_EXECUTABLE)).path();
    QVERIFY(QFile::copy(QStringLiteral(VANTORIX_EXECUTABLE), folder.filePath("vantorix")));
    QVERIFY(QFile::link(runtime + "/Image", folder.filePath("Image")));
    QVERIFY(QFile::link(runtime + "/Sounds", folder.filePath("Sounds")));
    QVERIFY(QFile::link(runtime + "/vantorix-net.so", folder.filePath("vantorix-net.so")));
    QVERIFY(QDir().mkdir(folder.filePath("data")));
    {
        QFile settings(folder.filePath("data/set.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\r\nAutoSave=True\r\nScoreServer=" + QByteArray::fromStdString(server.Base()) + "\r\n");
    }
    const std::filesystem::path data = folder.filePath("data").toStdString();
    StillClock clock;
    Random random(clock, 3);
    TopList records;
    for (int r = 1; r <= TopRecordCount; ++r) {
        std::string name = "P";
        name += std::to_string(r);
        records[static_cast<std::size_t>(r - 1)] =
            MakeTopRecord(name, static_cast<std::int16_t>(1000 - r), 60 * r, random, clock);
    }
    QVERIFY(WriteTopList(data, records));

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(folder.filePath("vantorix"), {});
    QVERIFY(game.waitForStarted(10000));

    Window main = 0;
    QTRY_VERIFY_WITH_TIMEOUT((main = FindShownWindow(display, "Vantorix 1.10")) != 0, 20000);
    const QPoint m = Corner(display, main);
    // The options panel (cmdGameSet), then its high-score button (cmdTopList), until the list shows.
    Window top = 0;
    QVERIFY2(Retry([&] {
                 if (Click(m + QPoint(97, 231))) Click(m + QPoint(454, 319));
             },
                   [&] { return (top = FindShownWindow(display, "Top")) != 0; }),
             "the high-score window did not open");
    const QPoint t = Corner(display, top);
    Window dialog = 0;
    QVERIFY2(Retry([&] { Click(t + QPoint(335, 73)); },
                   [&] { return (dialog = FindShownWindow(display, "About")) != 0; }),
             "the upload page did not open");
    const QPoint d = Corner(display, dialog);
    // The address box, until what is typed shows in it.
    const QRect box(68, 66, 169, 24);
    const QByteArray emptyBox = Pixels(display, dialog, box);
    QVERIFY2(Retry([&] {
                 if (Click(d + QPoint(152, 78))) QProcess::execute(xdotool_, {"type", "Home"});
             },
                   [&] {
                       const QByteArray now = Pixels(display, dialog, box);
                       return !now.isEmpty() && now != emptyBox;
                   }),
             "the address box took no keys");
    // The upload button; a press while the upload runs is ignored.
    QVERIFY2(Retry([&] { Click(d + QPoint(151, 182)); }, [&] { return !server.Requests().empty(); }),
             "the upload did not start");

    QTRY_VERIFY_WITH_TIMEOUT(server.Requests().size() >= 3, 30000);
    QCOMPARE(::kill(static_cast<pid_t>(game.processId()), SIGTERM), 0);
    QVERIFY2(game.waitForFinished(20000), "the upload held the game after the signal");
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), 0);

    QVERIFY(QFile::exists(folder.filePath("data/s.sav")));  // the closing step ran
    QCOMPARE(server.Requests().size(), std::size_t{3});
    const TopList after = ReadTopList(data, random, clock);
    for (int r = 1; r <= TopRecordCount; ++r) {
        TopRecord expected = records[static_cast<std::size_t>(r - 1)];
        expected.Uploaded = r <= 2;
        QCOMPARE(after[static_cast<std::size_t>(r - 1)], expected);
    }
}

QTEST_GUILESS_MAIN(UploadQuitTest)
#include "tst_uploadquit.moc"
