#pragma once

#include "game/gamestate.h"
#include "turn/turnport.h"

#include <array>
#include <string_view>

// Reads a board drawn as nine rows of nine characters, top row first:
// '.' empty, '1'..'8' balls, 'a'..'h' locked balls 11..18, '+' cross bomb, 'x' diagonal bomb, '#' obstacle.
// FreeCells is set to the number of empty cells.
inline void LoadBoard(GameState& game, std::string_view rows)
{
    game.Board.Clear();
    for (int y = 1; y <= BoardSize; ++y) {
        for (int x = 1; x <= BoardSize; ++x) {
            const char c = rows[static_cast<std::size_t>((y - 1) * BoardSize + (x - 1))];
            CellValue v = EmptyCell;
            if (c >= '1' && c <= '8') v = static_cast<CellValue>(c - '0');
            else if (c >= 'a' && c <= 'h') v = static_cast<CellValue>(c - 'a' + 11);
            else if (c == '+') v = CrossBomb;
            else if (c == 'x') v = DiagonalBomb;
            else if (c == '#') v = Obstacle;
            game.Board(x, y) = v;
        }
    }
    game.FreeCells = static_cast<std::int16_t>(game.Board.CountEmpty());
}

// A ball at (1, 1) and balls on every cell of rows 2, 4, 6 and 8 but for one gap each at alternate
// ends: the free cells wind down the board, and the path to (9, 9) has 49 cells.
inline constexpr const char* Corridor =
    "2........"
    "11111111."
    "........."
    ".11111111"
    "........."
    "11111111."
    "........."
    ".11111111"
    ".........";

inline GameState BoardFrom(std::string_view rows)
{
    GameState game;
    game.LinePoints = DefaultLinePoints;
    LoadBoard(game, rows);
    return game;
}

// Puts three dropped balls on the board as the drop does, takes board input away and has the
// host start the NewThree timer on them, as the end of a move hands them over.
inline void StartDrop(GameState& game, TurnState& turn, TurnPort& host, std::array<CellCode, 3> cells,
                      std::array<CellValue, 3> values)
{
    for (std::size_t i = 0; i < 3; ++i) {
        game.DroppedCells[i + 1] = cells[i];
        game.NextBalls[i + 1] = values[i];
        game.Board[cells[i]] = values[i];
    }
    game.FreeCells = static_cast<std::int16_t>(game.Board.CountEmpty());
    host.DisableBoard();
    turn.DropIndex = 1;
    host.SetTimerEnabled(TurnTimer::NewThree, true);
}

// Row 1 holds four 2s at x = 1..4 and row 9 four 6s at x = 6..9: a 2 dropped on (5, 1) and a 6 on
// (5, 9) each complete a row.
inline constexpr const char* TwoGaps =
    "2222....."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    ".....6666";

// A single ball of colour 1 in the middle of the board, at (5, 5).
inline constexpr const char* Lone =
    "........."
    "........."
    "........."
    "........."
    "....1...."
    "........."
    "........."
    "........."
    ".........";
