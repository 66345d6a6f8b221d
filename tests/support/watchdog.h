#pragma once

#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// Guards a call that could block the thread inside the system (an open() of a named pipe, a read
// without end), where no timer of the event loop could fire: a thread of its own ends the test
// program with a message naming what hung when the guard has not been dropped in time.
class BlockingWatchdog {
public:
    explicit BlockingWatchdog(const char* what, int milliseconds = 5000)
        : thread_([this, what, milliseconds] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return finished_; }))
                  qFatal("watchdog: %s did not return within %d ms", what, milliseconds);
          })
    {
    }
    ~BlockingWatchdog()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    BlockingWatchdog(const BlockingWatchdog&) = delete;
    BlockingWatchdog& operator=(const BlockingWatchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};
