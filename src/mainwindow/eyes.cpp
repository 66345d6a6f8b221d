#include "mainwindow/eyes.h"

#include "base/random.h"

#include <cmath>

EyePoint PupilCorner(const Eye& eye, int dx, int dy)
{
    const double x = dx, y = dy;
    // The distance in single precision, as the zones are given.
    const float d = static_cast<float>(std::sqrt(x * x + y * y));
    if (d < EyeDeadZone) return eye.Rest;
    if (d < EyeFollowZone) return {eye.Rest.x + dx, eye.Rest.y + dy};
    // Measured from the centre itself, not from the rest corner: a far pupil sits 2 pixels right
    // and down of an 8-pixel step from rest.
    const double distance = d;
    return {eye.Centre.x + static_cast<int>(RoundHalfEven(EyeReach * x / distance)),
            eye.Centre.y + static_cast<int>(RoundHalfEven(EyeReach * y / distance))};
}

EyePoint PupilCornerOnScreen(const Eye& eye, EyePoint face, EyePoint pointer)
{
    return PupilCorner(eye, pointer.x - (face.x + eye.Centre.x), pointer.y - (face.y + eye.Centre.y));
}
