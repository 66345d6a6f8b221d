#pragma once

#include "game/cell.h"

#include <QByteArray>

#include <string>

// The character of a cell value in a printed board: '.' empty, '1'..'8' balls, 'a'..'h' locked
// balls 11..18, '+' cross bomb, 'x' diagonal bomb, '#' obstacle, '?' any other value.
constexpr char CellChar(CellValue v)
{
    if (v == EmptyCell) return '.';
    if (IsBall(v)) return static_cast<char>('0' + v);
    if (IsLockedBall(v)) return static_cast<char>('a' + (v - FirstColour - LockedOffset));
    if (v == CrossBomb) return '+';
    if (v == DiagonalBomb) return 'x';
    if (v == Obstacle) return '#';
    return '?';
}

// The board as nine lines of nine characters, top row first, for test failures and logs.
inline std::string BoardText(const BoardGrid& board)
{
    std::string text;
    text.reserve(BoardSize * (BoardSize + 1));
    for (int y = 1; y <= BoardSize; ++y) {
        text.push_back('\n');
        for (int x = 1; x <= BoardSize; ++x) text.push_back(CellChar(board(x, y)));
    }
    return text;
}

// Lets QCOMPARE of two boards print both boards, nine rows each, when they differ.
inline char* toString(const BoardGrid& board) { return qstrdup(BoardText(board).c_str()); }
