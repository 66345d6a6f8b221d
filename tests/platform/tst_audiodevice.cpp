#include "platform/waveplayer.h"

#include <QTest>

#include <SDL.h>

#include <memory>

class AudioDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void FallsBackToTheDummyDriver();
    void DevicesShareOneOpening();
};

void AudioDeviceTest::FallsBackToTheDummyDriver()
{
    // A driver that cannot start stands in for a machine without sound hardware.
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    {
        WavePlayer player;
        QVERIFY(player.Device().IsOpen());
        QCOMPARE(AudioDevice::DriverName(), QStringLiteral("dummy"));
        player.Play(QStringLiteral("/nonexistent/1.wav"), false);
        QVERIFY(player.IsPlayingDefault());
    }
    QCOMPARE(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);  // the last one gone shut SDL down
    qputenv("SDL_AUDIODRIVER", "dummy");
}

void AudioDeviceTest::DevicesShareOneOpening()
{
    WavePlayer player;
    {
        AudioDevice music;  // as the music player holds one beside the effects
        QVERIFY(music.IsOpen());
    }
    QVERIFY(AudioDevice::DriverName() != QString());
    player.Play(QStringLiteral("/nonexistent/1.wav"), false);
    QVERIFY(player.IsPlayingDefault());
    player.Stop();
    QVERIFY(!player.IsPlaying());
}

QTEST_GUILESS_MAIN(AudioDeviceTest)
#include "tst_audiodevice.moc"
