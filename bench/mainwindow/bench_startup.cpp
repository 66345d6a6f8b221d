// Start-up figures of the main window beside a bare Qt window, measured in the same run: the time
// from starting the process to the window's first paint, and the resident memory then. The
// program runs itself as a child for each sample ("bare" or "game") and prints the ratios.

#include "base/clock.h"
#include "benchchild.h"
#include "mainwindow/frmmain.h"
#include "platform/files/programfolder.h"
#include "render/pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident memory of this process in KiB, from /proc.
long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Reports the first paint of `window` on stdout and ends the process.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, [] {
                std::printf("painted %ld\n", ResidentKiB());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool reported_ = false;
};

int RunChild(int argc, char* argv[], bool game)
{
    QApplication app(argc, argv);
    FirstPaint probe;
    if (!game) {
        QWidget window;
        window.resize(530, 390);
        window.installEventFilter(&probe);
        window.show();
        return QApplication::exec();
    }
    InitPictures();
    SetProgramFolder(QString::fromLocal8Bit(qgetenv("VANTORIX_RUNTIME_DIR")));
    SystemClock clock;
    ProgramState state(clock);
    frmMain window(state, clock);
    if (!window.Load().isEmpty()) return 2;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}

struct Sample {
    double milliseconds = 0;
    long kib = 0;
};

bool RunSample(const QString& self, const QString& mode, Sample& sample)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(self, {mode});
    if (!child.waitForStarted(10000)) return false;
    while (!child.canReadLine() && child.state() != QProcess::NotRunning) child.waitForReadyRead(10000);
    sample.milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QList<QByteArray> words = child.readLine().trimmed().split(' ');
    child.waitForFinished(10000);
    if (words.value(0) != "painted") return false;
    sample.kib = words.value(1).toLong();
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && (qstrcmp(argv[1], "bare") == 0 || qstrcmp(argv[1], "game") == 0))
        return RunChild(argc, argv, qstrcmp(argv[1], "game") == 0);

    QCoreApplication app(argc, argv);
    PrepareChildEnvironment();
    const QString self = QCoreApplication::applicationFilePath();

    constexpr int Runs = 15;
    std::vector<double> bareTime, gameTime, bareMemory, gameMemory;
    for (int i = 0; i < Runs; ++i) {  // interleaved, so that both see the same machine
        Sample bare, game;
        if (!RunSample(self, QStringLiteral("bare"), bare) || !RunSample(self, QStringLiteral("game"), game)) {
            std::fprintf(stderr, "a start-up sample failed\n");
            return 1;
        }
        bareTime.push_back(bare.milliseconds);
        gameTime.push_back(game.milliseconds);
        bareMemory.push_back(static_cast<double>(bare.kib));
        gameMemory.push_back(static_cast<double>(game.kib));
    }
    const double bt = Median(bareTime), gt = Median(gameTime), bm = Median(bareMemory), gm = Median(gameMemory);
    std::printf("start to first paint   bare window %7.1f ms   main window %7.1f ms   ratio %.2f\n", bt, gt, gt / bt);
    std::printf("resident memory        bare window %7.0f KiB  main window %7.0f KiB  ratio %.2f\n", bm, gm, gm / bm);
    std::printf("(medians of %d runs of each, interleaved)\n", Runs);
    return 0;
}
