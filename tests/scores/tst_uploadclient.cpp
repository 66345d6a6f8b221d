// The upload page against a real local server that answers slowly or not at all: the windows go
// on painting and ticking while a request runs, and a quit request or the dialog's close ends the
// upload at once, with the entries answered by then marked sent and the one in flight not.

#include "controls/buttonex.h"
#include "fixedclock.h"
#include "httptestserver.h"
#include "base/random.h"
#include "modaldriver.h"
#include "platform/files/programfolder.h"
#include "platform/ui/quitsignals.h"
#include "platform/ui/surface.h"
#include "platform/ui/textbox.h"
#include "render/pictures.h"
#include "scores/windows/frmdialog.h"
#include "scores/windows/frmtoplist.h"
#include "scores/topfile.h"
#include "scores/topname.h"
#include "services/settings/inifile.h"
#include "watchdog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

const double Today = OleDateFromCivil(2024, 3, 15, 18, 45, 10);

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

QByteArray TopFileBytes(const fs::path& folder)
{
    QFile file(QString::fromStdString((folder / TopFileName).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The columns of the bar painted so far: the first column, at mid-height, still in the box's colour.
int BarWidth(const Surface& bar)
{
    const QImage& image = bar.Image();
    for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, image.height() / 2) & 0xFFFFFFu) == 0xE0E0E0u) return x;
    return image.width();
}

// Counts the paint events of a widget that arrive while a condition holds.
class PaintCounter final : public QObject {
public:
    PaintCounter(QWidget& widget, std::function<int()> bucket) : bucket_(std::move(bucket))
    {
        widget.installEventFilter(this);
    }
    std::map<int, int> Counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++Counts[bucket_()];
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<int()> bucket_;
};

}  // namespace

class UploadClientTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void WindowsGoOnWhileARequestRuns();
    void QuitEndsTheUploadAndKeepsTheAnswers_data();
    void QuitEndsTheUploadAndKeepsTheAnswers();

private:
    // Default entries (sent) with unsent entries at the given records (1..48).
    TopList WriteUnsent(const std::vector<int>& unsent);
    TopListContext Context(HttpTimeouts timeouts);

    std::unique_ptr<QTemporaryDir> dir_;
    fs::path data_;
    FixedClock clock_{Today};
    Random random_{clock_, 5};
    CIniFile settings_;
    MsgProtocol msg_;
    DialogProtocol dialog_;
    std::string playerName_;
};

void UploadClientTest::initTestCase()
{
    InitPictures();
    UnsetProxyEnvironment();
    SetModuleFolder(qEnvironmentVariable("VANTORIX_RUNTIME_DIR"));  // the network module the build made
}

void UploadClientTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    data_ = dir_->path().toStdString();
    settings_.File = dir_->filePath(QStringLiteral("set.ini"));
}

TopList UploadClientTest::WriteUnsent(const std::vector<int>& unsent)
{
    TopList records;
    for (TopRecord& record : records) record = MakeDefaultTopRecord(random_, clock_);
    for (const int r : unsent)
        records[static_cast<std::size_t>(r - 1)] =
            MakeTopRecord("Player " + std::to_string(r), static_cast<std::int16_t>(100 + r), 60 * r, random_, clock_);
    [&] { QVERIFY(WriteTopList(data_, records)); }();
    return records;
}

TopListContext UploadClientTest::Context(HttpTimeouts timeouts)
{
    return TopListContext{ScoreUploadContext{data_, random_, clock_, settings_, timeouts}, msg_, dialog_, playerName_};
}

