// The turn's animations on the real main window and its real timers, each measured from the
// moment its timer is switched on to its end and printed beside its nominal timeline:
// a 2-cell move (6 ticks of 15 ms), a disappearing row (18 of 25 ms, to RemoveLines), an
// explosion (11 of 50 ms), a drop (3 of 140 ms, to the third ball) and a count-up of 10 points
// (11 of 35 ms). Then the processor time that the check of the dropped balls spends while it waits
// for a row to vanish and count up, beside the wall time of that wait.

#include "game/rules.h"
#include "platform/ui/formtimer.h"
#include "turn/turnflow.h"
#include "turnbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr const char* Row =
    "........."
    "........."
    "........."
    "........."
    "..33333.."
    "........."
    "........."
    "........."
    ".........";

constexpr const char* Bomb =
    "........."
    "........."
    "........."
    "....2...."
    "...1+4..."
    "....5...."
    "........."
    "........."
    ".........";

// Runs `start`, then the event loop until `timer` has switched itself off after one of its ticks;
// the milliseconds from the start to that tick.
double Measure(FormTimer* timer, const std::function<void()>& start)
{
    QEventLoop loop;
    QElapsedTimer clock;
    double elapsed = 0;
    // Connected after the window's own slot, so it runs once the tick is done.
    const auto connection = QObject::connect(timer, &FormTimer::Timer, &loop, [&] {
        if (timer->Enabled()) return;
        elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    clock.start();
    start();
    loop.exec();
    QObject::disconnect(connection);
    return elapsed;
}

void Report(const char* what, double nominal, const std::vector<double>& samples)
{
    double sum = 0;
    double worst = 0;
    for (const double s : samples) {
        sum += s;
        worst = std::max(worst, s);
    }
    const double mean = sum / static_cast<double>(samples.size());
    std::printf("%-22s nominal %6.1f ms   mean %7.2f ms   worst %7.2f ms   ratio %.3f\n", what, nominal, mean, worst,
                mean / nominal);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    TurnBench bench;
    if (!bench.ok) {
        std::fprintf(stderr, "the main window could not load its pictures\n");
        return 1;
    }
    frmMain& window = *bench.window;
    window.show();
    GameState& game = bench.state.Game;
    TurnState& turn = bench.state.Turn;
    constexpr int Runs = 10;
    std::vector<double> move, row, explosion, drop, countUp;
    for (int run = 0; run < Runs; ++run) {
        bench.SetBoard(Lone);
        bench.Click(55);
        move.push_back(Measure(window.timMove, [&] { bench.Click(56); }));
        window.StopTurnTimers();

        bench.SetBoard(Row);
        row.push_back(Measure(window.timDisappear, [&] {
            game.TargetCell = 55;
            FindLinesAt(game, 55);
            ScoreLines(game);
            StartRowDisappear(turn, window, 3);
        }));
        window.StopTurnTimers();

        bench.SetBoard(Bomb);
        explosion.push_back(Measure(window.timDisappear, [&] {
            game.TargetCell = 55;
            turn.BombMoved = true;
            CollectBombTargets(game);
            StartExplosion(turn, window);
        }));

        bench.SetBoard(Lone);
        drop.push_back(Measure(window.timNewThree, [&] {
            game.NextBalls = {0, 2, 3, 4};
            game.DroppedCells = {0, 11, 99, 19};
            for (int i = 1; i <= 3; ++i) game.Board[game.DroppedCells[static_cast<std::size_t>(i)]] = game.NextBalls[static_cast<std::size_t>(i)];
            turn.DropIndex = 1;
            window.timNewThree->SetEnabled(true);
        }));

        countUp.push_back(Measure(window.timScore, [&] {
            game.Score = 110;
            turn.ShownScore = 100;
            window.timScore->SetEnabled(true);
        }));
    }
    // A drop whose first ball completes a row: the check waits for the row and its count-up.
    double wall = 0;
    double cpu = 0;
    for (int run = 0; run < Runs; ++run) {
        bench.SetBoard(Row);
        game.Board(5, 5) = EmptyCell;
        const std::clock_t cpuStart = std::clock();
        wall += Measure(window.timNewThree, [&] {
            game.NextBalls = {0, 3, 4, 5};
            game.DroppedCells = {0, 55, 99, 19};
            for (int i = 1; i <= 3; ++i) game.Board[game.DroppedCells[static_cast<std::size_t>(i)]] = game.NextBalls[static_cast<std::size_t>(i)];
            game.FreeCells = static_cast<std::int16_t>(game.Board.CountEmpty());
            turn.DropIndex = 1;
            window.timNewThree->SetEnabled(true);
        });
        cpu += static_cast<double>(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    }
    Report("2-cell move", 6 * 15, move);
    Report("row to RemoveLines", 18 * 25, row);
    Report("explosion", 11 * 50, explosion);
    Report("drop to third ball", 3 * 140, drop);
    Report("count-up of 10", 11 * 35, countUp);
    std::printf("drop with a row        wall %7.1f ms   processor %6.1f ms   (%.1f %% busy, the animation's own drawing included)\n",
                wall / Runs, cpu / Runs, 100.0 * cpu / wall);
    std::printf("(%d runs each, offscreen platform)\n", Runs);
    return 0;
}
