#pragma once

#include <functional>

class QWidget;

// Handles the window events that are pending now, timer ticks among them, then returns.
void DoEvents();

// Waits until at least one event has arrived and handles the pending ones: a wait on a timer
// that costs nothing while idle.
void WaitForEvents();

// Runs blocking work on a thread of its own while this thread handles window events, sleeping
// until one arrives, so windows paint and timers tick meanwhile. The wait is cut short when
// window (if given) is hidden or unloaded or the program begins closing: stop is then called, on
// this thread, to make work return soon. Either way work has returned when this does. True when
// the wait lasted until work returned by itself.
bool WaitForWork(const std::function<void()>& work, const std::function<void()>& stop, QWidget* window);
