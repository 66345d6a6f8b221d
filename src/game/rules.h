#pragma once

#include "game/gamestate.h"

class Random;
class GamePort;

// Breadth-first search for the shortest free path of orthogonal steps from fromCell to the empty
// cell toCell. True: PathCells(1..PathLength) hold it, source first. False: nothing changes.
bool FindPath(GameState& game, CellCode fromCell, CellCode toCell);

// Chooses the next three balls for GameLevel into NextBalls.
void PickNextBalls(GameState& game, Random& random);

// Drops NextBalls onto three random empty cells and records them in DroppedCells; with fewer than
// three free cells it ends the game through the port instead and changes nothing.
void DropNextBalls(GameState& game, Random& random, GamePort& host);

// Whether two cell values count as one colour: equal values, or a ball and the locked ball of its colour.
bool SameColour(CellValue a, CellValue b);

// Walks the four runs through cell into LineCells; true when one of them is 5 or more long.
bool FindLinesAt(GameState& game, CellCode cell);

// Adds the points of the rows in LineCells to Score, keeping the old score in LastScore.
void ScoreLines(GameState& game);

// Empties TargetCell and every row of 5 or more through it, and resets the four run lengths.
void RemoveLines(GameState& game);

// Lists in BombTargets the occupied neighbours that the bomb on TargetCell will clear.
void CollectBombTargets(GameState& game);

// Empties the bomb on TargetCell and the occupied neighbours of its pattern.
void ExplodeBomb(GameState& game);
