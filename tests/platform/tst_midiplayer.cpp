/*
 * Checks how MidiPlayer counts the ticks of a file, how it plays, stops and starts again, and how
 * it shares the sound device with WavePlayer. Tracks are written to a temporary folder or put
 * together byte by byte, and SetFileName both loads and starts them. Playing goes on in the
 * background in real time, so the tests poll Position() with a time limit. Position and length are
 * counted in ticks, 480 to a note of the written tracks. Faults go to standard error, where
 * StderrCapture picks them up.
 */
#include "platform/audio/midiplayer.h"
#include "platform/audio/waveplayer.h"

#include "shorttrack.h"
#include "stderrcapture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

std::uint32_t Ticks(const std::vector<std::uint8_t>& bytes) { return MidiPlayer::FileTicks(bytes); }

// Each value is cut to its low eight bits, so letters, decimal and hexadecimal numbers can stand
// side by side in one list.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// A one-track file around the event bytes given (delta times included).
std::vector<std::uint8_t> OneTrackFile(const std::vector<std::uint8_t>& events)
{
    // The header says: six bytes of data, format 0, one track, and 0x01E0 = 480 ticks to a quarter
    // note. The track's length takes four bytes, highest first; the last two zeros here are its
    // upper half.
    std::vector<std::uint8_t> file = Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0});
    // Adds the lower half of the length. Twelve bytes of events give 0 and 12; the events have to
    // stay below 65536 bytes, as the upper half is fixed at zero.
    file.push_back(static_cast<std::uint8_t>(events.size() >> 8));
    file.push_back(static_cast<std::uint8_t>(events.size()));
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

// Sounds the default chime on the sound device the music plays on and waits for its end: the
// mixer has called the music's hook for every buffer of it, so a position that is to stay has had
// its chance to move.
bool ChimePlayedThrough()
{
    WavePlayer effects;
    // The path does not exist, which makes the player fall back on its default chime.
    effects.Play(QStringLiteral("/nonexistent/2.wav"), false);
    // The start is checked before the wait: a chime that never began is not playing either and
    // would pass for one that has ended.
    return effects.IsPlayingDefault() && QTest::qWaitFor([&effects] { return !effects.IsPlaying(); }, 3000);
}

}  // namespace

class MidiPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void FileTicksReadsTheTracks_data();
    void FileTicksReadsTheTracks();
    void PlaysToItsEnd();
    void SettingTheFileAgainRestartsIt();
    void StopRewindsAndSilences();
    void UnplayableFileIsToldOnceAndPlaysNothing_data();
    void UnplayableFileIsToldOnceAndPlaysNothing();
    void NoSoundfontIsToldOnce();
    void GameTracksPlay_data();
    void GameTracksPlay();
    void DestroyedWhilePlaying();
    void SharesTheDeviceWithTheEffects();

private:
    // One folder serves all tests of the class and goes away with it, so each test uses file names
    // of its own.
    QTemporaryDir dir_;
};

