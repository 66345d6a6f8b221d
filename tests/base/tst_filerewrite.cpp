// The one atomic rewrite as the three data files use it, where it matters most: two copies of the
// game rewriting the high-score file at once, a full file system, and scratch copies left by a kill.

#include "base/clock.h"
#include "base/filerewrite.h"
#include "base/random.h"
#include "game/savedgame.h"
#include "platform/files/profile.h"
#include "scores/topfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Has to be the first argument, with exactly two more after it (the data folder and the count),
// for main to run the loop instead of the tests.
const char* const RewriteLoopOption = "--rewrite-loop";
// FullDisk hands its data folder to the child test through this variable. Unset,
// FullDiskInsideNamespace skips itself, which is what happens in a plain run of the whole suite.
const char* const NamespaceFolderVariable = "VANTORIX_FULL_DISK_FOLDER";

// The child of the concurrency test: adds 1 to the playing seconds of the first record, count times.
int RunRewriteLoop(const fs::path& data, int count)
{
    SystemClock clock;
    // The two writers run at the same time and so have different process ids, which keeps this
    // argument different between them.
    Random random(clock, static_cast<std::uint64_t>(::getpid()));
    // Each pass is one read, change and write inside a single RewriteTopList call. The first pass
    // that fails ends the process with status 1, which the parent test sees as its exit code.
    for (int i = 0; i < count; ++i)
        if (!RewriteTopList(data, random, clock, [](TopList& records) { ++records[0].PlaySeconds; })) return 1;
    return 0;
}

