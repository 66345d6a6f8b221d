// The processor time the background music costs: two copies of the idle game run side by side over
// the same seconds, one with the music on and one with it off, each in a program folder of its own.
// Each child reports the processor time of all its threads (getrusage) after start-up; the figures
// are printed as percentages of one core.

#include "base/clock.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programstate.h"
#include "platform/files/programfolder.h"
#include "render/pictures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

constexpr int IdleSeconds = 20;

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Starts the game in `folder`, lets it idle, and prints "cpu <percent of a core>".
int RunChild(int argc, char* argv[], const QString& folder)
{
    QApplication app(argc, argv);
    InitPictures();
    SetProgramFolder(folder);
    SetModuleFolder(QString::fromLocal8Bit(qgetenv("VANTORIX_RUNTIME_DIR")));  // the audio module the build made
    SystemClock clock;
    ProgramState state(clock);
    frmMain window(state, clock);
    if (!window.Load().isEmpty()) return 2;
    window.show();
    QElapsedTimer wall;
    double start = 0;
    QTimer::singleShot(500, [&] {  // past the first paint
        wall.start();
        start = ProcessorSeconds();
        QTimer::singleShot(IdleSeconds * 1000, [&] {
            const double used = ProcessorSeconds() - start;
            std::printf("cpu %.3f %d\n", 100.0 * used / (static_cast<double>(wall.nsecsElapsed()) / 1e9),
                        window.Music().Module.HasMusicPlayer() && window.Music().Module.MusicPlayer().IsPlaying() ? 1 : 0);
            std::fflush(stdout);
            window.CloseStep();
            QApplication::exit(0);
        });
    });
    return QApplication::exec();
}

bool MakeFolder(const QString& folder, bool music)
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("VANTORIX_RUNTIME_DIR"));
    QDir().mkpath(folder + "/Image");
    QDir().mkpath(folder + "/Sounds");
    QDir().mkpath(folder + "/data");
    bool ok = QFile::copy(runtime + "/Image/mainball1.bmp", folder + "/Image/mainball1.bmp");
    for (const char* name : {"0.mid", "1.mid"})
        ok = QFile::copy(runtime + "/Sounds/" + name, folder + "/Sounds/" + name) && ok;
    QFile settings(folder + "/data/set.ini");
    ok = settings.open(QIODevice::WriteOnly) && ok;
    settings.write(music ? "[Settings]\r\nBackgroundMusic=True\r\n" : "[Settings]\r\nBackgroundMusic=False\r\n");
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "child") == 0) return RunChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("VANTORIX_RUNTIME_DIR", VANTORIX_RUNTIME_DIR);
    const QString self = QCoreApplication::applicationFilePath();

    QTemporaryDir onDir, offDir;
    if (!MakeFolder(onDir.path(), true) || !MakeFolder(offDir.path(), false)) {
        std::fprintf(stderr, "cannot lay out the program folders\n");
        return 1;
    }
    QProcess on, off;
    on.start(self, {QStringLiteral("child"), onDir.path()});
    off.start(self, {QStringLiteral("child"), offDir.path()});
    const int wait = (IdleSeconds + 30) * 1000;
    if (!on.waitForFinished(wait) || !off.waitForFinished(wait)) {
        std::fprintf(stderr, "a game did not finish\n");
        return 1;
    }
    const QList<QByteArray> onWords = on.readAllStandardOutput().trimmed().split(' ');
    const QList<QByteArray> offWords = off.readAllStandardOutput().trimmed().split(' ');
    if (onWords.value(0) != "cpu" || offWords.value(0) != "cpu" || onWords.value(2) != "1") {
        std::fprintf(stderr, "a game reported nothing, or the music did not play\n");
        return 1;
    }
    const double onCpu = onWords.value(1).toDouble(), offCpu = offWords.value(1).toDouble();
    std::printf("idle game over the same %d s    music off %5.2f %% of a core    music on %5.2f %%    music costs %5.2f %%\n",
                IdleSeconds, offCpu, onCpu, onCpu - offCpu);
    return 0;
}
