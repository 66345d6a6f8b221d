#pragma once

// Drives the modal windows a test opens. A test arms a step before the show that blocks it; the
// step runs, from the event loop of that show, once the window it waits for is the active modal one.
// A watchdog ends every open window's show after a few seconds, so a test that hangs fails with a
// message instead of running into the suite's timeout.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs action once, on the first visible active modal window of type W; polls every 5 ms.
template <typename W>
void WhenModal(std::function<void(W&)> action)
{
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("modalstep"));
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        action(*window);
    });
    poll->start();
}

// Drops the steps that never found their window, so none runs in a later test.
inline void DropModalSteps()
{
    for (QTimer* poll : qApp->findChildren<QTimer*>(QStringLiteral("modalstep"), Qt::FindDirectChildrenOnly))
        delete poll;
}

// Guards a modal show without stopping the test: when the show has not ended in time, every
// window is hidden so that the show returns, and the test then fails through VERIFY_NO_WATCHDOG.
// (tests/support/watchdog.h's Watchdog stops the whole test program instead.)
class ModalWatchdog {
public:
    explicit ModalWatchdog(int milliseconds = 5000)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            fired_ = true;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible()) window->hide();
        });
        timer_.start(milliseconds);
    }
    ~ModalWatchdog()
    {
        DropModalSteps();  // with the test
    }
    bool Fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

// A watchdog for the modal show that follows: fails the test function when it had to step in.
#define VERIFY_NO_WATCHDOG(dog) QVERIFY2(!(dog).Fired(), "a modal window stayed open: the watchdog closed it")
