// The design pictures of the four windows: backgrounds with their words, the options panel, the
// face with its pupils, the emblem and icon, and every button skin.
#include "art.h"

#include "controls/skinsize.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "mainwindow/links.h"
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>

#include <cmath>
#include <map>

namespace {

// Paints the program's artwork in code and hands it back as named pictures with a file format. Two
// functions are callable from outside: AddWindowPictures, which appends the fixed pictures of the
// windows, and AddSkins, which works from the design data. The window pictures are laid out with
// fixed pixel coordinates and share the colours below and the weave, caption and emblem helpers,
// so a change to one of these shows in several pictures. For the skins, ReadSkinPlaces first
// collects sizes and formats from JSON, then AddSkins joins them with a table of looks and calls
// PaintSkin for each face. Both functions append to the caller's vector and keep no state between
// calls.
const QString Product = QStringLiteral("Vantorix");
const QColor Ink(24, 36, 70);          // dark navy words
const QColor PanelFace(214, 220, 232);  // the light steel of panels
// The addresses shown in the options panel; the main window's links open the same ones.
const QString WebAddress = QString::fromLatin1(WebSiteText);
const QString MailAddress = QString::fromLatin1(SupportMailAddress);

// The main window's face colour at a row, so that the face picture continues the background.
QColor MainBackdrop(int y)
{
    // Rows down to 25 keep the top colour (214, 220, 232), and rows from 390 on keep the bottom
    // colour (190, 198, 214). The clamp matters because callers ask for rows past 390: the main
    // background fills down to row 414 and the face down to 401.
    const double t = std::clamp((y - 25) / 365.0, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>((214 - 24 * t) / 255), static_cast<float>((220 - 22 * t) / 255),
                            static_cast<float>((232 - 18 * t) / 255));
}

// Draws r row by row at its own place; yOffset moves just the row whose colour is looked up. A
// picture lying at row 252 of the window thus paints its row 0 in the window's colour for row 252.
void FillMainBackdrop(QPainter& p, const QRect& r, int yOffset)
{
    for (int y = r.top(); y <= r.bottom(); ++y) {
        p.setPen(MainBackdrop(y + yOffset));
        p.drawLine(r.left(), y, r.right(), y);
    }
}

// A faint diagonal weave, the panels' texture.
void PaintWeave(QPainter& p, const QRect& r, QColor base)
{
    // The save and restore pair keeps the clip and the pen set here from reaching the caller's
    // later drawing.
    p.save();
    p.setClipRect(r);
    p.fillRect(r, base);
    QColor line = base.darker(104);
    p.setPen(line);
    // Each line climbs to the right by the height of r, so the start lies one height to the left
    // of it; otherwise the upper left corner would stay bare. For the 324 x 324 options panel k
    // runs from -324 to 318 in steps of 6, and the clip cuts off what sticks out.
    for (int k = r.left() - r.height(); k < r.right(); k += 6)
        p.drawLine(k, r.bottom(), k + r.height(), r.top());
    p.restore();
}

// Bold Arial in Ink with a half-transparent white as the second colour; flags and size can be
// overridden, as the centred 15 pixel heading of the player page does.
void PaintCaption(QPainter& p, const QRect& r, const QString& text, int flags = static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                  double pixels = 13)
{
    PaintText(p, r, text, ArialPixels(pixels, true), Ink, QColor(255, 255, 255, 160), flags);
}

// The emblem carries its own 26 x 25 piece of title band, so it can be laid opaquely over the left
// end of a finished band. Backgrounds therefore draw it after PaintTitleBand, and the titles leave
// room for it.
QImage MakeEmblem()
{
    QImage canvas = NewCanvas(26, 25);
    QPainter p(&canvas);
    PaintTitleBand(p, 26, 25, QString(), 0);
    PaintBall(p, QRectF(4.5, 4, 17, 17), BallColour(1));
    PaintBall(p, QRectF(13, 11, 10, 10), BallColour(3));
    p.end();
    return canvas.convertToFormat(QImage::Format_RGB32);
}

// The title band of a skinned window with the emblem at its left.
void PaintTitleBar(QPainter& p, int width, int height, const QString& title)
{
    PaintTitleBand(p, width, height, title, 32);
    p.drawImage(0, 0, MakeEmblem());
}

// A panel window's background: the weave under a title bar of 25 pixels, inside its frame line.
QImage PanelWindow(int width, int height, const QString& title)
{
    QImage img = NewOpaque(width, height, PanelFace);
    QPainter p(&img);
    PaintWeave(p, QRect(0, 25, width, height - 25), PanelFace);
    PaintTitleBar(p, width, 25, title);
    PaintWindowBorder(p, width, height);
    return img;
}

// The dark left and right edges of the dialog's title and pages, 305 wide.
void PaintDialogSides(QPainter& p, int height)
{
    p.setPen(QColor(20, 30, 60));
    p.drawLine(0, 0, 0, height - 1);
    p.drawLine(304, 0, 304, height - 1);
}

// The balls overlap, so their order counts: the large one is painted last and stands in front.
// Unlike the emblem, the result keeps its alpha channel, which is why AddWindowPictures stores it
// as PNG.
QImage MakeIcon()
{
    QImage canvas = NewCanvas(64, 64);
    QPainter p(&canvas);
    PaintBall(p, QRectF(2, 20, 34, 34), BallColour(3));
    PaintBall(p, QRectF(28, 24, 34, 34), BallColour(2));
    PaintBall(p, QRectF(12, 2, 38, 38), BallColour(1));
    p.end();
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

QImage MakeMainBackground()
{
    // 536 x 415; the window shows the 530 x 390 from its origin.
    QImage img = NewOpaque(536, 415, QColor(204, 204, 204));
    QPainter p(&img);
    FillMainBackdrop(p, QRect(0, 25, 536, 390), 0);
    PaintTitleBar(p, 530, 25, QStringLiteral("Vantorix 1.10"));

    p.setRenderHint(QPainter::Antialiasing, false);
    // Score box and preview, each with its caption above.
    PaintCaption(p, QRect(40, 44, 108, 20), QStringLiteral("Score"));
    PaintSunkenFrame(p, QRect(40, 66, 108, 33), 2);
    PaintCaption(p, QRect(40, 108, 108, 20), QStringLiteral("Next"));
    PaintSunkenFrame(p, QRect(40, 130, 108, 36), 2);
    // The frame around the board.
    PaintSunkenFrame(p, QRect(192, 64, 324, 324), 3);
    p.setPen(QColor(150, 160, 180));
    p.drawRect(QRect(185, 57, 337, 337));
    // A thin rule under the title band, and the window's outline.
    p.setPen(QColor(250, 252, 255));
    p.drawLine(1, 25, 528, 25);
    PaintWindowBorder(p, 530, 390);
    return img;
}

QImage MakeFace()
{
    QImage canvas = NewCanvas(150, 150);
    QPainter p(&canvas);
    // The offset 252 is the window row at which this picture continues the background. Its first
    // row gets t = 227 / 365, about 0.62, hence the colour (199, 206, 221). Moving the face in the
    // window means changing this number too, or its edges will show.
    FillMainBackdrop(p, QRect(0, 0, 150, 150), 252);
    p.setRenderHint(QPainter::Antialiasing);
    // A big friendly ball with a face; the eye whites are centred at (54, 82) and (92, 76).
    PaintShadow(p, 74, 143, 96, 0.35);
    PaintBall(p, QRectF(18, 30, 112, 112), QColor(250, 160, 40));
    // Cheeks.
    p.setPen(Qt::NoPen);
    for (const QPointF& c : {QPointF(42, 102), QPointF(106, 94)}) {
        // The blush fades to the same red with zero alpha at radius 11, the radius of the ellipse,
        // so the cheek has no visible rim.
        QRadialGradient blush(c, 11);
        blush.setColorAt(0, QColor(240, 70, 70, 120));
        blush.setColorAt(1, QColor(240, 70, 70, 0));
        p.setBrush(blush);
        p.drawEllipse(c, 11, 11);
    }
    // Eye whites with a dark rim.
    for (const QPointF& c : {QPointF(54, 82), QPointF(92, 76)}) {
        p.setPen(QPen(QColor(60, 30, 10), 1.6));
        // The gradient's centre sits 2 pixels up and left of the eye, which puts the shade on the
        // lower right and makes the white look round.
        QRadialGradient white(c - QPointF(2, 2), 11);
        white.setColorAt(0, QColor(255, 255, 255));
        white.setColorAt(1, QColor(214, 220, 228));
        p.setBrush(white);
        p.drawEllipse(c, 9.5, 9.5);
    }
    // Brows and smile.
    p.setPen(QPen(QColor(90, 45, 10), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: start 30,
    // span 120, so the top part of the ellipse from 30 to 150 degrees. The two rectangles are
    // centred on x 54 and x 92, the eyes' own centres.
    p.drawArc(QRectF(43, 64, 22, 10), 30 * 16, 120 * 16);
    p.drawArc(QRectF(81, 58, 22, 10), 30 * 16, 120 * 16);
    QPainterPath smile;
    smile.moveTo(58, 108);
    // The middle point is a control point that the curve does not touch: halfway along, the smile
    // passes through (78, 114.5), not (78, 124).
    smile.quadTo(78, 124, 98, 102);
    p.setPen(QPen(QColor(110, 40, 10), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(smile);
    p.end();
    return canvas.convertToFormat(QImage::Format_RGB32);
}

QImage MakePupil()
{
    // A dark dot with grey edges.
    QImage img = NewOpaque(4, 4, QColor(20, 20, 24));
    const QRgb edge = qRgb(112, 112, 118), corner = qRgb(190, 192, 198);
    // Writes the four border rows and columns, which leaves the inner 2 x 2 pixels dark. The
    // corners are set here as well, so the lighter corner colour has to come afterwards.
    for (int i = 0; i < 4; ++i) {
        img.setPixel(i, 0, edge);
        img.setPixel(i, 3, edge);
        img.setPixel(0, i, edge);
        img.setPixel(3, i, edge);
    }
    for (const QPoint& c : {QPoint(0, 0), QPoint(3, 0), QPoint(0, 3), QPoint(3, 3)}) img.setPixel(c, corner);
    return img;
}

// A ticked box of 29 x 28, the same size as the empty boxes in MakeOptionsPanel. If one size
// changes, the other must follow for the two to match.
QImage MakeTick()
{
    QImage img = NewOpaque(29, 28, PanelFace);
    QPainter p(&img);
    PaintTickBox(p, QRect(0, 0, 29, 28), true);
    return img;
}

QImage MakeOptionsPanel()
{
    QImage img = NewOpaque(324, 324, PanelFace);
    QPainter p(&img);
    PaintWeave(p, QRect(0, 0, 324, 324), PanelFace);
    // Title.
    QLinearGradient head(0, 0, 0, 42);
    head.setColorAt(0, QColor(236, 240, 248));
    head.setColorAt(1, PanelFace);
    p.fillRect(QRect(0, 0, 324, 42), head);
    PaintText(p, QRect(0, 6, 324, 34), QStringLiteral("Options"), ArialPixels(22, true), Ink,
              QColor(255, 255, 255), Qt::AlignCenter);
    p.setPen(QColor(150, 160, 180));
    p.drawLine(16, 44, 308, 44);
    // Level: five boxes at x 72 + 48 i, y 56, each numbered on its right.
    PaintCaption(p, QRect(12, 56, 58, 28), QStringLiteral("Level"));
    for (int i = 0; i < 5; ++i) {
        // With a step of 48, the first box covers x 72 to 100, its number x 102 to 118, and the
        // next box begins at x 120. The fifth number ends at x 310, still inside the panel's 324.
        PaintTickBox(p, QRect(72 + 48 * i, 56, 29, 28), false);
        PaintCaption(p, QRect(102 + 48 * i, 56, 17, 28), QString::number(i + 1), Qt::AlignCenter);
    }
    // Music and sound.
    PaintTickBox(p, QRect(72, 102, 29, 28), false);
    PaintCaption(p, QRect(108, 102, 200, 28), QStringLiteral("Background music"));
    PaintTickBox(p, QRect(72, 144, 29, 28), false);
    PaintCaption(p, QRect(108, 144, 200, 28), QStringLiteral("Sound effects"));
    // The two links, each inside the rectangle of its clickable image.
    p.setPen(QColor(150, 160, 180));
    p.drawLine(16, 182, 308, 182);
    for (const auto& [rect, text] :
         {std::pair{QRect(40, 192, 97, 17), WebAddress}, std::pair{QRect(192, 192, 121, 17), MailAddress}}) {
        // The font is fitted to the width of the link's rectangle, so a changed address in links.h
        // should need no new layout here. The underline is added after fitting.
        QFont f = FitFont(text, 13, false, rect.width());
        f.setUnderline(true);
        PaintText(p, rect, text, f, QColor(0, 0, 200), QColor(), Qt::AlignCenter);
    }
    p.setPen(QColor(150, 160, 180));
    p.drawLine(16, 226, 308, 226);
    // Edges.
    p.setPen(QColor(250, 252, 255));
    // Light top and left edges with dark bottom and right ones make the panel look raised. The
    // dark lines are drawn second and so own the two corners where light and dark meet.
    p.drawLine(0, 0, 323, 0);
    p.drawLine(0, 0, 0, 323);
    p.setPen(QColor(90, 100, 124));
    p.drawLine(0, 323, 323, 323);
    p.drawLine(323, 0, 323, 323);
    return img;
}

QImage MakeMessageBackground()
{
    QImage img = PanelWindow(290, 160, Product);
    QPainter p(&img);
    // A light inset behind the message.
    p.fillRect(QRect(16, 34, 258, 78), QColor(240, 243, 249));
    PaintSunkenFrame(p, QRect(16, 34, 258, 78), 1);
    return img;
}

QImage MakeTopListBackground()
{
    QImage img = PanelWindow(390, 300, QStringLiteral("High Scores"));
    QPainter p(&img);
    PaintCaption(p, QRect(10, 32, 44, 26), QStringLiteral("Level"));
    // The list pages sit at (10, 88), 369 x 201.
    PaintSunkenFrame(p, QRect(10, 88, 369, 201), 2);
    return img;
}

QImage MakeDialogTitle()
{
    QImage img = NewOpaque(305, 33, QColor(18, 34, 82));
    QPainter p(&img);
    PaintTitleBar(p, 305, 33, Product);
    PaintDialogSides(p, 33);
    return img;
}

QImage DialogPage()
{
    // The pages lie at y 33 of the dialog, 305 x 187.
    QImage img = NewOpaque(305, 187, PanelFace);
    QPainter p(&img);
    PaintWeave(p, QRect(0, 0, 305, 187), PanelFace);
    PaintDialogSides(p, 187);
    p.drawLine(0, 186, 304, 186);
    return img;
}

QImage MakePlayerInfoPage()
{
    QImage img = DialogPage();
    QPainter p(&img);
    PaintCaption(p, QRect(0, 10, 305, 22), QStringLiteral("You made a high score!"), Qt::AlignCenter, 15);
    PaintText(p, QRect(0, 36, 305, 20), QStringLiteral("Please enter your name:"), ArialPixels(13, false), Ink,
              QColor(), Qt::AlignCenter);
    // A sunken field for the name, 177 x 24; the picture supplies just the frame, no text.
    PaintSunkenFrame(p, QRect(65, 64, 177, 24), 2);
    return img;
}

QImage MakeUploadPage()
{
    QImage img = DialogPage();
    QPainter p(&img);
    PaintText(p, QRect(0, 6, 305, 22), QStringLiteral("Send your scores to the online list"), ArialPixels(13, false),
              Ink, QColor(), Qt::AlignCenter);
    // The labels are aligned right so that they end beside their fields: this one at x 63, the
    // field at x 68. The label of the progress field ends at the same column.
    PaintCaption(p, QRect(4, 33, 60, 24), QStringLiteral("Address:"), Qt::AlignRight | Qt::AlignVCenter, 12);
    PaintSunkenFrame(p, QRect(68, 33, 169, 24), 2);
    PaintCaption(p, QRect(2, 84, 62, 20), QStringLiteral("Progress:"), Qt::AlignRight | Qt::AlignVCenter, 12);
    PaintSunkenFrame(p, QRect(68, 84, 169, 20), 2);
    return img;
}

}  // namespace

// Appends to out without clearing it, and reports no failure. The names are part of the contract
// with whatever loads the pictures, so renaming one here is not a local change.
void AddWindowPictures(std::vector<Picture>& out)
{
    using F = Picture::Format;
    out.push_back({QStringLiteral("frmMain_background.bmp"), MakeMainBackground(), F::Bmp});
    out.push_back({QStringLiteral("options_panel.bmp"), MakeOptionsPanel(), F::Bmp});
    out.push_back({QStringLiteral("tick.bmp"), MakeTick(), F::Bmp});
    out.push_back({QStringLiteral("face.bmp"), MakeFace(), F::Bmp});
    out.push_back({QStringLiteral("pupil.bmp"), MakePupil(), F::Bmp});
    out.push_back({QStringLiteral("emblem.bmp"), MakeEmblem(), F::Bmp});
    out.push_back({QStringLiteral("icon.png"), MakeIcon(), F::Png});
    out.push_back({QStringLiteral("frmMsg_background.bmp"), MakeMessageBackground(), F::Bmp});
    out.push_back({QStringLiteral("frmTopList_background.bmp"), MakeTopListBackground(), F::Bmp});
    out.push_back({QStringLiteral("frmDialog_title.bmp"), MakeDialogTitle(), F::Bmp});
    out.push_back({QStringLiteral("frmDialog_playerinfo.bmp"), MakePlayerInfoPage(), F::Bmp});
    out.push_back({QStringLiteral("frmDialog_upload.bmp"), MakeUploadPage(), F::Bmp});
}

// ---------------------------------------------------------------------------------------------
// Button skins

namespace {

// The three states a skin is painted in; AddSkins maps them to the name endings up, over and down.
enum class Face { Up, Over, Down };
// Colour schemes, turned into gradient, rim and text colours by the switch in PaintSkin. A new
// value needs a case there, or the colours stay unset.
enum class Look { Blue, Silver, Red, Slate };

// How a button's skins look; their size and format come from the design data.
struct SkinLook {
    QString words;     // empty for none
    Look look;
    // Besides choosing the drawn mark, a sign that is not empty changes the colour that PaintSkin
    // blends the button's edge pixels over.
    QString sign;      // "close", "min" or empty
};

// One button's skins as the design data gives them: the picture names and the button's size.
struct SkinPlace {
    // Width and height are pixels of the skin picture, already converted from the button's design
    // size by SkinPixelsForButton. ReadSkinPlaces refuses values of zero or less, and PaintSkin
    // relies on that.
    int width = 0;
    int height = 0;
    bool gif = false;
};

// Paints one face in layers: body, gloss, glow ring, then words or sign, and finally flattens the
// canvas for the wanted format. The size comes from the design data and the rest from the look, so
// one table entry serves any button size.
QImage PaintSkin(const SkinLook& s, const SkinPlace& place, Face face)
{
    QImage canvas = NewCanvas(place.width, place.height);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset puts the one pixel rim on pixel centres, so it fills the outermost
    // pixels instead of being halved by the picture's edge.
    const QRectF r(0.5, 0.5, place.width - 1, place.height - 1);
    // Low buttons get smaller corners: a height of 15 gives a radius of 5, and from 18 upwards it
    // stays at 6.
    const double radius = std::min(6.0, place.height / 3.0);

    QColor top, bottom, rim, text;
    switch (s.look) {
    case Look::Blue: top = QColor(96, 150, 236); bottom = QColor(26, 62, 150); rim = QColor(14, 30, 80); text = Qt::white; break;
    case Look::Silver: top = QColor(250, 251, 255); bottom = QColor(176, 184, 200); rim = QColor(90, 100, 124); text = Ink; break;
    case Look::Red: top = QColor(240, 120, 100); bottom = QColor(170, 30, 20); rim = QColor(70, 10, 5); text = Qt::white; break;
    case Look::Slate: top = QColor(140, 160, 200); bottom = QColor(50, 70, 120); rim = QColor(10, 20, 50); text = Qt::white; break;
    }
    if (face == Face::Over) {
        top = top.lighter(115);
        bottom = bottom.lighter(125);
    } else if (face == Face::Down) {
        // A pressed button has its light turned round: the dark colour moves to the top and is
        // darkened a little more, which reads as a hollow. The swap must come before the
        // darkening, or the light colour would be the one darkened.
        std::swap(top, bottom);
        top = top.darker(110);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(0.5, QColor::fromRgbF((top.redF() + bottom.redF()) / 2, (top.greenF() + bottom.greenF()) / 2,
                                       (top.blueF() + bottom.blueF()) / 2));
    // The stops at 0.5 and 0.52 lie so close that the colour jumps there, giving the glassy line
    // across the middle. For a blue button at rest it drops from the average (61, 106, 193) to
    // about (28, 67, 162).
    g.setColorAt(0.52, bottom.lighter(108));
    g.setColorAt(1.0, bottom);
    p.setPen(QPen(rim, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    // Gloss over the upper half, and a glow ring when the pointer is over it.
    if (face != Face::Down) {
        QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
        gloss.setColorAt(0, QColor(255, 255, 255, 150));
        gloss.setColorAt(1, QColor(255, 255, 255, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        // The gloss is inset by 2 at the sides and 1.5 at the top and ends at the middle of the
        // button. Its radius is one smaller so that its corners follow those of the body.
        p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 1.5, r.width() - 4, r.height() / 2 - 1.5), radius - 1,
                          radius - 1);
    }
    if (face == Face::Over) {
        p.setPen(QPen(QColor(255, 230, 120), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1.2, 1.2, -1.2, -1.2), radius - 1, radius - 1);
    }
    // Words and signs move one pixel right and down on a pressed button, so they sink with the
    // face.
    const double shift = face == Face::Down ? 1.0 : 0.0;
    if (!s.words.isEmpty()) {
        // The starting size is 52 percent of the height, at most 14 pixels: a height of 20 gives
        // 10.4, and from 27 upwards the limit holds. The text may use the width less 8 pixels.
        const QFont f = FitFont(s.words, std::min(14.0, place.height * 0.52), true, place.width - 8);
        // The shadow contrasts with the words: light under the dark words of a silver button, dark
        // under the white words of the others.
        const QColor shadow = s.look == Look::Silver ? QColor(255, 255, 255, 200) : QColor(0, 0, 30, 170);
        PaintText(p, r.translated(shift, shift), s.words, f, text, shadow, Qt::AlignCenter);
    }
    if (s.sign == QLatin1String("close")) {
        const QPointF c = r.center() + QPointF(shift, shift);
        const double a = 4.0;
        // The cross is drawn twice: first a wider, half-transparent black one a pixel lower as its
        // shadow, then the white one on top.
        p.setPen(QPen(QColor(0, 0, 0, 120), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-a, -a + 1), c + QPointF(a, a + 1));
        p.drawLine(c + QPointF(a, -a + 1), c + QPointF(-a, a + 1));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
        p.drawLine(c + QPointF(a, -a), c + QPointF(-a, a));
    } else if (s.sign == QLatin1String("min")) {
        const QPointF c = r.center() + QPointF(shift, shift);
        p.setPen(QPen(QColor(0, 0, 0, 120), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, 4));
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-4, 3), c + QPointF(4, 3));
    }
    // Painting is closed before the finished canvas is handed on to be flattened.
    p.end();
    // Edge pixels are blended over the colour the button mostly stands on.
    const QColor backdrop = s.sign.isEmpty() ? PanelFace : QColor(24, 44, 100);
    return place.gif ? FlattenForGif(canvas, backdrop) : FlattenOnKey(canvas, backdrop, SkinKey);
}

// The skins that the buttons of the design data (every <window>.json of the folder) name, with the
// size that gives their button its design size. Every button names
// its three skins "skins/<common>_up", "_over" and "_down" of one format.
bool ReadSkinPlaces(const QString& folder, std::map<QString, SkinPlace>& places, QString* error)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        *error = QStringLiteral("no design data in %1").arg(folder);
        return false;
    }
    static const QRegularExpression skinName(QStringLiteral("^:/pictures/skins/(.+)_(up|over|down)\\.(bmp|gif)$"));
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        QJsonParseError parse{};
        const QJsonDocument document =
            file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &parse) : QJsonDocument();
        if (!document.isObject()) {
            *error = QStringLiteral("cannot read the design data %1").arg(file.fileName());
            return false;
        }
        // A control array's templates stand for all its members, which share their size and skins.
        std::vector<QJsonObject> controls;
        for (const QJsonValue& value : document.object().value(QStringLiteral("controls")).toArray()) {
            const QJsonObject entry = value.toObject();
            if (!entry.contains(QStringLiteral("array"))) {
                controls.push_back(entry);
                continue;
            }
            for (const QJsonValue& templ : entry.value(QStringLiteral("controls")).toArray()) controls.push_back(templ.toObject());
        }
        for (const QJsonObject& control : controls) {
            if (control.value(QStringLiteral("kind")).toString() != QLatin1String("button")) continue;
            const QString where = name + QLatin1Char(' ') + control.value(QStringLiteral("name")).toString();
            const QJsonObject stored = control.value(QStringLiteral("properties")).toObject();
            QString common;
            // The skin is drawn at the size that gives the button its design size.
            SkinPlace place{SkinPixelsForButton(control.value(QStringLiteral("width")).toInt()),
                            SkinPixelsForButton(control.value(QStringLiteral("height")).toInt()), false};
            int faces = 0;
            for (auto it = stored.begin(); it != stored.end(); ++it) {
                const QString key = it.key().toLower();
                if (key != QLatin1String("skinup") && key != QLatin1String("skinover") && key != QLatin1String("skindown"))
                    continue;
                const auto match = skinName.match(it.value().toObject().value(QStringLiteral("picture")).toString());
                if (!match.hasMatch() || match.captured(2) != key.mid(4) || (faces > 0 && match.captured(1) != common)) {
                    *error = QStringLiteral("%1: %2 is not one of its three skins").arg(where, key);
                    return false;
                }
                common = match.captured(1);
                place.gif = match.captured(3) == QLatin1String("gif");
                ++faces;
            }
            if (faces == 0) continue;  // a button drawn with edges, not skins
            if (faces != 3 || place.width <= 0 || place.height <= 0) {
                *error = QStringLiteral("%1: three skins and a size are wanted").arg(where);
                return false;
            }
            const auto [known, added] = places.emplace(common, place);
            if (!added && (known->second.width != place.width || known->second.height != place.height ||
                           known->second.gif != place.gif)) {
                *error = QStringLiteral("%1: the skins %2 serve buttons of two sizes").arg(where, common);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Returns true when the design data and the table of looks name exactly the same skins. On false,
// *error holds the reason, so error must point to a string, and out may already hold some skins,
// because they are appended as the loop goes.
bool AddSkins(std::vector<Picture>& out, const QString& formsFolder, QString* error)
{
    // The second variable, none, is an empty string: no words or no sign, depending on where it
    // stands in an entry.
    const QString close = QStringLiteral("close"), none;
    // The look of each button's skins, by the skins' common name "<window>_<button>".
    const std::map<QString, SkinLook> looks = {
        {QStringLiteral("frmMain_cmdNewGame"), {QStringLiteral("New Game"), Look::Blue, none}},
        {QStringLiteral("frmMain_cmdGameSet"), {QStringLiteral("Options"), Look::Blue, none}},
        {QStringLiteral("frmMain_cmdColse"), {none, Look::Red, close}},
        {QStringLiteral("frmMain_cmdMin"), {none, Look::Slate, QStringLiteral("min")}},
        {QStringLiteral("frmMain_cmdTopList"), {QStringLiteral("High Score"), Look::Blue, none}},
        {QStringLiteral("frmMain_cmdHelp"), {QStringLiteral("Help"), Look::Blue, none}},
        {QStringLiteral("frmMain_cmdSaveSet"), {QStringLiteral("Done"), Look::Blue, none}},
        {QStringLiteral("frmMsg_cmdColse"), {none, Look::Red, close}},
        {QStringLiteral("frmMsg_cmdYesNo0"), {QStringLiteral("OK"), Look::Blue, none}},
        {QStringLiteral("frmMsg_cmdYesNo1"), {QStringLiteral("Cancel"), Look::Blue, none}},
        {QStringLiteral("frmMsg_cmdYesNo2"), {QStringLiteral("OK"), Look::Blue, none}},
        {QStringLiteral("frmDialog_cmdColse"), {none, Look::Red, close}},
        {QStringLiteral("frmDialog_cmdYesNo0"), {QStringLiteral("OK"), Look::Blue, none}},
        {QStringLiteral("frmDialog_cmdYesNo1"), {QStringLiteral("Cancel"), Look::Blue, none}},
        {QStringLiteral("frmDialog_cmdUp"), {QStringLiteral("OK"), Look::Blue, none}},
        {QStringLiteral("frmTopList_cmdLevel"), {none, Look::Silver, none}},
        {QStringLiteral("frmTopList_cmdClear"), {QStringLiteral("Reset"), Look::Blue, none}},
        {QStringLiteral("frmTopList_cmdUpLoad"), {QStringLiteral("Upload"), Look::Blue, none}},
        {QStringLiteral("frmTopList_cmdColse"), {none, Look::Red, close}},
    };
    // Filled by ReadSkinPlaces and keyed by common name. As the map is sorted, the pictures are
    // appended in the same order whatever the order of buttons in the files.
    std::map<QString, SkinPlace> places;
    if (!ReadSkinPlaces(formsFolder, places, error)) return false;
    for (const auto& [common, place] : places) {
        // The lookup is exact, so the keys above have to repeat the spelling of the design data
        // letter for letter, "cmdColse" included.
        const auto look = looks.find(common);
        if (look == looks.end()) {
            *error = QStringLiteral("the design data names skins %1, whose look is not known").arg(common);
            return false;
        }
        const std::pair<Face, QString> faces[] = {
            {Face::Up, QStringLiteral("up")}, {Face::Over, QStringLiteral("over")}, {Face::Down, QStringLiteral("down")}};
        for (const auto& [face, state] : faces) {
            // The name repeats the path in the design data without its ":/pictures/" start, for
            // example "skins/frmMain_cmdHelp_up.bmp" for a button that asks for BMP.
            const QString name = QStringLiteral("skins/%1_%2.%3").arg(common, state, place.gif ? QStringLiteral("gif") : QStringLiteral("bmp"));
            out.push_back({name, PaintSkin(look->second, place, face), place.gif ? Picture::Format::Gif : Picture::Format::Bmp});
        }
    }
    // The check in the other direction: a look that no button uses is an error too, so an entry
    // must leave the table when its button leaves the design. With the 19 entries above, success
    // means 57 skins.
    for (const auto& [common, look] : looks) {
        if (!places.count(common)) {
            *error = QStringLiteral("no button of the design data uses the skins %1").arg(common);
            return false;
        }
    }
    return true;
}
