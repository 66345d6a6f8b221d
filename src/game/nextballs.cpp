/*
 * Picks the next three balls by the level's rules and drops them on random empty cells. NextBalls
 * links the two steps, so a pick must come before each drop.
 */
#include "base/random.h"
#include "game/rules.h"
#include "game/gameport.h"

namespace {

void PickColours(GameState& game, Random& random, int range, int colours)
{
    for (std::size_t i = 1; i <= 3; ++i) game.NextBalls[i] = static_cast<CellValue>(random.R(range) % colours + 1);
}

// Levels 2 and 4: the second ball may become locked, the third a bomb.
void PickSpecials(GameState& game, Random& random, int bombModulus)
{
    const int lock = random.R(120) % 7 + 1;
    if (lock == 5) game.NextBalls[2] = static_cast<CellValue>(game.NextBalls[2] + LockedOffset);
    // A remainder of 15 gives 20, the cross bomb, and 16 gives 21, the diagonal one; any other
    // leaves the third ball a plain colour.
    const int bomb = random.R(660) % bombModulus + 5;
    if (bomb == CrossBomb) game.NextBalls[3] = CrossBomb;
    else if (bomb == DiagonalBomb) game.NextBalls[3] = DiagonalBomb;
}

}  // namespace

void PickNextBalls(GameState& game, Random& random)
{
    random.Reseed();
    switch (game.GameLevel) {
    case 1:
    case 5:
        PickColours(game, random, 210, 7);
        break;
    case 2:
        PickColours(game, random, 210, 7);
        PickSpecials(game, random, 23);
        break;
    case 3:
        PickColours(game, random, 240, 8);
        break;
    case 4:
        PickColours(game, random, 240, 8);
        PickSpecials(game, random, 22);
        break;
    default:
        break;
    }
}

void DropNextBalls(GameState& game, Random& random, GamePort& host)
{
    // With fewer than three free cells nothing is placed. The check also lets the search below
    // end, as long as FreeCells matches the board.
    if (game.FreeCells < 3) {
        host.GameOver();
        return;
    }
    random.Reseed();
    for (std::size_t i = 1; i <= 3; ++i) {
        int x = 0;
        int y = 0;
        do {
            // Numbers the cells column by column: 13 gives x = 2 and y = 5, cell code 25.
            const int k = random.R(8100) % CellCount;
            x = k / BoardSize + 1;
            y = k % BoardSize + 1;
        } while (game.Board(x, y) != EmptyCell);
        game.Board(x, y) = game.NextBalls[i];
        game.DroppedCells[i] = MakeCellCode(x, y);
        --game.FreeCells;
    }
}
