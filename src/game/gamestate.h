#pragma once

#include "game/cell.h"

#include <array>
#include <cstdint>

// Directions of a run through a cell, the first index of LineCells.
enum LineDirection : int { Vertical = 1, Horizontal = 2, Diagonal = 3, AntiDiagonal = 4 };

// The longest shortest path on a 9 x 9 board visits every cell once, so 81 entries always hold it.
inline constexpr int MaxPathLength = CellCount;

// Slot of LineCells(d, ...) that holds the run length, and of BombTargets that holds the count.
inline constexpr int RunLengthSlot = 10;
inline constexpr int BombCountSlot = 5;

// The running game and the move and row state of the turn in progress. Tables indexed from 1
// keep slot 0 unused so that every formula reads as the rules state it.
struct GameState {
    BoardGrid Board;
    std::int16_t GameLevel = 0;
    bool IsGameOver = false;
    std::int16_t Score = 0;
    std::int16_t LastScore = 0;
    std::int16_t FreeCells = 0;
    std::array<CellValue, 4> NextBalls{};        // 1..3
    std::array<CellCode, 4> DroppedCells{};      // 1..3
    std::array<CellCode, MaxPathLength + 1> PathCells{};  // 1..PathLength, 0 above
    std::uint8_t PathLength = 0;
    CellCode TargetCell = 0;
    std::array<std::array<CellCode, 11>, 5> LineCells{};  // (1..4, 1..10); slot 10 is the run length
    std::array<std::int16_t, 6> BombTargets{};    // 1..4 the cells, 5 their count
    std::array<std::int16_t, 10> LinePoints{};    // 5..9
    bool CheckingDrops = false;
    double StartTime = 0.0;                       // OLE Automation date of the game's start
};

// Points for a row of 5, 6, 7, 8 and 9 balls.
inline constexpr std::array<std::int16_t, 10> DefaultLinePoints{0, 0, 0, 0, 0, 10, 12, 16, 24, 35};

// The animation state of a turn, driven by the main window's timers.
struct TurnState {
    bool BallSelected = false;
    std::int32_t SelectedCell = 0;
    bool BombMoved = false;
    std::uint8_t JumpFrame = 0;
    std::uint16_t MoveStep = 0;   // fifths of a cell along PathCells: wide enough for an 81-cell path
    std::int16_t AnimFrame = 0;
    std::int16_t ShownScore = 0;
    std::int16_t DropIndex = 0;
    // Counts the games started; a wait of the turn that sees it change was overtaken by a new game.
    std::uint32_t GameNumber = 0;
};
