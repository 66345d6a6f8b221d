// The loader of our own modules: a spoiled or foreign module is refused with its reason and
// without harm, the built audio module opens and brings its libraries in only then, and the
// players without a module are silent.
#include "mappedfiles.h"
#include "platform/modules/audioloader.h"
#include "platform/modules/modulelibrary.h"
#include "platform/modules/netloader.h"
#include "spoiledfile.h"
#include "stderrcapture.h"
#include "watchdog.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <link.h>

namespace {

// Builds the path from the runtime folder in the environment. It does not look whether the file is
// there; that is left to OpenModule, which then gives the reason.
QString BuiltModule(const char* name = AudioModule::FileName)
{
    return qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + QStringLiteral("/") + QString::fromLatin1(name);
}

// Where the last segment that the loader maps from the module's file ends; what lies beyond
// (symbols for the debugger, section headers) is never mapped.
qsizetype MappedEnd(const QByteArray& module)
{
    // Expects a whole ELF file. The headers are copied out because bytes in an array need not be
    // aligned for these structures, and ElfW picks the 32-bit or 64-bit layout of the platform.
    ElfW(Ehdr) header{};
    std::memcpy(&header, module.constData(), sizeof header);
    qsizetype end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        std::memcpy(&segment, module.constData() + header.e_phoff + static_cast<std::size_t>(i) * sizeof segment,
                    sizeof segment);
        // Counts the size in the file, not in memory, where a segment can go on with zeros that
        // the file does not hold. A segment at offset 8192 with 768 bytes ends at 8960; the
        // largest end wins, whatever the order of the segments.
        if (segment.p_type == PT_LOAD) end = std::max(end, static_cast<qsizetype>(segment.p_offset + segment.p_filesz));
    }
    return end;
}

}  // namespace

class ModuleLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void SpoiledModuleIsRefused_data();
    void SpoiledModuleIsRefused();
    void ModuleCutInItsSegmentsIsRefused_data();
    void ModuleCutInItsSegmentsIsRefused();
    void ForeignModuleIsRefused_data();
    void ForeignModuleIsRefused();
    void FaultIsToldInOneLine();
    void PlayersWithoutAModuleAreSilent();
    void RequestsWithoutAModuleNeverComplete();
    // This slot and the next check first that certain libraries are not mapped yet. Qt Test runs
    // the slots in the order given here, so a test that opens the built audio or network module
    // must not be put before them.
    void BuiltModuleBringsItsLibrariesWhenOpened();
    void BuiltNetworkModuleBringsLibcurlWhenOpened();
};

void ModuleLibraryTest::SpoiledModuleIsRefused_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<QString>("fault");
    QTest::newRow("missing") << Spoil::Missing << "the file is missing";
    // This is the wording of the system's own loader, so its message has to reach the caller
    // instead of being replaced by a general one.
    QTest::newRow("empty") << Spoil::Empty << "file too short";
    QTest::newRow("cut after the header") << Spoil::CutAfterHeader << "the file is cut short";
    QTest::newRow("named pipe") << Spoil::NamedPipe << "it is not a regular file";
    QTest::newRow("folder") << Spoil::Folder << "it is not a regular file";
    // The device never ends, so reading the file whole to check it would not come to an end
    // either. The kind of file has to be found out first.
    QTest::newRow("link to /dev/zero") << Spoil::LinkToZero << "it is not a regular file";
    QTest::newRow("link to /dev/urandom") << Spoil::LinkToRandom << "it is not a regular file";
}

