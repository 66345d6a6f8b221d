#pragma once

#include "game/sheetlayout.h"
#include "platform/ui/color.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <vector>

// One generated picture: its file name relative to the output folder, and its pixels. BMP and
// PNG pictures are written as they are; a GIF picture is ARGB, alpha 0 marking see-through pixels.
struct Picture {
    enum class Format { Bmp, Gif, Png };
    QString name;
    QImage image;
    Format format = Format::Bmp;
};

// The ball sheet's and strips' background: red 128, green 128, blue 64.
inline constexpr QRgb SheetKey = RgbFromBgr(SheetKeyColor);
// The digit strip's background, the score box's colour.
inline constexpr QRgb DigitBack = RgbFromBgr(DigitBackColor);
// The BMP skins' see-through colour: pure blue.
inline const QRgb SkinKey = qRgb(0, 0, 255);

// Colours 1 to 8 of the balls, apart in hue and in lightness.
QColor BallColour(int colour);
// The colour that the yellow built-in disappearing strip shows.
inline constexpr int YellowColour = 4;

// What sits in a sprite cell.
enum class PieceKind { Ball, Locked, Cross, Diagonal };  // the last two: the bombs
struct Piece {
    PieceKind kind = PieceKind::Ball;
    int colour = 1;
};
// The piece of a board value (1..8, 11..18, 20, 21).
Piece PieceOfValue(int value);

// A transparent ARGB canvas.
QImage NewCanvas(int w, int h);
// An opaque RGB32 canvas filled with one colour.
QImage NewOpaque(int w, int h, QColor fill);

// Turns an ARGB drawing into an opaque sprite: pixels less than half covered become key, the rest
// are blended over the backdrop (the colour they will mostly be seen on); no drawn pixel equals key.
QImage FlattenOnKey(const QImage& argb, QColor backdrop, QRgb key);
// The same, keeping the see-through pixels as alpha 0 for a GIF.
QImage FlattenForGif(const QImage& argb, QColor backdrop);

// A glossy ball filling rect (squashed when rect is not square).
void PaintBall(QPainter& p, const QRectF& rect, QColor base);
// The soft shadow of a piece whose bottom is at y, of the given width.
void PaintShadow(QPainter& p, double cx, double y, double width, double strength);
// A piece in the ball rect: ball, locked ball with ring and padlock, or bomb with its sign.
void PaintPiece(QPainter& p, const QRectF& rect, const Piece& piece);

// Liberation Sans ("Arial") at a pixel size.
QFont ArialPixels(double pixels, bool bold);
// Text centred in rect, with a one-pixel shadow when shadow is valid.
void PaintText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, QColor colour,
               QColor shadow = QColor(), int flags = Qt::AlignCenter);
// The largest font up to pixels that fits text into width.
QFont FitFont(const QString& text, double pixels, bool bold, double width);

// A sunken frame of the given thickness just outside rect.
void PaintSunkenFrame(QPainter& p, const QRect& inner, int thickness);
// The skinned windows' title band across the top, 'height' tall.
void PaintTitleBand(QPainter& p, int width, int height, const QString& title, int textLeft);
// A window's outer frame line.
void PaintWindowBorder(QPainter& p, int width, int height);

// A tick box, empty or ticked, filling rect exactly.
void PaintTickBox(QPainter& p, const QRect& rect, bool ticked);

// Sprite sheets and strips.
QImage MakeBallSheet();
QImage MakeDisappearStrip(int value);
QImage MakeExplosionStrip();
QImage MakeBackTiles();
QImage MakeObstacle();
QImage MakeDigits();
QImage MakeNextBackground();

// Window pictures and skins, appended to the list.
void AddWindowPictures(std::vector<Picture>& out);
// The button skins that the design data in formsFolder names, each at its button's size; false
// with a message when the design data and the skins' looks do not agree.
bool AddSkins(std::vector<Picture>& out, const QString& formsFolder, QString* error);
