// The audio module in the game's own use: nothing is loaded while sound and music stay off, the
// first effect loads it (and with it SDL and FluidSynth), and every later player shares that copy.
#include "mappedfiles.h"
#include "platform/modules/audioloader.h"
#include "platform/ui/formtimer.h"
#include "platform/files/programfolder.h"
#include "services/modulemusic.h"
#include "services/music.h"
#include "stderrcapture.h"

#include <QTest>

class AudioModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void NothingLoadsWithSoundAndMusicOff();
    void FirstEffectLoadsTheModule();
    void LaterPlayersShareTheModule();
};

void AudioModuleTest::initTestCase()
{
    SetProgramFolder(qEnvironmentVariable("VANTORIX_RUNTIME_DIR"));
    SetModuleFolder(qEnvironmentVariable("VANTORIX_RUNTIME_DIR"));
}

void AudioModuleTest::NothingLoadsWithSoundAndMusicOff()
{
    // The music switched off and checked, as a game with the music off does: no player is made.
    bool backgroundMusic = false;
    std::int16_t musicTrack = 0;
    FormTimer timMusic(400);
    MusicControl music(backgroundMusic, musicTrack, timMusic);
    music.Stop();
    music.CheckEnd();
    QVERIFY(!music.Module.HasMusicPlayer());
    QVERIFY(!AudioModuleTried());
    QCOMPARE(MappedFiles("vantorix-audio.so"), QStringList());
    QCOMPARE(MappedOptionalLibraries(), QStringList());
}

void AudioModuleTest::FirstEffectLoadsTheModule()
{
    StderrCapture capture;
    ModuleMusic module;
    module.SoundFile = ProgramFile("\\Sounds\\1.wav");
    module.PlayWave(module.SoundFile, 0);
    QVERIFY(AudioModuleTried());
    QVERIFY(LoadAudioModule());
    QVERIFY(module.EffectPlayer().IsPlaying());
    QCOMPARE(module.EffectPlayer().PlayingFile(), module.SoundFile);
    QCOMPARE(MappedFiles("vantorix-audio.so").size(), 1);
    for (const char* library : {"libSDL2-2.0", "libSDL2_mixer", "libfluidsynth"})
        QVERIFY2(!MappedFiles(library).isEmpty(), library);
    QCOMPARE(capture.Text(), QByteArray());
}

void AudioModuleTest::LaterPlayersShareTheModule()
{
    StderrCapture capture;
    const AudioModule* first = LoadAudioModule();
    const QStringList mapped = MappedFiles("vantorix-audio.so");
    bool backgroundMusic = false;
    std::int16_t musicTrack = 0;
    FormTimer timMusic(400);
    MusicControl music(backgroundMusic, musicTrack, timMusic);
    music.Start();
    QVERIFY(music.Module.MusicPlayer().IsPlaying());
    music.PlayEffect(ProgramFile("\\Sounds\\2.wav"));
    QVERIFY(music.Module.EffectPlayer().IsPlaying());
    music.Stop();
    QCOMPARE(LoadAudioModule(), first);
    QCOMPARE(MappedFiles("vantorix-audio.so"), mapped);
    QCOMPARE(capture.Text(), QByteArray());
}

QTEST_GUILESS_MAIN(AudioModuleTest)
#include "tst_audiomodule.moc"
