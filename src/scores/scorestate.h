#pragma once

#include "scores/topfile.h"

#include <string>

// What the high-score code keeps for the whole run: the per-level summaries that tell at once
// whether a score earns a place, and the name the player last confirmed on the name page.
struct ScoreState {
    TopSummaries Summaries;
    std::string PlayerName;  // UTF-8; empty until a name is confirmed, and again after a Cancel
};
