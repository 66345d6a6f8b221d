#pragma once

#include <cstdint>

// OLE colours: 0x00BBGGRR, or 0x80000000 plus a system colour number. The system colours take the
// classic button palette of the desktop the game was made for.
constexpr std::uint32_t SystemColorFlag = 0x80000000u;
constexpr std::uint32_t ColorWindow = 0x80000005u;  // 5
constexpr std::uint32_t ColorButtonFace = 0x8000000Fu;  // 15
constexpr std::uint32_t ColorButtonShadow = 0x80000010u;  // 16
constexpr std::uint32_t ColorGrayText = 0x80000011u;  // 17
constexpr std::uint32_t ColorButtonText = 0x80000012u;  // 18
constexpr std::uint32_t ColorButtonHighlight = 0x80000014u;  // 20
constexpr std::uint32_t ColorDarkShadow = 0x80000015u;  // 21
constexpr std::uint32_t ColorButtonLight = 0x80000016u;  // 22

// The 0x00BBGGRR value of an OLE colour; a system colour of an unknown number gives black.
std::uint32_t TranslateColor(std::uint32_t oleColor);
