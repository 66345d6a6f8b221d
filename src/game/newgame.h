#pragma once

#include "game/gamestate.h"

#include <cstdint>
#include <filesystem>

class Clock;
class Random;
class GamePort;

enum class StartMode : std::int16_t { NewGame = 0, Resume = 1 };

// Level 5 only: puts the obstacle on one cell of column 2, column 8, row 2 or row 7, at a place
// 2..8 along it, so it never stands on the border.
void PlaceObstacle(GameState& game, Random& random);

// Abandons the turn in flight and starts a game: a new one at GameLevel, or the one saved in
// savedGame. A saved game that cannot be read whole starts a new game instead. bestScore is the
// best score of the level's high-score list.
void StartGame(GameState& game, TurnState& turn, Random& random, const Clock& clock, GamePort& host, StartMode mode,
               std::int16_t bestScore, const std::filesystem::path& savedGame = {});
