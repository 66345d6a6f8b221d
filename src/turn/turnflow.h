#pragma once

// The flow of a turn: the board release and the ticks of the five turn timers, as procedures over
// the game and turn state. They reach the window only through TurnPort (turn/turnport.h); the main
// window's timer slots call them, and tests drive them tick by tick in simulated time.

#include "game/gamestate.h"

#include <optional>

class Random;
class TurnPort;

// The button codes of a board release; only the left button plays.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

// A mouse-button release on the board at whole pixel (x, y), with one of the codes above. Selects,
// reselects or drops the selection, or starts a move along the shortest free path.
void ReleaseOnBoard(GameState& game, TurnState& turn, TurnPort& host, int button, int x, int y);

// The Jump tick: the selected ball's next jump frame, on its own cell.
void BallJumpTick(const GameState& game, TurnState& turn, TurnPort& host);

// The Move tick: the ball one step further along the path (at most two tiles and one sprite), and at the
// end the dispatch: an explosion, a disappearing row, or the drop of the next three balls.
void MoveTick(GameState& game, TurnState& turn, Random& random, TurnPort& host);

// The two starts of the Disappear timer, with AnimFrame 0: the explosion of the bomb on TargetCell at
// 50 ms (its targets collected), and the disappearing rows through TargetCell at 25 ms (found and
// scored) with the strip of cell value `strip`.
void StartExplosion(TurnState& turn, TurnPort& host);
void StartRowDisappear(TurnState& turn, TurnPort& host, CellValue strip);

// The Disappear tick: one frame of the explosion (BombMoved) or of the disappearing rows; the last tick
// applies the removal to the board.
void DisappearTick(GameState& game, TurnState& turn, TurnPort& host);

// The NewThree tick: the next dropped ball; after the third, the rows through them, then the game over
// on a full board or the next three balls.
void NewThreeTick(GameState& game, TurnState& turn, Random& random, TurnPort& host);

// The Score tick: the shown score one point on, and at the end of the count-up the board back.
void ScoreTick(const GameState& game, TurnState& turn, TurnPort& host);

// The row test of the i-th dropped cell (1..3): TargetCell becomes that cell and, when the piece on
// it completes a row, the row is scored and the piece's value (which names its strip) is given.
// Nothing for an empty cell: its ball went with an earlier dropped ball's row.
std::optional<CellValue> ScoreDroppedRow(GameState& game, int i);

// Tests the three dropped cells in turn; each row found is scored, animated and removed before
// the next cell is tested. Enables the board at its end. False when the program closed or a new
// game began during a wait: nothing of the turn may run after it.
bool CheckDroppedBalls(GameState& game, TurnState& turn, TurnPort& host);

// The rest of the turn in flight, played on the model alone and at once, for a program that closes
// mid-turn: the move's end, the explosion or the vanishing row, the dropped balls' rows and the
// next three. No frame, sound or wait; a game that ends on the way is only marked over. Which
// part of the turn is under way is read from the turn timers, so it must run before they stop.
void FinishTurnAtRest(GameState& game, TurnState& turn, Random& random, TurnPort& host);
