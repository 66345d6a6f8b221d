#include "platform/ui/color.h"
#include "platform/ui/surface.h"

#include <QMouseEvent>
#include <QTest>

#include <cstdint>
#include <utility>

namespace {

// Colours are in BGR order, with red in the lowest byte, as Pixel returns them; Filled converts
// them to Qt's order for its images.
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Red = 0x0000FF;

// How many pixels of the drawing are not of colour bgr.
int PixelsNotOf(const Surface& surface, std::uint32_t bgr)
{
    int others = 0;
    for (int y = 0; y < surface.Image().height(); ++y)
        for (int x = 0; x < surface.Image().width(); ++x)
            if (surface.Pixel(x, y) != bgr) ++others;
    return others;
}

QImage Filled(int w, int h, std::uint32_t bgr)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(RgbFromBgr(bgr));
    return image;
}

}  // namespace

class SurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void BackColourReachesEveryPixel_data();
    void BackColourReachesEveryPixel();
    void NewBackColourClearsTheDrawingButNotThePicture();
    void GrowingKeepsTheDrawing();
    void SheetHoldsItsPictureOnceUntilDrawnOn_data();
    void SheetHoldsItsPictureOnceUntilDrawnOn();
    void PictureGivenLaterIsReadAtFirstNeed_data();
    void PictureGivenLaterIsReadAtFirstNeed();
    void VerticalLineIsClipped_data();
    void VerticalLineIsClipped();
    void ReleaseGivesTheWholePixelUnderThePointer_data();
    void ReleaseGivesTheWholePixelUnderThePointer();
};

void SurfaceTest::BackColourReachesEveryPixel_data()
{
    QTest::addColumn<bool>("colourFirst");
    QTest::newRow("colour, then size") << true;
    QTest::newRow("size, then colour") << false;
}

// No pixel of the starting buffer may outlive a back colour set without a Clear.
void SurfaceTest::BackColourReachesEveryPixel()
{
    QFETCH(bool, colourFirst);
    Surface surface;
    // Both orders matter: the colour may be known before there is a buffer to fill, or may have to
    // replace what the buffer was created with.
    if (colourFirst) surface.SetBackColor(Green);
    surface.SetSize(12, 7);
    if (!colourFirst) surface.SetBackColor(Green);
    QCOMPARE(surface.Image().size(), QSize(12, 7));
    QCOMPARE(surface.Pixel(0, 0), Green);
    QCOMPARE(PixelsNotOf(surface, Green), 0);
}

void SurfaceTest::NewBackColourClearsTheDrawingButNotThePicture()
{
    Surface surface;
    surface.SetSize(6, 6);
    surface.SetPicture(Filled(2, 2, Red));
    // Paints the whole surface blue, over the picture too, so that blue left anywhere would show
    // the drawing had survived.
    surface.PaintPicture(Filled(6, 6, Blue), 0, 0, 6, 6, 0, 0);
    surface.SetBackColor(Green);
    // The 2 x 2 picture is back in its corner, (0, 0) to (1, 1); from (2, 0) on the new back
    // colour shows.
    QCOMPARE(surface.Pixel(0, 0), Red);
    QCOMPARE(surface.Pixel(1, 1), Red);
    QCOMPARE(surface.Pixel(2, 0), Green);
    QCOMPARE(surface.Pixel(5, 5), Green);
}

void SurfaceTest::GrowingKeepsTheDrawing()
{
    Surface surface;
    surface.SetBackColor(Green);
    surface.SetSize(4, 4);
    surface.PaintPicture(Filled(4, 4, Blue), 0, 0, 4, 4, 0, 0);
    surface.SetSize(8, 5);
    QCOMPARE(surface.Pixel(0, 0), Blue);
    QCOMPARE(surface.Pixel(3, 3), Blue);
    // The old 4 x 4 area covers columns and rows 0 to 3, so column 4 and row 4 are the first new
    // ones and take the back colour.
    QCOMPARE(surface.Pixel(4, 0), Green);
    QCOMPARE(surface.Pixel(0, 4), Green);
    QCOMPARE(surface.Pixel(7, 4), Green);
}

void SurfaceTest::SheetHoldsItsPictureOnceUntilDrawnOn_data()
{
    QTest::addColumn<bool>("autoSize");
    QTest::newRow("sized by its picture") << true;
    QTest::newRow("of its picture's size") << false;
}

// A surface whose picture covers it shares the picture's pixels; the first drawing copies them,
// and a Clear shows the picture again.
void SurfaceTest::SheetHoldsItsPictureOnceUntilDrawnOn()
{
    QFETCH(bool, autoSize);
    Surface surface;
    surface.SetBackColor(Green);
    surface.SetAutoSize(autoSize);
    surface.SetSize(autoSize ? 3 : 5, autoSize ? 2 : 4);
    surface.SetPicture(Filled(5, 4, Red));
    QCOMPARE(surface.size(), QSize(5, 4));
    QCOMPARE(surface.Image().size(), QSize(5, 4));
    QCOMPARE(PixelsNotOf(surface, Red), 0);
    QCOMPARE(std::as_const(surface).Image().constBits(), surface.Picture().constBits());

    surface.PaintPicture(Filled(1, 1, Blue), 4, 3, 1, 1, 0, 0);
    QCOMPARE(surface.Pixel(4, 3), Blue);
    QCOMPARE(PixelsNotOf(surface, Red), 1);
    QCOMPARE(surface.Picture().pixel(4, 3), RgbFromBgr(Red));
    surface.Clear();
    QCOMPARE(PixelsNotOf(surface, Red), 0);
}

