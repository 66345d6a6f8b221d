/*
 * Seeds the session's random generator once, during construction.
 */
#include "session/sessionstate.h"

#include "base/clock.h"

SessionState::SessionState(const Clock& clock, std::uint64_t processSeed) : Random(clock)
{
    // Now() counts days; 86400 makes seconds, fraction dropped.
    Random.Seed(static_cast<std::uint64_t>(clock.Now() * 86400.0) ^ processSeed);
}
