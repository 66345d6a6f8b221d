// Board, preview and score drawing on surfaces with recognisable test pictures.
#include "platform/ui/color.h"
#include "platform/files/programfolder.h"
#include "platform/ui/surface.h"
#include "render/board.h"
#include "spoiledfile.h"
#include "watchdog.h"

#include <QtTest>

#include <memory>

namespace {

const QRgb KeyRgb = RgbFromBgr(SheetKeyColor);
// Tiles and obstacle each use a single channel at 200, and the pieces have 99 in blue, so one
// pixel tells which picture was drawn.
const QRgb Tile0 = qRgb(200, 0, 0), Tile1 = qRgb(0, 200, 0), NoMove = qRgb(0, 0, 200);
constexpr std::uint32_t ScoreBack = 0x835800;

// The colour of the piece drawn from sheet cell (row, column).
QRgb CellColour(int row, int column) { return qRgb(row * 10, column * 10, 99); }

// A ball sheet whose every cell is a square of its own colour inside a key-coloured border.
QImage TestSheet()
{
    QImage img(216, 396, QImage::Format_RGB32);
    img.fill(KeyRgb);
    // Six columns by eleven rows of 36-pixel cells, counted from 1 as SheetCell does. Pixels 3 to
    // 32 of a cell are filled, which leaves a 3-pixel key border: cell (2, 6) fills x 183 to 212
    // and y 39 to 68.
    for (int r = 1; r <= 11; ++r)
        for (int c = 1; c <= 6; ++c)
            for (int y = 3; y < 33; ++y)
                for (int x = 3; x < 33; ++x) img.setPixel(36 * (c - 1) + x, 36 * (r - 1) + y, CellColour(r, c));
    return img;
}

QImage Filled(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Digit d of the strip is a block of colour (20 d, 50, 50).
QImage TestDigits()
{
    QImage img(210, 26, QImage::Format_RGB32);
    // Ten digits of 21 pixels fill the 210 columns, so x / 21 is the digit: x = 65 gives 3 and the
    // colour (60, 50, 50).
    for (int x = 0; x < 210; ++x)
        for (int y = 0; y < 26; ++y) img.setPixel(x, y, qRgb(20 * (x / 21), 50, 50));
    return img;
}

std::uint32_t Digit(int d) { return BgrFromRgb(qRgb(20 * d, 50, 50)); }

// The surfaces the drawing functions work on, filled with test pictures. The member surfaces
// refers to the Surface members beside it, so what is drawn through it can be read back from
// picMain, picNext or score0.
struct Window {
    Surface picMain, picNext, picBall, picBack, picNoMove, picBomb, picBallDisappear, score0, score1;
    MainSurfaces surfaces{picMain, picNext, picBall, picBack, picNoMove, picBomb, picBallDisappear, {&score0, &score1}};
    BallSkin skin;

    Window()
    {
        // Set before the pictures are given, so that these surfaces take the size of their
        // picture; picMain, nine cells of 36 pixels each way, and score0 are sized by hand.
        for (Surface* s : {&picBall, &picBack, &picNoMove, &score1, &picNext}) s->SetAutoSize(true);
        picMain.SetSize(324, 324);
        picBall.SetPicture(TestSheet());
        // Two tiles side by side: the left one is for cells where x + y is even, the right one for
        // the odd ones, as TileOf expects.
        QImage tiles(72, 36, QImage::Format_RGB32);
        for (int x = 0; x < 72; ++x)
            for (int y = 0; y < 36; ++y) tiles.setPixel(x, y, x < 36 ? Tile0 : Tile1);
        picBack.SetPicture(tiles);
        picNoMove.SetPicture(Filled(36, 36, NoMove));
        QImage preview(108, 36, QImage::Format_RGB32);
        for (int x = 0; x < 108; ++x)
            for (int y = 0; y < 36; ++y) preview.setPixel(x, y, (x / 36) % 2 ? Tile1 : Tile0);
        picNext.SetPicture(preview);
        score0.SetBackColor(ScoreBack);
        score0.SetSize(108, 33);
        score0.Clear();
        score1.SetPicture(TestDigits());
    }

    // The centre and the border pixel of board cell (x, y).
    QRgb Centre(int x, int y) const { return picMain.Image().pixel((x - 1) * 36 + 18, (y - 1) * 36 + 18) | 0xFF000000u; }
    // Board cells count from 1. Offset 1 lies in the 3-pixel key border of a sprite, so this pixel
    // shows the tile under a piece. The OR sets full alpha, as qRgb does, so that the colours
    // compare equal.
    QRgb Border(int x, int y) const { return picMain.Image().pixel((x - 1) * 36 + 1, (y - 1) * 36 + 1) | 0xFF000000u; }
};

QRgb TileOf(int x, int y) { return (x + y) % 2 == 0 ? Tile0 : Tile1; }

}  // namespace

// Each test that draws or loads builds its own Window, so no drawing passes from one to another.
// The program folder is shared by the whole process, so the tests that load a sheet set it first.
class BoardTest : public QObject {
    Q_OBJECT

private slots:
    void CellOfValueFollowsTheSheetLayout_data();
    void CellOfValueFollowsTheSheetLayout();
    void EmptyBoardShowsTheCheckerboard();
    void ObstacleOnlyOnLevelFive_data();
    void ObstacleOnlyOnLevelFive();
    void LockedBallAndBombs();
    void BoardKeysTheSheetCornerColour();
    void PreviewDrawsLockedAndBombs();
    void DrawBoardReplacesEarlierDrawing();
    void ScoreDigits_data();
    void ScoreDigits();
    void NineAfterTenLeavesTheOne();
    void LoadBallSkinTakesTheCornerColour();
    void LoadBallSkinReportsMissingOrUnreadableSheet_data();
    void LoadBallSkinReportsMissingOrUnreadableSheet();
    void LoadBallSkinRefusesASpoiledSheet_data();
    void LoadBallSkinRefusesASpoiledSheet();
};

// A plain ball's value is its row in column 1. A locked ball is 10 more and sits in column 6, so
// 18 means row 8; a bomb's row is also its value less 10, but in column 1. Row and column 0 mean
// that the value has no sprite.
void BoardTest::CellOfValueFollowsTheSheetLayout_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("ball 1") << 1 << 1 << 1;
    QTest::newRow("ball 8") << 8 << 8 << 1;
    QTest::newRow("locked 11") << 11 << 1 << 6;
    QTest::newRow("locked 18") << 18 << 8 << 6;
    QTest::newRow("cross bomb") << 20 << 10 << 1;
    QTest::newRow("diagonal bomb") << 21 << 11 << 1;
    QTest::newRow("empty") << 0 << 0 << 0;
    QTest::newRow("obstacle") << 23 << 0 << 0;
}

