/*
 * Draws control decorations and text directly into an image. Colours given to the border, text and
 * line code pass through TranslateColor, so system colours and plain BGR values both work; the
 * focus frame inverts what is already there. Pixels written by hand are checked against the image
 * one by one, so shapes may hang over its edges.
 */
#include "platform/ui/uidrawing.h"

#include "platform/ui/color.h"
#include "platform/ui/systemcolor.h"

#include <QPainter>

#include <cstdlib>

namespace {

void SetPixel(QImage& image, int x, int y, QRgb rgb)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = rgb;
}

// One border ring: top and left in topLeft, bottom and right in bottomRight.
void DrawBorder(QImage& image, const QRect& r, std::uint32_t topLeft, std::uint32_t bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0) return;
    const QRgb tl = RgbFromBgr(TranslateColor(topLeft));
    const QRgb br = RgbFromBgr(TranslateColor(bottomRight));
    const int left = r.left(), top = r.top(), right = r.left() + r.width() - 1, bottom = r.top() + r.height() - 1;
    // These two runs stop a pixel short, leaving the top right and bottom left corners to the
    // second colour. A 3 x 3 ring gets three pixels of the first colour and five of the second.
    for (int x = left; x < right; ++x) SetPixel(image, x, top, tl);
    for (int y = top; y < bottom; ++y) SetPixel(image, left, y, tl);
    for (int x = left; x <= right; ++x) SetPixel(image, x, bottom, br);
    for (int y = top; y <= bottom; ++y) SetPixel(image, right, y, br);
}

}  // namespace

void DrawEdge(QImage& image, const QRect& rect, int edge)
{
    // Raised wins when both outer flags are set, and likewise for the inner pair.
    if (edge & EdgeRaisedOuter) DrawBorder(image, rect, ColorButtonLight, ColorDarkShadow);
    else if (edge & EdgeSunkenOuter) DrawBorder(image, rect, ColorButtonShadow, ColorButtonHighlight);
    // The inner border lies a pixel further in, or on the outermost pixels when there is no outer one.
    const QRect inner = (edge & (EdgeRaisedOuter | EdgeSunkenOuter)) ? rect.adjusted(1, 1, -1, -1) : rect;
    if (edge & EdgeRaisedInner) DrawBorder(image, inner, ColorButtonHighlight, ColorButtonShadow);
    else if (edge & EdgeSunkenInner) DrawBorder(image, inner, ColorDarkShadow, ColorButtonLight);
}

void DrawPrefixText(QImage& image, int x, int y, const QString& text, const QFont& font, std::uint32_t color,
                    bool disabled)
{
    if (text.isEmpty()) return;
    QPainter painter(&image);
    painter.setFont(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip;
    // The rectangle only anchors the text at its top left; with TextDontClip its size does not cut
    // the text.
    const auto write = [&](int px, int py, std::uint32_t bgr) {
        painter.setPen(ColorFromBgr(TranslateColor(bgr)));
        painter.drawText(QRect(px, py, image.width() + 1, image.height() + 1), flags, text);
    };
    if (disabled) {
        // The highlight goes first, one pixel down and right, so that the shadow-coloured text
        // lies over it and looks engraved. The colour passed in is not used here.
        write(x + 1, y + 1, ColorButtonHighlight);
        write(x, y, ColorButtonShadow);
    } else {
        write(x, y, color);
    }
}

void DrawFocusRect(QImage& image, const QRect& rect)
{
    const int left = rect.left(), top = rect.top(), right = rect.left() + rect.width() - 1,
              bottom = rect.top() + rect.height() - 1;
    if (right < left || bottom < top) return;
    // Each pixel of the frame once, inverted when it lies on the even squares of a checkerboard.
    const auto invert = [&](int x, int y) {
        // Parity counts from the rectangle's own corner, so the pattern moves with it; a 3 x 3
        // frame inverts just its four corners. On opaque pixels, drawing the same frame again
        // restores the image.
        if (((x - left) + (y - top)) % 2 != 0) return;
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) {
            QRgb& p = reinterpret_cast<QRgb*>(image.scanLine(y))[x];
            p = 0xFF000000u | (~p & 0xFFFFFFu);
        }
    };
    for (int x = left; x <= right; ++x) {
        invert(x, top);
        // In a frame one pixel high, top and bottom are the same row, and a second inversion would
        // undo the first. The width test below does the same for a single column.
        if (bottom > top) invert(x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        invert(left, y);
        if (right > left) invert(right, y);
    }
}

// Integer error stepping (Bresenham) that leaves out the end point, so equal ends draw nothing.
// From (0,0) to (3,1) it sets (0,0), (1,0) and (2,1).
void DrawLine(QImage& image, int x1, int y1, int x2, int y2, std::uint32_t color)
{
    const QRgb rgb = RgbFromBgr(TranslateColor(color));
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        SetPixel(image, x, y, rgb);
        // Taken once, before err changes, so both tests judge the same error and a step can be
        // diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}
