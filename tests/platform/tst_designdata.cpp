/*
 * Checks pictures and window designs, both read at run time from files or resources. The picture
 * tests load through Picture::Load and look at size, pixels, source path and whether the decoded
 * image is shared. The design tests go two ways: LoadWindowDesign reads the program's own windows
 * by name, and ParseWindowDesign takes JSON written in the test, most of it built by Arrayed.
 * Tests with rows fetch one row per run from the slot of the same name ending in _data. No state
 * is kept in the class between tests, and files live in a temporary directory that goes with its
 * test.
 */
#include "platform/ui/designdata.h"
#include "platform/ui/picture.h"
#include "render/pictures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 2 x 1 GIF: a red pixel and one of the transparent colour index.
const QByteArray TwoPixelGif("\x47\x49\x46\x38\x39\x61\x02\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff\x21\xf9"
                             "\x04\x01\x00\x00\x01\x00\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00\x3b",
                             43);

// The file is closed when the function returns, so the bytes are on disk before a caller loads the
// path. If the file can't be opened the path is returned all the same, and the caller's own checks
// then fail on the missing picture.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Design data of one control array of the template {"name": "labCell", "kind": "label", ...more}.
QByteArray Arrayed(const char* array, const char* more = "", const char* before = "")
{
    // The pieces are pasted in as raw text, so "more" must begin with a comma and "before" must
    // end with one. Arrayed(R"({"count": 2})") gives {"controls": [{"array": {"count": 2},
    // "controls": [{"name": "labCell", ..., "height": 12}]}]}.
    return QByteArray(R"({"controls": [)") + before + R"({"array": )" + array +
           R"(, "controls": [{"name": "labCell", "kind": "label", "left": 10, "top": 20, "width": 30, "height": 12)" +
           more + "}]}]}";
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies rows
// to its namesake. Renaming one of a pair without the other leaves the test without its rows.
class DesignDataTest : public QObject {
    Q_OBJECT

private slots:
    void PictureLoadsFilesAndGivesEmptyOnFault_data();
    void PictureLoadsFilesAndGivesEmptyOnFault();
    void PictureKeepsGifTransparency();
    void ResourcePictureIsDecodedOnce();
    void FilePictureIsReadAfresh();
    void WindowsHoldTheirButtons_data();
    void WindowsHoldTheirButtons();
    void ButtonsStoreOnlyTheirSkinnedValues();
    void MalformedDesignIsRejected_data();
    void MalformedDesignIsRejected();
    void DesignSurvivesARoundTrip();
    void ArrayExpandsIntoItsMembers_data();
    void ArrayExpandsIntoItsMembers();
    void ArrayMembersTakeTheirTemplatesInTurn();
};

void DesignDataTest::PictureLoadsFilesAndGivesEmptyOnFault_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<int>("width");
    // Hundredths of a millimetre, 2540 to the inch, for a picture at 96 pixels to the inch; the
    // fraction is dropped.
    QTest::addColumn<int>("himetricWidth");

    QImage skin(114, 30, QImage::Format_RGB32);
    skin.fill(qRgb(10, 20, 30));
    QByteArray bmp;
    {
        // The buffer writes straight into bmp, so it is gone before the rows below copy the bytes.
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        skin.save(&buffer, "BMP");
    }
    QTest::newRow("bmp file") << bmp << 114 << 3016;  // 114 * 2540 / 96 = 3016.25
    QTest::newRow("missing file") << QByteArray() << 0 << 0;
    // The bytes begin with the BMP signature, so the fault lies in what follows it and not in an
    // unknown file type. The length is given because the bytes aren't plain text.
    QTest::newRow("garbage bytes") << QByteArray("BM\x01\x02garbage", 11) << 0 << 0;
    // 40 bytes end inside the headers, which take 14 + 40 bytes, so not even the first pixel is
    // there.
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
    // A failed load still gives a picture object, never a null reference: it has no image,
    // measures 0 and keeps the path it was asked for. Callers can therefore use the result without
    // a null check.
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
    QCOMPARE(picture->Image().pixel(0, 0), qRgb(255, 0, 0));
    // Only the alpha is compared, since the colour beneath a fully transparent pixel has no
    // meaning.
    QCOMPARE(qAlpha(picture->Image().pixel(1, 0)), 0);
}

