/*
 * Checks the picture loader and the window design data. Images and broken JSON are built in
 * memory, while the designs of four windows are read by name through LoadWindowDesign and compared
 * with values written out here. Pictures and designs meet in the skins: a design hands back a
 * picture that may be empty but still names its source. The parser is tested from both sides, by
 * input it must refuse and by a design that is serialized and read again. The tests share no
 * state, so their order does not matter.
 */
#include "platform/designdata.h"
#include "platform/picture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 2 x 1 GIF: a red pixel and one of the transparent colour index.
const QByteArray TwoPixelGif("\x47\x49\x46\x38\x39\x61\x02\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff\x21\xf9"
                             "\x04\x01\x00\x00\x01\x00\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00\x3b",
                             43);

// The path comes back even when the file could not be opened, so a failed write shows up later as
// a picture that does not load. The QFile closes when this function returns, which puts the bytes
// on disk before the caller reads them.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

}  // namespace

class DesignDataTest : public QObject {
    Q_OBJECT

private slots:
    void PictureLoadsFilesAndGivesEmptyOnFault_data();
    void PictureLoadsFilesAndGivesEmptyOnFault();
    void PictureKeepsGifTransparency();
    void WindowsHoldTheirButtons_data();
    void WindowsHoldTheirButtons();
    void ButtonsStoreOnlyTheirSkinnedValues();
    void MalformedDesignIsRejected_data();
    void MalformedDesignIsRejected();
    void DesignSurvivesARoundTrip();
};

void DesignDataTest::PictureLoadsFilesAndGivesEmptyOnFault_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("himetricWidth");

    QImage skin(114, 30, QImage::Format_RGB32);
    skin.fill(qRgb(10, 20, 30));
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        skin.save(&buffer, "BMP");
    }
    QTest::newRow("bmp file") << bmp << 114 << 3016;  // 114 * 2540 / 96 = 3016.25
    QTest::newRow("missing file") << QByteArray() << 0 << 0;
    // The first two bytes are the BMP signature, so a check of the signature alone would take this
    // for a bitmap; the rest makes no valid header.
    QTest::newRow("garbage bytes") << QByteArray("BM\x01\x02garbage", 11) << 0 << 0;
    // Forty bytes end inside the headers, which take 14 + 40 = 54 bytes in a plain BMP, so no
    // pixel is left to read.
    QTest::newRow("truncated bmp") << bmp.left(40) << 0 << 0;
}

void DesignDataTest::PictureLoadsFilesAndGivesEmptyOnFault()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, width);
    QFETCH(int, himetricWidth);
    QTemporaryDir dir;
    const QString path = bytes.isEmpty() ? dir.filePath("absent.bmp") : WriteFile(dir, "skin.bmp", bytes);
    const PictureRef picture = Picture::Load(path);
    // Load must give an object even for a file it cannot read; the lines below use it without
    // asking again, and the source path is kept in that case too.
    QVERIFY(picture);
    QCOMPARE(picture->HasImage(), width > 0);
    QCOMPARE(picture->PixelWidth(), width);
    QCOMPARE(picture->Width(), himetricWidth);
    QCOMPARE(picture->Source(), path);
}

void DesignDataTest::PictureKeepsGifTransparency()
{
    QTemporaryDir dir;
    const PictureRef picture = Picture::Load(WriteFile(dir, "skin.gif", TwoPixelGif));
    QVERIFY(picture->HasImage());
    // qRgb gives alpha 255, so this also proves the red pixel opaque. For its neighbour only the
    // alpha counts, since the colour under a transparent pixel is not seen.
    QCOMPARE(picture->Image().pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(picture->Image().pixel(1, 0)), 0);
}

void DesignDataTest::WindowsHoldTheirButtons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // -1 marks a control without an index. A container that has an index is written with it in
    // brackets, as in picSkin(2).
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("skinUp");

    QTest::newRow("frmMain cmdMin") << "frmMain" << "cmdMin" << -1 << "" << QRect(480, 4, 21, 18) << true << "Min"
                                    << ":/pictures/skins/frmMain_cmdMin_up.bmp";
    QTest::newRow("frmMain cmdNewGame") << "frmMain" << "cmdNewGame" << -1 << "" << QRect(40, 180, 114, 30) << true
                                        << "" << ":/pictures/skins/frmMain_cmdNewGame_up.bmp";
    QTest::newRow("frmMain cmdSaveSet") << "frmMain" << "cmdSaveSet" << -1 << "picOption" << QRect(16, 280, 293, 30)
                                        << true << "" << ":/pictures/skins/frmMain_cmdSaveSet_up.gif";
    QTest::newRow("frmMsg cmdYesNo(2)") << "frmMsg" << "cmdYesNo" << 2 << "" << QRect(104, 120, 78, 26) << false << ""
                                        << ":/pictures/skins/frmMsg_cmdYesNo2_up.bmp";
    QTest::newRow("frmMsg cmdColse") << "frmMsg" << "cmdColse" << -1 << "" << QRect(260, 4, 22, 18) << true << "Close"
                                     << ":/pictures/skins/frmMsg_cmdColse_up.bmp";
    QTest::newRow("frmDialog cmdYesNo(1)") << "frmDialog" << "cmdYesNo" << 1 << "picSkin(2)" << QRect(160, 136, 78, 26)
                                           << true << "" << ":/pictures/skins/frmDialog_cmdYesNo1_up.bmp";
    QTest::newRow("frmDialog cmdUp") << "frmDialog" << "cmdUp" << -1 << "picSkin(1)" << QRect(112, 136, 78, 26) << true
                                     << "" << ":/pictures/skins/frmDialog_cmdUp_up.bmp";
    // The skin's file name has no index here, unlike cmdYesNo2 in the frmMsg row, so a path cannot
    // be worked out from name and index and each row spells its own out.
    QTest::newRow("frmTopList cmdLevel(4)") << "frmTopList" << "cmdLevel" << 4 << "" << QRect(216, 32, 38, 26) << true
                                            << "" << ":/pictures/skins/frmTopList_cmdLevel_up.bmp";
    QTest::newRow("frmTopList cmdUpLoad") << "frmTopList" << "cmdUpLoad" << -1 << "" << QRect(296, 60, 78, 26) << true
                                          << "" << ":/pictures/skins/frmTopList_cmdUpLoad_up.gif";
}

