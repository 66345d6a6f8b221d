/*
 * Runs ShellOpenChecked against an xdg-open written by the test to see what it tells its callback.
 * The answer comes later, through the event loop: true for exit status 0 or a program still
 * running after OpenGraceMs, false for another status, a kill or a failed start. A replaced opener
 * is asked instead of xdg-open and answers within the call. Once the context object is deleted, no
 * answer is given.
 */
#include "platform/files/shellopen.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// A folder that stands first on PATH, holding an xdg-open of the test's own making.
class FakeOpener {
public:
    // The folder goes in front of the old PATH, not in its place, as the script needs programs
    // such as sleep from there. Both members are ready before this body runs.
    FakeOpener() : path_(qEnvironmentVariable("PATH")) { qputenv("PATH", (dir_.path() + ":" + path_).toLocal8Bit()); }
    ~FakeOpener() { qputenv("PATH", path_.toLocal8Bit()); }

    // An xdg-open that writes its arguments, one a line, then runs `then` (such as "exit 3").
    void Write(const QByteArray& then) const
    {
        QFile script(dir_.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // printf puts each argument on a line of its own, so a target split in two would show as
        // two lines. The file's path stands in single quotes and so must hold none itself.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + ArgumentsFile().toLocal8Bit() +
                     "'\n" + then + "\n");
        // Closed before it is run: the bytes must have left the buffer, and Linux refuses to
        // execute a file still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString ArgumentsFile() const { return dir_.filePath("arguments"); }
    QByteArray Arguments() const
    {
        QFile file(ArgumentsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
};

// The openers still running or not yet deleted: the application owns them.
QList<QProcess*> Openers() { return qApp->findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly); }

}  // namespace

class ShellOpenCheckedTest : public QObject {
    Q_OBJECT
private slots:
    void ExitStatusTellsWhetherItOpened_data();
    void ExitStatusTellsWhetherItOpened();
    void TargetIsOneArgumentNeverAShellLine();
    void OpenerStillRunningCountsAsOpened();
    void NoAnswerOnceTheContextIsGone();
    void MissingOpenerIsNotOpened();
    void ReplacedOpenerAnswersAtOnce();
};

void ShellOpenCheckedTest::ExitStatusTellsWhetherItOpened_data()
{
    QTest::addColumn<QByteArray>("then");
    QTest::addColumn<bool>("opened");
    QTest::newRow("0: opened") << QByteArray("exit 0") << true;
    QTest::newRow("2: no such file") << QByteArray("exit 2") << false;
    QTest::newRow("3: no program for it") << QByteArray("exit 3") << false;
    QTest::newRow("4: the program failed") << QByteArray("exit 4") << false;
    // $$ is the script's own process, so it ends by a signal and leaves no exit status of its own.
    QTest::newRow("killed") << QByteArray("kill -9 $$") << false;
}

void ShellOpenCheckedTest::ExitStatusTellsWhetherItOpened()
{
    QFETCH(QByteArray, then);
    QFETCH(bool, opened);
    FakeOpener fake;
    fake.Write(then);
    QObject context;
    std::optional<bool> answer;
    ShellOpenChecked(QUrl::fromLocalFile("/tmp/page.html"), &context, [&](bool ok) { answer = ok; });
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, opened);
    QCOMPARE(fake.Arguments(), QByteArray("/tmp/page.html\n"));
}

void ShellOpenCheckedTest::TargetIsOneArgumentNeverAShellLine()
{
    FakeOpener fake;
    fake.Write("exit 0");
    QObject context;
    std::optional<bool> answer;
    ShellOpenChecked(QUrl::fromLocalFile("/tmp/a b;touch x/$(id).html"), &context, [&](bool ok) { answer = ok; });
    QTRY_VERIFY(answer.has_value());
    // The space, the semicolon and $(id) arrive as they were given, on one line: no shell has read
    // them.
    QCOMPARE(fake.Arguments(), QByteArray("/tmp/a b;touch x/$(id).html\n"));
    answer.reset();
    ShellOpenChecked(QUrl("http://www.vantorix.example/a b?x=1;y"), &context, [&](bool ok) { answer = ok; });
    QTRY_VERIFY(answer.has_value());
    // A web address is passed encoded, so its space becomes %20, while a local file is passed as a
    // plain path.
    QCOMPARE(fake.Arguments(), QByteArray("http://www.vantorix.example/a%20b?x=1;y\n"));
}

void ShellOpenCheckedTest::OpenerStillRunningCountsAsOpened()
{
    // An opener that runs the viewer in its own foreground returns only when the viewer closes.
    FakeOpener fake;
    fake.Write("exec sleep 30");
    QObject context;
    std::optional<bool> answer;
    ShellOpenChecked(QUrl::fromLocalFile("/tmp/page.html"), &context, [&](bool ok) { answer = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), OpenGraceMs + 3000);
    QVERIFY(*answer);
}

void ShellOpenCheckedTest::NoAnswerOnceTheContextIsGone()
{
    FakeOpener fake;
    // The short sleep keeps the opener alive until the context has been deleted below.
    fake.Write("sleep 0.2; exit 3");
    auto context = std::make_unique<QObject>();
    bool called = false;
    // Openers from earlier tests, such as the long sleep, may still be children of the
    // application, so the new one is found by difference.
    const QList<QProcess*> before = Openers();
    ShellOpenChecked(QUrl::fromLocalFile("/tmp/page.html"), context.get(), [&](bool) { called = true; });
    QList<QProcess*> started = Openers();
    for (QProcess* earlier : before) started.removeOne(earlier);
    QCOMPARE(started.size(), 1);
    const QPointer<QProcess> opener = started.front();
    context.reset();
    // The opener has ended and is gone: its exit status came and was not told.
    QTRY_VERIFY_WITH_TIMEOUT(opener.isNull(), 5000);
    QVERIFY(!called);
}

void ShellOpenCheckedTest::MissingOpenerIsNotOpened()
{
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    QObject context;
    std::optional<bool> answer;
    ShellOpenChecked(QUrl::fromLocalFile("/tmp/page.html"), &context, [&](bool ok) { answer = ok; });
    // Only the call itself needs the empty folder, so PATH is put back before the checks, which
    // leave the function when they fail.
    qputenv("PATH", path);
    QTRY_VERIFY(answer.has_value());
    QVERIFY(!*answer);
}

void ShellOpenCheckedTest::ReplacedOpenerAnswersAtOnce()
{
    QStringList seen;
    SetShellOpener([&](const QUrl& target) {
        seen << target.toString();
        return false;
    });
    QObject context;
    std::optional<bool> answer;
    ShellOpenChecked(QUrl("http://www.vantorix.example"), &context, [&](bool ok) { answer = ok; });
    // The opener refers to seen, so it is removed before a failed check can return.
    SetShellOpener({});
    QVERIFY(answer.has_value());  // within the call
    QVERIFY(!*answer);
    QCOMPARE(seen, QStringList{"http://www.vantorix.example"});
}

QTEST_MAIN(ShellOpenCheckedTest)
#include "tst_shellopenchecked.moc"
