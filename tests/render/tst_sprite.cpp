// The masked copy: exact key comparison, idempotence, and the fixed preview key.
#include "platform/ui/color.h"
#include "platform/ui/surface.h"
#include "render/board.h"
#include "render/sprite.h"

#include <QtTest>

namespace {

constexpr std::uint32_t Key = 0x408080;
// The same colour in Qt's order, qRgb(128, 128, 64). Sheets are painted with this one, while the
// drawing calls take the BBGGRR value.
const QRgb KeyRgb = RgbFromBgr(Key);

// A 2 x 2-cell sheet of 4-pixel cells: cell (1, 1) is all key but pixel (1, 1), which is red.
QImage SmallSheet()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(KeyRgb);
    // Lies inside cell (1, 1), which covers pixels 0 to 3 both ways, so drawing that cell must
    // bring the red pixel along.
    img.setPixel(1, 1, qRgb(255, 0, 0));
    return img;
}

}  // namespace

class SpriteTest : public QObject {
    Q_OBJECT

private slots:
    void KeyPixelStaysTransparent();
    void OneChannelOffIsDrawn_data();
    void OneChannelOffIsDrawn();
    void DrawingTwiceEqualsOnce();
    void SpriteSourceCornerFollowsRowAndColumn();
    void StripFrameSourceCorner();
    void PreviewKeysFixedColourWhateverTheSheetCorner();
};

void SpriteTest::KeyPixelStaysTransparent()
{
    Surface sheet, dest;
    sheet.SetAutoSize(true);
    sheet.SetPicture(SmallSheet());
    // The back colour is set before Clear, so the target starts in a known colour that differs
    // from both the key and the red pixel.
    dest.SetBackColor(0x00FF00);  // green
    dest.SetSize(4, 4);
    dest.Clear();
    // After the target rectangle and the sheet come row, column and cell size, then the key. Row
    // and column count from 1.
    DrawSprite(dest, 0, 0, 4, 4, sheet, 1, 1, 4, Key);
    QCOMPARE(dest.Pixel(0, 0), 0x00FF00u);
    QCOMPARE(dest.Pixel(3, 3), 0x00FF00u);
    QCOMPARE(dest.Pixel(1, 1), 0x0000FFu);  // red in BBGGRR
}

// Each row moves one channel of the key (128, 128, 64) by a single step. "red + 1" is 0x408081 in
// BBGGRR against the key 0x408080, so a comparison with any tolerance would lose it.
void SpriteTest::OneChannelOffIsDrawn_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::newRow("red + 1") << qRgb(129, 128, 64);
    QTest::newRow("red - 1") << qRgb(127, 128, 64);
    QTest::newRow("green + 1") << qRgb(128, 129, 64);
    QTest::newRow("blue + 1") << qRgb(128, 128, 65);
    QTest::newRow("blue - 1") << qRgb(128, 128, 63);
}

void SpriteTest::OneChannelOffIsDrawn()
{
    QFETCH(QRgb, pixel);
    QImage img = SmallSheet();
    // The near-key pixel goes into cell (1, 1), among pixels that hold the exact key.
    img.setPixel(2, 2, pixel);
    Surface sheet, dest;
    sheet.SetAutoSize(true);
    sheet.SetPicture(img);
    dest.SetBackColor(0x000000);
    dest.SetSize(4, 4);
    dest.Clear();
    DrawSprite(dest, 0, 0, 4, 4, sheet, 1, 1, 4, Key);
    QCOMPARE(dest.Pixel(2, 2), BgrFromRgb(pixel));
    // The neighbour just above holds the exact key and must leave the black background alone,
    // which shows that the key was still applied in this draw.
    QCOMPARE(dest.Pixel(2, 1), 0x000000u);
}

// A copy that combined its pixels with what lies beneath would change the picture on the second
// pass; a masked copy lands on the same result.
void SpriteTest::DrawingTwiceEqualsOnce()
{
    QImage img(36, 36, QImage::Format_RGB32);
    // Every third diagonal is key, so key and drawn pixels alternate closely. The drawn colours
    // have blue 200 and can't match the key's 64, and x * 7 stays at 245 or less.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) img.setPixel(x, y, (x + y) % 3 == 0 ? KeyRgb : qRgb(x * 7, y * 7, 200));
    Surface sheet, once, twice;
    sheet.SetAutoSize(true);
    sheet.SetPicture(img);
    for (Surface* s : {&once, &twice}) {
        s->SetBackColor(0x123456);
        s->SetSize(50, 50);
        s->Clear();
    }
    // The target offset differs in x and y and from the source corner, so swapped or forgotten
    // offsets show. The sprite covers columns 7 to 42 and rows 5 to 40, inside the 50-pixel
    // surface.
    DrawSprite(once, 7, 5, 36, 36, sheet, 1, 1, 36, Key);
    DrawSprite(twice, 7, 5, 36, 36, sheet, 1, 1, 36, Key);
    DrawSprite(twice, 7, 5, 36, 36, sheet, 1, 1, 36, Key);
    QCOMPARE(twice.Image(), once.Image());
    QCOMPARE(once.Pixel(7, 5), 0x123456u);  // (0, 0) of the sprite is key
    // Target (8, 5) is sprite pixel (1, 0). 1 % 3 is not 0, so it was drawn as qRgb(1 * 7, 0,
    // 200).
    QCOMPARE(once.Pixel(8, 5), BgrFromRgb(qRgb(7, 0, 200)));
}

