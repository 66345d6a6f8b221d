// The generated pictures: the runtime files beside the program and the compiled-in design pictures.
#include "platform/ui/color.h"
#include "controls/skinsize.h"
#include "platform/ui/designdata.h"
#include "render/board.h"
#include "render/pictures.h"

#include <QtTest>

namespace {

// What the four corner pixels of a picture must hold. The three opaque cases are compared in
// BBGGRR order, so 0x408080 means blue 0x40, green 0x80, red 0x80, and 0xFF0000 is pure blue.
// GifSkin asks for alpha 0 instead of a colour.
enum class Corners { Any, SheetKey, DigitBack, BlueSkin, GifSkin };

// A failing QCOMPARE in here records the failure and returns from this helper alone, so the
// calling test goes on with its next statement.
void CheckCorners(const QImage& img, Corners corners)
{
    // The last pixel is at width - 1 and height - 1. A null image would give -1 here, so callers
    // check the size or isNull first.
    const QPoint points[4] = {{0, 0}, {img.width() - 1, 0}, {0, img.height() - 1}, {img.width() - 1, img.height() - 1}};
    for (const QPoint& p : points) {
        const QRgb c = img.pixel(p);
        switch (corners) {
        case Corners::Any: break;
        case Corners::SheetKey: QCOMPARE(BgrFromRgb(c), 0x408080u); break;
        case Corners::DigitBack: QCOMPARE(BgrFromRgb(c), 0x835800u); break;
        case Corners::BlueSkin: QCOMPARE(BgrFromRgb(c), 0xFF0000u); break;
        case Corners::GifSkin: QCOMPARE(qAlpha(c), 0); break;
        }
    }
}

// The bits per pixel of a BMP file's header.
int BmpBitsPerPixel(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // Thirty bytes reach just past the bit count, which a BMP with the usual info header keeps in
    // bytes 28 and 29. A shorter file or one without the "BM" mark gives -1, which can't equal a
    // real depth.
    const QByteArray head = f.read(30);
    if (head.size() < 30 || !head.startsWith("BM")) return -1;
    // The count is little-endian: bytes 24 and 0 give 24 | (0 << 8) = 24. The casts keep a byte of
    // 0x80 or more from turning negative where char is signed.
    return static_cast<unsigned char>(head[28]) | (static_cast<unsigned char>(head[29]) << 8);
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test and its data, so InitPictures has been called before a
    // ":/pictures/" path is opened.
    void initTestCase() { InitPictures(); }
    void RuntimeFiles_data();
    void RuntimeFiles();
    void DesignPictures_data();
    void DesignPictures();
    void SkinsOfEveryButton_data();
    void SkinsOfEveryButton();
    void BallSheetCellsHoldPieces();
};

void PicturesTest::RuntimeFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // The sheet is 6 columns by 11 rows of 36-pixel cells: 6 * 36 = 216 and 11 * 36 = 396.
    // BallSheetCellsHoldPieces walks the same grid.
    QTest::newRow("mainball1") << QStringLiteral("mainball1.bmp") << QSize(216, 396);
    // The numbers have gaps: there is no 9, 10 or 19. Each strip is 17 frames of 36 pixels, 17 *
    // 36 = 612.
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21})
        QTest::newRow(qPrintable(QStringLiteral("ball%1").arg(v))) << QStringLiteral("ball%1.bmp").arg(v) << QSize(612, 36);
}

void PicturesTest::RuntimeFiles()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QString dir = qEnvironmentVariable("VANTORIX_RUNTIME_DIR");
    // Checked before the path is built, so a missing setting is reported as such and not as a
    // wrong bit depth.
    QVERIFY2(!dir.isEmpty(), "VANTORIX_RUNTIME_DIR is not set");
    const QString path = dir + QStringLiteral("/Image/") + name;
    // The depth comes from the file itself because QImage loads a 24-bit BMP into a 32-bit format
    // and its own depth would not show the difference. A missing file also stops here, with -1.
    QCOMPARE(BmpBitsPerPixel(path), 24);
    const QImage img(path);
    QCOMPARE(img.size(), size);
    CheckCorners(img, Corners::SheetKey);
}

void PicturesTest::DesignPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // The enum travels as an int, which QTest stores without further declaration; DesignPictures
    // casts it back.
    QTest::addColumn<int>("corners");
    const auto add = [](const char* name, int w, int h, Corners c) {
        QTest::newRow(name) << QString::fromLatin1(name) << QSize(w, h) << static_cast<int>(c);
    };
    // 396 / 36 gives 11 frames here, and the next strip has 612 / 36 = 17.
    add("explosion.bmp", 396, 36, Corners::SheetKey);
    add("disappear_yellow.bmp", 612, 36, Corners::SheetKey);
    add("back_tiles.bmp", 72, 36, Corners::Any);
    add("obstacle.bmp", 36, 36, Corners::Any);
    add("digits.bmp", 210, 26, Corners::DigitBack);
    add("next_background.bmp", 108, 36, Corners::Any);
    add("frmMain_background.bmp", 536, 415, Corners::Any);
    add("options_panel.bmp", 324, 324, Corners::Any);
    add("tick.bmp", 29, 28, Corners::Any);
    add("face.bmp", 150, 150, Corners::Any);
    add("pupil.bmp", 4, 4, Corners::Any);
    add("emblem.bmp", 26, 25, Corners::Any);
    add("icon.png", 64, 64, Corners::Any);
    add("frmMsg_background.bmp", 290, 160, Corners::Any);
    add("frmTopList_background.bmp", 390, 300, Corners::Any);
    add("frmDialog_title.bmp", 305, 33, Corners::Any);
    add("frmDialog_playerinfo.bmp", 305, 187, Corners::Any);
    add("frmDialog_upload.bmp", 305, 187, Corners::Any);
}

