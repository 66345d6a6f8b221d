#pragma once

#include "game/cell.h"

#include <QByteArray>

// Lets QCOMPARE of two boards print both boards, nine rows each, when they differ.
inline char* toString(const BoardGrid& board) { return qstrdup(BoardText(board).c_str()); }
