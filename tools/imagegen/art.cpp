/*
 * Paints the game's pictures with QPainter: the ball sheet, the vanishing and explosion strips,
 * the board tiles, the obstacle and the score digits, along with helpers for text, frames and tick
 * boxes. A piece is painted with soft edges on a transparent canvas of one cell and then
 * flattened: mostly opaque pixels are blended onto the board's colour and the rest become the key
 * colour, so a finished cell has no partial transparency. The flattened cells are copied side by
 * side into an opaque sheet or strip. Nothing is random, so every run paints the same pictures.
 */
#include "art.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Moves from a (t = 0) to b (t = 1) channel by channel; the alpha of both is dropped and the
// result is opaque. t is not clamped, so it has to stay within 0 to 1.
QColor Mix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The average of the two board tiles, which every piece is seen on.
const QColor BoardBackdrop(52, 60, 78);

// Compares the colour without its alpha byte and flips the lowest blue bit on a match. That is one
// step of 255, which the eye misses, but the pixel no longer counts as see-through.
void Nudge(QRgb& c, QRgb key)
{
    if ((c & 0xFFFFFFu) == (key & 0xFFFFFFu)) c = qRgb(qRed(c), qGreen(c), qBlue(c) ^ 1);
}

}  // namespace

QColor BallColour(int colour)
{
    // Chosen so that the smallest difference between two of them stays large also under
    // simulated red-, green- and blue-weak sight, not only in full colour.
    static const QColor colours[9] = {
        QColor(),
        QColor(193, 15, 28),    // 1 red
        QColor(28, 152, 85),    // 2 green
        QColor(18, 54, 255),    // 3 blue
        QColor(242, 215, 0),    // 4 yellow
        QColor(26, 200, 255),   // 5 sky blue
        QColor(159, 52, 188),   // 6 purple
        QColor(219, 127, 0),    // 7 orange
        QColor(236, 236, 240),  // 8 white
    };
    // Slot 0 is only a filler so that colours index from 1. The clamp keeps other numbers inside
    // the table: 0 gives red and 12 gives white.
    return colours[std::clamp(colour, 1, 8)];
}

// The bombs are tested first and carry colour 0, which PaintPiece does not read. A locked ball is
// reduced to the colour beneath the lock. Whatever is left counts as a plain ball, with BallColour
// clamping its number.
Piece PieceOfValue(int value)
{
    const auto v = static_cast<CellValue>(value);
    if (v == CrossBomb) return {PieceKind::Cross, 0};
    if (v == DiagonalBomb) return {PieceKind::Diagonal, 0};
    if (IsLockedBall(v)) return {PieceKind::Locked, v - LockedOffset};
    return {PieceKind::Ball, value};
}

QImage NewCanvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill is needed before anything is painted over
    // it.
    img.fill(Qt::transparent);
    return img;
}

QImage NewOpaque(int w, int h, QColor fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

namespace {

// Blends every mostly opaque pixel onto the backdrop; the others become `clear` (whole key for a
// BMP, alpha 0 for a GIF). With a key, a blended pixel that happens to equal it is nudged off.
QImage Flatten(const QImage& argb, QColor backdrop, QImage::Format format, QRgb clear, const QRgb* key)
{
    // The canvas is premultiplied, while the blend below multiplies by alpha itself. Without this
    // conversion alpha would count twice and soft edges would turn dark.
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), format);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(s[x]);
            // An alpha of 127 is cleared and 128 is blended, so the outline of a piece runs where
            // its edge covers about half a pixel.
            if (a < 128) {
                d[x] = clear;
                continue;
            }
            // Weighted mean in whole numbers, with 127 added to round to the nearest. With a =
            // 128, 255 over a backdrop of 52 gives (32640 + 6604 + 127) / 255 = 154.
            const auto blend = [a](int c, int b) { return (c * a + b * (255 - a) + 127) / 255; };
            d[x] = qRgb(blend(qRed(s[x]), backdrop.red()), blend(qGreen(s[x]), backdrop.green()),
                        blend(qBlue(s[x]), backdrop.blue()));
            // Only blended pixels are moved off the key. The cleared ones above must keep it
            // exactly, or they would be drawn as part of the piece.
            if (key) Nudge(d[x], *key);
        }
    }
    return out;
}

}  // namespace