void MidiPlayerTest::FileTicksReadsTheTracks_data()
{
    QTest::addColumn<std::vector<std::uint8_t>>("bytes");
    QTest::addColumn<int>("ticks");
    QTest::newRow("written track") << ShortTrackBytes(4) << 4 * 480;
    // Note on at 0, then running status: note off after 0x81 0x00 = 128 ticks, end 16 ticks later.
    QTest::newRow("running status") << OneTrackFile(Bytes({0, 0x90, 60, 64, 0x81, 0, 60, 0, 16, 0xFF, 0x2F, 0}))
                                    << 144;
    // The waits add up to 0 + 10 + 5 + 5 = 20. Each kind of event has its own length: the sysex
    // and the text state theirs, and the program change 0xC0 takes one data byte, not two. A wrong
    // length would make the reader take data for a waiting time.
    QTest::newRow("sysex and meta") << OneTrackFile(Bytes({0, 0xF0, 2, 0x7E, 0xF7, 10, 0xFF, 0x01, 1, 'x', 5, 0xC0, 3,
                                                           5, 0xFF, 0x2F, 0}))
                                    << 20;
    // Zero is the right count here, but it is also the answer for the unreadable files below, so a
    // caller cannot tell the two apart.
    QTest::newRow("only an end") << OneTrackFile(Bytes({0, 0xFF, 0x2F, 0})) << 0;
    // The first event starts with the data byte 60, and there is no earlier status that it could
    // go on with.
    QTest::newRow("running status first") << OneTrackFile(Bytes({0, 60, 64, 0, 0xFF, 0x2F, 0})) << 0;
    // The note has its key but not its velocity: the chunk ends one byte too early.
    QTest::newRow("event past the chunk") << OneTrackFile(Bytes({0, 0x90, 60})) << 0;
    std::vector<std::uint8_t> cut = ShortTrackBytes(4);
    cut.resize(cut.size() - 5);
    QTest::newRow("truncated") << cut << 0;
    QTest::newRow("no header") << Bytes({'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}) << 0;
    QTest::newRow("empty") << std::vector<std::uint8_t>() << 0;
}

void MidiPlayerTest::FileTicksReadsTheTracks()
{
    QFETCH(std::vector<std::uint8_t>, bytes);
    QFETCH(int, ticks);
    QCOMPARE(Ticks(bytes), static_cast<std::uint32_t>(ticks));
}

void MidiPlayerTest::PlaysToItsEnd()
{
    const QString track = dir_.filePath("short.mid");
    QVERIFY(WriteShortTrack(track, 2));  // one second
    MidiPlayer player;
    player.SetFileName(track);
    QVERIFY(player.IsLoaded());
    QCOMPARE(player.FileName(), track);
    // Two notes of 480 ticks each.
    QCOMPARE(player.Length(), 960.0);
    QVERIFY(player.Position() < player.Length());
    QTRY_VERIFY_WITH_TIMEOUT(player.Position() > 0, 3000);  // the dummy driver plays in real time
    // The position has to stop exactly at the length, neither short of it nor beyond.
    QTRY_COMPARE_WITH_TIMEOUT(player.Position(), player.Length(), 5000);
    QVERIFY(!player.IsPlaying());
    QVERIFY(ChimePlayedThrough());
    QCOMPARE(player.Position(), player.Length());  // it stays at its end
}

void MidiPlayerTest::SettingTheFileAgainRestartsIt()
{
    const QString track = dir_.filePath("long.mid");
    QVERIFY(WriteShortTrack(track, 8));  // four seconds
    MidiPlayer player;
    player.SetFileName(track);
    // The track has 8 x 480 = 3840 ticks in four seconds, so this waits for about one second, past
    // tick 960. Set again, it must be below tick 480, which only a fresh start explains and which
    // leaves about half a second for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(player.Position() > player.Length() / 4, 5000);
    player.SetFileName(track);
    QVERIFY(player.Position() < player.Length() / 8);
    QVERIFY(player.IsPlaying());
}

void MidiPlayerTest::StopRewindsAndSilences()
{
    const QString track = dir_.filePath("stop.mid");
    QVERIFY(WriteShortTrack(track, 8));
    MidiPlayer player;
    player.SetFileName(track);
    QTRY_VERIFY_WITH_TIMEOUT(player.Position() > 0, 3000);
    // Stopping takes the position back to 0 but keeps the file loaded and its name known.
    player.Stop();
    QVERIFY(!player.IsPlaying());
    QVERIFY(player.IsLoaded());
    QCOMPARE(player.FileName(), track);
    QVERIFY(ChimePlayedThrough());
    QCOMPARE(player.Position(), 0.0);
    player.Stop();  // stopping twice is harmless
    player.SetFileName(track);
    QTRY_VERIFY_WITH_TIMEOUT(player.Position() > 0, 3000);
}

void MidiPlayerTest::UnplayableFileIsToldOnceAndPlaysNothing_data()
{
    QTest::addColumn<QString>("name");
    // Used only in the rows that write a file; the missing file, the folder and the pipe leave it
    // aside.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << "missing.mid" << QByteArray();
    QTest::newRow("empty") << "empty.mid" << QByteArray("");
    QTest::newRow("garbage") << "garbage.mid" << QByteArray("this is no music at all, only text\n");
    const std::vector<std::uint8_t> whole = ShortTrackBytes(2);
    QTest::newRow("truncated") << "cut.mid"
                               << QByteArray(reinterpret_cast<const char*>(whole.data()), static_cast<qsizetype>(whole.size() / 2));
    QTest::newRow("folder") << "folder.mid" << QByteArray();
    QTest::newRow("named pipe") << "pipe.mid" << QByteArray();
}

void MidiPlayerTest::UnplayableFileIsToldOnceAndPlaysNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = dir_.filePath(name);
    if (name == "folder.mid") QVERIFY(QDir().mkpath(path));
    else if (name == "pipe.mid") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (name != "missing.mid") QVERIFY(WriteBytes(path, content));

    MidiPlayer player;
    StderrCapture capture;
    player.SetFileName(path);
    const QByteArray told = capture.Text();
    QVERIFY(!player.IsLoaded());
    QVERIFY(!player.IsPlaying());
    QCOMPARE(player.Position(), 0.0);
    QCOMPARE(player.Length(), 0.0);
    // The name is kept although nothing was loaded, so it says what was asked for, and IsLoaded()
    // says whether it worked.
    QCOMPARE(player.FileName(), path);
    QCOMPARE(told.count('\n'), 1);
    QVERIFY2(told.contains(QFile::encodeName(path)), told.constData());
    player.Stop();
}

void MidiPlayerTest::NoSoundfontIsToldOnce()
{
    const QString track = dir_.filePath("nofont.mid");
    QVERIFY(WriteShortTrack(track, 2));
    // Neither candidate can serve as a soundfont: the first does not exist and the second is a
    // folder.
    MidiPlayer player({dir_.filePath("none.sf2"), dir_.path()});
    StderrCapture capture;
    player.SetFileName(track);
    // The second attempt fails for the same reason, and the single line counted below shows that
    // it is not told again.
    player.SetFileName(track);
    const QByteArray told = capture.Text();
    QVERIFY(!player.IsLoaded());
    QCOMPARE(told.count('\n'), 1);
    QVERIFY2(told.contains("soundfont"), told.constData());
}

void MidiPlayerTest::GameTracksPlay_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("track 0") << "0.mid";
    QTest::newRow("track 1") << "1.mid";
}

