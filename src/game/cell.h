#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A cell is named by its code x*10 + y: x the column (1..9, from the left), y the row (1..9, from the top).
// 11 is the top-left cell, 91 the top-right, 19 the bottom-left, 99 the bottom-right; 0 names no cell.
using CellCode = std::uint8_t;

// The content of a cell.
using CellValue = std::uint8_t;

inline constexpr int BoardSize = 9;
inline constexpr int CellCount = BoardSize * BoardSize;

inline constexpr CellValue EmptyCell = 0;
inline constexpr CellValue FirstColour = 1;    // 1..8: a ball of that colour
inline constexpr CellValue LastColour = 8;
inline constexpr CellValue LockedOffset = 10;  // 11..18: a locked ball of colour value - 10
inline constexpr CellValue CrossBomb = 20;
inline constexpr CellValue DiagonalBomb = 21;
inline constexpr CellValue Obstacle = 23;

constexpr int CellX(CellCode code) { return code / 10; }
constexpr int CellY(CellCode code) { return code % 10; }
constexpr CellCode MakeCellCode(int x, int y) { return static_cast<CellCode>(x * 10 + y); }
constexpr bool OnBoard(int x, int y) { return x >= 1 && x <= BoardSize && y >= 1 && y <= BoardSize; }
constexpr bool IsValidCellCode(int code) { return OnBoard(code / 10, code % 10) && code <= 99; }

constexpr bool IsBall(CellValue v) { return v >= FirstColour && v <= LastColour; }
// The one test of a locked ball: the values 11..18 that the rules store.
constexpr bool IsLockedBall(CellValue v) { return v >= FirstColour + LockedOffset && v <= LastColour + LockedOffset; }
constexpr bool IsBomb(CellValue v) { return v == CrossBomb || v == DiagonalBomb; }

// Every value the rules store: empty, balls, locked balls, the two bombs and the obstacle.
constexpr bool IsCellValue(int v)
{
    return v == EmptyCell || IsBall(static_cast<CellValue>(v)) || IsLockedBall(static_cast<CellValue>(v)) ||
           v == CrossBomb || v == DiagonalBomb || v == Obstacle;
}

// A ball or a bomb can be selected and moved; locked balls and the obstacle cannot.
constexpr bool IsMovable(CellValue v) { return IsBall(v) || IsBomb(v); }

// The 9 x 9 board, indexed (x, y) from 1 to 9 like a cell code; row and column 0 are unused.
class BoardGrid {
public:
    CellValue& operator()(int x, int y) { return cells_[Slot(x)][Slot(y)]; }
    CellValue operator()(int x, int y) const { return cells_[Slot(x)][Slot(y)]; }
    CellValue& operator[](CellCode code) { return cells_[Slot(CellX(code))][Slot(CellY(code))]; }
    CellValue operator[](CellCode code) const { return cells_[Slot(CellX(code))][Slot(CellY(code))]; }

    void Clear() { cells_ = {}; }
    int CountEmpty() const;

    friend bool operator==(const BoardGrid&, const BoardGrid&) = default;

private:
    static constexpr std::size_t Slot(int xOrY) { return static_cast<std::size_t>(xOrY); }
    std::array<std::array<CellValue, BoardSize + 1>, BoardSize + 1> cells_{};
};

inline int BoardGrid::CountEmpty() const
{
    int n = 0;
    for (int x = 1; x <= BoardSize; ++x)
        for (int y = 1; y <= BoardSize; ++y)
            if ((*this)(x, y) == EmptyCell) ++n;
    return n;
}