void UploadClientTest::WindowsGoOnWhileARequestRuns()
{
    // Each answer comes 250 ms after its request: long enough for timers and paints in between.
    HttpTestServer server;
    server.SetReplyDelay(250);
    settings_.SaveSetting(QStringLiteral("Settings"), QStringLiteral("ScoreServer"), QString::fromStdString(server.Base()));
    WriteUnsent({2, 10, 30});
    TopListContext context = Context(HttpTimeouts{3000, 20000});

    // The request in flight (1..3), or 0 between requests.
    const auto inFlight = [&server] {
        const int received = static_cast<int>(server.Requests().size());
        return received > server.Answered() ? received : 0;
    };
    std::map<int, int> ticks;       // timer ticks of the window thread per request in flight
    std::map<int, int> barWidth;    // the bar's painted columns during each request
    int mostAtOnce = 0;             // requests the server held at one time
    bool pressedAgain = false;
    QPointer<frmDialog> shown;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, this, [&] {
        const int k = inFlight();
        mostAtOnce = std::max(mostAtOnce, static_cast<int>(server.Requests().size()) - server.Answered());
        if (k == 0 || !shown) return;
        ++ticks[k];
        // The first look during a request: the bar is drawn before the request goes out.
        if (!barWidth.count(k)) barWidth[k] = BarWidth(*shown->picProcess);
        shown->picProcess->update();  // painted while the request is still out
        if (!pressedAgain) {
            pressedAgain = true;
            Click(shown->cmdUp);  // a second press while the upload runs starts nothing
        }
    });
    std::unique_ptr<PaintCounter> paints;
    ModalWatchdog dog(20000);
    WhenModal<frmDialog>([&](frmDialog& dialog) {
        shown = &dialog;
        paints = std::make_unique<PaintCounter>(*dialog.picProcess, inFlight);
        dialog.txtAddress->SetText(QStringLiteral("Here"));
        tick.start();
        Click(dialog.cmdUp);
        tick.stop();
        Click(dialog.cmdColse);
    });
    ShowUpLoadPage(context);
    VERIFY_NO_WATCHDOG(dog);

    QCOMPARE(server.Requests().size(), std::size_t{3});
    QCOMPARE(mostAtOnce, 1);  // one request at a time
    QVERIFY(pressedAgain);
    for (int k = 1; k <= 3; ++k) {
        QVERIFY2(ticks[k] > 0, qPrintable(QStringLiteral("no tick during request %1").arg(k)));
        QVERIFY2(paints->Counts[k] > 0, qPrintable(QStringLiteral("no paint during request %1").arg(k)));
    }
    // The bar stands at the step of the records done before each request: 3 (record 1 done),
    // 11 (records 1..9) and 31 (full): columns 0..23, 0..84 and all 169.
    QCOMPARE(barWidth[1], 24);
    QCOMPARE(barWidth[2], 85);
    QCOMPARE(barWidth[3], 169);
    for (const TopRecord& record : ReadTopList(data_, random_, clock_)) QVERIFY(record.Uploaded);
}

void UploadClientTest::QuitEndsTheUploadAndKeepsTheAnswers_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("SIGTERM") << "SIGTERM";
    QTest::newRow("SIGHUP") << "SIGHUP";
    QTest::newRow("the application quits (the session ends)") << "quit";
    QTest::newRow("the dialog's close button") << "close";
}

void UploadClientTest::QuitEndsTheUploadAndKeepsTheAnswers()
{
    QFETCH(QString, ending);
    // The first two requests are answered; the third is held and never answered, and the request
    // timeout is far off: only the quit can end the upload before the watchdog does.
    HttpTestServer server;
    server.SetAnswerLimit(2);
    settings_.SaveSetting(QStringLiteral("Settings"), QStringLiteral("ScoreServer"), QString::fromStdString(server.Base()));
    TopList expected = WriteUnsent({1, 3, 9, 17, 40});
    TopListContext context = Context(HttpTimeouts{3000, 60000});
    Watchdog watchdog("the upload after the quit", 30000);

    // As the program routes a quit signal: its closing step, then the end of every loop.
    QuitSignals quitSignals;
    QVERIFY(quitSignals.Installed());
    int closingSteps = 0;
    connect(&quitSignals, &QuitSignals::QuitRequested, this, [&closingSteps] {
        ++closingSteps;
        QApplication::exit(0);
    });

    QPointer<frmDialog> shown;
    bool asked = false;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (asked || !shown || server.Requests().size() < 3) return;
        asked = true;
        if (ending == "SIGTERM") ::raise(SIGTERM);
        else if (ending == "SIGHUP") ::raise(SIGHUP);
        else if (ending == "quit") QCoreApplication::quit();
        else Click(shown->cmdColse);
    });
    WhenModal<frmDialog>([&](frmDialog& dialog) {
        shown = &dialog;
        dialog.txtAddress->SetText(QStringLiteral("Here"));
        watch.start();
        Click(dialog.cmdUp);
    });
    bool returned = false;
    QTimer::singleShot(0, this, [&] {
        ShowUpLoadPage(context);
        returned = true;
        QApplication::exit(0);  // where the program goes on, the test ends here
    });
    QCOMPARE(QApplication::exec(), 0);
    watch.stop();

    QVERIFY(asked);
    QVERIFY(returned);
    QVERIFY(!shown);  // the dialog was unloaded
    QCOMPARE(closingSteps, ending.startsWith("SIG") ? 1 : 0);
    QCOMPARE(server.Requests().size(), std::size_t{3});  // nothing was sent after the quit
    QCOMPARE(server.Answered(), 2);
    // Records 1 and 3 were answered and are marked; 9 was in flight, 17 and 40 never went out.
    expected[0].Uploaded = true;
    expected[2].Uploaded = true;
    const TopList after = ReadTopList(data_, random_, clock_);
    for (std::size_t i = 0; i < after.size(); ++i) QCOMPARE(after[i], expected[i]);
    for (const std::size_t i : {8u, 16u, 39u}) QVERIFY(!after[i].Uploaded);
    QTemporaryDir other;
    QVERIFY(WriteTopList(other.path().toStdString(), expected));
    QCOMPARE(TopFileBytes(data_), TopFileBytes(other.path().toStdString()));
    // No scratch copy is left beside the file and the settings.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"set.ini", "toplist.txt"}));
}

QTEST_MAIN(UploadClientTest)
#include "tst_uploadclient.moc"
