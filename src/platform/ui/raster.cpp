/*
 * Copies and fills pixel blocks row by row, straight in the images' 32-bit scan lines. The
 * rectangle is cut to the images first, so the row loops need no bounds checks.
 */
#include "platform/ui/raster.h"

#include "platform/ui/color.h"

#include <algorithm>

namespace {

// Clips a copy to both images; false when nothing is left to copy.
bool Clip(const QImage& dst, int& x, int& y, int& w, int& h, const QImage& src, int& sx, int& sy)
{
    // Cutting the left or top edge moves the other image's origin by the same amount, so pixels
    // stay paired: x = -3, w = 10, sx = 0 becomes x = 0, w = 7, sx = 3.
    if (x < 0) { w += x; sx -= x; x = 0; }
    if (y < 0) { h += y; sy -= y; y = 0; }
    if (sx < 0) { w += sx; x -= sx; sx = 0; }
    if (sy < 0) { h += sy; y -= sy; sy = 0; }
    // Both origins are non-negative by now; a block wholly outside ends with a width or height of
    // zero or less.
    w = std::min({w, dst.width() - x, src.width() - sx});
    h = std::min({h, dst.height() - y, src.height() - sy});
    return w > 0 && h > 0;
}

}  // namespace

void MaskedCopy(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, std::uint32_t keyBgr)
{
    if (!Clip(dst, x, y, w, h, src, sx, sy)) return;
    // The top byte is dropped on both sides of the comparison, so alpha cannot spoil a match;
    // copied pixels are made opaque.
    const QRgb key = RgbFromBgr(keyBgr) & 0xFFFFFFu;
    for (int row = 0; row < h; ++row) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy + row)) + sx;
        QRgb* d = reinterpret_cast<QRgb*>(dst.scanLine(y + row)) + x;
        for (int col = 0; col < w; ++col)
            if ((s[col] & 0xFFFFFFu) != key) d[col] = s[col] | 0xFF000000u;
    }
}

void OpaqueCopy(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy)
{
    if (!Clip(dst, x, y, w, h, src, sx, sy)) return;
    for (int row = 0; row < h; ++row) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy + row)) + sx;
        QRgb* d = reinterpret_cast<QRgb*>(dst.scanLine(y + row)) + x;
        std::copy(s, s + w, d);
    }
}

void FillRect(QImage& dst, int x, int y, int w, int h, std::uint32_t bgr)
{
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    w = std::min(w, dst.width() - x);
    h = std::min(h, dst.height() - y);
    if (w <= 0 || h <= 0) return;
    const QRgb colour = RgbFromBgr(bgr);
    for (int row = 0; row < h; ++row) {
        QRgb* d = reinterpret_cast<QRgb*>(dst.scanLine(y + row)) + x;
        std::fill(d, d + w, colour);
    }
}