void BoardTest::CellOfValueFollowsTheSheetLayout()
{
    QFETCH(int, value);
    QFETCH(int, row);
    QFETCH(int, column);
    const SheetCell c = CellOfValue(static_cast<CellValue>(value));
    QCOMPARE(c.row, row);
    QCOMPARE(c.column, column);
}

void BoardTest::EmptyBoardShowsTheCheckerboard()
{
    Window w;
    GameState game;
    game.GameLevel = 1;
    DrawBoard(w.surfaces, game, w.skin);
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            QCOMPARE(w.Centre(x, y), TileOf(x, y));
            QCOMPARE(w.Border(x, y), TileOf(x, y));
        }
    QCOMPARE(w.Centre(1, 1), Tile0);
}

void BoardTest::ObstacleOnlyOnLevelFive_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("level 5 shows the obstacle") << 5;
    QTest::newRow("level 3 shows the plain tile") << 3;
}

void BoardTest::ObstacleOnlyOnLevelFive()
{
    QFETCH(int, level);
    Window w;
    GameState game;
    game.GameLevel = static_cast<std::int16_t>(level);
    game.Board(5, 4) = Obstacle;
    DrawBoard(w.surfaces, game, w.skin);
    const QRgb expected = level == 5 ? NoMove : TileOf(5, 4);
    QCOMPARE(w.Centre(5, 4), expected);
    // The obstacle picture has no key border and covers the whole cell, so here the edge pixel
    // changes too.
    QCOMPARE(w.Border(5, 4), expected);
    QCOMPARE(w.Centre(4, 4), TileOf(4, 4));
}

void BoardTest::LockedBallAndBombs()
{
    Window w;
    GameState game;
    game.GameLevel = 2;
    game.Board(1, 1) = 3;
    game.Board(2, 1) = 13;  // locked ball of colour 3
    game.Board(9, 9) = CrossBomb;
    game.Board(9, 8) = DiagonalBomb;
    DrawBoard(w.surfaces, game, w.skin);
    QCOMPARE(w.Centre(1, 1), CellColour(3, 1));
    QCOMPARE(w.Centre(2, 1), CellColour(3, 6));
    QCOMPARE(w.Centre(9, 9), CellColour(10, 1));
    QCOMPARE(w.Centre(9, 8), CellColour(11, 1));
    // the key-coloured border of every sprite lets the tile show
    QCOMPARE(w.Border(2, 1), TileOf(2, 1));
    QCOMPARE(w.Border(9, 9), TileOf(9, 9));
}

