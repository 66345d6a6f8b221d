#pragma once

// Plays whole games through the real turn flow without a window: a player who clicks a piece and
// then a reachable empty cell (completing a row when it can, now and then), and the simulated-time
// host that runs the turn's timers until the board takes clicks again or the game is over.

#include "base/clock.h"
#include "base/random.h"
#include "game/rules.h"
#include "simulatedhost.h"

#include <array>
#include <functional>

// What one game came to.
struct GameSummary {
    int moves = 0;
    int explosions = 0;
    int scoringMoves = 0;
    bool stuck = false;  // no piece could move any more
};

// Called after every turn; a test checks its invariants there.
using TurnCheck = std::function<void(const GameState&, const SimulatedHost&)>;

// Cells of one kind, gathered without allocating.
struct CellList {
    std::array<CellCode, CellCount> cells;
    std::size_t size = 0;
    void Add(CellCode c) { cells[size++] = c; }
    const CellCode* begin() const { return cells.data(); }
    const CellCode* end() const { return cells.data() + size; }
};

struct ChosenMove {
    CellCode from = 0;
    CellCode to = 0;
};

// A move that completes a row, when one is reachable, so that the games score now and then. The
// board is tried and put back; only the choice is returned.
inline ChosenMove MoveToRow(GameState& game, const CellList& pieces, const CellList& empties)
{
    for (const CellCode from : pieces) {
        const CellValue v = game.Board[from];
        if (IsBomb(v)) continue;
        for (const CellCode to : empties) {
            game.Board[to] = v;
            game.Board[from] = EmptyCell;
            const bool row = FindLinesAt(game, to);
            game.Board[from] = v;
            game.Board[to] = EmptyCell;
            if (row && FindPath(game, from, to)) return {from, to};
        }
    }
    return {};
}

// A legal move: a movable piece and an empty cell that a free path reaches, completing a row when
// it can, else at random. No move (from 0) when no piece can move anywhere.
inline ChosenMove ChooseMove(GameState& game, Random& random, double rowSeeking)
{
    CellList pieces;
    CellList empties;
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y) {
            const CellValue v = game.Board(x, y);
            if (IsMovable(v)) pieces.Add(MakeCellCode(x, y));
            else if (v == EmptyCell) empties.Add(MakeCellCode(x, y));
        }
    if (pieces.size == 0 || empties.size == 0) return {};
    if (random.Next() < rowSeeking) {
        const ChosenMove row = MoveToRow(game, pieces, empties);
        if (row.from != 0) return row;
    }
    const std::size_t firstPiece = static_cast<std::size_t>(random.Next() * static_cast<double>(pieces.size));
    const std::size_t firstEmpty = static_cast<std::size_t>(random.Next() * static_cast<double>(empties.size));
    for (std::size_t i = 0; i < pieces.size; ++i) {
        const CellCode from = pieces.cells[(firstPiece + i) % pieces.size];
        for (std::size_t j = 0; j < empties.size; ++j) {
            const CellCode to = empties.cells[(firstEmpty + j) % empties.size];
            if (FindPath(game, from, to)) return {from, to};
        }
    }
    return {};
}

// Plays one game at `level` to its end through the turn flow. rowSeeking is the share of moves
// that complete a row when one can. The player's choices draw on `player`, the game's own draws
// on `random`.
inline GameSummary PlayWholeGame(GameState& game, TurnState& turn, Random& random, Random& player, const Clock& clock,
                                 std::int16_t level, double rowSeeking, const TurnCheck& check = {})
{
    SimulatedHost host(game, turn, random);
    host.Recording = false;
    host.StartNewGame(clock, level);
    if (check) check(game, host);
    GameSummary summary;
    while (!game.IsGameOver) {
        const ChosenMove move = ChooseMove(game, player, rowSeeking);
        if (move.from == 0) {  // nothing can move: a real player could only start anew
            summary.stuck = true;
            break;
        }
        const bool bomb = IsBomb(game.Board[move.from]);
        const std::int16_t score = game.Score;
        host.Click(move.from);
        host.Click(move.to);
        if (!host.RunUntilIdle()) break;
        ++summary.moves;
        summary.explosions += bomb;
        summary.scoringMoves += game.Score > score;
        if (check) check(game, host);
        if (!game.IsGameOver && !host.BoardEnabled) break;  // a turn that never gave the board back
    }
    return summary;
}
