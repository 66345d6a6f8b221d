#include "platform/ui/quitsignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> QuitSignalNumbers{SIGTERM, SIGHUP, SIGINT};

// A signal handler gets no context: the write end of the pipe is the one thing it must reach, so
// it lives here, set and cleared by the one QuitSignals object.
volatile std::sig_atomic_t PipeWriteEnd = -1;

std::array<struct sigaction, QuitSignalNumbers.size()> PreviousActions{};

extern "C" void OnQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough quit requests: the write may fail.
    [[maybe_unused]] const ssize_t written = ::write(PipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

// The failed write reports EPIPE on its own; the signal itself needs nothing done.
extern "C" void OnBrokenPipe(int) {}

}  // namespace

void IgnoreBrokenPipes()
{
    // Caught rather than ignored: an ignored signal stays ignored in the programs started later
    // (xdg-open, a browser), a caught one goes back to its default action at their exec.
    struct sigaction action {};
    action.sa_handler = OnBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd_ = ends[0];
    PipeWriteEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::ReadPending);

    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (std::size_t i = 0; i < QuitSignalNumbers.size(); ++i)
        installed_ = ::sigaction(QuitSignalNumbers[i], &action, &PreviousActions[i]) == 0 && installed_;
}

QuitSignals::~QuitSignals()
{
    if (readEnd_ < 0) return;
    for (std::size_t i = 0; i < QuitSignalNumbers.size(); ++i) ::sigaction(QuitSignalNumbers[i], &PreviousActions[i], nullptr);
    delete notifier_;
    ::close(static_cast<int>(PipeWriteEnd));
    PipeWriteEnd = -1;
    ::close(readEnd_);
}

void QuitSignals::ReadPending()
{
    unsigned char byte = 0;
    while (true) {
        const ssize_t n = ::read(readEnd_, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) break;
        emit QuitRequested(byte);
    }
}
