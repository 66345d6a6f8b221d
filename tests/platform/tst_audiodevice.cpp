#include "platform/audio/waveplayer.h"

#include <QTest>

#include <SDL.h>

#include <csignal>

#include <memory>

class AudioDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void FallsBackToTheDummyDriver();
    void DevicesShareOneOpening();
    void LeavesTheEndSignalsToTheProgram();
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

void AudioDeviceTest::LeavesTheEndSignalsToTheProgram()
{
    // SDL takes SIGTERM and SIGINT that still have their default action (the test runner's own
    // handlers are set aside for this) for an event queue that nothing here reads.
    struct sigaction runner[2] {}, plain {};
    plain.sa_handler = SIG_DFL;
    const int endSignals[2] = {SIGTERM, SIGINT};
    for (int i = 0; i < 2; ++i) QCOMPARE(sigaction(endSignals[i], &plain, &runner[i]), 0);
    bool untouched = true;
    {
        AudioDevice device;
        QVERIFY(device.IsOpen());
        for (int number : endSignals) {
            struct sigaction now {};
            sigaction(number, nullptr, &now);
            untouched = untouched && now.sa_handler == SIG_DFL;
        }
    }
    for (int i = 0; i < 2; ++i) sigaction(endSignals[i], &runner[i], nullptr);
    QVERIFY(untouched);
}

QTEST_GUILESS_MAIN(AudioDeviceTest)
#include "tst_audiodevice.moc"
