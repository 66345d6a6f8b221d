#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>

// Raster operations on 32-bit images (QImage::Format_RGB32 or ARGB32). Rectangles are clipped to
// both images; nothing is allocated per call.

// Copies the w x h block at (sx, sy) of src to (x, y) of dst, leaving every destination pixel whose
// source pixel equals keyBgr (0x00BBGGRR) in all three channels, replacing every other one.
void MaskedCopy(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, std::uint32_t keyBgr);

// Copies the w x h block at (sx, sy) of src to (x, y) of dst as it stands.
void OpaqueCopy(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy);

// Fills the w x h rectangle at (x, y) of dst with colour bgr (0x00BBGGRR).
void FillRect(QImage& dst, int x, int y, int w, int h, std::uint32_t bgr);
