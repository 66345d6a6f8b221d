#include "platform/ui/systemcolor.h"

std::uint32_t TranslateColor(std::uint32_t oleColor)
{
    if (!(oleColor & SystemColorFlag)) return oleColor & 0xFFFFFFu;
    switch (oleColor & 0xFFu) {
    case 4: return 0xFFFFFFu;    // window background
    case 5: return 0xFFFFFFu;    // window
    case 8: return 0x000000u;    // window text
    case 15: return 0xF0F0F0u;   // button face
    case 16: return 0xA0A0A0u;   // button shadow
    case 17: return 0x6D6D6Du;   // grey text
    case 18: return 0x000000u;   // button text
    case 20: return 0xFFFFFFu;   // button highlight
    case 21: return 0x696969u;   // dark shadow
    case 22: return 0xE3E3E3u;   // button light
    default: return 0x000000u;
    }
}