// The two pupils, say: pictures of the same resource share one decoded image.
void DesignDataTest::ResourcePictureIsDecodedOnce()
{
    InitPictures();
    const PictureRef left = Picture::Load(QStringLiteral(":/pictures/pupil.bmp"));
    const PictureRef right = Picture::Load(QStringLiteral(":/pictures/pupil.bmp"));
    QVERIFY(left->HasImage());
    // These are addresses, not pixels: equal pointers prove one shared buffer. constBits() matters
    // here, because bits() would detach each image into a copy of its own.
    QCOMPARE(left->Image().constBits(), right->Image().constBits());
    QCOMPARE(left->Image().format(), QImage::Format_ARGB32);
    // The same resource can also be asked for in another format, and must then come back in that
    // format even though an ARGB32 image of it was decoded before.
    const QImage opaque = ReadSharedPicture(QStringLiteral(":/pictures/pupil.bmp"), QImage::Format_RGB32);
    QCOMPARE(opaque.format(), QImage::Format_RGB32);
    // An RGB32 pixel reads back with alpha 255, so equality also shows that the first pixel of the
    // ARGB32 image is opaque.
    QCOMPARE(opaque.pixel(0, 0), left->Image().pixel(0, 0));
}

// A file beside the program may change while it runs: each new picture of it reads it again.
void DesignDataTest::FilePictureIsReadAfresh()
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "skin.gif", TwoPixelGif);
    const PictureRef first = Picture::Load(path);
    QCOMPARE(first->PixelWidth(), 2);
    QImage square(3, 3, QImage::Format_RGB32);
    square.fill(qRgb(0, 0, 255));
    // BMP bytes now stand under a name ending in .gif, so the second load must go by the content
    // and not by the extension. The new width of 3 tells it from the old image's 2.
    QVERIFY(square.save(path, "BMP"));
    const PictureRef second = Picture::Load(path);
    QCOMPARE(second->PixelWidth(), 3);
    QCOMPARE(second->Image().pixel(1, 1), qRgb(0, 0, 255));
    // The picture loaded earlier keeps its own image after the file beneath it has been replaced.
    QCOMPARE(first->PixelWidth(), 2);
}

void DesignDataTest::WindowsHoldTheirButtons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // -1 stands for a control that is not a member of a control array.
    QTest::addColumn<int>("index");
    // A member of a control array is written with its index, as in picSkin(2); the text is empty
    // where the design names no container.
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
    // Find gives null for an unknown name or index, so this must come before the first use of the
    // pointer.
    QVERIFY(control);
    QCOMPARE(control->Kind, ControlKind::Button);
    QCOMPARE(control->Container, container);
    QCOMPARE(QRect(control->Left, control->Top, control->Width, control->Height), geometry);
    QCOMPARE(control->Visible, visible);
    QCOMPARE(control->ToolTip, toolTip);
    // The skins are not compiled into this test: each is an empty picture that names its source.
    const PictureRef skin = control->Properties.ReadPicture("SkinUp", nullptr);
    // The default passed above is null, so this fails if the property is absent, while a skin that
    // merely can't be loaded still passes.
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
            // The whole list is compared, so a button with one property more or fewer fails. Keys
            // come out in lower case and in alphabetical order.
            QCOMPARE(control.Properties.Keys(),
                     (QStringList{"appearance", "caption", "font", "skindown", "skinover", "skinup"}));
            // The lookup ignores case, as the key is stored as "appearance". The default of 1
            // differs from the expected 2, so a missing value can't pass.
            QCOMPARE(control.Properties.ReadInt("Appearance", 1), 2);
        }
    }
    // 23 in all, the addends in the order of the windows above. Without this count the loop would
    // pass on designs that held no buttons.
    QCOMPARE(buttons, 7 + 4 + 4 + 8);

    const WindowDesign topList = LoadWindowDesign("frmTopList");
    // Captions count from 1 and indexes from 0, so member 2 reads "3".
    QCOMPARE(topList.Find("cmdLevel", 2)->Properties.ReadText("Caption", ""), QString("3"));
    const FontRef chinese = topList.Find("cmdColse")->Properties.ReadFont("Font", nullptr);
    QCOMPARE(chinese->Charset, 134);
    QCOMPARE(chinese->Size, 9.0);
    // The design is a temporary that ends with this statement, so the font reference must hold on
    // to its font without it.
    const FontRef dialogClose = LoadWindowDesign("frmDialog").Find("cmdColse")->Properties.ReadFont("Font", nullptr);
    QVERIFY(!dialogClose->Bold());
    QCOMPARE(dialogClose->Size, 9.75);
}

