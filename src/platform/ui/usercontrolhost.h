#pragma once

#include "platform/ui/font.h"
#include "platform/ui/picture.h"
#include "platform/ui/units.h"

#include <QCursor>

#include <cstdint>

// What the forms runtime tells a user control about the window that contains it.
struct AmbientProperties {
    FontRef Font;                  // the container's font, the default Font; null: none (text takes the widget's font)
    bool UserMode = true;          // true while the program runs for the player (there is no designer)
    bool DisplayAsDefault = false; // whether the container shows the control as its default button
};

// The pointer shape of a MousePointer code (0 default, 1 arrow, 2 cross, 3 I-beam, 5 and 15 size
// all, 6 to 9 the sizing arrows, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass,
// 14 arrow and question mark, 99 the custom picture); other codes give the default arrow.
QCursor CursorForMousePointer(std::int16_t code, const PictureRef& mouseIcon);