void MidiPlayerTest::GameTracksPlay()
{
    // The generated tracks of the game itself: whole files that the player takes and plays.
    QFETCH(QString, name);
    const QString track = qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + QStringLiteral("/Sounds/") + name;
    QFile file(track);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(track));
    const QByteArray data = file.readAll();
    // Zero would mean a file that cannot be read to its end, so a bad track is found here before
    // the player comes into it.
    QVERIFY(Ticks(std::vector<std::uint8_t>(data.begin(), data.end())) > 0);
    MidiPlayer player;
    StderrCapture capture;
    player.SetFileName(track);
    QVERIFY(player.IsLoaded());
    QTRY_VERIFY_WITH_TIMEOUT(player.Position() > 0, 3000);
    QVERIFY(player.IsPlaying());
    const QByteArray told = capture.Text();
    QVERIFY2(told.isEmpty(), told.constData());
}

void MidiPlayerTest::DestroyedWhilePlaying()
{
    const QString track = dir_.filePath("destroy.mid");
    QVERIFY(WriteShortTrack(track, 8));
    for (int round = 0; round < 3; ++round) {
        auto player = std::make_unique<MidiPlayer>();
        player->SetFileName(track);
        // Waits until the music is really moving, so that the player is destroyed while the mixer
        // is calling its hook and not before the first call.
        QTRY_VERIFY_WITH_TIMEOUT(player->Position() > 0, 3000);
        player.reset();  // the hook goes before the synthesizer; the next player opens the device again
    }
}

void MidiPlayerTest::SharesTheDeviceWithTheEffects()
{
    const QString track = dir_.filePath("shared.mid");
    QVERIFY(WriteShortTrack(track, 8));
    // Both are held by pointer so that the test can choose which goes first.
    auto effects = std::make_unique<WavePlayer>();
    auto music = std::make_unique<MidiPlayer>();
    music->SetFileName(track);
    effects->Play(QStringLiteral("/nonexistent/2.wav"), false);  // the default chime over the music
    QVERIFY(effects->IsPlayingDefault());
    QTRY_VERIFY_WITH_TIMEOUT(music->Position() > 0, 3000);

    effects.reset();  // the music goes on with the effects gone
    // Read after the effects are gone: any later increase shows that the device is still running
    // for the music.
    const double before = music->Position();
    QTRY_VERIFY_WITH_TIMEOUT(music->Position() > before, 3000);

    // The new effects are made before the music goes, so at that moment they have to keep working
    // on a device that the other player is letting go of.
    effects = std::make_unique<WavePlayer>();
    music.reset();  // and the effects with the music gone
    effects->Play(QStringLiteral("/nonexistent/2.wav"), false);
    QVERIFY(effects->IsPlayingDefault());
}

QTEST_GUILESS_MAIN(MidiPlayerTest)
#include "tst_midiplayer.moc"
