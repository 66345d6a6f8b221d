#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

// The user-interface drawing of the forms runtime on 32-bit images: the three-dimensional edges
// of buttons, prefixed (and embossed) text, the dotted focus rectangle and lines. Colours are
// 0x00BBGGRR; system colours are taken from systemcolor.h.

// Edge parts and combinations, as the edge flags of the desktop the game was made for.
constexpr int EdgeRaisedOuter = 0x1;
constexpr int EdgeSunkenOuter = 0x2;
constexpr int EdgeRaisedInner = 0x4;
constexpr int EdgeSunkenInner = 0x8;
constexpr int EdgeRaised = EdgeRaisedOuter | EdgeRaisedInner;  // 5
constexpr int EdgeSunken = EdgeSunkenOuter | EdgeSunkenInner;  // 10

// Draws the edge on all four sides of rect (right and bottom exclusive): the outer border on the
// outermost pixels, the inner one a pixel further in (outermost when alone). Raised: light above and left, shadow below
// and right; sunken the other way round.
void DrawEdge(QImage& image, const QRect& rect, int edge);

// Writes text with its top-left corner at (x, y): "&x" underlines x and drops the ampersand, "&&"
// draws one. Disabled text is embossed: highlight one pixel right and down, shadow on top.
void DrawPrefixText(QImage& image, int x, int y, const QString& text, const QFont& font, std::uint32_t color,
                    bool disabled);

// Inverts every other pixel along the inside of rect (right and bottom exclusive): a dotted frame
// that a second call removes again.
void DrawFocusRect(QImage& image, const QRect& rect);

// A one-pixel line from (x1, y1) up to but not including (x2, y2).
void DrawLine(QImage& image, int x1, int y1, int x2, int y2, std::uint32_t color);