void DesignDataTest::MalformedDesignIsRejected_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("garbage") << QByteArray("\x01\x02{{");
    QTest::newRow("truncated") << QByteArray(R"({"window": "frmMsg", "controls": [{"name": "cmdColse", "kin)");
    // From here on the rows are well-formed JSON: the refusal has to come from the checks on the
    // design, not from the JSON parser.
    QTest::newRow("unknown kind") << QByteArray(R"({"controls": [{"name": "a", "kind": "slider"}]})");
    QTest::newRow("nameless control") << QByteArray(R"({"controls": [{"kind": "button"}]})");
    QTest::newRow("fractional number") << QByteArray(R"({"controls": [{"name": "a", "kind": "button", "properties": {"appearance": 1.5}}]})");
    // A list as a property value has a meaning only inside a control array, where it gives one
    // value to each row.
    QTest::newRow("array value") << QByteArray(R"({"controls": [{"name": "a", "kind": "button", "properties": {"caption": [1]}}]})");
    // Names are compared without regard to case, so labA(1) and LABA(1) are the same control.
    QTest::newRow("control given twice") << QByteArray(
        R"({"controls": [{"name": "labA", "index": 1, "kind": "label"}, {"name": "LABA", "index": 1, "kind": "label"}]})");
    // Control arrays: a bad count, index, stride or template spoils the whole design.
    QTest::newRow("array not an object") << Arrayed("5");
    QTest::newRow("array without count") << Arrayed(R"({"step": {"top": 24}})");
    QTest::newRow("array count zero") << Arrayed(R"({"count": 0})");
    QTest::newRow("array count negative") << Arrayed(R"({"count": -3})");
    QTest::newRow("array count fractional") << Arrayed(R"({"count": 2.5})");
    QTest::newRow("array count as text") << Arrayed(R"({"count": "3"})");
    // Far beyond any integer type: the number must be checked for range before it is converted.
    QTest::newRow("array count huge") << Arrayed(R"({"count": 1e300})");
    // The last index would be 32760 + 10 - 1 = 32769, above the 16-bit limit of 32767.
    QTest::newRow("array past the last index") << Arrayed(R"({"index": 32760, "count": 10})");
    QTest::newRow("array index negative") << Arrayed(R"({"index": -1, "count": 2})");
    QTest::newRow("array rows zero") << Arrayed(R"({"count": 4, "rows": 0})");
    QTest::newRow("array rows above count") << Arrayed(R"({"count": 4, "rows": 5})");
    QTest::newRow("array step a list") << Arrayed(R"({"count": 4, "step": [0, 24]})");
    QTest::newRow("array step fractional") << Arrayed(R"({"count": 4, "step": {"top": 1.5}})");
    QTest::newRow("array step as text") << Arrayed(R"({"count": 4, "step": {"left": "8"}})");
    // With no "rows" there is a single column, so this step would never move a member; it is
    // refused for its own size.
    QTest::newRow("array step beyond 16 bits") << Arrayed(R"({"count": 2, "columnstep": {"left": 40000}})");
    // The step fits in 16 bits but the last member doesn't: 10 + 2 * 20000 = 40010.
    QTest::newRow("array members beyond 16 bits") << Arrayed(R"({"count": 3, "step": {"left": 20000}})");
    // 30 members in 2 rows make 15 columns, and the last would stand at 20 - 14 * 3000 = -41980,
    // below -32768.
    QTest::newRow("array members below 16 bits") << Arrayed(R"({"count": 30, "rows": 2, "columnstep": {"top": -3000}})");
    // The raw string needs the delimiter j because the text itself contains )" after the
    // container's index.
    QTest::newRow("array container step fractional") << Arrayed(R"({"count": 4, "containerstep": 0.5})", R"j(, "container": "pic(0)")j");
    // "picList" carries no index for the step to add to.
    QTest::newRow("array container not an array member") << Arrayed(R"({"count": 4, "containerstep": 1})", R"(, "container": "picList")");
    // Members 2 and 3 form column 1, which would need the container pic(-1).
    QTest::newRow("array container index below zero")
        << Arrayed(R"({"count": 4, "rows": 2, "containerstep": -1})", R"j(, "container": "pic(0)")j");
    // Indexes come from the array's base and count, so a template may not bring its own.
    QTest::newRow("array template with index") << Arrayed(R"({"count": 2})", R"(, "index": 0)");
    // Three captions fit neither the 2 rows nor the 4 members.
    QTest::newRow("array list of the wrong length")
        << Arrayed(R"({"count": 4, "rows": 2})", R"(, "properties": {"caption": ["a", "b", "c"]})");
    // The outer list has the right length of 2, but each row's value must be a plain one and not
    // another list.
    QTest::newRow("array list of lists") << Arrayed(R"({"count": 2})", R"(, "properties": {"caption": [["a"], ["b"]]})");
    QTest::newRow("array member of an unknown kind") << Arrayed(R"({"count": 2})", R"(, "kind": "slider")");
    // The array makes labCell(0) to labCell(2), and the last is already taken by the control
    // before it.
    QTest::newRow("array over a control") << Arrayed(R"({"count": 3})", "", R"({"name": "labCell", "index": 2, "kind": "label"}, )");
    // The last index, 19999, is within range; it is the total of 2 * 20000 = 40000 controls that
    // is too many.
    QTest::newRow("array of too many controls") << QByteArray(
        R"({"controls": [{"array": {"count": 20000}, "controls": [{"name": "a", "kind": "label"}, {"name": "b", "kind": "label"}]}]})");
    QTest::newRow("array of no templates") << QByteArray(R"({"controls": [{"array": {"count": 2}, "controls": []}]})");
    QTest::newRow("array template not an object") << QByteArray(R"({"controls": [{"array": {"count": 2}, "controls": [7]}]})");
    QTest::newRow("array nested") << QByteArray(
        R"({"controls": [{"array": {"count": 2}, "controls": [{"array": {"count": 2}, "controls": [{"name": "a", "kind": "label"}]}]}]})");
}

