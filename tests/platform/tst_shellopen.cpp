/*
 * Checks that ShellOpen hands a valid address to the opener set by SetShellOpener and returns that
 * opener's result, that it turns away an empty or malformed address before the opener is called,
 * and that setting an empty opener brings the desktop's own back.
 */
#include "platform/files/shellopen.h"

#include <QGuiApplication>
#include <QTest>

#include <vector>

class ShellOpenTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, also a failed one: the openers hold references to locals of the test,
    // so none may stay set once it returns.
    void cleanup() { SetShellOpener({}); }
    void ReplacedOpenerSeesTheAddress();
    void EmptyOrBrokenAddressOpensNothing();
    void DesktopOpenerComesBack();
};

void ShellOpenTest::ReplacedOpenerSeesTheAddress()
{
    std::vector<QUrl> opened;
    SetShellOpener([&](const QUrl& url) {
        opened.push_back(url);
        return false;  // the result is the opener's
    });
    const QUrl page(QStringLiteral("https://scores.example.org/vantorix/toplist.asp?level=1"));
    QVERIFY(!ShellOpen(page));
    const QUrl help = QUrl::fromLocalFile(QStringLiteral("/opt/vantorix/help file.html"));
    SetShellOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    QVERIFY(ShellOpen(help));
    QCOMPARE(opened.size(), std::size_t{2});
    QCOMPARE(opened[0], page);
    QCOMPARE(opened[1].toLocalFile(), QStringLiteral("/opt/vantorix/help file.html"));
}

void ShellOpenTest::EmptyOrBrokenAddressOpensNothing()
{
    int calls = 0;
    // The comma counts the call and returns true, so a false result below cannot be the opener's.
    SetShellOpener([&](const QUrl&) { return ++calls, true; });
    QVERIFY(!ShellOpen(QUrl()));
    QVERIFY(!ShellOpen(QUrl(QStringLiteral("http://[broken"), QUrl::StrictMode)));
    QCOMPARE(calls, 0);
}

void ShellOpenTest::DesktopOpenerComesBack()
{
    int calls = 0;
    SetShellOpener([&](const QUrl&) { return ++calls, true; });
    SetShellOpener({});
    // The offscreen platform's desktop opens nothing, so nothing starts during the test.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("offscreen"));
    QVERIFY(!ShellOpen(QUrl(QStringLiteral("https://scores.example.org/"))));
    QCOMPARE(calls, 0);
}

QTEST_MAIN(ShellOpenTest)
#include "tst_shellopen.moc"
