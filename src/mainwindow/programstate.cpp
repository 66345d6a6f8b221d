/*
 * Seeds the random generator by mixing whole seconds with the process id through XOR.
 */
#include "mainwindow/programstate.h"

#include "base/clock.h"

#include <QCoreApplication>

ProgramState::ProgramState(const Clock& clock) : Random(clock)
{
    Random.Seed(static_cast<std::uint64_t>(clock.Now() * 86400.0) ^
                static_cast<std::uint64_t>(QCoreApplication::applicationPid()));
}