QImage FlattenOnKey(const QImage& argb, QColor backdrop, QRgb key)
{
    // RGB32 expects its unused top byte to be 0xFF, so it is set here whatever the caller's key
    // holds there.
    return Flatten(argb, backdrop, QImage::Format_RGB32, key | 0xFF000000u, &key);
}

QImage FlattenForGif(const QImage& argb, QColor backdrop)
{
    // See-through pixels are marked by alpha 0 here, not by a colour, so there is no key that a
    // blended pixel could hit.
    return Flatten(argb, backdrop, QImage::Format_ARGB32, 0, nullptr);
}

void PaintBall(QPainter& p, const QRectF& rect, QColor base)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double w = rect.width(), h = rect.height();
    // Body: lit from the upper left, darkening to a rim.
    QRadialGradient body(rect.center(), std::max(w, h) * 0.62, rect.topLeft() + QPointF(w * 0.36, h * 0.32));
    // The gradient's radius is 0.62 of the longer side, while the edge lies at half of it at most.
    // The last stop therefore falls outside the ball, and the rim ends somewhere between the two
    // dark tones.
    body.setColorAt(0.0, Mix(base, Qt::white, 0.45));
    body.setColorAt(0.35, base);
    body.setColorAt(0.8, Mix(base, Qt::black, 0.45));
    body.setColorAt(1.0, Mix(base, Qt::black, 0.7));
    p.setBrush(body);
    p.drawEllipse(rect);
    // Light bounced back from the board at the bottom.
    QRadialGradient bounce(QPointF(rect.center().x(), rect.bottom() - h * 0.12), w * 0.42);
    QColor glow = Mix(base, Qt::white, 0.3);
    glow.setAlphaF(0.45f);
    bounce.setColorAt(0.0, glow);
    // Both stops share one colour and differ only in alpha, so the glow runs out without a visible
    // edge or a change of hue.
    glow.setAlphaF(0.0f);
    bounce.setColorAt(1.0, glow);
    p.setBrush(bounce);
    p.drawEllipse(rect.adjusted(w * 0.08, h * 0.08, -w * 0.08, -h * 0.02));
    // Glossy highlight: a soft white oval near the top.
    const QRectF gloss(rect.left() + w * 0.2, rect.top() + h * 0.07, w * 0.46, h * 0.3);
    QLinearGradient shine(gloss.topLeft(), gloss.bottomLeft());
    shine.setColorAt(0.0, QColor(255, 255, 255, 235));
    shine.setColorAt(1.0, QColor(255, 255, 255, 20));
    p.setBrush(shine);
    p.drawEllipse(gloss);
    // A sharp glint.
    p.setBrush(QColor(255, 255, 255, 250));
    p.drawEllipse(QRectF(rect.left() + w * 0.28, rect.top() + h * 0.13, w * 0.13, h * 0.1));
    p.restore();
}

void PaintShadow(QPainter& p, double cx, double y, double width, double strength)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r(cx - width / 2, y - 2.5, width, 5);
    // The gradient is round but the ellipse is only 5 high, so the darkness falls off along the
    // width. The strength, from 0 to 1, is the opacity at the centre.
    QRadialGradient g(r.center(), width / 2);
    g.setColorAt(0.0, QColor(0, 0, 0, static_cast<int>(255 * strength)));
    g.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(g);
    p.scale(1, 1);
    p.drawEllipse(r);
    p.restore();
}