// An unreadable file and an empty one both give an empty array, so a caller that compares two
// results also has to know that the content was there.
QByteArray ReadBytes(const fs::path& file)
{
    QFile in(QString::fromStdString(file.string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Hidden and system entries are listed as well, so a scratch copy cannot escape the comparison.
// The names come sorted, and expected lists have to be written in that order.
QStringList NamesIn(const fs::path& folder)
{
    return QDir(QString::fromStdString(folder.string()))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Fills the file system of folder to the last byte.
void FillFileSystem(const fs::path& folder)
{
    // A failed QVERIFY in this helper returns from the helper only; the calling test goes on.
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    const std::vector<char> block(4096, 'x');
    // Whole blocks fill the disk quickly, but the loop may end with some bytes still free. The
    // loop of single bytes below takes those too.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    // errno still belongs to the write that failed, so no other call may come between the loop and
    // this check.
    QCOMPARE(errno, ENOSPC);
    ::close(fd);
}

}  // namespace

class FileRewriteTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void ConcurrentRewritesLoseNothing();
    void LeftoversRemovedOnlyWhenOurs();
    void FullDisk();
    void FaultHoldsForItsScope();
    void FullDiskInsideNamespace();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path data_;
};

void FileRewriteTest::init()
{
    // Runs before every test. Assigning the new folder destroys the previous QTemporaryDir, which
    // deletes the last test's files.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    data_ = fs::path(dir_->path().toStdString()) / "data";
    fs::create_directory(data_);
}

// Both children run this same executable and add 1 to the same counter 300 times each. If one of
// them read the list before the other's write and wrote after it, that addition would be lost and
// the sum would fall short of 600.
void FileRewriteTest::ConcurrentRewritesLoseNothing()
{
    SystemClock clock;
    Random random(clock, 1);
    TopList records;
    for (TopRecord& record : records) record = MakeDefaultTopRecord(random, clock);
    records[0].PlaySeconds = 0;
    QVERIFY(WriteTopList(data_, records));

    constexpr int Rewrites = 300;
    std::array<QProcess, 2> writers;
    for (QProcess& writer : writers) {
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(QCoreApplication::applicationFilePath(),
                     {RewriteLoopOption, QString::fromStdString(data_.string()), QString::number(Rewrites)});
        QVERIFY(writer.waitForStarted(10000));
    }
    // Meanwhile a reader only ever sees the whole file.
    int reads = 0;
    while (writers[0].state() != QProcess::NotRunning || writers[1].state() != QProcess::NotRunning) {
        const FileBytes read = ReadFileBytes(data_ / TopFileName, 4096);
        QCOMPARE(int(read.State), int(FileState::Read));
        QCOMPARE(read.Bytes.size(), std::size_t{TopFileSize});
        ++reads;
        // No event loop runs here, so this wait is also what updates the state the loop condition
        // tests. One millisecond keeps the reads frequent.
        for (QProcess& writer : writers) writer.waitForFinished(1);
    }
    for (QProcess& writer : writers) {
        // waitForFinished returns false for a process that has already ended, so the state is
        // asked first.
        QVERIFY(writer.state() == QProcess::NotRunning || writer.waitForFinished(60000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
    }
    // Guards against the writers ending before a single read was made, when the loop above would
    // have proved nothing.
    QVERIFY(reads > 0);
    QCOMPARE(ReadTopList(data_, random, clock)[0].PlaySeconds, 2 * Rewrites);
    QCOMPARE(NamesIn(data_), QStringList{"toplist.txt"});
}

void FileRewriteTest::LeftoversRemovedOnlyWhenOurs()
{
    for (const char* name : {"s.sav", "s.sav.Xy12Zq", "s.sav.ABCDEF", "set.ini", "set.ini.a1b2c3", "toplist2.txt",
                             "toplist2.txt.QwErTy", "toplist.txt", "s.sav.notes", "s.sav.AB-DEF", "s.sav.ABCDEFG",
                             "set.ini.bak", "readme.txt"}) {
        QFile file(QString::fromStdString((data_ / name).string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // Six letters follow the dot, as in a scratch copy, but this is a directory and has to stay.
    fs::create_directory(data_ / "set.ini.folder");
    RemoveLeftoverScratchCopies(data_ / "s.sav");
    RemoveLeftoverScratchCopies(data_ / "set.ini");
    // Besides the scratch copy toplist2.txt.QwErTy this removes toplist2.txt itself; toplist.txt
    // stays.
    RemoveTopListLeftovers(data_);
    QCOMPARE(NamesIn(data_), (QStringList{"readme.txt", "s.sav", "s.sav.AB-DEF", "s.sav.ABCDEFG", "s.sav.notes",
                                          "set.ini", "set.ini.bak", "set.ini.folder", "toplist.txt"}));
    QCOMPARE(ReadBytes(data_ / "s.sav"), QByteArray("keep"));
}

void FileRewriteTest::FullDisk()
{
    if (::geteuid() != 0) QSKIP("a full file system is tried as root only: a tmpfs in a private mount namespace");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(NamespaceFolderVariable, QString::fromStdString(data_.string()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Private propagation keeps the child's tmpfs out of the mounts seen by the rest of the
    // system. The last argument makes QTest run that one function only.
    child.start(QStringLiteral("unshare"), {"--mount", "--propagation", "private",
                                            QCoreApplication::applicationFilePath(), "FullDiskInsideNamespace"});
    QVERIFY(child.waitForStarted(10000));
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    if (output.contains("unshare failed") || output.contains("mount of a tmpfs failed"))
        QSKIP(qPrintable("no private mount namespace with a tmpfs here: " + output));
    // The PASS line is required as well as the status, because a run whose only test was skipped
    // also exits with 0.
    QVERIFY2(child.exitCode() == 0 && output.contains("PASS   : FileRewriteTest::FullDiskInsideNamespace()"),
             output.constData());
}

void FileRewriteTest::FullDiskInsideNamespace()
{
    const QByteArray folder = qgetenv(NamespaceFolderVariable);
    if (folder.isEmpty()) QSKIP("run by FullDisk in a mount namespace of its own");
    const fs::path data = folder.toStdString();
    // FullDisk searches the child's output for this message and for unshare's own, so the wording
    // has to match there.
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k") != 0) QSKIP("mount of a tmpfs failed");

    SystemClock clock;
    Random random(clock, 2);
    SavedGame saved;
    saved.Board(1, 1) = 3;
    saved.Score = 140;
    saved.PlaySeconds = 90;
    const QString ini = QString::fromStdString((data / "set.ini").string());
    QVERIFY(WriteSavedGame(data / "s.sav", saved));
    QVERIFY(WriteProfileString(ini, "Settings", "AutoSave", "True"));
    TopList records;
    for (TopRecord& record : records) record = MakeDefaultTopRecord(random, clock);
    QVERIFY(WriteTopList(data, records));
    const QByteArray savedBytes = ReadBytes(data / "s.sav");
    const QByteArray iniBytes = ReadBytes(data / "set.ini");
    const QByteArray topBytes = ReadBytes(data / TopFileName);
    // Fixed sizes show that the snapshots hold real content; two failed reads would otherwise
    // compare equal below.
    QCOMPARE(savedBytes.size(), qsizetype{87});
    QCOMPARE(topBytes.size(), qsizetype{1920});

    // From here a rewrite finds no room for its new content. Each one has to report failure, leave
    // the old file byte for byte and remove its scratch copy.
    FillFileSystem(data);
    SavedGame later = saved;
    later.PlaySeconds = 500;
    QVERIFY(!WriteSavedGame(data / "s.sav", later));
    QVERIFY(!WriteProfileString(ini, "Settings", "Sound", "True"));
    QVERIFY(!RewriteTopList(data, random, clock, [](TopList& list) { list[0].Uploaded = false; }));
    QCOMPARE(ReadBytes(data / "s.sav"), savedBytes);
    QCOMPARE(ReadBytes(data / "set.ini"), iniBytes);
    QCOMPARE(ReadBytes(data / TopFileName), topBytes);
    QCOMPARE(NamesIn(data), (QStringList{"filler", "s.sav", "set.ini", "toplist.txt"}));

    // With room again every write goes through.
    QVERIFY(RemoveFile(data / "filler"));
    QVERIFY(WriteSavedGame(data / "s.sav", later));
    QCOMPARE(ReadSavedGame(data / "s.sav")->PlaySeconds, 500);
    QVERIFY(WriteProfileString(ini, "Settings", "Sound", "True"));
    QCOMPARE(ReadProfileString(ini, "Settings", "Sound", 255), QStringLiteral("True"));
    // A check that fails earlier returns without unmounting; the mount then ends with the child's
    // namespace.
    QVERIFY(::umount(data.c_str()) == 0);
}

// A RewriteFault makes ReplaceFile fail at the given step while the object lives, and its
// destructor brings back the step that was set before. The steps here go None, Rename, Write,
// Rename, None.
void FileRewriteTest::FaultHoldsForItsScope()
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "f";
    QCOMPARE(RewriteFault::Current(), RewriteStep::None);
    {
        const RewriteFault outer(RewriteStep::Rename);
        QVERIFY(!ReplaceFile(file, "one"));
        {
            const RewriteFault inner(RewriteStep::Write);
            QCOMPARE(RewriteFault::Current(), RewriteStep::Write);
            QVERIFY(!ReplaceFile(file, "two"));
        }
        QCOMPARE(RewriteFault::Current(), RewriteStep::Rename);
        QVERIFY(!fs::exists(file));
        QCOMPARE(NamesIn(file.parent_path()), QStringList());  // no scratch copy left behind
    }
    QCOMPARE(RewriteFault::Current(), RewriteStep::None);
    QVERIFY(ReplaceFile(file, "three"));
    QCOMPARE(ReadBytes(file), QByteArray("three"));
}

int main(int argc, char* argv[])
{
    // Comes before the QCoreApplication and qExec, since QTest would reject the option as unknown.
    if (argc == 4 && std::string(argv[1]) == RewriteLoopOption) return RunRewriteLoop(argv[2], std::stoi(argv[3]));
    QCoreApplication app(argc, argv);
    FileRewriteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filerewrite.moc"
