#pragma once

#include "platform/ui/units.h"

#include <cstdlib>

// A skinned ButtonEx takes its size from its skin, read in HIMETRIC and taken as twips / 1.76:
// 114 pixels = 3016 HIMETRIC = 1713.6 twips = 114 pixels, but 292 pixels = 7726 HIMETRIC =
// 4389.8 twips = 293 pixels. Standard C++ only: the picture generator sizes the skins by it.
constexpr float HimetricPerTwip = 1.76f;

// The button size, in pixels, that a skin of that many pixels gives.
inline int ButtonPixelsOfSkin(int skinPixels)
{
    return PixelsFromTwips(static_cast<float>(HimetricFromPixels(skinPixels)) / HimetricPerTwip);
}

// The skin size that gives a button of that many pixels: the same size when it does, else the
// nearest that does (a 293-pixel button has a 292-pixel skin; no skin gives 294).
inline int SkinPixelsForButton(int buttonPixels)
{
    for (int distance = 0; distance <= 2; ++distance)
        for (const int skin : {buttonPixels - distance, buttonPixels + distance})
            if (skin > 0 && ButtonPixelsOfSkin(skin) == buttonPixels) return skin;
    return buttonPixels;
}