namespace {

void PaintPadlock(QPainter& p, const QRectF& ball)
{
    // All measures are in units of a ball 26 wide, the size at rest. The lock shrinks along with
    // the ball in the vanishing strip.
    const double s = ball.width() / 26.0;
    const QPointF c = ball.center() + QPointF(0, ball.height() * 0.08);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shackle.
    QPen shackle(QColor(40, 40, 48), 2.6 * s);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right, so this is
    // the upper half circle. The lighter arc below is thinner and 20 degrees shorter at each end,
    // which leaves the dark one as its outline.
    p.drawArc(QRectF(c.x() - 3.6 * s, c.y() - 8.6 * s, 7.2 * s, 8 * s), 0, 180 * 16);
    shackle.setColor(QColor(230, 230, 236));
    shackle.setWidthF(1.2 * s);
    p.setPen(shackle);
    p.drawArc(QRectF(c.x() - 3.6 * s, c.y() - 8.6 * s, 7.2 * s, 8 * s), 20 * 16, 140 * 16);
    // Body.
    const QRectF body(c.x() - 5.5 * s, c.y() - 4.2 * s, 11 * s, 8.6 * s);
    QLinearGradient metal(body.topLeft(), body.bottomLeft());
    metal.setColorAt(0.0, QColor(255, 230, 130));
    metal.setColorAt(1.0, QColor(190, 130, 20));
    p.setPen(QPen(QColor(50, 35, 10), 1.0 * s));
    p.setBrush(metal);
    // Painted after the shackle so that the body covers the ends of the arc.
    p.drawRoundedRect(body, 1.6 * s, 1.6 * s);
    // Keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 25, 5));
    p.drawEllipse(QRectF(c.x() - 1.3 * s, c.y() - 2.2 * s, 2.6 * s, 2.6 * s));
    p.drawRect(QRectF(c.x() - 0.6 * s, c.y() - 0.5 * s, 1.2 * s, 2.8 * s));
    p.restore();
}

void PaintBomb(QPainter& p, const QRectF& rect, bool diagonal)
{
    const double s = rect.width() / 26.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Fuse and spark on the upper right.
    const QPointF neck(rect.center().x() + rect.width() * 0.3, rect.top() + rect.height() * 0.16);
    // kept inside the cell when the bomb is at the top of its jump
    const QPointF tip(std::min(rect.right() + 1.5 * s, 31.5), std::max(rect.top() - 1.0 * s, 4.5));
    // The limits 31.5 and 4.5 are cell coordinates, so the painter's origin has to be the cell's
    // corner. At the top of the jump the ball is 25 wide and starts at y = 0.5: the tip would be
    // at about (31.9, -0.5) and is held at (31.5, 4.5), where the star's rays of about 4 still fit
    // in.
    QPainterPath fuse(neck);
    fuse.quadTo(QPointF(neck.x() + 4 * s, neck.y() - 1 * s), tip);
    p.setPen(QPen(QColor(120, 90, 50), 1.8 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(fuse);
    // The ball goes over the start of the fuse, and the cap then hides the place where they meet.
    PaintBall(p, rect, diagonal ? QColor(70, 62, 86) : QColor(60, 66, 76));
    // Cap where the fuse enters.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 160));
    p.drawEllipse(QRectF(neck.x() - 3 * s, neck.y() - 2.2 * s, 5 * s, 4 * s));
    // Spark: a bright four-point star.
    QPainterPath star;
    const double r1 = 4.2 * s, r2 = 1.2 * s;
    // Eight corners 45 degrees apart, the even ones far out and the odd ones close in, make the
    // four points.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const double r = (i % 2 == 0) ? r1 : r2;
        const QPointF q(tip.x() + r * std::cos(a), tip.y() + r * std::sin(a));
        if (i == 0) star.moveTo(q); else star.lineTo(q);
    }
    star.closeSubpath();
    p.setBrush(QColor(255, 236, 120));
    p.drawPath(star);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(tip, 1.2 * s, 1.2 * s);
    // The sign: a bold plus for the cross bomb, a bold x for the diagonal bomb, with a dark outline.
    p.translate(rect.center() + QPointF(0, rect.height() * 0.05));
    // Both bombs share one sign: the plus turned by 45 degrees is the x. The restore at the end
    // undoes this turn and the shift before it.
    if (diagonal) p.rotate(45);
    const double arm = 7.4 * s, half = 1.9 * s;
    QPainterPath sign;
    sign.addRect(QRectF(-arm, -half, 2 * arm, 2 * half));
    sign.addRect(QRectF(-half, -arm, 2 * half, 2 * arm));
    // Merges the two bars into one outline. Left apart, their edges would be stroked across the
    // middle, and the default odd-even fill would leave a hole where they overlap.
    sign = sign.simplified();
    p.setPen(QPen(QColor(20, 10, 0), 1.4 * s));
    p.setBrush(diagonal ? QColor(120, 230, 255) : QColor(255, 196, 40));
    p.drawPath(sign);
    p.restore();
}

}  // namespace

void PaintPiece(QPainter& p, const QRectF& rect, const Piece& piece)
{
    switch (piece.kind) {
    case PieceKind::Ball:
        PaintBall(p, rect, BallColour(piece.colour));
        break;
    case PieceKind::Locked: {
        PaintBall(p, rect, BallColour(piece.colour));
        // A steel band round the ball and a padlock on it.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const double s = rect.width() / 26.0;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 30, 36), 3.4 * s));
        p.drawEllipse(rect.adjusted(1.2 * s, 1.2 * s, -1.2 * s, -1.2 * s));
        // The same ellipse again with a pen of 1.6 on top of 3.4, which leaves 0.9 of the dark pen
        // showing on each side of the band.
        p.setPen(QPen(QColor(205, 208, 215), 1.6 * s));
        p.drawEllipse(rect.adjusted(1.2 * s, 1.2 * s, -1.2 * s, -1.2 * s));
        p.restore();
        PaintPadlock(p, rect);
        break;
    }
    case PieceKind::Cross:
        PaintBomb(p, rect, false);
        break;
    case PieceKind::Diagonal:
        PaintBomb(p, rect, true);
        break;
    }
}

QFont ArialPixels(double pixels, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // Pixel sizes are whole numbers and must be above 0, so 12.6 becomes 13 and anything too small
    // becomes 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void PaintText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, QColor colour, QColor shadow,
               int flags)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    // An invalid QColor means no shadow. The shadow goes first, one pixel down and to the right,
    // so that the text lies over it.
    if (shadow.isValid()) {
        p.setPen(shadow);
        p.drawText(rect.translated(1, 1), flags, text);
    }
    p.setPen(colour);
    p.drawText(rect, flags, text);
    p.restore();
}

