// The cost of single turn ticks on the real main window. The "WithoutRepaint" ones time the timer
// slot alone: a jump tick (one tile and one sprite), a move tick (two tiles and one sprite) and a
// disappearing-row tick over five cells, drawn on the back buffers only; the repaint of the widget
// and the trip to the X server come after the slot and are left out. BM_MoveTickWholeOnXvfb times
// a whole move tick on a real X server: the slot, the repaint it asks for (run as the event loop
// runs it, right after the handler) and the round trip that has the server take the pixels.
//
// The program starts an Xvfb of its own (-displayfd) and runs every benchmark on it; with
// QT_QPA_PLATFORM set it runs on that platform instead, and the whole tick is skipped.

#include "game/rules.h"
#include "platform/ui/surface.h"
#include "turn/turnflow.h"
#include "turnbench.h"
#include "xbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

void BM_JumpTickWithoutRepaint(benchmark::State& state)
{
    TurnBench bench;
    bench.SetBoard(Corridor);
    bench.Click(11);
    for (auto _ : state) bench.window->timBallJump_Timer();
    bench.window->StopTurnTimers();
}

void BM_MoveTickWithoutRepaint(benchmark::State& state)
{
    TurnBench bench;
    bench.SetBoard(Corridor);
    bench.Click(11);
    bench.Click(99);
    TurnState& turn = bench.state.Turn;
    const int last = 5 * bench.state.Game.PathLength;
    for (auto _ : state) {
        bench.window->timMove_Timer();
        if (turn.MoveStep >= last) turn.MoveStep = 5;  // round the path again, never to its finish
    }
    bench.window->StopTurnTimers();
}

void BM_RowTickWithoutRepaint(benchmark::State& state)
{
    TurnBench bench;
    bench.SetBoard(
        "........."
        "........."
        "........."
        "........."
        "..33333.."
        "........."
        "........."
        "........."
        ".........");
    GameState& game = bench.state.Game;
    TurnState& turn = bench.state.Turn;
    game.TargetCell = 55;
    FindLinesAt(game, 55);
    StartRowDisappear(turn, *bench.window, 3);
    for (auto _ : state) {
        bench.window->timDisappear_Timer();
        if (turn.AnimFrame >= 17) turn.AnimFrame = 0;  // frames 1 to 17, never the removal
    }
    bench.window->StopTurnTimers();
}

// Counts the paint events of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QObject& watched) { watched.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++Count;
        return false;
    }
    long Count = 0;
};

// Qt's own connection to the X server, or null off the xcb platform.
xcb_connection_t* QtConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A request with a reply, as XSync makes: when it comes back, the server has done all before it.
void RoundTrip(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void BM_MoveTickWholeOnXvfb(benchmark::State& state)
{
    xcb_connection_t* connection = QtConnection();
    if (!connection) {
        state.SkipWithError("needs the xcb platform: run it without QT_QPA_PLATFORM, on the Xvfb it starts");
        return;
    }
    TurnBench bench;
    bench.window->show();
    QElapsedTimer waited;
    waited.start();
    while (!(bench.window->windowHandle() && bench.window->windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);  // its first paint
    bench.SetBoard(Corridor);
    bench.Click(11);
    bench.Click(99);
    bench.window->StopTurnTimers();  // the loop below ticks, not the timer
    QCoreApplication::sendPostedEvents();
    RoundTrip(connection);

    TurnState& turn = bench.state.Turn;
    const int last = 5 * bench.state.Game.PathLength;
    const PaintCount paints(*bench.window->picMain);
    for (auto _ : state) {
        bench.window->timMove_Timer();
        QCoreApplication::sendPostedEvents();  // the repaint, as the event loop runs it after the slot
        RoundTrip(connection);                 // the trip to the server: it has the pixels
        if (turn.MoveStep >= last) turn.MoveStep = 5;
    }
    // One repaint of the board per tick shows that the repaint was timed, not left for later.
    state.counters["repaints"] = benchmark::Counter(static_cast<double>(paints.Count), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_JumpTickWithoutRepaint);
BENCHMARK(BM_MoveTickWithoutRepaint);
BENCHMARK(BM_RowTickWithoutRepaint);
BENCHMARK(BM_MoveTickWholeOnXvfb);

int main(int argc, char** argv)
{
    std::unique_ptr<XServer> server;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        server = std::make_unique<XServer>();
        if (server->Ok()) {
            qputenv("DISPLAY", server->DisplayName().c_str());
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    {  // the application goes before its X server
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
