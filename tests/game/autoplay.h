#pragma once

// Plays whole games without a window: random legal moves, and at the end of each move the outcome
// the turn flow gives it (a bomb explodes; a row is scored and removed; otherwise three balls drop
// and the rows through them are scored and removed one dropped cell at a time).

#include "game/clock.h"
#include "game/newgame.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/turnhost.h"

#include <array>
#include <functional>

// A window that shows nothing; the game over only marks the game.
class GameOverHost final : public TurnHost {
public:
    explicit GameOverHost(GameState& game) : game_(game) {}
    void StopTurnTimers() override {}
    void ShowBestScore(std::int16_t) override {}
    void ClearScoreBox() override {}
    void DrawScore(std::int16_t) override {}
    void DrawBoard() override {}
    void DrawNextBalls() override {}
    void EnableBoard() override {}
    void GameOver() override { game_.IsGameOver = true; }

private:
    GameState& game_;
};

// Called after every step with a name for it; a test checks its invariants there.
using StepCheck = std::function<void(const GameState&, const char* step)>;

inline void NewHeadlessGame(GameState& game, Random& random, const Clock& clock, std::int16_t level)
{
    game = GameState{};
    game.GameLevel = level;
    game.LinePoints = DefaultLinePoints;
    TurnState turn;
    GameOverHost host(game);
    StartGame(game, turn, random, clock, host, StartMode::NewGame, 0);
}

// Cells of one kind, gathered without allocating.
struct CellList {
    std::array<CellCode, CellCount> cells;
    std::size_t size = 0;
    void Add(CellCode c) { cells[size++] = c; }
    const CellCode* begin() const { return cells.data(); }
    const CellCode* end() const { return cells.data() + size; }
};

// A move that completes a row, when one is reachable, so that the games score now and then.
inline bool MoveToRow(GameState& game, const CellList& pieces, const CellList& empties)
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
            if (row && FindPath(game, from, to)) {
                game.TargetCell = to;
                game.Board[to] = v;
                game.Board[from] = EmptyCell;
                return true;
            }
        }
    }
    return false;
}

// One legal move: a movable piece and an empty cell that a free path reaches, completing a row
// when it can, else at random. False when no piece can move anywhere.
inline bool MoveRandomPiece(GameState& game, Random& random, double rowSeeking)
{
    CellList pieces;
    CellList empties;
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y) {
            const CellValue v = game.Board(x, y);
            if (IsMovable(v)) pieces.Add(MakeCellCode(x, y));
            else if (v == EmptyCell) empties.Add(MakeCellCode(x, y));
        }
    if (pieces.size == 0 || empties.size == 0) return false;
    if (random.Next() < rowSeeking && MoveToRow(game, pieces, empties)) return true;
    const std::size_t firstPiece = static_cast<std::size_t>(random.Next() * static_cast<double>(pieces.size));
    const std::size_t firstEmpty = static_cast<std::size_t>(random.Next() * static_cast<double>(empties.size));
    for (std::size_t i = 0; i < pieces.size; ++i) {
        const CellCode from = pieces.cells[(firstPiece + i) % pieces.size];
        for (std::size_t j = 0; j < empties.size; ++j) {
            const CellCode to = empties.cells[(firstEmpty + j) % empties.size];
            game.TargetCell = to;
            if (FindPath(game, from, to)) {
                game.Board[to] = game.Board[from];
                game.Board[from] = EmptyCell;
                return true;
            }
        }
    }
    return false;
}

inline void CheckDroppedHeadless(GameState& game)
{
    for (std::size_t i = 1; i <= 3; ++i) {
        game.TargetCell = game.DroppedCells[i];
        if (game.Board[game.TargetCell] == EmptyCell) continue;  // went with an earlier dropped ball's row
        if (FindLinesAt(game, game.TargetCell)) {
            ScoreLines(game);
            RemoveLines(game);
        }
    }
}

// Plays one game to its end; returns the number of moves made. rowSeeking is the share of moves
// that complete a row when one can.
inline int PlayHeadlessGame(GameState& game, Random& random, const Clock& clock, std::int16_t level, double rowSeeking,
                            const StepCheck& check = {})
{
    NewHeadlessGame(game, random, clock, level);
    if (check) check(game, "new game");
    GameOverHost host(game);
    int moves = 0;
    while (!game.IsGameOver) {
        if (!MoveRandomPiece(game, random, rowSeeking)) {
            game.IsGameOver = true;  // nothing can move: a real player could only start anew
            break;
        }
        ++moves;
        if (check) check(game, "move");
        if (IsBomb(game.Board[game.TargetCell])) {
            CollectBombTargets(game);
            ExplodeBomb(game);
            if (check) check(game, "explosion");
        } else if (FindLinesAt(game, game.TargetCell)) {
            ScoreLines(game);
            RemoveLines(game);
            if (check) check(game, "row");
        } else {
            DropNextBalls(game, random, host);
            if (game.IsGameOver) break;
            if (check) check(game, "drop");
            CheckDroppedHeadless(game);
            if (check) check(game, "dropped rows");
            if (game.FreeCells <= 0) {
                game.IsGameOver = true;
                break;
            }
            PickNextBalls(game, random);
        }
    }
    return moves;
}