void SpriteTest::SpriteSourceCornerFollowsRowAndColumn()
{
    // Each 36-pixel cell of a 3 x 2 sheet filled with its own colour.
    QImage img(108, 72, QImage::Format_RGB32);
    // Red carries the column and green the row, both from 0, so a wrong cell tells which index
    // went astray.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < 36; ++y)
                for (int x = 0; x < 36; ++x) img.setPixel(36 * c + x, 36 * r + y, qRgb(10 + c, 20 + r, 30));
    Surface sheet, dest;
    sheet.SetAutoSize(true);
    sheet.SetPicture(img);
    dest.SetSize(36, 36);
    // Row 2, column 3 starts at x = 2 * 36 = 72, y = 1 * 36 = 36, and its colour is (10 + 2, 20 +
    // 1, 30). The sheet isn't square, so swapping the two would read below its last row.
    DrawSprite(dest, 0, 0, 36, 36, sheet, 2, 3, 36, Key);
    QCOMPARE(dest.Pixel(0, 0), BgrFromRgb(qRgb(12, 21, 30)));
    // The opposite corner has the same colour only if the full 36 pixels came from one cell.
    QCOMPARE(dest.Pixel(35, 35), BgrFromRgb(qRgb(12, 21, 30)));
}

void SpriteTest::StripFrameSourceCorner()
{
    QImage img(612, 36, QImage::Format_RGB32);
    // Red holds the frame's index from 0, so columns 576 to 611 have red 16.
    for (int x = 0; x < 612; ++x)
        for (int y = 0; y < 36; ++y) img.setPixel(x, y, qRgb(x / 36, 0, 0));
    Surface strip, dest;
    strip.SetAutoSize(true);
    strip.SetPicture(img);
    dest.SetSize(36, 36);
    // Frames count from 1. Frame 17 is the last and starts at 16 * 36 = 576; counting from 0 would
    // start at 612, past the end of the strip.
    DrawStripFrame(dest, 0, 0, 36, 36, strip, 17, Key);
    QCOMPARE(dest.Pixel(0, 0), BgrFromRgb(qRgb(16, 0, 0)));
    QCOMPARE(dest.Pixel(35, 0), BgrFromRgb(qRgb(16, 0, 0)));
}

void SpriteTest::PreviewKeysFixedColourWhateverTheSheetCorner()
{
    // A sheet whose corner (the KeyColor of the board) is black, and whose ball cell of colour 1
    // is ringed by &H408080 with a black and a white pixel inside.
    QImage img(216, 396, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) img.setPixel(x, y, KeyRgb);
    // The loop above also painted this corner with the key, so it has to be made black again.
    img.setPixel(0, 0, qRgb(0, 0, 0));
    img.setPixel(10, 10, qRgb(0, 0, 0));
    img.setPixel(11, 10, qRgb(255, 255, 255));
    Surface picMain, picNext, picBall, picBack, picNoMove, picBomb, picBallDisappear, score0, score1;
    picBall.SetAutoSize(true);
    picBall.SetPicture(img);
    // Three 36-pixel slots side by side, in a colour used nowhere else here, so an untouched pixel
    // can be recognised.
    QImage preview(108, 36, QImage::Format_RGB32);
    preview.fill(qRgb(1, 2, 3));
    picNext.SetAutoSize(true);
    picNext.SetPicture(preview);
    const MainSurfaces s{picMain, picNext, picBall, picBack, picNoMove, picBomb, picBallDisappear, {&score0, &score1}};
    GameState game;
    // Three balls of colour 1 follow the leading 0, so all three slots show the same cell and each
    // check below can look at a different pixel of it.
    game.NextBalls = {0, 1, 1, 1};
    DrawNextBalls(s, game);
    // If the key came from the sheet's corner, black would drop out and &H408080 would be drawn:
    // this check and the next two would all fail.
    QCOMPARE(picNext.Pixel(5, 5), BgrFromRgb(qRgb(1, 2, 3)));       // &H408080 keyed out
    QCOMPARE(picNext.Pixel(0, 0), 0x000000u);                        // the sheet's corner colour is drawn
    QCOMPARE(picNext.Pixel(36 + 10, 10), 0x000000u);
    QCOMPARE(picNext.Pixel(72 + 11, 10), 0xFFFFFFu);
}

QTEST_MAIN(SpriteTest)
#include "tst_sprite.moc"
