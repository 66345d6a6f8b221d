// Vantorix: the application object, the pictures, the program's state and the main window, which
// shows the game and plays it.

#include "base/clock.h"
#include "mainwindow/frmmain.h"
#include "platform/ui/displaycheck.h"
#include "platform/ui/exitstep.h"
#include "platform/ui/quitsignals.h"
#include "platform/ui/sessionbus.h"
#include "mainwindow/programstate.h"
#include "render/pictures.h"
#include "version.h"  // generated in the build tree

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    // A diagnostic that cannot be written (standard error's reader has gone) is no reason to stop.
    IgnoreBrokenPipes();
    std::optional<DisplayCheck> displayCheck(std::in_place);
    QApplication app(argc, argv);
    displayCheck.reset();
    const SessionBusConnector sessionBus;
    QApplication::setApplicationName(QStringLiteral("Vantorix"));
    QApplication::setApplicationVersion(QString::fromLatin1(VantorixVersion));
    // From here on a quit signal waits in the event loop instead of ending the program at once.
    QuitSignals quitSignals;
    InitPictures();

    SystemClock clock;
    ProgramState state(clock);
    frmMain window(state, clock);
    const QString failure = window.Load();
    if (!failure.isEmpty()) {
        // Without its ball sheet the game cannot draw a board: say which file is wanting and stop.
        std::fprintf(stderr, "vantorix: %s\n", qPrintable(failure));
        // A quit signal while the box is up ends the program as the box's button does.
        QObject::connect(&quitSignals, &QuitSignals::QuitRequested, &app, [] { QApplication::exit(1); });
        QMessageBox::critical(nullptr, QStringLiteral("Vantorix"), failure);
        return 1;
    }
    // A quit signal closes the game as its close button does: the closing step once, then status 0.
    // The session manager's end of the session arrives as the toolkit's quit, which closes the
    // window and so runs the same step; its request to commit data may come without an end of the
    // session (a checkpoint, a log-out cancelled), so it must not end the game.
    const auto closeAndQuit = [&window] {
        window.CloseStep();
        QApplication::exit(0);
    };
    QObject::connect(&quitSignals, &QuitSignals::QuitRequested, &window, closeAndQuit);
    // A lost X server ends the program in the toolkit's exit(1), with no close of the window: the
    // closing step saves the game there (once: after a close it does nothing). Disarmed on return.
    const ExitStep closeOnLostDisplay([&window] { window.CloseStep(); });
    window.show();
    return QApplication::exec();
}
