#include "services/music.h"

#include "platform/ui/form.h"
#include "platform/ui/formtimer.h"
#include "platform/audio/audiomodule.h"
#include "platform/files/programfolder.h"
#include "services/modulemusic.h"
#include "shorttrack.h"
#include "spoiledfile.h"
#include "stderrcapture.h"
#include "watchdog.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Track 0 lasts half a second and track 1 three quarters (two and three quarter notes at 240 a
// minute), so each is known by its length in ticks and the tests wait on little real time.
constexpr double Track0Ticks = 2 * 480;
constexpr double Track1Ticks = 3 * 480;
constexpr int TestTempo = 240;

// A program folder of its own with the two short tracks, the sound state and the music timer
// wired to the end-of-track check as the main window wires it.
class MusicFixture {
public:
    explicit MusicFixture(bool track0 = true, bool track1 = true)
        : timMusic(400), Control(BackgroundMusic, MusicTrack, timMusic)
    {
        SetProgramFolder(dir_.path());
        SetModuleFolder(qEnvironmentVariable("VANTORIX_RUNTIME_DIR"));  // the audio module the build made
        QDir().mkpath(dir_.filePath("Sounds"));
        if (track0) WriteShortTrack(dir_.filePath("Sounds/0.mid"), 2, 72, TestTempo);
        if (track1) WriteShortTrack(dir_.filePath("Sounds/1.mid"), 3, 65, TestTempo);
        QObject::connect(&timMusic, &FormTimer::Timer, [this] { Control.CheckEnd(); });
    }
    ~MusicFixture() { SetProgramFolder({}); }

    MidiOutput& Player() { return Control.Module.MusicPlayer(); }
    QString Track(int n) const { return QDir::cleanPath(dir_.filePath(QStringLiteral("Sounds/%1.mid").arg(n))); }
    QString Loaded() { return QDir::cleanPath(Player().FileName()); }

    bool BackgroundMusic = false;
    std::int16_t MusicTrack = 0;
    FormTimer timMusic;
    MusicControl Control;

private:
    QTemporaryDir dir_;
};

}  // namespace

class MusicTest : public QObject {
    Q_OBJECT
private slots:
    void TracksAlternateAtTheirEnds();
    void EndedTrackSwitchesAtTheNextCheck();
    void OffAndOnRestartsTrackZero();
    void MusicOffLoadsNothing();
    void CheckDoesNothingOnceTheMusicIsOff();
    void MissingTrackLeavesTheGameSilent_data();
    void MissingTrackLeavesTheGameSilent();
    void SpoiledTrackLeavesTheGameSilent_data();
    void SpoiledTrackLeavesTheGameSilent();
    void CheckRunsInsideAModalLoop();
};

void MusicTest::TracksAlternateAtTheirEnds()
{
    MusicFixture music;
    music.Control.Start();
    QVERIFY(music.BackgroundMusic);
    QVERIFY(music.timMusic.Enabled());
    QCOMPARE(music.timMusic.Interval(), 400);
    QCOMPARE(int(music.MusicTrack), 0);
    QCOMPARE(music.Loaded(), music.Track(0));
    QCOMPARE(music.Player().Length(), Track0Ticks);

    for (int expected : {1, 0, 1}) {
        QTRY_COMPARE_WITH_TIMEOUT(int(music.MusicTrack), expected, 5000);
        QCOMPARE(music.Loaded(), music.Track(expected));
        QCOMPARE(music.Player().Length(), expected == 0 ? Track0Ticks : Track1Ticks);
        QVERIFY(music.Player().Position() < music.Player().Length() / 2);  // from its beginning
        QVERIFY(music.Player().IsPlaying());
    }
}

void MusicTest::EndedTrackSwitchesAtTheNextCheck()
{
    // The timer is left off here: one check right after the end starts the other track at once,
    // so with the check every 400 ms the switch comes within 400 ms of the end.
    MusicFixture music;
    music.Control.Start();
    music.timMusic.SetEnabled(false);
    QTRY_COMPARE_WITH_TIMEOUT(music.Player().Position(), Track0Ticks, 5000);
    music.Control.CheckEnd();
    QCOMPARE(int(music.MusicTrack), 1);
    QCOMPARE(music.Loaded(), music.Track(1));
    QVERIFY(music.Player().IsPlaying());
    music.Control.CheckEnd();  // a track still playing is left alone
    QCOMPARE(int(music.MusicTrack), 1);
}