void ModuleLibraryTest::SpoiledModuleIsRefused()
{
    QFETCH(Spoil, spoil);
    QFETCH(QString, fault);
    const QTemporaryDir folder;
    const QString path = folder.filePath("vantorix-audio.so");
    // The spoiling starts from the bytes of the real module, so the cut file has a genuine header
    // and fails for its length alone.
    QVERIFY(SpoilFile(path, spoil, RuntimeFileBytes("vantorix-audio.so")));
    QString told;
    const AudioModule* module = nullptr;
    {
        // Its block holds nothing but the call to OpenModule, which is the step that could hang on
        // a pipe or an endless device.
        BlockingWatchdog watchdog("OpenModule");
        module = OpenModule<AudioModule>(path, told);
    }
    QVERIFY(!module);
    QVERIFY2(told.contains(fault), qPrintable(told));
}

void ModuleLibraryTest::ModuleCutInItsSegmentsIsRefused_data()
{
    QTest::addColumn<double>("kept");  // the share of the mapped part left in the file
    QTest::newRow("cut in the middle") << 0.5;
    QTest::newRow("last byte missing") << 1.0;
}

void ModuleLibraryTest::ModuleCutInItsSegmentsIsRefused()
{
    // Mapped as it stands, such a file would end the program at the first page past its end.
    QFETCH(double, kept);
    const QByteArray real = RuntimeFileBytes("vantorix-audio.so");
    const qsizetype end = MappedEnd(real);
    // Makes sure the number is usable: an end of 0, or one beyond the file, would make the cuts
    // below meaningless.
    QVERIFY(end > 4096 && end <= real.size());
    const QTemporaryDir folder;
    const QString path = folder.filePath("vantorix-audio.so");
    QFile cut(path);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // With an end of 10000, a share of 0.5 keeps 5000 bytes and a share of 1.0 keeps 9999. What
    // lies behind the last segment goes too, so the second row lacks just one byte that would be
    // mapped.
    cut.write(real.left(static_cast<qsizetype>(static_cast<double>(end) * kept) - (kept == 1.0 ? 1 : 0)));
    // Closing writes out what is still buffered; without it the module could be opened shorter
    // than intended.
    cut.close();
    QString told;
    QVERIFY(!OpenModule<AudioModule>(path, told));
    QCOMPARE(told, QStringLiteral("the file is cut short"));
}

void ModuleLibraryTest::ForeignModuleIsRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fault");
    // These two are real libraries that the system can load. They are refused for what they
    // contain: one lacks the entry function, the other gives a different version.
    QTest::newRow("no entry") << NO_ENTRY_MODULE << "it has no entry vantorix_audio_module";
    QTest::newRow("another version") << OLD_VERSION_MODULE << "it was built for another version of the game";
    // An empty path tells the test to write a text file of its own.
    QTest::newRow("text") << QString() << "invalid ELF header";
}

void ModuleLibraryTest::ForeignModuleIsRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, fault);
    const QTemporaryDir folder;
    if (path.isEmpty()) {
        path = folder.filePath("vantorix-audio.so");
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Forty lines make 1160 bytes, more than an ELF header needs, so the file is refused for
        // its content and not for being too short. The file is closed at the end of this block,
        // before it is opened as a module.
        text.write(QByteArray("no library at all, only text\n").repeated(40));
    }
    QString told;
    QVERIFY(!OpenModule<AudioModule>(path, told));
    QVERIFY2(told.contains(fault), qPrintable(told));
}

void ModuleLibraryTest::FaultIsToldInOneLine()
{
    StderrCapture capture;
    // The arguments are the path, the reason and what the player will miss. The comparison covers
    // the whole output, so the line break at the end and the absence of a second line are checked
    // as well.
    TellModuleFault("/games/vantorix-audio.so", "the file is missing", "the game plays without sound and music");
    QCOMPARE(capture.Text(), QByteArray("vantorix: cannot load the module /games/vantorix-audio.so (the file is missing); "
                                        "the game plays without sound and music\n"));
}

