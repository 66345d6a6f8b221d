#pragma once

#include <cmath>

// The measures of the design data and of pictures, at 96 dots per inch. Standard C++ only, so
// that the picture generator sizes its pictures by the same rules.

// Design sizes are in twips: 15 twips to a pixel.
constexpr int TwipsPerPixel = 15;

// A twip measure as whole pixels, to the nearest, a half to the even neighbour: 4389.7 twips give 293.
inline int PixelsFromTwips(double twips) { return static_cast<int>(std::nearbyint(twips / TwipsPerPixel)); }

// Pixels to HIMETRIC (hundredths of a millimetre), rounded to the nearest unit: px * 2540 / 96.
constexpr int HimetricFromPixels(int pixels) { return (pixels * 2540 + 48) / 96; }
