#pragma once

#include "scores/windows/dialogprotocol.h"
#include "services/settings/inifile.h"
#include "services/msgbox/msgprotocol.h"
#include "session/sessionstate.h"

class Clock;

// Everything the program holds for its whole run, owned by main() and handed by reference to the
// windows, which read and write it: the session's state, and beside it the windows' protocols and
// the settings file.
struct ProgramState : SessionState {
    // The random generator starts from the clock and the process.
    explicit ProgramState(const Clock& clock);

    MsgProtocol Msg;
    DialogProtocol Dialog;
    CIniFile SettingsIni;
};
