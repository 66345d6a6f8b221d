#include "turn/turnmath.h"

#include "base/random.h"

PixelPoint BallPixelBetween(CellCode a, CellCode b, int fifths)
{
    const int xa = CellX(a);
    const int ya = CellY(a);
    const int xb = CellX(b);
    const int yb = CellY(b);
    // Worked out in floating point and rounded: no position of the four falls on a half.
    const double x = (xa + fifths * (xb - xa) / 5.0 - 1) * CellSize;
    const double y = ((yb - ya) * fifths / 5.0 + ya - 1) * CellSize;
    return {static_cast<int>(RoundHalfEven(x)), static_cast<int>(RoundHalfEven(y))};
}
