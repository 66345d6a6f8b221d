#pragma once

#include "game/gamestate.h"
#include "base/random.h"
#include "scores/dialogprotocol.h"
#include "scores/scorestate.h"
#include "services/inifile.h"
#include "services/msgprotocol.h"
#include "services/soundstate.h"

class Clock;

// Everything the program holds for its whole run, owned by main() and handed by reference to the
// windows, which read and write it.
struct ProgramState {
    // The random generator starts from the clock and the process, so two games started in the
    // same second still differ.
    explicit ProgramState(const Clock& clock);

    GameState Game;
    TurnState Turn;
    ::Random Random;
    ScoreState Scores;
    MsgProtocol Msg;
    DialogProtocol Dialog;
    SoundState Sounds;
    CIniFile SettingsIni;
};
