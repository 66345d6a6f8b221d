#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

// Colours cross our interfaces in the 0x00BBGGRR form (red in the low byte, blue in the third);
// these turn them into Qt's 0xAARRGGBB and back. Values with the high bit set name system colours.
constexpr QRgb RgbFromBgr(std::uint32_t bgr)
{
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

constexpr std::uint32_t BgrFromRgb(QRgb rgb)
{
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

inline QColor ColorFromBgr(std::uint32_t bgr) { return QColor::fromRgb(RgbFromBgr(bgr)); }
