// A game whose audio module cannot be loaded plays on in silence, as with no sound device: the
// effects and the music go through their motions, nothing sounds, and the fault is told once.
#include "platform/modules/audioloader.h"
#include "platform/ui/formtimer.h"
#include "platform/files/programfolder.h"
#include "services/modulemusic.h"
#include "services/music.h"
#include "stderrcapture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class NoModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void EffectsAreSilent();
    void MusicIsSilent();

private:
    QTemporaryDir modules_;  // a module folder without the module
};

void NoModuleTest::initTestCase()
{
    QVERIFY(modules_.isValid());
    SetProgramFolder(qEnvironmentVariable("VANTORIX_RUNTIME_DIR"));
    SetModuleFolder(modules_.path());
}

void NoModuleTest::EffectsAreSilent()
{
    StderrCapture capture;
    ModuleMusic module;
    module.SoundFile = ProgramFile("\\Sounds\\1.wav");
    module.PlayWave(module.SoundFile, 0);
    module.PlayWave(module.SoundFile, 1);  // a wait returns at once: there is nothing to wait for
    QVERIFY(AudioModuleTried());
    QVERIFY(!LoadAudioModule());
    QVERIFY(!module.EffectPlayer().HasDevice());
    QVERIFY(!module.EffectPlayer().IsPlaying());
    QCOMPARE(module.SoundFile, ProgramFile("\\Sounds\\1.wav"));
    const QByteArray told = capture.Text();
    QCOMPARE(told.count('\n'), 1);
    QVERIFY2(told.contains(QFile::encodeName(modules_.filePath("vantorix-audio.so") + " (the file is missing)")),
             told.constData());
}

void NoModuleTest::MusicIsSilent()
{
    StderrCapture capture;
    bool backgroundMusic = false;
    std::int16_t musicTrack = 0;
    FormTimer timMusic(400);
    MusicControl music(backgroundMusic, musicTrack, timMusic);
    QObject::connect(&timMusic, &FormTimer::Timer, [&music] { music.CheckEnd(); });
    music.Start();
    QVERIFY(backgroundMusic);
    QVERIFY(timMusic.Enabled());
    QCOMPARE(music.Module.MusicPlayer().FileName(), MusicTrackFile(0));
    QVERIFY(!music.Module.MusicPlayer().IsLoaded());
    QVERIFY(!music.Module.MusicPlayer().IsPlaying());
    QSignalSpy checks(&timMusic, &FormTimer::Timer);
    QTRY_VERIFY_WITH_TIMEOUT(checks.count() >= 2, 3000);  // the checks find no track that has ended
    QCOMPARE(int(musicTrack), 0);
    music.Stop();
    QVERIFY(!backgroundMusic);
    QCOMPARE(capture.Text(), QByteArray());  // told once already, at the first effect
}

QTEST_GUILESS_MAIN(NoModuleTest)
#include "tst_nomodule.moc"