void ModuleLibraryTest::PlayersWithoutAModuleAreSilent()
{
    // Without a module the caller still gets an object, not a null pointer, so the code that uses
    // it needs no case of its own.
    const auto effects = NewWaveOutput(nullptr);
    QVERIFY(!effects->HasDevice());
    effects->Play(qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + "/Sounds/1.wav", true);  // returns at once
    QVERIFY(!effects->IsPlaying());
    QVERIFY(!effects->IsPlayingDefault());
    QCOMPARE(effects->PlayingFile(), QString());
    effects->Stop();

    const auto music = NewMidiOutput(nullptr);
    music->SetFileName("/games/Sounds/0.mid");
    // The silent player remembers the name it was given, just as the real one does with a file it
    // cannot play.
    QCOMPARE(music->FileName(), QStringLiteral("/games/Sounds/0.mid"));
    QVERIFY(!music->IsLoaded());
    QVERIFY(!music->IsPlaying());
    QCOMPARE(music->Length(), 0.0);
    QCOMPARE(music->Position(), 0.0);
    music->Stop();
}

void ModuleLibraryTest::RequestsWithoutAModuleNeverComplete()
{
    const auto request = NewHttpPoster(nullptr, HttpTimeouts{});
    const HttpReply reply = request->PostWithoutBody("http://127.0.0.1:1/vantorix/upload.asp", {"A: b"});
    QVERIFY(!reply.Completed);
    // The error names the missing module, so this failure can be told from a network fault
    // although neither completes.
    QCOMPARE(reply.Error, std::string("the network module is not loaded"));
    // Aborting with no request under way changes nothing: the next one fails in the same way.
    request->Abort();
    QVERIFY(!request->PostWithoutBody("http://127.0.0.1:1/", {}).Completed);
}

void ModuleLibraryTest::BuiltModuleBringsItsLibrariesWhenOpened()
{
    // The loader itself links none of them: they come with the module, and only then.
    QCOMPARE(MappedFiles("SDL"), QStringList());
    QCOMPARE(MappedFiles("fluidsynth"), QStringList());
    QString told;
    const AudioModule* module = OpenModule<AudioModule>(BuiltModule(), told);
    QVERIFY2(module, qPrintable(told));
    // The version is compared with the one this test was compiled with, the same check that turns
    // away the module of another version above.
    QCOMPARE(module->Version, AudioModule::InterfaceVersion);
    for (const char* library : {"libSDL2-2.0", "libSDL2_mixer", "libfluidsynth"})
        QVERIFY2(!MappedFiles(library).isEmpty(), library);
    const auto effects = NewWaveOutput(module);
    QVERIFY(effects->HasDevice());  // SDL's dummy driver in the tests
    const auto music = NewMidiOutput(module);
    QVERIFY(!music->IsLoaded());
    // Opening the same file again gives the same address, so players made from either pointer work
    // with one module and one set of its libraries.
    QCOMPARE(OpenModule<AudioModule>(BuiltModule(), told), module);  // the one copy, opened again
}

void ModuleLibraryTest::BuiltNetworkModuleBringsLibcurlWhenOpened()
{
    // The audio module has been opened by now if all the slots run, so this also shows that it
    // does not bring libcurl in.
    QCOMPARE(MappedFiles("curl"), QStringList());
    QString told;
    const NetModule* module = OpenModule<NetModule>(BuiltModule(NetModule::FileName), told);
    QVERIFY2(module, qPrintable(told));
    QCOMPARE(module->Version, NetModule::InterfaceVersion);
    QVERIFY(!MappedFiles("libcurl").isEmpty());
    // Nothing listens on port 1: refused at once, which the request reports as not completed.
    const auto request = NewHttpPoster(module, HttpTimeouts{500, 800});
    const HttpReply reply = request->PostWithoutBody("http://127.0.0.1:1/vantorix/upload.asp", {});
    QVERIFY(!reply.Completed);
    QVERIFY(!reply.Error.empty());
}

// Nothing here shows a window, so an application object without a display is enough.
QTEST_GUILESS_MAIN(ModuleLibraryTest)
#include "tst_modulelibrary.moc"