void DesignDataTest::MalformedDesignIsRejected()
{
    QFETCH(QByteArray, json);
    WindowDesign design;
    design.Window = "kept";
    QString error;
    QVERIFY(!ParseWindowDesign(json, design, &error));
    QVERIFY(!error.isEmpty());
    // A refused design leaves the caller's object as it was, so a window can't end up with half of
    // a design.
    QCOMPARE(design.Window, QString("kept"));
}

void DesignDataTest::DesignSurvivesARoundTrip()
{
    const WindowDesign original = LoadWindowDesign("frmDialog");
    WindowDesign copy;
    // The error argument may be left out.
    QVERIFY(ParseWindowDesign(SerializeWindowDesign(original), copy));
    QCOMPARE(copy.Controls.size(), original.Controls.size());
    const ControlDesign* up = copy.Find("cmdUp");
    QVERIFY(up);
    QCOMPARE(up->Container, QString("picSkin(1)"));
    // The default differs from the stored empty text, so an empty caption must be written out and
    // not dropped as if it were unset.
    QCOMPARE(up->Properties.ReadText("caption", "ButtonEx1"), QString());
    // The skins have no image here, so a picture has to survive by its source path alone.
    QCOMPARE(up->Properties.ReadPicture("skindown", nullptr)->Source(), QString(":/pictures/skins/frmDialog_cmdUp_down.bmp"));
    QCOMPARE(up->Properties.ReadFont("font", nullptr)->Weight, 700);
}

