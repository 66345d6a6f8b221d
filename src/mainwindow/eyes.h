#pragma once

// Where the pupils of the face look: each pupil follows the pointer from its own eye centre.
// Standard C++ only; all positions are pixels of the face surface, origin at its top-left corner.

struct EyePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const EyePoint&, const EyePoint&) = default;
};

// An eye: the centre the pupil looks out from, and the pupil's corner when its 4 x 4 dot sits
// right on that centre (Centre - (2, 2)).
struct Eye {
    EyePoint Centre;
    EyePoint Rest;
};

inline constexpr Eye LeftEye{{52, 81}, {50, 79}};    // imgEye(0)
inline constexpr Eye RightEye{{90, 74}, {88, 72}};   // imgEye(1)
inline constexpr float EyeDeadZone = 0.3F;           // closer than this the pupil rests
inline constexpr float EyeFollowZone = 6.0F;         // closer than this the pupil sits under the pointer
inline constexpr int EyeReach = 8;                   // how far from the centre a far pupil looks

// The pupil's corner for a pointer at (dx, dy) from the eye's centre: at rest on the centre pixel,
// under the pointer within 6 pixels, else 8 pixels from the centre towards the pointer (each
// offset rounded to the nearest, a half to the even one).
EyePoint PupilCorner(const Eye& eye, int dx, int dy);

// The same for the face's top-left corner and the pointer, both in screen pixels.
EyePoint PupilCornerOnScreen(const Eye& eye, EyePoint face, EyePoint pointer);
