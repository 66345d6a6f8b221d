#pragma once

#include "platform/ui/formtimer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <vector>

// Lets the event loop run until a pass over it dispatches nothing: every posted event delivered,
// every deferred delete done, no timer due and no notifier ready. False when it is still busy
// after `passes` passes (a timer of interval 0, an event that posts itself again).
inline bool WaitUntilIdle(int passes = 1000)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return true;
    for (int pass = 0; pass < passes; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) return true;
    }
    return false;
}

// Waits until every timer of `timers` is off and the event loop has gone idle with them still
// off: from then on none of them ticks and nothing they started is left to run, so a check that
// "nothing more happens" can look at once. False when that does not come within `milliseconds`.
inline bool WaitUntilSettled(const std::vector<FormTimer*>& timers, int milliseconds = 5000)
{
    const auto allOff = [&timers] {
        return std::none_of(timers.begin(), timers.end(), [](const FormTimer* t) { return t->Enabled(); });
    };
    const QDeadlineTimer deadline(milliseconds);
    while (QTest::qWaitFor(allOff, static_cast<int>(deadline.remainingTime()))) {
        // Something still queued may switch a timer on again: settled only when it has not.
        if (WaitUntilIdle() && allOff()) return true;
        if (deadline.hasExpired()) break;
    }
    return false;
}