void DesignDataTest::ArrayExpandsIntoItsMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("first");    // the first member's index
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");    // the member looked at
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("container");

    // The template stands at (10, 20).
    QTest::newRow("one column") << Arrayed(R"({"count": 4, "step": {"top": 24}})") << 0 << 4 << 3 << QPoint(10, 92) << "";
    // The index base shifts the numbers but not the places: 22 is the third member, at 10 + 2 * 40
    // = 90.
    QTest::newRow("index base") << Arrayed(R"({"index": 20, "count": 3, "step": {"left": 40}})") << 20 << 3 << 22
                                << QPoint(90, 20) << "";
    QTest::newRow("single member") << Arrayed(R"({"index": 7, "count": 1})") << 7 << 1 << 7 << QPoint(10, 20) << "";
    QTest::newRow("all in one place") << Arrayed(R"({"count": 6})") << 0 << 6 << 5 << QPoint(10, 20) << "";
    QTest::newRow("negative step") << Arrayed(R"({"count": 3, "step": {"left": -5, "top": -10}})") << 0 << 3 << 2
                                   << QPoint(0, 0) << "";
    // Members fill a column from top to bottom before the next begins, so 4 = 1 * 3 + 1 stands at
    // (10 + 100, 20 + 10).
    QTest::newRow("rows by columns") << Arrayed(R"({"count": 6, "rows": 3, "step": {"top": 10}, "columnstep": {"left": 100}})")
                                     << 0 << 6 << 4 << QPoint(110, 30) << "";  // row 1, column 1
    // 5 members in 2 rows leave the third column with one member: 4 = 2 * 2 + 0, at 10 + 2 * 50 =
    // 110.
    QTest::newRow("short last column")
        << Arrayed(R"({"count": 5, "rows": 2, "step": {"top": 15}, "columnstep": {"left": 50}})") << 0 << 5 << 4
        << QPoint(110, 20) << "";  // row 0, column 2
    // The container's index grows by the step with each column: 38 = 4 * 8 + 6 gives picList(0 +
    // 4) and a top of 20 + 6 * 24 = 164.
    QTest::newRow("a page per column")
        << Arrayed(R"({"count": 48, "rows": 8, "step": {"top": 24}, "containerstep": 1})", R"j(, "container": "picList(0)")j")
        << 0 << 48 << 38 << QPoint(10, 164) << "picList(4)";  // row 6 of page 4
    // Without a container step the index in the container's name stays as written for every
    // member.
    QTest::newRow("a fixed container") << Arrayed(R"({"index": 1, "count": 2})", R"j(, "container": "pic(3)")j") << 1 << 2 << 2
                                       << QPoint(10, 20) << "pic(3)";
}

