/*
 * Plays sound effects through the mixer and checks which sound is heard: the file asked for, or
 * the default chime when that file cannot be played. Before each test init() makes a new
 * ModuleMusic and cleanup() deletes it afterwards, while the temporary folder dir_ is shared by
 * the whole run. The effect files are found through VANTORIX_RUNTIME_DIR, which has to be set in
 * the environment. The files themselves are measured by ReadWav(), which parses them without the
 * mixer, so their format, length and loudness are checked apart from playing them.
 */
#include "platform/files/programfolder.h"
#include "services/modulemusic.h"
#include "spoiledfile.h"
#include "watchdog.h"

#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>

#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

namespace {

QString EffectPath(const QString& name)
{
    return qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + QStringLiteral("/Sounds/") + name;
}

// All zeros stand for a file that could not be opened or has another header. The checks then fail
// by themselves: format 0 is not 1, and level 0 is not above 0.05.
struct WavInfo {
    int format = 0, channels = 0, rate = 0, bits = 0;
    double seconds = 0;
    double level = 0;  // root-mean-square of the loudest 50 ms
};

// Reads a canonical PCM WAV: the "fmt " chunk, then the "data" chunk of 16-bit samples.
WavInfo ReadWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // Neither reader checks its offset. The 44-byte test below covers the header fields, and count
    // keeps the sample offsets inside the data.
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    WavInfo info;
    // The 44 bytes are 12 for RIFF and WAVE, 24 for the "fmt " chunk and 8 that open the "data"
    // chunk.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt ") return info;
    info.format = u16(20);
    info.channels = u16(22);
    info.rate = static_cast<int>(u32(24));
    info.bits = u16(34);
    if (bytes.mid(36, 4) != "data" || info.bits != 16 || info.channels != 1) return info;
    // The length in the header is capped by what the file really holds, then halved because a
    // sample takes two bytes.
    const qsizetype count = std::min<qsizetype>(u32(40), bytes.size() - 44) / 2;
    info.seconds = static_cast<double>(count) / info.rate;
    const qsizetype window = info.rate / 20;
    // The 50 ms window moves on by 10 ms. At 44100 samples a second that is 2205 samples, moved by
    // 441. A sound shorter than one window keeps level 0.
    for (qsizetype start = 0; start + window <= count; start += info.rate / 100) {
        double sum = 0;
        for (qsizetype i = start; i < start + window; ++i) {
            // The cast to a signed value comes first, so 0xFFFF counts as -1 and the result lies
            // from -1 to just below 1.
            const double v = static_cast<qint16>(u16(44 + 2 * i)) / 32768.0;
            sum += v * v;
        }
        info.level = std::max(info.level, std::sqrt(sum / static_cast<double>(window)));
    }
    return info;
}

}  // namespace

class PlayWaveTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void PlaysInTheBackground();
    void UnplayableFileSoundsTheDefault_data();
    void UnplayableFileSoundsTheDefault();
    void SpoiledEffectSoundsTheDefault_data();
    void SpoiledEffectSoundsTheDefault();
    void SecondEffectStopsTheFirst();
    void WaitReturnsWhenTheSoundHasEnded();
    void GeneratedEffects_data();
    void GeneratedEffects();
    void EffectsAreEquallyLoud();

private:
    QTemporaryDir dir_;
    ModuleMusic* music_ = nullptr;
};

void PlayWaveTest::init()
{
    QVERIFY(dir_.isValid());
    SetModuleFolder(qEnvironmentVariable("VANTORIX_RUNTIME_DIR"));  // the audio module the build made
    music_ = new ModuleMusic;
    // A failure here keeps the test itself from running, so the tests use the player without
    // asking again.
    QVERIFY(music_->EffectPlayer().HasDevice());
}

void PlayWaveTest::cleanup()
{
    delete music_;
    music_ = nullptr;
}

void PlayWaveTest::PlaysInTheBackground()
{
    // Wait 0 hands back control while the sound is still sounding: a blocking call would
    // return with the effect over.
    music_->SoundFile = EffectPath("1.wav");
    music_->PlayWave(music_->SoundFile, 0);
    QVERIFY(music_->EffectPlayer().IsPlaying());
    QCOMPARE(music_->EffectPlayer().PlayingFile(), EffectPath("1.wav"));
    QVERIFY(!music_->EffectPlayer().IsPlayingDefault());
    QTRY_VERIFY_WITH_TIMEOUT(!music_->EffectPlayer().IsPlaying(), 3000);  // and it ends by itself
}

