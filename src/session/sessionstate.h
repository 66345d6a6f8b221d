#pragma once

#include "base/random.h"
#include "game/gamestate.h"
#include "scores/scorestate.h"
#include "session/soundstate.h"

#include <cstdint>

class Clock;

// The options panel's choices until they are applied. OptionLevel lives for the whole run (set
// from GameLevel at start-up, kept when the panel closes without applying); OptionMusic and
// OptionSound start afresh from the settings in force every time the panel opens.
struct OptionChoices {
    std::int16_t OptionLevel = 0;
    bool OptionMusic = false;
    bool OptionSound = false;
};

// What the program holds for its whole run and the session works on: the game and the turn, the
// generator, the high-score summaries and name, the sound switches, the saving on exit and the
// options panel's choices. The windows' own protocols and the settings file sit beside it, in the
// program's state that main() owns.
struct SessionState {
    // The generator starts from the clock mixed with processSeed (the process), so two games
    // started in the same second still differ.
    SessionState(const Clock& clock, std::uint64_t processSeed);

    GameState Game;
    TurnState Turn;
    ::Random Random;
    ScoreState Scores;
    SoundState Sounds;
    bool AutoSave = false;  // saving on exit and resuming at start: only a hand edit of the settings sets it
    OptionChoices Options;
    bool Closed = false;    // the closing step has run: no turn goes on and no message comes up
};