void MusicTest::OffAndOnRestartsTrackZero()
{
    MusicFixture music;
    music.Control.Start();
    QTRY_COMPARE_WITH_TIMEOUT(int(music.MusicTrack), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(music.Player().Position() > 0, 3000);

    music.Control.Stop();
    QVERIFY(!music.BackgroundMusic);
    QVERIFY(!music.timMusic.Enabled());
    QVERIFY(!music.Player().IsPlaying());

    music.Control.Start();
    QCOMPARE(int(music.MusicTrack), 0);
    QCOMPARE(music.Loaded(), music.Track(0));
    QVERIFY(music.Player().Position() < Track0Ticks / 4);
    QVERIFY(music.Player().IsPlaying());
}

void MusicTest::MusicOffLoadsNothing()
{
    // Even with the timer running, as the window's design once had it, no track is loaded.
    MusicFixture music;
    QSignalSpy checks(&music.timMusic, &FormTimer::Timer);
    music.timMusic.SetEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(checks.count() >= 2, 3000);
    QVERIFY(!music.Control.Module.HasMusicPlayer());
    QCOMPARE(int(music.MusicTrack), 0);
}

void MusicTest::CheckDoesNothingOnceTheMusicIsOff()
{
    // Track 0 plays to its end unchecked; with the music then off the check starts nothing.
    MusicFixture music;
    music.Control.Start();
    music.timMusic.SetEnabled(false);
    QTRY_COMPARE_WITH_TIMEOUT(music.Player().Position(), Track0Ticks, 5000);
    music.BackgroundMusic = false;
    music.Control.CheckEnd();
    QCOMPARE(int(music.MusicTrack), 0);
    QCOMPARE(music.Loaded(), music.Track(0));

    music.Control.Stop();  // a stopped track rewinds and never reads as ended
    music.BackgroundMusic = true;
    music.Control.CheckEnd();
    QCOMPARE(int(music.MusicTrack), 0);
    QVERIFY(!music.Player().IsPlaying());
}

void MusicTest::MissingTrackLeavesTheGameSilent_data()
{
    QTest::addColumn<bool>("track0");
    QTest::addColumn<int>("silentTrack");
    QTest::newRow("track 0 missing") << false << 0;
    QTest::newRow("track 1 missing") << true << 1;
}

void MusicTest::MissingTrackLeavesTheGameSilent()
{
    QFETCH(bool, track0);
    QFETCH(int, silentTrack);
    MusicFixture music(track0, !track0);
    StderrCapture capture;
    music.Control.Start();
    QVERIFY(music.BackgroundMusic);
    QTRY_COMPARE_WITH_TIMEOUT(int(music.MusicTrack), silentTrack, 5000);
    QVERIFY(!music.Player().IsLoaded());
    QSignalSpy checks(&music.timMusic, &FormTimer::Timer);
    QTRY_VERIFY_WITH_TIMEOUT(checks.count() >= 2, 3000);  // two checks more: nothing further is tried
    QCOMPARE(int(music.MusicTrack), silentTrack);
    QVERIFY(!music.Player().IsPlaying());
    QVERIFY(music.timMusic.Enabled());
    const QByteArray told = capture.Text();
    QCOMPARE(told.count('\n'), 1);
    QVERIFY2(told.contains(QFile::encodeName(QStringLiteral("%1.mid").arg(silentTrack))), told.constData());
    music.Control.Stop();
    QVERIFY(!music.BackgroundMusic);
}

void MusicTest::SpoiledTrackLeavesTheGameSilent_data() { AddSpoiledFileRows(); }

void MusicTest::SpoiledTrackLeavesTheGameSilent()
{
    // The game's own track 0, spoiled in place: the music is on and silent, as for a missing track.
    QFETCH(Spoil, spoil);
    MusicFixture music(false, true);
    QVERIFY(SpoilFile(music.Track(0), spoil, RuntimeFileBytes("Sounds/0.mid")));
    StderrCapture capture;
    {
        BlockingWatchdog watchdog("StartMusic");
        music.Control.Start();
    }
    const QByteArray told = capture.Text();
    QVERIFY(music.BackgroundMusic);
    QVERIFY(music.timMusic.Enabled());
    QCOMPARE(int(music.MusicTrack), 0);
    QVERIFY(!music.Player().IsLoaded());
    QVERIFY(!music.Player().IsPlaying());
    QVERIFY2(told.contains("0.mid"), told.constData());
    music.Control.Stop();
}

void MusicTest::CheckRunsInsideAModalLoop()
{
    // A modal window runs its own event loop; the music timer goes on ticking inside it.
    MusicFixture music;
    music.Control.Start();
    Form dialog;
    dialog.resize(100, 60);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (music.MusicTrack == 1) dialog.hide();
    });
    poll.start(20);
    bool timedOut = false;
    QTimer::singleShot(5000, &dialog, [&] {  // watchdog
        timedOut = true;
        dialog.hide();
    });
    dialog.ShowModal();
    QVERIFY2(!timedOut, "the end-of-track check did not run while the modal window was open");
    QCOMPARE(music.Loaded(), music.Track(1));
}

QTEST_MAIN(MusicTest)
#include "tst_music.moc"