void PlayWaveTest::UnplayableFileSoundsTheDefault_data()
{
    QTest::addColumn<QByteArray>("bytes");  // null: no file at all
    QTest::newRow("missing file") << QByteArray();
    // Empty but not null, so the test does write a file, of zero bytes.
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("garbage") << QByteArray("this is not a sound file at all");
    QFile wav(EffectPath("4.wav"));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    // Thirty bytes end inside the "fmt " chunk, which runs to byte 36.
    QTest::newRow("header cut short") << wav.read(30);
}

void PlayWaveTest::UnplayableFileSoundsTheDefault()
{
    QFETCH(QByteArray, bytes);
    const QString path = dir_.filePath("4.wav");
    // The rows share dir_, so the file of the row before has to go, or "missing file" would find
    // one.
    QFile::remove(path);
    if (!bytes.isNull()) {
        // The inner scope closes the file, and so flushes it, before PlayWave() reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    music_->PlayWave(path, 0);
    QVERIFY(music_->EffectPlayer().IsPlayingDefault());
    QCOMPARE(music_->EffectPlayer().PlayingFile(), QString());
}

void PlayWaveTest::SpoiledEffectSoundsTheDefault_data() { AddSpoiledFileRows(); }

void PlayWaveTest::SpoiledEffectSoundsTheDefault()
{
    // Whatever stands under the effect's name, the call returns at once and the file is not
    // played: the default chime sounds as for a missing file.
    QFETCH(Spoil, spoil);
    const QTemporaryDir folder;
    const QString path = folder.filePath("Sounds/2.wav");
    QVERIFY(SpoilFile(path, spoil, RuntimeFileBytes("Sounds/2.wav")));
    {
        // The watchdog's scope holds the call alone, so the checks below are not timed.
        BlockingWatchdog watchdog("PlayWave");
        music_->PlayWave(path, 0);
    }
    QVERIFY(music_->EffectPlayer().IsPlayingDefault());
    QCOMPARE(music_->EffectPlayer().PlayingFile(), QString());
}

void PlayWaveTest::SecondEffectStopsTheFirst()
{
    music_->PlayWave(EffectPath("4.wav"), 0);
    QCOMPARE(music_->EffectPlayer().PlayingFile(), EffectPath("4.wav"));
    music_->PlayWave(EffectPath("5.wav"), 0);
    QCOMPARE(music_->EffectPlayer().PlayingFile(), EffectPath("5.wav"));
    // Channel -1 makes the mixer count the sounding channels.
    QCOMPARE(Mix_Playing(-1), 1);  // the explosion no longer sounds beside it

    music_->PlayWave(dir_.filePath("missing.wav"), 0);  // the default chime cuts it off too
    QVERIFY(music_->EffectPlayer().IsPlayingDefault());
    QCOMPARE(Mix_Playing(-1), 1);
}

void PlayWaveTest::WaitReturnsWhenTheSoundHasEnded()
{
    // With 1 the call blocks until the effect is over, so the next line needs no retry.
    music_->PlayWave(EffectPath("2.wav"), 1);
    QVERIFY(!music_->EffectPlayer().IsPlaying());
}

void PlayWaveTest::GeneratedEffects_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"1.wav", "2.wav", "4.wav", "5.wav"}) QTest::newRow(name) << QString(name);
}

void PlayWaveTest::GeneratedEffects()
{
    QFETCH(QString, name);
    const WavInfo info = ReadWav(EffectPath(name));
    QCOMPARE(info.format, 1);  // PCM
    QCOMPARE(info.bits, 16);
    QVERIFY2(info.seconds > 0.1 && info.seconds < 1.5, qPrintable(QString::number(info.seconds)));
    music_->PlayWave(EffectPath(name), 0);
    // A playable header is not enough: had the default sounded instead, the name would be empty.
    QCOMPARE(music_->EffectPlayer().PlayingFile(), EffectPath(name));
}

void PlayWaveTest::EffectsAreEquallyLoud()
{
    // A level cannot exceed 1 or fall below 0, so the first file replaces both starting values or
    // equals them.
    double quietest = 1, loudest = 0;
    for (const char* name : {"1.wav", "2.wav", "4.wav", "5.wav"}) {
        const double level = ReadWav(EffectPath(name)).level;
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    // This check comes before the division below, which a level of 0 would spoil.
    QVERIFY(quietest > 0.05);                                       // well above silence
    // Levels of 0.20 and 0.23 lie 1.2 dB apart and pass; 0.20 and 0.24 lie 1.6 dB apart and fail.
    QVERIFY2(20 * std::log10(loudest / quietest) < 1.5,             // within 1.5 dB of each other
             qPrintable(QStringLiteral("%1 .. %2").arg(quietest).arg(loudest)));
}

// A QCoreApplication is enough here, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PlayWaveTest)
#include "tst_playwave.moc"