QFont FitFont(const QString& text, double pixels, bool bold, double width)
{
    // Takes the largest size that fits, going down in half steps. If none above 6 fits, the text
    // gets size 6 even when it is still too wide, and a request below 6 is raised to 6.
    for (double px = pixels; px > 6; px -= 0.5) {
        const QFont f = ArialPixels(px, bold);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width) return f;
    }
    return ArialPixels(6, bold);
}

void PaintSunkenFrame(QPainter& p, const QRect& inner, int thickness)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Works outwards ring by ring, darkest next to the inside: 40, 65, 90 and so on. Dark lines at
    // the top and left and light ones at the bottom and right make the area look sunken. A
    // thickness of up to 8 keeps the colours valid; in a ninth ring blue would reach 260.
    for (int i = 1; i <= thickness; ++i) {
        const QRect r = inner.adjusted(-i, -i, i - 1, i - 1);
        const int shade = 40 + 25 * (i - 1);
        p.setPen(QColor(shade, shade + 6, shade + 20));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(250 - 10 * (i - 1), 252 - 10 * (i - 1), 255 - 8 * (i - 1)));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.restore();
}

void PaintTitleBand(QPainter& p, int width, int height, const QString& title, int textLeft)
{
    p.save();
    QLinearGradient band(0, 0, 0, 25);
    band.setColorAt(0.0, QColor(64, 96, 168));
    band.setColorAt(0.48, QColor(34, 58, 122));
    band.setColorAt(0.52, QColor(24, 44, 100));
    band.setColorAt(1.0, QColor(18, 34, 82));
    // The solid fill has the colour of the gradient's last stop, so a band higher than 25 goes on
    // below it without a seam. The two close stops around the middle give the glossy break.
    p.fillRect(QRect(0, 0, width, height), QColor(18, 34, 82));
    p.fillRect(QRect(0, 0, width, std::min(height, 25)), band);
    p.setPen(QColor(120, 150, 210));
    p.drawLine(0, 0, width - 1, 0);
    p.setPen(QColor(10, 20, 50));
    p.drawLine(0, height - 1, width - 1, height - 1);
    PaintText(p, QRectF(textLeft, 0, width - textLeft - 60, std::min(height, 25)), title, ArialPixels(13, true),
              QColor(250, 250, 255), QColor(0, 0, 20), Qt::AlignLeft | Qt::AlignVCenter);
    p.restore();
}

