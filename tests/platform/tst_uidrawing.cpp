/*
 * Draws edges, a focus rectangle, a line and disabled text on small grey images and reads single
 * pixels back. Colours are written in blue-green-red order, red being 0x0000FF, and At converts
 * each pixel to that order before it is compared.
 */
#include "platform/ui/color.h"
#include "platform/ui/uidrawing.h"

#include <QTest>

namespace {

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // Mid grey is none of the shades expected of the edges or the text, so an untouched pixel can
    // be told from a drawn one.
    image.fill(RgbFromBgr(0x808080));
    return image;
}

std::uint32_t At(const QImage& image, int x, int y) { return BgrFromRgb(image.pixel(x, y)); }

}  // namespace

class UiDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void EdgesShadeTheirSides_data();
    void EdgesShadeTheirSides();
    void FocusRectIsDottedAndUndoesItself();
    void LineStopsBeforeItsEnd();
    void DisabledTextIsEmbossed();
};

void UiDrawingTest::EdgesShadeTheirSides_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<uint>("outerTopLeft");
    QTest::addColumn<uint>("outerBottomRight");
    QTest::addColumn<uint>("innerTopLeft");
    QTest::addColumn<uint>("innerBottomRight");
    QTest::newRow("raised") << EdgeRaised << 0xE3E3E3u << 0x696969u << 0xFFFFFFu << 0xA0A0A0u;
    QTest::newRow("sunken") << EdgeSunken << 0xA0A0A0u << 0xFFFFFFu << 0x696969u << 0xE3E3E3u;
    QTest::newRow("thin raised") << EdgeRaisedInner << 0xFFFFFFu << 0xA0A0A0u << 0x808080u << 0x808080u;  // one ring
    QTest::newRow("thin sunken") << EdgeSunkenOuter << 0xA0A0A0u << 0xFFFFFFu << 0x808080u << 0x808080u;
}

void UiDrawingTest::EdgesShadeTheirSides()
{
    QFETCH(int, edge);
    QFETCH(uint, outerTopLeft);
    QFETCH(uint, outerBottomRight);
    QFETCH(uint, innerTopLeft);
    QFETCH(uint, innerBottomRight);
    QImage image = Blank(10, 6);
    DrawEdge(image, QRect(0, 0, 10, 6), edge);
    QCOMPARE(At(image, 0, 0), outerTopLeft);
    QCOMPARE(At(image, 5, 0), outerTopLeft);
    QCOMPARE(At(image, 9, 5), outerBottomRight);
    QCOMPARE(At(image, 9, 2), outerBottomRight);
    // The second ring lies one pixel in from the corners: (1, 1) at the top left and (8, 4) at the
    // bottom right of the 10 by 6 image.
    QCOMPARE(At(image, 1, 1), innerTopLeft);
    QCOMPARE(At(image, 8, 4), innerBottomRight);
    QCOMPARE(At(image, 4, 3), 0x808080u);  // the middle keeps its colour
}

void UiDrawingTest::FocusRectIsDottedAndUndoesItself()
{
    QImage image = Blank(6, 4);
    const QImage before = image;
    DrawFocusRect(image, QRect(0, 0, 6, 4));
    // The dots invert what is under them, 0x80 becoming 0x7F, on alternate pixels. Inverting twice
    // gives the old value, so a second call on the same rectangle removes the first.
    QCOMPARE(At(image, 0, 0), 0x7F7F7Fu);
    QCOMPARE(At(image, 1, 0), 0x808080u);
    QCOMPARE(At(image, 2, 0), 0x7F7F7Fu);
    QCOMPARE(At(image, 2, 2), 0x808080u);  // inside untouched
    DrawFocusRect(image, QRect(0, 0, 6, 4));
    QCOMPARE(image, before);
}

void UiDrawingTest::LineStopsBeforeItsEnd()
{
    QImage image = Blank(5, 3);
    DrawLine(image, 0, 1, 4, 1, 0x0000FF);
    QCOMPARE(At(image, 0, 1), 0x0000FFu);
    // The end point x = 4 is left out, so 0 to 3 are coloured.
    QCOMPARE(At(image, 3, 1), 0x0000FFu);
    QCOMPARE(At(image, 4, 1), 0x808080u);
}

void UiDrawingTest::DisabledTextIsEmbossed()
{
    QImage image = Blank(60, 20);
    // Black is asked for, but the last argument selects the disabled look, which uses a highlight
    // and a shadow shade instead. Where they fall depends on the font, so the whole image is
    // searched.
    DrawPrefixText(image, 2, 2, "&Ab", QFont("Liberation Sans", 12), 0x000000, true);
    bool highlight = false, shadow = false, black = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            highlight |= At(image, x, y) == 0xFFFFFFu;
            shadow |= At(image, x, y) == 0xA0A0A0u;
            black |= At(image, x, y) == 0x000000u;
        }
    QVERIFY(highlight);
    QVERIFY(shadow);
    QVERIFY(!black);
}

QTEST_MAIN(UiDrawingTest)
#include "tst_uidrawing.moc"
