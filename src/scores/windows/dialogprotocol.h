#pragma once

#include <cstdint>

// The pages of the name and upload dialog; each value is the index of its page, picSkin(1) or picSkin(2).
inline constexpr std::int16_t ShowUpLoad = 1;
inline constexpr std::int16_t ShowPlayerInfo = 2;

// The dialog's calling protocol, kept outside the dialog: the caller names the page before the
// dialog loads, and the dialog reads it when it does.
struct DialogProtocol {
    std::int16_t ShowFormType = ShowPlayerInfo;
};
