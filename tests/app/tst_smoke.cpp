// Starts the real game under an X server (xvfb-run provides one), waits for its window, checks its
// size and closes it through the window system, as a window manager's close button would; then
// plays a short real game: a crafted saved game, two clicks through the window system's pointer
// (xdotool), and the saved game written at the close shows the row gone and its points added.
// Every wait is on a condition, never on a fixed time, so a loaded machine only makes it slower.

#include "gamefolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "xclient.h"

namespace {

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

}  // namespace

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    // One connection for the whole run: an X server resets when its last client leaves and
    // refuses connections meanwhile, which a test opening its own connection could run into.
    void initTestCase()
    {
        connection_ = OpenXConnection();
        QVERIFY2(connection_, "no X display: run under xvfb-run");
    }
    void StartsShowsAndCloses();
    void PlaysARowThroughThePointer();

private:
    XConnection connection_{nullptr, XCloseDisplay};
};

void SmokeTest::StartsShowsAndCloses()
{
    Display* display = connection_.get();
    const GameFolder folder;

    QProcess game;
    const Window window = StartShownGame(game, folder.Path("vantorix"), display);
    QVERIFY2(window, "the game's window did not come up");
    XWindowAttributes attributes{};
    QVERIFY(XGetWindowAttributes(display, window, &attributes));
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
    const GameFolder folder;
    folder.Write("data/set.ini", "[Settings]\r\nAutoSave=True\r\nSound=True\r\n");
    folder.Write("data/s.sav", SavedGameBytes("........3"
                                              "....3...."
                                              "....3...."
                                              "....3...."
                                              "........."
                                              "....3...."
                                              "........."
                                              ".1.....2."
                                              ".........",
                                              125, 60));

    QProcess game;
    const Window window = StartShownGame(game, folder.Path("vantorix"), display);
    QVERIFY2(window, "the game's window did not come up");
    const QPoint corner = Corner(display, window);

    // The board lies at (192, 64) of the window; a cell is 36 pixels.
    const auto cellRect = [](int x, int y) { return QRect(192 + (x - 1) * 36, 64 + (y - 1) * 36, 36, 36); };
    const auto click = [&](int x, int y) {
        return ClickOnScreen(xdotool, corner + cellRect(x, y).topLeft() + QPoint(18, 18));
    };
    // The pixels of a cell as the window shows it; empty when they cannot be read.
    const auto cell = [&](int x, int y) { return Pixels(display, window, cellRect(x, y)); };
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

    QFile saved(folder.Path("data/s.sav"));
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
