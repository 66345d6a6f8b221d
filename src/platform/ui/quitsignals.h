#pragma once

#include <QObject>

class QSocketNotifier;

// From here on a write to a pipe or socket whose reader has gone (a standard error read by a
// closed log viewer) fails with EPIPE instead of ending the program, and a stray SIGPIPE does
// nothing. Programs started later get the default action back.
void IgnoreBrokenPipes();

// SIGTERM, SIGHUP and SIGINT (shutdown, log-off, Ctrl+C in a terminal) as a Qt signal. The
// handler only writes one byte into a pipe; the event loop reads it and emits QuitRequested, so
// the program closes down on its own thread, as it does for its close button. One object at a
// time; its destruction gives the three signals back their earlier handlers.
class QuitSignals final : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the pipe or the handlers could not be set up; the signals then act as before.
    bool Installed() const { return installed_; }

signals:
    // Once per signal received, in the event loop.
    void QuitRequested(int signalNumber);

private:
    void ReadPending();

    int readEnd_ = -1;
    bool installed_ = false;
    QSocketNotifier* notifier_ = nullptr;
};
