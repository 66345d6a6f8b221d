#pragma once

#include "game/gamestate.h"
#include "scores/dialogprotocol.h"
#include "scores/scorestate.h"
#include "services/msgprotocol.h"

#include <filesystem>

class Clock;
class Label;
class QWidget;
class Random;

// How a game over ended.
enum class GameOverEnd {
    NotListed,   // the score earns no place in the level's list
    NoName,      // the name page was left without a name: nothing written
    Entered,     // the entry is in the file and the summaries follow it
    NotWritten,  // the file could not be rewritten: it and the summaries are as they were
    Closing,     // the program began closing while a window was open: nothing more was done
};

// Ends the game: marks it over and takes input from the board (picMain), tells the player
// "Game over!" over owner, and when the score earns a place in the level's list asks for the name
// and inserts the entry into the high-score file in dataFolder, keeping the summaries (and the best
// score in labMax) in step with it. Returns once the windows have closed and the file is written.
GameOverEnd GameOver(GameState& game, ScoreState& scores, MsgProtocol& msg, DialogProtocol& dialog, Random& random,
                     const Clock& clock, QWidget& owner, QWidget& picMain, Label& labMax,
                     const std::filesystem::path& dataFolder);