void SurfaceTest::PictureGivenLaterIsReadAtFirstNeed_data()
{
    QTest::addColumn<int>("need");  // what looks at the picture first
    QTest::newRow("a pixel") << 0;
    QTest::newRow("a drawing on it") << 1;
    QTest::newRow("a copy from it") << 2;
    QTest::newRow("growing") << 3;
    QTest::newRow("sizing itself to it") << 4;
}

// A picture given to be read later is read once, when something first needs it, and the surface
// then shows what it would have shown with the picture given at once: sizing, clearing and a new
// back colour meanwhile do not read it. A surface that sizes itself to its picture reads it at once.
void SurfaceTest::PictureGivenLaterIsReadAtFirstNeed()
{
    QFETCH(int, need);
    const bool autoSize = need == 4;
    int reads = 0;
    Surface later;
    later.SetAutoSize(autoSize);
    later.SetSize(6, 4);
    later.SetPictureLater([&reads] {
        ++reads;
        QImage picture = Filled(5, 3, Red);
        picture.setPixel(4, 2, RgbFromBgr(Blue));
        return picture;
    });
    later.SetBackColor(Green);
    later.Clear();
    QCOMPARE(reads, autoSize ? 1 : 0);

    Surface now;
    now.SetAutoSize(autoSize);
    now.SetSize(6, 4);
    QImage picture = Filled(5, 3, Red);
    picture.setPixel(4, 2, RgbFromBgr(Blue));
    now.SetPicture(picture);
    now.SetBackColor(Green);
    const auto same = [](Surface& surface, int which) {
        switch (which) {
        case 0: return surface.Pixel(4, 2);
        case 1: surface.DrawVerticalLine(0, 0, 1, Blue); return surface.Pixel(0, 0);
        case 2: {
            Surface target;
            target.SetSize(6, 4);
            target.MaskedCopy(0, 0, 6, 4, surface, 0, 0, Green);
            return target.Pixel(4, 2);
        }
        case 3: surface.SetSize(8, 5); return surface.Pixel(7, 4);
        default: return surface.Pixel(0, 0);
        }
    };
    QCOMPARE(same(later, need), same(now, need));
    QCOMPARE(reads, 1);
    QCOMPARE(later.size(), now.size());
    QCOMPARE(std::as_const(later).Image(), std::as_const(now).Image());
    QCOMPARE(reads, 1);
}

void SurfaceTest::VerticalLineIsClipped_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("firstRow");  // the rows of column x that take the colour
    QTest::addColumn<int>("lastRow");
    QTest::newRow("whole column") << 2 << 0 << 4 << 0 << 4;
    QTest::newRow("one pixel") << 0 << 3 << 3 << 3 << 3;
    QTest::newRow("ends swapped") << 5 << 3 << 1 << 1 << 3;
    // On a surface 5 rows high, -10 to 10 is cut to rows 0 to 4, so five pixels are drawn.
    QTest::newRow("beyond both edges") << 5 << -10 << 10 << 0 << 4;
    // A first row of 1 with a last row of 0 stands for an empty range: nothing may be drawn.
    QTest::newRow("left of the surface") << -1 << 0 << 4 << 1 << 0;
    QTest::newRow("right of the surface") << 6 << 0 << 4 << 1 << 0;
    QTest::newRow("below the surface") << 1 << 5 << 9 << 1 << 0;
}

void SurfaceTest::VerticalLineIsClipped()
{
    QFETCH(int, x);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    Surface surface;
    surface.SetBackColor(Green);
    surface.SetSize(6, 5);
    surface.DrawVerticalLine(x, top, bottom, Blue);
    // Both ends belong to the line, hence the + 1: rows 1 to 3 make three pixels. The count proves
    // nothing else was touched, the loop below that the right pixels were.
    const int drawn = lastRow >= firstRow ? lastRow - firstRow + 1 : 0;
    QCOMPARE(PixelsNotOf(surface, Green), drawn);
    for (int y = firstRow; y <= lastRow; ++y) QCOMPARE(surface.Pixel(x, y), Blue);
}

void SurfaceTest::ReleaseGivesTheWholePixelUnderThePointer_data()
{
    QTest::addColumn<double>("at");
    QTest::addColumn<int>("pixel");
    QTest::newRow("whole") << 36.0 << 36;
    QTest::newRow("just short of the next") << 35.6 << 35;
    // Cutting off the fraction would give 0 here and pass for the first pixel; rounding down gives
    // -1, which is outside.
    QTest::newRow("left of the first") << -0.4 << -1;
}

// The board takes its cell from the whole pixel of a release: a fractional position of a scaled
// screen belongs to the pixel it lies in, not to the nearest one.
void SurfaceTest::ReleaseGivesTheWholePixelUnderThePointer()
{
    QFETCH(double, at);
    QFETCH(int, pixel);
    Surface surface;
    surface.resize(72, 72);
    // Starts at 0, which no row expects, so a signal that never comes fails the test.
    int x = 0;
    int y = 0;
    QObject::connect(&surface, &Surface::MouseUp, [&](Qt::MouseButton, Qt::MouseButtons, int px, int py) {
        x = px;
        y = py;
    });
    const QPointF local(at, at);
    QMouseEvent release(QEvent::MouseButtonRelease, local, surface.mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&surface, &release);
    QCOMPARE(x, pixel);
    QCOMPARE(y, pixel);
}

QTEST_MAIN(SurfaceTest)
#include "tst_surface.moc"