void DesignDataTest::ArrayExpandsIntoItsMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QPoint, place);
    QFETCH(QString, container);
    WindowDesign design;
    QString error;
    QVERIFY2(ParseWindowDesign(json, design, &error), qPrintable(error));
    // This must hold before the loop below indexes up to count.
    QCOMPARE(design.Controls.size(), std::size_t(count));
    for (int m = 0; m < count; ++m) QCOMPARE(design.Controls[std::size_t(m)].Index, first + m);
    // No member may lie just outside the range. Where first is 0 the lower lookup is for -1, which
    // also shows that no labCell without an index was left behind.
    QVERIFY(!design.Find("labCell", first - 1) && !design.Find("labCell", first + count));
    const ControlDesign* member = design.Find("labCell", index);
    QVERIFY(member);
    QCOMPARE(QPoint(member->Left, member->Top), place);
    QCOMPARE(QSize(member->Width, member->Height), QSize(30, 12));
    QCOMPARE(member->Container, container);
    QCOMPARE(member->Kind, ControlKind::Label);
}

// Members come one after another, each with all its templates; a list gives each row its value,
// and everything else is the template's.
void DesignDataTest::ArrayMembersTakeTheirTemplatesInTurn()
{
    WindowDesign design;
    QString error;
    // Two rows for four members make two columns, so members 0 and 1 belong to picPage(0) and
    // members 2 and 3 to picPage(1). The captions are listed once for each row and repeat in the
    // second column.
    QVERIFY2(ParseWindowDesign(R"j({"controls": [
        {"name": "labTitle", "kind": "label"},
        {"array": {"count": 4, "rows": 2, "step": {"top": 24}, "containerstep": 1},
         "controls": [
           {"name": "labNo", "kind": "label", "container": "picPage(0)", "left": 8, "top": 8, "width": 16, "height": 15,
            "font": {"name": "Arial", "size": 9, "weight": 400},
            "properties": {"caption": ["1:", "2:"], "autosize": true}},
           {"name": "labName", "kind": "label", "container": "picPage(0)", "left": 24, "top": 8, "visible": false,
            "tooltip": "name", "properties": {"forecolor": 255}}]},
        {"name": "labEnd", "kind": "label"}]})j",
                               design, &error),
             qPrintable(error));
    QStringList order;
    for (const ControlDesign& control : design.Controls)
        order << (control.Index < 0 ? control.Name : QStringLiteral("%1(%2)").arg(control.Name).arg(control.Index));
    // The order of the controls is part of the result: both templates of one member come before
    // the next member, and the array keeps its place between its neighbours.
    QCOMPARE(order, (QStringList{"labTitle", "labNo(0)", "labName(0)", "labNo(1)", "labName(1)", "labNo(2)",
                                 "labName(2)", "labNo(3)", "labName(3)", "labEnd"}));
    const QStringList captions{"1:", "2:", "1:", "2:"};
    for (int m = 0; m < 4; ++m) {
        const ControlDesign* number = design.Find("labNo", m);
        const ControlDesign* name = design.Find("labName", m);
        QCOMPARE(number->Properties.ReadText("Caption", ""), captions[m]);
        QVERIFY(number->Properties.ReadBool("autosize", false));
        QVERIFY(number->Font);
        QCOMPARE(number->Font->Name, QString("Arial"));
        QCOMPARE(number->Font->Size, 9.0);
        // m / 2 is the column, which picks the page; m % 2 below is the row, which sets the top.
        // Member 3 is thus on picPage(1) at 8 + 24 = 32.
        QCOMPARE(number->Container, QStringLiteral("picPage(%1)").arg(m / 2));
        QCOMPARE(QPoint(name->Left, name->Top), QPoint(24, 8 + 24 * (m % 2)));
        QVERIFY(!name->Visible);
        // The font belongs to the labNo template alone and must not carry over to the next
        // template of the same member.
        QVERIFY(!name->Font);
        QCOMPARE(name->ToolTip, QString("name"));
        QCOMPARE(name->Properties.ReadColor("forecolor", 0), 255u);
    }
}

// Runs with a QCoreApplication and no display, which is enough because pictures are held as QImage
// and no window is created.
QTEST_GUILESS_MAIN(DesignDataTest)
#include "tst_designdata.moc"
