// Vantorix: the application object, the pictures, the program's state and the main window, which
// shows the game and plays it.

#include "game/clock.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programstate.h"
#include "render/pictures.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantorix"));
    QApplication::setApplicationVersion(QStringLiteral("1.10"));
    InitPictures();

    SystemClock clock;
    ProgramState state(clock);
    frmMain window(state, clock);
    const QString failure = window.Load();
    if (!failure.isEmpty()) {
        // Without its ball sheet the game cannot draw a board: say which file is wanting and stop.
        std::fprintf(stderr, "vantorix: %s\n", qPrintable(failure));
        QMessageBox::critical(nullptr, QStringLiteral("Vantorix"), failure);
        return 1;
    }
    window.show();
    return QApplication::exec();
}
