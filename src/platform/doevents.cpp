/*
 * Runs the calling thread's pending Qt events, with or without blocking for one first.
 */
#include "platform/doevents.h"

#include <QCoreApplication>
#include <QEventLoop>

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitForEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }
