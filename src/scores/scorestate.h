#pragma once

#include "scores/topfile.h"

#include <string>

// The high-score state held for the whole run: the per-level summaries read at start-up and kept
// in step with the file, and the name last entered for a new entry.
struct ScoreState {
    TopSummaries Summaries;
    std::string PlayerName;
};
