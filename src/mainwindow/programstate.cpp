/*
 * Passes the clock and the process id, widened to 64 bits, to the session state's constructor.
 */
#include "mainwindow/programstate.h"

#include <QCoreApplication>

#include <cstdint>

ProgramState::ProgramState(const Clock& clock)
    : SessionState(clock, static_cast<std::uint64_t>(QCoreApplication::applicationPid()))
{
}