void PaintWindowBorder(QPainter& p, int width, int height)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(20, 30, 60));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel further than the rectangle's size, hence the - 1 to
    // keep the right and bottom lines inside the picture.
    p.drawRect(0, 0, width - 1, height - 1);
    p.restore();
}

void PaintTickBox(QPainter& p, const QRect& rect, bool ticked)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The box proper is 21 x 21 in the middle of the picture; the rest is panel colour.
    p.fillRect(rect, QColor(214, 220, 232));
    // The offsets and the size are fixed, so the box and its tick do not scale with rect.
    const QRect box(rect.left() + 4, rect.top() + 4, 21, 20);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(232, 236, 244));
    g.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(box, g);
    PaintSunkenFrame(p, box, 2);
    if (ticked) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tick;
        tick.moveTo(box.left() + 3.5, box.top() + 10.5);
        tick.lineTo(box.left() + 8.5, box.top() + 16);
        tick.lineTo(box.left() + 19, box.top() + 1);
        // The tick is stroked twice, dark and wide first, so that the green one gets an outline a
        // pixel thick.
        p.setPen(QPen(QColor(0, 70, 20), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.setPen(QPen(QColor(40, 190, 70), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Sprite sheets and strips

namespace {

// The ball rect of each pose: column 1 at rest, 2 squashed on the ground, 3 rising (stretched),
// 4 at the top; the jump shows 2, 3, 4, 4, 3, 2, 1.
QRectF PoseRect(int column)
{
    // Each pose is centred on x = 18. At rest and squashed the ball stands on the same ground
    // line, 32.5; rising, its bottom is at 30 and at the top at 25.5. A changed pose has to keep
    // these lines or the jump will jerk sideways or sink.
    switch (column) {
    case 2: return QRectF(3, 11, 30, 21.5);
    case 3: return QRectF(6.5, 2.5, 23, 27.5);
    case 4: return QRectF(5.5, 0.5, 25, 25);
    default: return QRectF(5, 6.5, 26, 26);
    }
}

double ShadowStrength(int column)
{
    // Falls as the ball leaves the ground, in step with ShadowWidth below; both follow the poses
    // of PoseRect.
    return column == 3 ? 0.35 : column == 4 ? 0.25 : 0.5;
}

double ShadowWidth(int column)
{
    return column == 2 ? 30 : column == 3 ? 20 : column == 4 ? 17 : 24;
}

QImage PieceCell(const Piece& piece, int column)
{
    QImage canvas = NewCanvas(CellSize, CellSize);
    QPainter p(&canvas);
    PaintShadow(p, 18, 33, ShadowWidth(column), ShadowStrength(column));
    PaintPiece(p, PoseRect(column), piece);
    // The painter has to be finished before the canvas is read for flattening.
    p.end();
    return FlattenOnKey(canvas, BoardBackdrop, SheetKey);
}

}  // namespace

QImage MakeBallSheet()
{
    QImage sheet = NewOpaque(SheetWidth, SheetHeight, QColor(SheetKey));
    QPainter p(&sheet);
    // Rows and columns count from 1: row 3, column 2 lands one cell across and two cells down.
    auto put = [&p](int row, int column, const QImage& cell) {
        p.drawImage(CellSize * (column - 1), CellSize * (row - 1), cell);
    };
    for (int colour = 1; colour <= 8; ++colour) {
        for (int column = RestColumn; column <= LastJumpColumn; ++column)
            put(colour, column, PieceCell({PieceKind::Ball, colour}, column));
        // A locked ball has a single picture, in the pose at rest. The bomb rows get nothing in
        // this column, so it keeps the key colour there.
        put(colour, LockedColumn, PieceCell({PieceKind::Locked, colour}, RestColumn));
    }
    for (int column = RestColumn; column <= LastJumpColumn; ++column) {
        put(CrossBombRow, column, PieceCell({PieceKind::Cross, 0}, column));
        put(DiagonalBombRow, column, PieceCell({PieceKind::Diagonal, 0}, column));
    }
    return sheet;
}

QImage MakeDisappearStrip(int value)
{
    const Piece piece = PieceOfValue(value);
    QImage strip = NewOpaque(VanishFrames * CellSize, CellSize, QColor(SheetKey));
    QPainter sp(&strip);
    for (int frame = 1; frame <= VanishFrames; ++frame) {
        QImage canvas = NewCanvas(CellSize, CellSize);
        QPainter p(&canvas);
        // Runs from 0 in the first frame to 1 in the last, which needs at least two frames to
        // avoid dividing by zero.
        const double t = (frame - 1) / static_cast<double>(VanishFrames - 1);
        // The first frame repeats the picture at rest, shadow included, so the change from the
        // sheet to the strip does not show.
        if (frame == 1) {
            PaintShadow(p, 18, 33, ShadowWidth(1), ShadowStrength(1));
            PaintPiece(p, PoseRect(1), piece);
        } else {
            // Shrinks towards the ball's middle, turning brighter, down to a glowing dot.
            const double d = 3.0 + 23.0 * std::pow(1.0 - t, 1.15);
            // The width goes from 26, the size at rest, down to 3; at t = 0.5 it is about 13.4.
            // The centre stays where the resting ball has it, so the ball shrinks in place.
            const QPointF c = PoseRect(1).center();
            const QRectF r(c.x() - d / 2, c.y() - d / 2, d, d);
            PaintPiece(p, r, piece);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            QColor flash(255, 255, 230, static_cast<int>(200 * t));
            p.setBrush(flash);
            p.drawEllipse(r);
            if (frame >= 6) {
                // a twinkle round the dying ball, gone by the last frame
                const double len = d / 2 + 6 * std::sin(t * M_PI);
                p.setPen(QPen(QColor(255, 255, 220, 220), 1.4));
                p.drawLine(QPointF(c.x() - len, c.y()), QPointF(c.x() + len, c.y()));
                p.drawLine(QPointF(c.x(), c.y() - len), QPointF(c.x(), c.y() + len));
            }
        }
        p.end();
        sp.drawImage(CellSize * (frame - 1), 0, FlattenOnKey(canvas, BoardBackdrop, SheetKey));
    }
    return strip;
}

QImage MakeExplosionStrip()
{
    QImage strip = NewOpaque(ExplosionFrames * CellSize, CellSize, QColor(SheetKey));
    QPainter sp(&strip);
    // 4 x 4 ordered dither thresholds, for fading without alpha.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // fixed jitter of the flame tongues
    static const double jitter[14] = {0.9, 1.15, 0.8, 1.05, 1.2, 0.85, 1.1, 0.95, 1.2, 0.8, 1.0, 1.15, 0.9, 1.05};
    for (int frame = 1; frame <= ExplosionFrames; ++frame) {
        // Frames 1 to 6 grow from radius 4 to 17, and later ones fade while the radius creeps on
        // to 18 at frame 11. The 6 and the 5 are fixed numbers, so another frame count needs a new
        // split here.
        const bool growing = frame <= 6;
        const double grow = growing ? (frame - 1) / 5.0 : 1.0;
        const double fade = growing ? 0.0 : (frame - 6) / 5.0;  // 0.2 .. 1.0
        const double radius = 4.0 + 13.0 * grow + 1.0 * fade;
        QImage canvas = NewCanvas(CellSize, CellSize);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF c(18, 18);
        // Flame tongues: a jagged star.
        QPainterPath flame;
        const int tongues = 14;
        for (int i = 0; i < 2 * tongues; ++i) {
            // Each frame turns the star a little and shifts the jitter by one tongue, so the
            // flames flicker instead of merely swelling. Even points are tips, odd ones the
            // notches between them; long tips are cut off at the cell's edge.
            const double a = i * M_PI / tongues + frame * 0.17;
            const double r = (i % 2 == 0) ? radius * jitter[(i / 2 + frame) % 14] : radius * 0.62;
            const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            if (i == 0) flame.moveTo(q); else flame.lineTo(q);
        }
        flame.closeSubpath();
        // Fire turning to smoke as it fades.
        const QColor outer = Mix(QColor(230, 60, 10), QColor(100, 64, 56), fade);
        const QColor middle = Mix(QColor(255, 160, 20), QColor(150, 124, 104), fade);
        const QColor core = Mix(QColor(255, 250, 200), QColor(190, 180, 170), fade);
        QRadialGradient fire(c, radius * 1.15);
        fire.setColorAt(0.0, core);
        // The middle stop moves from 0.35 to 0.6 as the fire fades, so the smoky core widens. It
        // has to stay between the two outer stops.
        fire.setColorAt(0.35 + 0.25 * fade, middle);
        fire.setColorAt(1.0, outer);
        p.setBrush(fire);
        p.drawPath(flame);
        // Sparks flying out while it fades.
        if (!growing) {
            p.setBrush(QColor(255, 200, 80));
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4 + 0.4;
                // At the end the sparks are 18 + 1 + 3 = 22 from the centre, past the cell's edge,
                // so they fly out of the picture.
                const double r = radius + 1 + 3 * fade;
                p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)), 1.3, 1.3);
            }
        }
        p.end();
        QImage cell = FlattenOnKey(canvas, BoardBackdrop, SheetKey);
        if (!growing) {
            // Dissolve: keep fewer pixels every frame, 83% down to 17%.
            const int keep = static_cast<int>(std::lround(16 * (1.0 - fade * 0.83)));
            for (int y = 0; y < CellSize; ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
                for (int x = 0; x < CellSize; ++x)
                    if (bayer[y % 4][x % 4] >= keep) line[x] = SheetKey | 0xFF000000u;
            }
        }
        sp.drawImage(CellSize * (frame - 1), 0, cell);
    }
    return strip;
}

