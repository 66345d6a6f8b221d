// Idle cost of the running game beside a bare Qt window, in the same run: the CPU time (user and
// system, getrusage) that each process spends over ten seconds of doing nothing. The game runs
// with the eyes on, no animation and no music; the bare window has one 20 ms timer that reads
// the pointer, as the eyes do. Each sample is a child process of this program; the two run side
// by side in each round.

#include "benchchild.h"
#include "base/clock.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programstate.h"
#include "platform/files/programfolder.h"
#include "render/pictures.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int WarmUpMs = 1000;
constexpr int MeasureMs = 10000;

double CpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// After the warm-up, measures the CPU time of the next ten seconds, prints it and ends.
void MeasureThenQuit()
{
    QTimer::singleShot(WarmUpMs, [] {
        const double start = CpuMilliseconds();
        QTimer::singleShot(MeasureMs, [start] {
            std::printf("cpu %.3f\n", CpuMilliseconds() - start);
            std::fflush(stdout);
            QApplication::exit(0);
        });
    });
}

int RunBare(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(530, 390);
    window.show();
    QPoint last;
    QTimer pointer;
    QObject::connect(&pointer, &QTimer::timeout, [&last] { last = QCursor::pos(); });
    pointer.start(20);
    MeasureThenQuit();
    return QApplication::exec();
}

int RunGame(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InitPictures();
    // A program folder of its own: no settings (music and sound off), the build's ball sheet.
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath(QStringLiteral("Image")));
    QFile::copy(QString::fromLocal8Bit(qgetenv("VANTORIX_RUNTIME_DIR")) + QStringLiteral("/Image/mainball1.bmp"),
                folder.filePath(QStringLiteral("Image/mainball1.bmp")));
    SetProgramFolder(folder.path());
    SystemClock clock;
    ProgramState state(clock);
    frmMain window(state, clock);
    if (!window.Load().isEmpty()) return 2;
    window.show();
    MeasureThenQuit();
    const int status = QApplication::exec();
    SetProgramFolder({});
    return status;
}

// The CPU milliseconds a finished sample printed, or a negative value when it failed.
double ReadSample(QProcess& child)
{
    if (!child.waitForFinished(WarmUpMs + MeasureMs + 30000)) return -1;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || words.value(0) != "cpu") return -1;
    return words.value(1).toDouble();
}

// Runs the bare window and the game side by side, so that both see the same machine.
bool RunRound(const QString& self, double& bare, double& game)
{
    QProcess bareChild, gameChild;
    for (QProcess* child : {&bareChild, &gameChild}) child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bareChild.start(self, {QStringLiteral("bare")});
    gameChild.start(self, {QStringLiteral("game")});
    bare = ReadSample(bareChild);
    game = ReadSample(gameChild);
    return bare > 0 && game > 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "bare") == 0) return RunBare(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "game") == 0) return RunGame(argc, argv);

    QCoreApplication app(argc, argv);
    PrepareChildEnvironment();
    const QString self = QCoreApplication::applicationFilePath();

    constexpr int Rounds = 3;
    std::vector<double> bareCpu, gameCpu, ratios;
    for (int round = 1; round <= Rounds; ++round) {
        double bare = 0, game = 0;
        if (!RunRound(self, bare, game)) {
            std::fprintf(stderr, "an idle sample failed\n");
            return 1;
        }
        std::printf("round %d: bare window %6.1f ms   main window %6.1f ms   ratio %.2f\n", round, bare, game,
                    game / bare);
        std::fflush(stdout);
        bareCpu.push_back(bare);
        gameCpu.push_back(game);
        ratios.push_back(game / bare);
    }
    std::printf("idle CPU over %d s   bare window with a 20 ms pointer timer %6.1f ms   main window %6.1f ms   "
                "ratio %.2f\n",
                MeasureMs / 1000, Median(bareCpu), Median(gameCpu), Median(ratios));
    std::printf("(medians of %d rounds, both processes side by side, platform %s)\n", Rounds,
                qgetenv("QT_QPA_PLATFORM").constData());
    return 0;
}