void PicturesTest::DesignPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, corners);
    const QImage img(QStringLiteral(":/pictures/") + name);
    // A name absent from the compiled-in pictures loads as a null image; testing that first puts
    // the name in the message instead of a bare size mismatch.
    QVERIFY2(!img.isNull(), qPrintable(name));
    QCOMPARE(img.size(), size);
    CheckCorners(img, static_cast<Corners>(corners));
}

void PicturesTest::SkinsOfEveryButton_data()
{
    // Every button's three skins, at the size and in the format its window's design data gives.
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("ext");
    // Splits a source into stem and extension: ":/pictures/skins/abc_up.gif" gives "abc" and
    // "gif". The anchors reject a picture from another folder or in another state.
    const QRegularExpression skinUp(QStringLiteral("^:/pictures/skins/(.+)_up\\.(bmp|gif)$"));
    QSet<QString> seen;
    for (const char* window : {"frmMain", "frmMsg", "frmDialog", "frmTopList"}) {
        const WindowDesign design = LoadWindowDesign(QString::fromLatin1(window));
        for (const ControlDesign& control : design.Controls) {
            if (control.Kind != ControlKind::Button) continue;
            const PictureRef up = control.Properties.ReadPicture(QStringLiteral("SkinUp"), nullptr);
            // A button without a SkinUp picture yields an empty string, which can't match, so the
            // next check fails with that button's name.
            const auto match = skinUp.match(up ? up->Source() : QString());
            QVERIFY2(match.hasMatch(), qPrintable(control.Name));
            // Buttons sharing a stem give one row, and the first one met sets the size that row
            // expects.
            if (seen.contains(match.captured(1))) continue;
            seen.insert(match.captured(1));
            QTest::newRow(qPrintable(match.captured(1)))
                << match.captured(1) << QSize(control.Width, control.Height) << match.captured(2);
        }
    }
    // Without this count, buttons dropping out of the loop would merely mean fewer rows and a
    // passing run.
    QCOMPARE(seen.size(), 19);  // one set of skins per button, the level buttons sharing one
}

void PicturesTest::SkinsOfEveryButton()
{
    QFETCH(QString, stem);
    QFETCH(QSize, size);
    QFETCH(QString, ext);
    // The design was asked for the "up" picture alone; the other two are found by putting their
    // state into the same stem, so all three must share a folder and an extension.
    for (const char* state : {"up", "over", "down"}) {
        const QString path = QStringLiteral(":/pictures/skins/%1_%2.%3").arg(stem, QLatin1String(state), ext);
        const QImage img(path);
        QVERIFY2(!img.isNull(), qPrintable(path));
        // the skin gives its button the design size
        QCOMPARE(QSize(ButtonPixelsOfSkin(img.width()), ButtonPixelsOfSkin(img.height())), size);
        // The two formats mark the outside of a button differently: GIF skins by transparency, BMP
        // skins by the blue key colour.
        CheckCorners(img, ext == QLatin1String("gif") ? Corners::GifSkin : Corners::BlueSkin);
        // the face itself is solid: its middle is neither see-through nor blue
        const QRgb middle = img.pixel(img.width() / 2, 2);
        // The sample lies halfway across but in the third row from the top, so the face has to be
        // solid that close to its upper edge.
        QCOMPARE(qAlpha(middle), 255);
        QVERIFY(BgrFromRgb(middle) != 0xFF0000u);
    }
}

void PicturesTest::BallSheetCellsHoldPieces()
{
    // Every drawn cell has a non-key middle; rows 9 and column 5 are left empty.
    const QImage sheet(qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + QStringLiteral("/Image/mainball1.bmp"));
    QVERIFY(!sheet.isNull());
    for (int row = 1; row <= 11; ++row)
        for (int column = 1; column <= 6; ++column) {
            // Besides row 9 and column 5, column 6 is empty in rows 10 and 11. That leaves 8 * 5 +
            // 2 * 4 = 48 drawn cells out of 66.
            const bool drawn = row != 9 && column != 5 && !(row >= 10 && column == 6);
            // Rows and columns count from 1, and 18 is half a cell: row 2, column 3 samples x =
            // 90, y = 54.
            const std::uint32_t middle = BgrFromRgb(sheet.pixel(36 * (column - 1) + 18, 36 * (row - 1) + 18));
            // The comparison works both ways, so a piece in a cell that should be empty fails just
            // like a missing one.
            QVERIFY2((middle != 0x408080u) == drawn, qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
        }
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