namespace {

void PaintTile(QPainter& p, int left, QColor face)
{
    const QRect r(left, 0, CellSize, CellSize);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Mix(face, Qt::white, 0.06));
    g.setColorAt(1, Mix(face, Qt::black, 0.08));
    p.fillRect(r, g);
    p.setPen(Mix(face, Qt::white, 0.16));
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    // The dark lines come after the light ones and so take the two corners that both pairs share.
    // The pen is not restored for the caller.
    p.setPen(Mix(face, Qt::black, 0.3));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

QImage MakeBackTiles()
{
    QImage tiles = NewOpaque(2 * CellSize, CellSize, Qt::black);
    QPainter p(&tiles);
    // BoardBackdrop is taken from these two faces: (58 + 46) / 2 = 52 for red and (67 + 53) / 2 =
    // 60 for green. If they change, it has to follow, or the edges of the pieces will show a tint
    // on the board.
    PaintTile(p, 0, QColor(58, 67, 88));
    PaintTile(p, CellSize, QColor(46, 53, 70));
    return tiles;
}

QImage MakeObstacle()
{
    // The ground is the face of the darker tile. It shows only in the narrow border and at the
    // rounded corners, as the picture is opaque.
    QImage img = NewOpaque(CellSize, CellSize, QColor(46, 53, 70));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A riveted steel block filling the cell.
    const QRectF block(1, 1, 34, 34);
    QLinearGradient g(block.topLeft(), block.bottomRight());
    g.setColorAt(0, QColor(176, 180, 188));
    g.setColorAt(0.5, QColor(122, 126, 136));
    g.setColorAt(1, QColor(76, 80, 90));
    p.setPen(QPen(QColor(24, 26, 32), 1));
    p.setBrush(g);
    p.drawRoundedRect(block.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // Hazard cross-bars.
    p.setPen(QPen(QColor(40, 42, 50), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(28, 28));
    p.drawLine(QPointF(28, 8), QPointF(8, 28));
    // The same two bars again, half as wide, so the yellow keeps a dark edge of one pixel.
    p.setPen(QPen(QColor(230, 180, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(28, 28));
    p.drawLine(QPointF(28, 8), QPointF(8, 28));
    // Rivets in the corners.
    for (const QPointF& q : {QPointF(5, 5), QPointF(31, 5), QPointF(5, 31), QPointF(31, 31)}) {
        // The gradient's centre sits a little up and to the left, which matches the light falling
        // on the block.
        QRadialGradient rg(q - QPointF(0.6, 0.6), 2.2);
        rg.setColorAt(0, QColor(240, 240, 245));
        rg.setColorAt(1, QColor(60, 62, 70));
        p.setPen(Qt::NoPen);
        p.setBrush(rg);
        p.drawEllipse(q, 1.9, 1.9);
    }
    // Highlight along the top edge.
    p.setPen(QPen(QColor(235, 238, 245, 180), 1));
    p.drawLine(QPointF(4, 2), QPointF(32, 2));
    return img;
}

QImage MakeDigits()
{
    // Seven segments per digit on the score box colour (red 0, green 88, blue 131).
    QImage img = NewOpaque(10 * DigitWidth, DigitHeight, QColor(DigitBack));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    static const int segmentsOf[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    for (int d = 0; d < 10; ++d) {
        // Digits stand 21 pixels apart while the picture is 10 * DigitWidth wide, so the two have
        // to agree. Digit 3 has its uprights at 67.5 and 79.5.
        const double x0 = 21.0 * d + 4.5, x1 = 21.0 * d + 16.5, y0 = 3.0, y1 = 13.0, y2 = 23.0;
        const double t = 3.0;
        // segment a..g as (from, to) of its centre line
        const QLineF lines[7] = {
            {x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x1, y2}, {x0, y2, x1, y2},
            {x0, y1, x0, y2}, {x0, y0, x0, y1}, {x0, y1, x1, y1}};
        for (int s = 0; s < 7; ++s) {
            // Bit s of the entry lights lines[s], so the order of the lines and the order of the
            // bits belong together.
            const bool lit = (segmentsOf[d] >> s) & 1;
            QLineF l = lines[s];
            // shorten so the segments meet with small gaps
            const QPointF dir = (l.p2() - l.p1()) / l.length();
            // The round caps of the 3-wide pen add 1.5 at each end. Taking off 1.6 leaves
            // neighbouring segments just short of the corner they share.
            l.setP1(l.p1() + dir * 1.6);
            l.setP2(l.p2() - dir * 1.6);
            if (lit) {
                // Three strokes from wide to narrow: a see-through glow, the segment itself and a
                // thin bright core. Another order would bury the core.
                p.setPen(QPen(QColor(255, 210, 70, 90), t + 2.2, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(l);
                p.setPen(QPen(QColor(255, 214, 80), t, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(l);
                p.setPen(QPen(QColor(255, 250, 210), 1.0, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(l);
            }
        }
    }
    return img;
}

QImage MakeNextBackground()
{
    const QImage tiles = MakeBackTiles();
    // Tiles 0, 1, 0.
    QImage img = NewOpaque(3 * CellSize, CellSize, Qt::black);
    QPainter p(&img);
    // Cut from the real board tiles, so the preview follows whenever their look changes.
    p.drawImage(QPoint(0, 0), tiles, QRect(0, 0, CellSize, CellSize));
    p.drawImage(QPoint(CellSize, 0), tiles, QRect(CellSize, 0, CellSize, CellSize));
    p.drawImage(QPoint(2 * CellSize, 0), tiles, QRect(0, 0, CellSize, CellSize));
    return img;
}
