/*
 * Wraps a QTimer whose active state is the on/off state; an interval set while off is just stored
 * until the timer is switched on.
 */
#include "platform/ui/formtimer.h"

FormTimer::FormTimer(int interval, QObject* parent) : QObject(parent), interval_(interval)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FormTimer::Timer);
}

void FormTimer::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
    if (timer_.isActive()) timer_.start(interval_);
}

void FormTimer::SetEnabled(bool enabled)
{
    // Enabling a running timer does nothing, so its current interval isn't cut short.
    if (!enabled) timer_.stop();
    else if (!timer_.isActive()) timer_.start(interval_);
}
