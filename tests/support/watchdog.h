#pragma once

#include <QTimer>
#include <QtGlobal>

// Guards a test that runs a nested event loop (a modal show, a wait): when the loop has not ended
// in time, the test stops at once with a message naming what hung, not at the suite's timeout.
class Watchdog {
public:
    explicit Watchdog(const char* what, int milliseconds = 5000)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [what, milliseconds] {
            qFatal("watchdog: %s did not end within %d ms", what, milliseconds);
        });
        timer_.start(milliseconds);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    QTimer timer_;
};
