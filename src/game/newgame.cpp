#include "game/newgame.h"

#include "game/random.h"

void PlaceObstacle(GameState& game, Random& random)
{
    random.Reseed();
    const int k = random.R(70) % 7 + 2;
    const int side = random.R(40) % 4;
    switch (side) {
    case 0: game.Board(2, k) = Obstacle; break;
    case 1: game.Board(8, k) = Obstacle; break;
    case 2: game.Board(k, 2) = Obstacle; break;
    default: game.Board(k, 7) = Obstacle; break;
    }
}
