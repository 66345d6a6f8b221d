// The real game under an X server (xvfb-run): the upload page is opened through the window
// system's pointer (xdotool) and sends 48 unsent entries to a local server that answers each one
// after 2 s. A SIGTERM once the third request is out ends the game at once with status 0: the
// closing step has saved the game, the two answered entries are marked sent, the third and the
// rest are not. Sending all 48 would take a minute and a half.

#include "base/clock.h"
#include "base/random.h"
#include "gamefolder.h"
#include "httptestserver.h"
#include "scores/topfile.h"
#include "scores/topname.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "xclient.h"

#include <csignal>
#include <functional>

namespace {

class StillClock final : public Clock {
public:
    double Now() const override { return 45366.5; }
};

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
        connection_ = OpenXConnection();
        QVERIFY2(connection_, "no X display: run under xvfb-run");
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        QVERIFY2(!xdotool_.isEmpty(), "xdotool is missing: scripts/deps.sh installs it");
        UnsetProxyEnvironment();
    }
    void QuitSignalEndsTheUploadAtOnce();

private:
    bool Click(QPoint at) const { return ClickOnScreen(xdotool_, at); }

    XConnection connection_{nullptr, XCloseDisplay};
    QString xdotool_;
};

void UploadQuitTest::QuitSignalEndsTheUploadAtOnce()
{
    Display* display = connection_.get();
    HttpTestServer server;
    server.SetReplyDelay(2000);  // inside the game's 5 s limit for a request

    const GameFolder folder;
    folder.Write("data/set.ini",
                 "[Settings]\r\nAutoSave=True\r\nScoreServer=" + QByteArray::fromStdString(server.Base()) + "\r\n");
    const std::filesystem::path data = folder.Path("data").toStdString();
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
    const Window main = StartShownGame(game, folder.Path("vantorix"), display);
    QVERIFY2(main, "the game's window did not come up");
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

    QVERIFY(QFile::exists(folder.Path("data/s.sav")));  // the closing step ran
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