void BoardTest::BoardKeysTheSheetCornerColour()
{
    // A sheet keyed with another colour than the preview's: the board keys that colour out, and a
    // pixel of the preview's key colour is drawn like any other.
    Window w;
    const QRgb corner = qRgb(0x11, 0x22, 0x33);
    QImage sheet = TestSheet();
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (sheet.pixel(x, y) == KeyRgb) sheet.setPixel(x, y, corner);
    sheet.setPixel(36 * 0 + 18, 36 * 3 + 18, KeyRgb);  // the centre of the ball of colour 4
    w.picBall.SetPicture(sheet);
    // SetPicture knows nothing of the skin, so the key is set by hand; LoadBallSkin would take it
    // from the sheet's corner.
    w.skin.KeyColor = BgrFromRgb(corner);
    GameState game;
    game.GameLevel = 1;
    game.Board(5, 5) = 4;
    DrawBoard(w.surfaces, game, w.skin);
    QCOMPARE(w.Border(5, 5), TileOf(5, 5));
    QCOMPARE(w.Centre(5, 5), KeyRgb);
}

void BoardTest::PreviewDrawsLockedAndBombs()
{
    Window w;
    GameState game;
    // The three preview cells show entries 1 to 3: the 15 comes out in the first cell, x 0 to 35,
    // as the locked ball of colour 5. Entry 0 is not shown.
    game.NextBalls = {0, 15, CrossBomb, DiagonalBomb};
    DrawNextBalls(w.surfaces, game);
    const QImage& img = w.picNext.Image();
    QCOMPARE(img.pixel(18, 18), CellColour(5, 6));
    QCOMPARE(img.pixel(54, 18), CellColour(10, 1));
    QCOMPARE(img.pixel(90, 18), CellColour(11, 1));
    QCOMPARE(img.pixel(1, 1), Tile0);   // its own picture stays under the key
    QCOMPARE(img.pixel(37, 1), Tile1);
}

void BoardTest::DrawBoardReplacesEarlierDrawing()
{
    Window w;
    GameState game;
    game.GameLevel = 1;
    game.Board(3, 3) = 7;
    DrawBoard(w.surfaces, game, w.skin);
    // An empty cell has no sprite to cover the old ball, so the second draw must renew the tile
    // itself.
    game.Board(3, 3) = 0;
    DrawBoard(w.surfaces, game, w.skin);
    QCOMPARE(w.Centre(3, 3), TileOf(3, 3));
}

void BoardTest::ScoreDigits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("xs");
    QTest::addColumn<QList<int>>("digits");
    // Digits are placed from the right: the last starts at x 85 and each one before it 21 pixels
    // further left, at 64, 43, 22 and 1. Five digits, the most a 16-bit score needs, still fit the
    // box of 108.
    QTest::newRow("0") << 0 << QList<int>{85} << QList<int>{0};
    QTest::newRow("45") << 45 << QList<int>{64, 85} << QList<int>{4, 5};
    QTest::newRow("1234") << 1234 << QList<int>{22, 43, 64, 85} << QList<int>{1, 2, 3, 4};
    QTest::newRow("32767") << 32767 << QList<int>{1, 22, 43, 64, 85} << QList<int>{3, 2, 7, 6, 7};
}

void BoardTest::ScoreDigits()
{
    QFETCH(int, value);
    QFETCH(QList<int>, xs);
    QFETCH(QList<int>, digits);
    Window w;
    DrawScore(w.surfaces, static_cast<std::int16_t>(value));
    for (int i = 0; i < xs.size(); ++i) {
        QCOMPARE(w.score0.Pixel(xs[i], 5), Digit(digits[i]));
        // The opposite corner of the digit: 20 columns on, and row 30, the last of the 26 rows
        // that begin at row 5.
        QCOMPARE(w.score0.Pixel(xs[i] + 20, 30), Digit(digits[i]));
    }
    // left of the first digit, above and below the digit row the box keeps its colour
    if (xs.first() > 1) QCOMPARE(w.score0.Pixel(xs.first() - 1, 10), ScoreBack);
    QCOMPARE(w.score0.Pixel(85, 4), ScoreBack);
    QCOMPARE(w.score0.Pixel(85, 31), ScoreBack);
    // The last digit covers x 85 to 105, so 106 is the first column to its right.
    QCOMPARE(w.score0.Pixel(106, 10), ScoreBack);
}

