#pragma once

#include "game/gamestate.h"

class Random;

// Level 5 only: puts the obstacle on one cell of column 2, column 8, row 2 or row 7, at a place
// 2..8 along it, so it never stands on the border.
void PlaceObstacle(GameState& game, Random& random);
