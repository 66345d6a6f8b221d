#pragma once

// The session of the program: the start-up, the closing step and the game over, as procedures
// over the session state. They reach the windows only through the ports; the main window's Load,
// CloseStep and GameOver call them, and tests drive them with fakes.

#include "session/ports.h"
#include "session/sessionstate.h"

#include <cstdint>
#include <filesystem>
#include <string>

class Clock;
class GamePort;
class TurnPort;

// The saved game and the settings file, in the data folder (the program folder's "data").
inline constexpr const char* SavedGameFileName = "s.sav";
inline constexpr const char* SettingsFileName = "set.ini";

inline std::filesystem::path SavedGamePath(const std::filesystem::path& dataFolder) { return dataFolder / SavedGameFileName; }

// The whole seconds of play from startTime to now (OLE dates): a clock set back during the game
// gives 0 rather than a negative time, and a span past the 32-bit count gives its largest value.
std::int32_t PlayingSeconds(double startTime, double now);

// The start-up: makes a missing data folder and removes the scratch copies a killed writer left;
// reads the settings (the sound device opened and the music started when they are on), the
// high-score summaries, the points table and the level; loads the ball sheet; and starts the game,
// the saved one when saving on exit is on and it exists. Empty on success; otherwise the message
// that names the ball sheet, and no game has started.
std::string StartSession(SessionState& state, const Clock& clock, const std::filesystem::path& dataFolder,
                         SessionPort& port, GamePort& host);

// The closing step, which runs once: the turn in flight is played to its end on the model alone
// and the turn timers stop; then the game is saved (saving on, not over, more than 3 free cells)
// or the saved one deleted, and the music stops. The settings file is not touched.
void CloseSession(SessionState& state, const Clock& clock, const std::filesystem::path& dataFolder,
                  SessionPort& port, TurnPort& host);

// How a game over ended.
enum class GameOverEnd {
    NotListed,   // the score earns no place in the level's list
    NoName,      // the name page was left without a name: nothing written
    Entered,     // the entry is in the file and the summaries follow it
    NotWritten,  // the file could not be rewritten: it and the summaries are as they were
    Closing,     // the program began closing while a window was open: nothing more was done
};

// The game over: marks the game over and takes input from the board, tells the player, and when the
// score earns a place in the level's list (more points than its slot 8, or as many in fewer
// seconds) asks for the name and inserts the entry into the high-score file in dataFolder,
// keeping the summaries and the best score shown in step with it. Returns once the windows have
// closed and the file is written.
GameOverEnd DecideGameOver(SessionState& state, const Clock& clock, const std::filesystem::path& dataFolder, GameOverPort& port);