void DesignDataTest::WindowsHoldTheirButtons()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(QString, toolTip);
    QFETCH(QString, skinUp);

    const WindowDesign design = LoadWindowDesign(window);
    QCOMPARE(design.Window, window);
    const ControlDesign* control = design.Find(name, index);
    QVERIFY(control);
    QCOMPARE(control->Kind, ControlKind::Button);
    QCOMPARE(control->Container, container);
    QCOMPARE(QRect(control->Left, control->Top, control->Width, control->Height), geometry);
    QCOMPARE(control->Visible, visible);
    QCOMPARE(control->ToolTip, toolTip);
    // The skins are not compiled into this test: each is an empty picture that names its source.
    const PictureRef skin = control->Properties.ReadPicture("SkinUp", nullptr);
    QVERIFY(skin);
    QCOMPARE(skin->Source(), skinUp);
}

void DesignDataTest::ButtonsStoreOnlyTheirSkinnedValues()
{
    int buttons = 0;
    for (const QString window : {"frmMain", "frmMsg", "frmDialog", "frmTopList"}) {
        const WindowDesign design = LoadWindowDesign(window);
        for (const ControlDesign& control : design.Controls) {
            if (control.Kind != ControlKind::Button) continue;
            ++buttons;
            // Keys come back in lower case and sorted, while lookups such as the one for
            // Appearance below also work in mixed case. A seventh stored value, or a missing one,
            // fails here.
            QCOMPARE(control.Properties.Keys(),
                     (QStringList{"appearance", "caption", "font", "skindown", "skinover", "skinup"}));
            // The fallback 1 differs from the expected 2, so a value that is not found cannot pass
            // as a stored one.
            QCOMPARE(control.Properties.ReadInt("Appearance", 1), 2);
        }
    }
    // Proves that the loops above had buttons to look at: with empty designs their comparisons
    // would never run. The sum is 23.
    QCOMPARE(buttons, 7 + 4 + 4 + 8);

    const WindowDesign topList = LoadWindowDesign("frmTopList");
    QCOMPARE(topList.Find("cmdLevel", 2)->Properties.ReadText("Caption", ""), QString("3"));
    const FontRef chinese = topList.Find("cmdColse")->Properties.ReadFont("Font", nullptr);
    QCOMPARE(chinese->Charset, 134);
    QCOMPARE(chinese->Size, 9.0);
    const FontRef dialogClose = LoadWindowDesign("frmDialog").Find("cmdColse")->Properties.ReadFont("Font", nullptr);
    QVERIFY(!dialogClose->Bold());
    QCOMPARE(dialogClose->Size, 9.75);
}

void DesignDataTest::MalformedDesignIsRejected_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("garbage") << QByteArray("\x01\x02{{");
    QTest::newRow("truncated") << QByteArray(R"({"window": "frmMsg", "controls": [{"name": "cmdColse", "kin)");
    QTest::newRow("unknown kind") << QByteArray(R"({"controls": [{"name": "a", "kind": "slider"}]})");
    QTest::newRow("nameless control") << QByteArray(R"({"controls": [{"kind": "button"}]})");
    // Valid JSON, but a plain property number has to be whole, though a font size may be 9.75 as
    // shown above.
    QTest::newRow("fractional number") << QByteArray(R"({"controls": [{"name": "a", "kind": "button", "properties": {"appearance": 1.5}}]})");
    QTest::newRow("array value") << QByteArray(R"({"controls": [{"name": "a", "kind": "button", "properties": {"caption": [1]}}]})");
}

void DesignDataTest::MalformedDesignIsRejected()
{
    QFETCH(QByteArray, json);
    WindowDesign design;
    // A mark that a failed parse has to leave alone: callers keep their old window name when the
    // input is bad.
    design.Window = "kept";
    QString error;
    QVERIFY(!ParseWindowDesign(json, design, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(design.Window, QString("kept"));
}

void DesignDataTest::DesignSurvivesARoundTrip()
{
    const WindowDesign original = LoadWindowDesign("frmDialog");
    WindowDesign copy;
    QVERIFY(ParseWindowDesign(SerializeWindowDesign(original), copy));
    QCOMPARE(copy.Controls.size(), original.Controls.size());
    const ControlDesign* up = copy.Find("cmdUp");
    QVERIFY(up);
    QCOMPARE(up->Container, QString("picSkin(1)"));
    // The caption is stored as an empty text. Were it dropped on writing, the fallback ButtonEx1
    // would come back instead.
    QCOMPARE(up->Properties.ReadText("caption", "ButtonEx1"), QString());
    QCOMPARE(up->Properties.ReadPicture("skindown", nullptr)->Source(), QString(":/pictures/skins/frmDialog_cmdUp_down.bmp"));
    QCOMPARE(up->Properties.ReadFont("font", nullptr)->Weight, 700);
}

QTEST_GUILESS_MAIN(DesignDataTest)
#include "tst_designdata.moc"
