// The toolkit's floor that the game's start-up, memory and idle figures are set beside: a bare
// frameless 530 x 390 Qt Widgets window, centred on the screen as the game's window is, with one
// 20 ms timer that reads the pointer, as the eyes do.

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(530, 390);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
    QPoint pointer;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);  // the timer kind of the eyes
    QObject::connect(&timer, &QTimer::timeout, [&pointer] { pointer = QCursor::pos(); });
    timer.start(20);
    window.show();
    return QApplication::exec();
}
