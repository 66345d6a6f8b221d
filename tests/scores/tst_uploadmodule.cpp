// The network module at the upload page: nothing is loaded until an entry is sent; the first one
// loads the module (and with it libcurl). Built twice: with the module the build made, and with a
// module folder without it (WITHOUT_MODULE), where no entry is sent and the fault is told once.
#include "base/random.h"
#include "controls/buttonex.h"
#include "fixedclock.h"
#include "httptestserver.h"
#include "mappedfiles.h"
#include "modaldriver.h"
#include "platform/modules/netloader.h"
#include "platform/files/programfolder.h"
#include "platform/ui/textbox.h"
#include "render/pictures.h"
#include "scores/windows/frmdialog.h"
#include "scores/windows/frmtoplist.h"
#include "scores/topfile.h"
#include "services/settings/inifile.h"
#include "stderrcapture.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace {

const double Today = OleDateFromCivil(2024, 3, 15, 18, 45, 10);

#ifdef WITHOUT_MODULE
constexpr bool WithModule = false;
#else
constexpr bool WithModule = true;
#endif

}  // namespace

class UploadModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void NothingToSendLoadsNothing();
    void FirstEntrySentLoadsTheModule();

private:
    // The upload page opened and its upload button pressed once, with the entries at `unsent`
    // (records 1..48) not yet sent; the high scores as the file then holds them.
    TopList Upload(const std::vector<int>& unsent, const HttpTestServer& server);

    QTemporaryDir dir_;
    QTemporaryDir modules_;  // the module folder without the module
    FixedClock clock_{Today};
    Random random_{clock_, 5};
};

void UploadModuleTest::initTestCase()
{
    QVERIFY(dir_.isValid() && modules_.isValid());
    InitPictures();
    UnsetProxyEnvironment();
    SetModuleFolder(WithModule ? qEnvironmentVariable("VANTORIX_RUNTIME_DIR") : modules_.path());
}

TopList UploadModuleTest::Upload(const std::vector<int>& unsent, const HttpTestServer& server)
{
    const std::filesystem::path data = dir_.path().toStdString();
    TopList records;
    for (TopRecord& record : records) record = MakeDefaultTopRecord(random_, clock_);
    for (const int r : unsent)
        records[static_cast<std::size_t>(r - 1)] =
            MakeTopRecord("Player " + std::to_string(r), static_cast<std::int16_t>(100 + r), 60 * r, random_, clock_);
    [&] { QVERIFY(WriteTopList(data, records)); }();

    CIniFile settings;
    settings.File = dir_.filePath("set.ini");
    settings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("ScoreServer"), QString::fromStdString(server.Base()));
    MsgProtocol msg;
    DialogProtocol dialog;
    std::string playerName;
    TopListContext context{ScoreUploadContext{data, random_, clock_, settings, HttpTimeouts{}}, msg, dialog, playerName};
    ModalWatchdog dog(20000);
    WhenModal<frmDialog>([](frmDialog& shown) {
        shown.txtAddress->SetText(QStringLiteral("Here"));
        QTest::mouseClick(shown.cmdUp, Qt::LeftButton, {}, shown.cmdUp->rect().center());
        QTest::mouseClick(shown.cmdColse, Qt::LeftButton, {}, shown.cmdColse->rect().center());
    });
    ShowUpLoadPage(context);
    [&] { VERIFY_NO_WATCHDOG(dog); }();
    return ReadTopList(data, random_, clock_);
}

void UploadModuleTest::NothingToSendLoadsNothing()
{
    HttpTestServer server;
    StderrCapture capture;
    for (const TopRecord& record : Upload({}, server)) QVERIFY(record.Uploaded);
    QCOMPARE(server.Requests().size(), std::size_t{0});
    QVERIFY(!NetModuleTried());
    QCOMPARE(MappedFiles("vantorix-net.so"), QStringList());
    QCOMPARE(MappedFiles("libcurl"), QStringList());
    QCOMPARE(capture.Text(), QByteArray());
}

void UploadModuleTest::FirstEntrySentLoadsTheModule()
{
    HttpTestServer server;
    StderrCapture capture;
    const TopList after = Upload({2, 10}, server);
    QVERIFY(NetModuleTried());
    const QByteArray told = capture.Text();
    if (WithModule) {
        QCOMPARE(server.Requests().size(), std::size_t{2});
        for (const TopRecord& record : after) QVERIFY(record.Uploaded);
        QCOMPARE(MappedFiles("vantorix-net.so").size(), 1);
        QVERIFY(!MappedFiles("libcurl").isEmpty());
        QCOMPARE(told, QByteArray());
    } else {
        // As when the server gives no answer: nothing is marked, and the entries wait for the next upload.
        QCOMPARE(server.Requests().size(), std::size_t{0});
        QVERIFY(!after[1].Uploaded);
        QVERIFY(!after[9].Uploaded);
        QCOMPARE(MappedFiles("libcurl"), QStringList());
        QCOMPARE(told.count('\n'), 1);
        QVERIFY2(told.contains("vantorix-net.so (the file is missing); no score can be uploaded"), told.constData());
    }
}

QTEST_MAIN(UploadModuleTest)
#include "tst_uploadmodule.moc"