void BoardTest::NineAfterTenLeavesTheOne()
{
    Window w;
    DrawScore(w.surfaces, 10);
    // The score is drawn over what the box already holds. A single digit touches only the last
    // place, at x 85, so the 1 of the earlier 10 stays at x 64.
    DrawScore(w.surfaces, 9);
    QCOMPARE(w.score0.Pixel(64, 5), Digit(1));
    QCOMPARE(w.score0.Pixel(85, 5), Digit(9));
}

void BoardTest::LoadBallSkinTakesTheCornerColour()
{
    QTemporaryDir dir;
    // LoadBallSkin looks for Image/mainball1.bmp under the program folder, so the folder is set
    // and the file put there before the load.
    SetProgramFolder(dir.path());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Image")));
    QImage sheet = TestSheet();
    // Only this pixel is changed while the borders keep the usual key, so the key must come from
    // (0, 0). Red 0x33, green 0x22 and blue 0x11 read back as 0x112233 in blue-green-red order.
    sheet.setPixel(0, 0, qRgb(0x33, 0x22, 0x11));
    QVERIFY(sheet.save(dir.path() + QStringLiteral("/Image/mainball1.bmp"), "BMP"));
    Window w;
    w.picBall.SetPicture(QImage());
    const LoadResult r = LoadBallSkin(w.surfaces, w.skin);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(w.skin.KeyColor, 0x112233u);
    QCOMPARE(w.picBall.size(), QSize(216, 396));
    QCOMPARE(w.picBall.Pixel(36 * 5 + 18, 18), BgrFromRgb(CellColour(1, 6)));
}

void BoardTest::LoadBallSkinReportsMissingOrUnreadableSheet_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    // The length is given because the text holds a zero byte, at which the array would otherwise
    // end.
    QTest::newRow("garbage") << QByteArray("BM\x10\x00garbage that is no picture", 30) << true;
    QTest::newRow("empty file") << QByteArray() << true;
}

void BoardTest::LoadBallSkinReportsMissingOrUnreadableSheet()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, present);
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QString path = dir.path() + QStringLiteral("/Image/mainball1.bmp");
    if (present) {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Image")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    Window w;
    // A marker value: finding it again after the failed load shows that the skin was not touched.
    w.skin.KeyColor = 0x010203;
    const LoadResult r = LoadBallSkin(w.surfaces, w.skin);
    QVERIFY(!r.ok);
    QCOMPARE(QDir::cleanPath(r.path), QDir::cleanPath(path));
    QVERIFY2(r.error.contains(QStringLiteral("mainball1.bmp")), qPrintable(r.error));
    // nothing changed: the old sheet and key stay
    QCOMPARE(w.skin.KeyColor, 0x010203u);
    QCOMPARE(w.picBall.size(), QSize(216, 396));
    QCOMPARE(w.picBall.Pixel(18, 18), BgrFromRgb(CellColour(1, 1)));
}

void BoardTest::LoadBallSkinRefusesASpoiledSheet_data() { AddSpoiledFileRows(); }

void BoardTest::LoadBallSkinRefusesASpoiledSheet()
{
    // The sheet the build made, spoiled in place: loading ends at once with the notice that names
    // the file, which stops the start-up, and leaves the surface and the key as they were.
    QFETCH(Spoil, spoil);
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    const QString path = dir.path() + QStringLiteral("/Image/mainball1.bmp");
    QVERIFY(SpoilFile(path, spoil, RuntimeFileBytes("Image/mainball1.bmp")));
    Window w;
    w.skin.KeyColor = 0x010203;
    LoadResult r;
    {
        BlockingWatchdog watchdog("LoadBallSkin");
        r = LoadBallSkin(w.surfaces, w.skin);
    }
    // Reset before the checks, since a QVERIFY that fails leaves the function at once.
    SetProgramFolder({});
    QVERIFY(!r.ok);
    // A missing file and an unreadable one have different notices. The second goes on after its
    // colon, so only the beginning is compared.
    const QString notice = spoil == Spoil::Missing ? QStringLiteral("The picture %1 is missing.").arg(r.path)
                                                   : QStringLiteral("Cannot read the picture %1: ").arg(r.path);
    QVERIFY2(r.error.startsWith(notice), qPrintable(r.error));
    QCOMPARE(w.skin.KeyColor, 0x010203u);
    QCOMPARE(w.picBall.size(), QSize(216, 396));
    QCOMPARE(w.picBall.Pixel(18, 18), BgrFromRgb(CellColour(1, 1)));
}

QTEST_MAIN(BoardTest)
#include "tst_board.moc"
