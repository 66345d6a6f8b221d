#pragma once

#include "turn/turnport.h"

#include <array>
#include <cstddef>

// The main window's timer controls that run the five timers of a turn, in TurnTimer order: the
// one mapping from the turn's timers to the window design, for the window and for its stand-ins.
inline constexpr std::array<const char*, TurnTimerCount> TurnTimerControls{
    "timBallJump", "timMove", "timDisappear", "timScore", "timNewThree"};

static_assert(static_cast<int>(TurnTimer::NewThree) == TurnTimerCount - 1, "one control per turn timer");

constexpr const char* TurnTimerControl(TurnTimer timer) { return TurnTimerControls[static_cast<std::size_t>(timer)]; }
