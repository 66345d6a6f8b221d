#pragma once

// Handles the window events that are pending now, timer ticks among them, then returns.
void DoEvents();

// Waits until at least one event has arrived and handles the pending ones: a wait on a timer
// that costs nothing while idle.
void WaitForEvents();
