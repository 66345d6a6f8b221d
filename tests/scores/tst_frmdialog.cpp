/*
 * Tests the dialog's look, its name and upload pages, and the colour and text helpers behind them.
 * Some tests build the dialog and inspect it unshown; the others go through ShowDialog, which
 * blocks until the dialog is left. Those hand WhenModal a lambda first, which works the open
 * dialog and saves what it saw in locals that are checked after ShowDialog returns. A
 * ModalWatchdog is set up before each blocking call and asked afterwards. The name is a string
 * owned by the caller, which is how one showing affects the next. BlendColors and TrimPadding are
 * called directly, without a window.
 */
#include "controls/buttonex.h"
#include "modaldriver.h"
#include "platform/ui/color.h"
#include "platform/ui/surface.h"
#include "render/pictures.h"
#include "scores/windows/frmdialog.h"
#include "services/msgbox/frmmsg.h"
#include "settle.h"

#include "platform/ui/label.h"
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

// The click is handled before this returns. If it opens a modal box, Click comes back when that
// box has closed, so the box's own WhenModal must be registered beforehand.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// Ok and Cancel equal the indexes of their buttons in cmdYesNo. Plain ints are passed around
// because the values also go through QTest data columns.
enum Way { Ok = 0, Cancel = 1, CloseButton = 2, Enter = 3 };

// Any value but the first three counts as Enter, which is typed into the name box and not sent to
// the dialog itself.
void Leave(frmDialog& dialog, int way)
{
    if (way == Ok) Click(dialog.cmdYesNo[0]);
    else if (way == Cancel) Click(dialog.cmdYesNo[1]);
    else if (way == CloseButton) Click(dialog.cmdColse);
    else QTest::keyClick(dialog.txtPlayInfo[0], Qt::Key_Return);
}

// One showing of the name page: what the box offered, then typed text (replacing what was offered
// when replace is set) and the way out.
struct NamePage {
    DialogProtocol protocol;
    MsgProtocol msg;
    // Lives as long as the NamePage, so the name left by one Show is what the next one offers.
    std::string playerName;

    QString Show(const QString& typed, int way, bool replace = true)
    {
        QString offered;
        protocol.ShowFormType = ShowPlayerInfo;
        // Must be registered before ShowDialog, which doesn't return while the dialog is open. The
        // lambda runs inside that call, so capturing the locals by reference works.
        WhenModal<frmDialog>([&](frmDialog& dialog) {
            // Read before clear and the typing change the box.
            offered = dialog.txtPlayInfo[0]->text();
            if (replace) dialog.txtPlayInfo[0]->clear();
            QTest::keyClicks(dialog.txtPlayInfo[0], typed);
            Leave(dialog, way);
        });
        const bool closed = ShowDialog(protocol, playerName, msg, nullptr);
        // A QVERIFY can't be used in a function that returns a value, so a false result is turned
        // into a text that no caller expects and their comparison fails.
        if (!closed) offered = QStringLiteral("<program closing>");
        return offered;
    }
};

// Samples the middle row. The alpha byte is forced to opaque, so the result can be compared with
// RgbFromBgr whatever alpha the surface holds.
QRgb PixelOf(const Surface& pic, int x) { return pic.Image().pixel(x, pic.Image().height() / 2) | 0xFF000000u; }

}  // namespace

class FrmDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitPictures(); }
    void FaceMatchesTheDesign();
    void ProtocolBringsThePageToTheFront_data();
    void ProtocolBringsThePageToTheFront();
    void CentredOnTheScreenNotOnItsOwner();
    void NameBoxOffersTheLastConfirmedName();
    void CloseButtonKeepsTheEarlierName();
    void EmptyNameAsksForANameAndStaysOpen_data();
    void EmptyNameAsksForANameAndStaysOpen();
    void NameBoxTakesTwentyCharactersAndBlanks();
    void UploadNeedsAnAddress();
    void UploadStartsWithTheFirstStepOfTheBar();
    void BlendColorsWorkedValues_data();
    void BlendColorsWorkedValues();
    void GradientFillsItsShareOfTheBox_data();
    void GradientFillsItsShareOfTheBox();
    void GradientOnlyGrows();
    void TrimPaddingKeepsInnerBlanks_data();
    void TrimPaddingKeepsInnerBlanks();
};

void FrmDialogTest::FaceMatchesTheDesign()
{
    DialogProtocol protocol;
    MsgProtocol msg;
    std::string name;
    frmDialog dialog(protocol, name, msg, nullptr);
    // The height is the 33-pixel title strip plus the 187 pixels of a page.
    QCOMPARE(dialog.size(), QSize(305, 220));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    // Window types share bits, so the type is masked out and compared whole; testing the Tool bits
    // with & alone would also accept other kinds of window.
    QCOMPARE(dialog.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(dialog.windowTitle(), QString("About"));
    QCOMPARE(dialog.font().family(), QString("Arial"));
    QCOMPARE(dialog.font().pointSizeF(), 9.75);
    QCOMPARE(dialog.picTop->geometry(), QRect(0, 0, 305, 33));
    QCOMPARE(dialog.cmdColse->geometry(), QRect(276, 4, 22, 18));
    // As a child of the title strip, the button has coordinates relative to that strip and stays
    // reachable with either page in front.
    QCOMPARE(dialog.cmdColse->parentWidget(), dialog.picTop);
    QCOMPARE(dialog.cmdColse->toolTip(), QString("Close"));
    // Both pages fill the same rectangle, so the stacking order decides which one is seen.
    for (int page : {1, 2}) QCOMPARE(dialog.picSkin[static_cast<std::size_t>(page)]->geometry(), QRect(0, 33, 305, 187));
    QLineEdit* box = dialog.txtPlayInfo[0];
    QCOMPARE(box->parentWidget(), dialog.picSkin[2]);
    QCOMPARE(box->geometry(), QRect(65, 64, 177, 24));
    QCOMPARE(box->maxLength(), 20);
    QCOMPARE(box->alignment(), Qt::AlignCenter);
    QVERIFY(box->font().bold());
    QCOMPARE(box->palette().color(QPalette::Base), ColorFromBgr(0xC0E0E9));
    QCOMPARE(dialog.cmdYesNo[0]->geometry(), QRect(64, 136, 78, 26));
    QCOMPARE(dialog.cmdYesNo[1]->geometry(), QRect(160, 136, 78, 26));
    QCOMPARE(dialog.txtAddress->parentWidget(), dialog.picSkin[1]);
    QCOMPARE(dialog.txtAddress->geometry(), QRect(68, 33, 169, 24));
    QCOMPARE(dialog.txtAddress->alignment(), Qt::AlignCenter);
    QCOMPARE(dialog.picProcess->geometry(), QRect(68, 84, 169, 20));
    // 0xE0E0E0 is the grey of the bar before anything is painted; later tests use it to tell
    // unpainted columns.
    QCOMPARE(PixelOf(*dialog.picProcess, 0), RgbFromBgr(0xE0E0E0));
    QCOMPARE(dialog.cmdUp->geometry(), QRect(112, 136, 78, 26));
    // In BBGGRR these run from a pale blue to a darker, pure blue.
    QCOMPARE(dialog.GradientStart, 0xFFC0C0u);
    QCOMPARE(dialog.GradientEnd, 0xC00000u);
}

void FrmDialogTest::ProtocolBringsThePageToTheFront_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("front");
    QTest::newRow("name page") << int(ShowPlayerInfo) << 2;
    QTest::newRow("upload page") << int(ShowUpLoad) << 1;
    // 7 stands for any type the dialog doesn't know, which must bring up the name page.
    QTest::newRow("unknown value: name page") << 7 << 2;
}

void FrmDialogTest::ProtocolBringsThePageToTheFront()
{
    QFETCH(int, type);
    QFETCH(int, front);
    DialogProtocol protocol{static_cast<std::int16_t>(type)};
    MsgProtocol msg;
    std::string name = "Ada";
    ModalWatchdog dog;
    int shown = 0;
    QString offered;
    WhenModal<frmDialog>([&](frmDialog& dialog) {
        // The page whose face lies under the middle of the dialog is the one in front.
        QWidget* under = dialog.childAt(150, 120);
        for (int page : {1, 2}) {
            QWidget* skin = dialog.picSkin[static_cast<std::size_t>(page)];
            // childAt returns the innermost child at that point, which may be a control lying on
            // the page, so ancestors count too. If neither page is hit, shown stays 0 and the
            // comparison fails.
            if (under == skin || skin->isAncestorOf(under)) shown = page;
        }
        offered = dialog.txtPlayInfo[0]->text();
        Click(dialog.cmdColse);
    });
    QVERIFY(ShowDialog(protocol, name, msg, nullptr));
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(shown, front);
    QCOMPARE(offered, front == 2 ? QString("Ada") : QString());  // only the name page is filled in
}

void FrmDialogTest::CentredOnTheScreenNotOnItsOwner()
{
    // The game over hands the main window in as owner; the dialog still opens in the screen's middle.
    QWidget owner;
    // Small and near the screen's corner, so centring on the owner would give a clearly different
    // place.
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    DialogProtocol protocol;
    MsgProtocol msg;
    std::string name;
    ModalWatchdog dog;
    QPoint shownAt;
    WhenModal<frmDialog>([&](frmDialog& dialog) {
        shownAt = dialog.pos();
        Click(dialog.cmdColse);
    });
    QVERIFY(ShowDialog(protocol, name, msg, &owner));
    VERIFY_NO_WATCHDOG(dog);
    const QRect area = owner.screen()->availableGeometry();
    // The halves are integer divisions, 152 and 110. On an area of 1920 x 1080 at (0, 0) the
    // centre is (959, 539), so the dialog opens at (807, 429).
    QCOMPARE(shownAt, area.center() - QPoint(305 / 2, 220 / 2));
}

// The showings build on each other through page.playerName, so their order matters: each expected
// offer is the name the showing before it left.
void FrmDialogTest::NameBoxOffersTheLastConfirmedName()
{
    NamePage page;
    ModalWatchdog dog;
    QCOMPARE(page.Show("Ada", Ok), QString());  // the first showing of a run: empty
    QCOMPARE(page.playerName, std::string("Ada"));
    QCOMPARE(page.Show("Grace", Enter), QString("Ada"));
    QCOMPARE(page.playerName, std::string("Grace"));
    // The offered "Grace" is left in the box, so the empty name afterwards comes from Cancel
    // itself and not from an emptied box.
    QCOMPARE(page.Show("", Cancel, false), QString("Grace"));
    QCOMPARE(page.playerName, std::string());
    QCOMPARE(page.Show("", CloseButton, false), QString());  // empty again after the Cancel
    VERIFY_NO_WATCHDOG(dog);
}

// Unlike Cancel, which empties the name, the close button drops what was typed and leaves the
// caller's string as it was.
void FrmDialogTest::CloseButtonKeepsTheEarlierName()
{
    NamePage page;
    page.playerName = "Ada";
    ModalWatchdog dog;
    QCOMPARE(page.Show("Someone else", CloseButton), QString("Ada"));
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(page.playerName, std::string("Ada"));
}

void FrmDialogTest::EmptyNameAsksForANameAndStaysOpen_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("OK") << int(Ok);
    QTest::newRow("Enter") << int(Enter);
}

void FrmDialogTest::EmptyNameAsksForANameAndStaysOpen()
{
    QFETCH(int, way);
    DialogProtocol protocol;
    MsgProtocol msg;
    std::string name;
    ModalWatchdog dog;
    QString message;
    int labelLeft = -1;
    bool dialogOwnsTheMessage = false;
    bool stillOpen = false;
    bool keysBack = false;
    WhenModal<frmDialog>([&](frmDialog& dialog) {
        // Registered from inside the outer lambda and before Leave, because Leave opens the
        // message and doesn't return until this inner lambda has closed it.
        WhenModal<frmMsg>([&](frmMsg& box) {
            message = box.labMsg->text();
            labelLeft = box.labMsg->x();
            dialogOwnsTheMessage = box.parentWidget() == &dialog;
            Click(box.cmdYesNo[2]);
        });
        // The dialog has to be active first, or the later check that it became active again would
        // say little.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Leave(dialog, way);  // returns once the message has closed
        stillOpen = dialog.isVisible();
        // Activation comes back from the window system with a delay, so it is waited for, up to a
        // second.
        keysBack = QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 1000);
        // The refused box is still empty, so these letters alone become the name, and the second
        // Leave ends the dialog.
        QTest::keyClicks(dialog.txtPlayInfo[0], "Ada");
        Leave(dialog, way);
    });
    QVERIFY(ShowDialog(protocol, name, msg, nullptr));
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(message, QString("Please enter your name."));
    QCOMPARE(labelLeft, 65);
    QVERIFY(dialogOwnsTheMessage);
    QVERIFY(stillOpen);
    QVERIFY(keysBack);  // the dialog takes the keys again once the message has closed
    QCOMPARE(name, std::string("Ada"));
}

void FrmDialogTest::NameBoxTakesTwentyCharactersAndBlanks()
{
    NamePage page;
    ModalWatchdog dog;
    // The box stops at 20 characters: "t" is the twentieth letter, and "u" to "z" are dropped as
    // they are typed.
    page.Show("Abcdefghijklmnopqrstuvwxyz", Ok);
    QCOMPARE(page.playerName, std::string("Abcdefghijklmnopqrst"));
    page.Show("   ", Enter);  // a name of blanks is not empty
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(page.playerName, std::string("   "));
}

void FrmDialogTest::UploadNeedsAnAddress()
{
    DialogProtocol protocol{ShowUpLoad};
    MsgProtocol msg;
    std::string name = "Ada";
    ModalWatchdog dog;
    // Counts calls of the callback given to ShowDialog below, which must not run when the address
    // is refused.
    int uploads = 0;
    QString message;
    int labelLeft = -1;
    bool stillOpen = false;
    QRgb firstColumn = 0;
    WhenModal<frmDialog>([&](frmDialog& dialog) {
        WhenModal<frmMsg>([&](frmMsg& box) {
            message = box.labMsg->text();
            labelLeft = box.labMsg->x();
            // The message is left by its close button here, while the empty-name test uses one of
            // its cmdYesNo buttons.
            Click(box.cmdColse);
        });
        Click(dialog.cmdUp);
        // Read after the message has gone and before the dialog is closed on purpose, so it shows
        // that the refusal didn't close it.
        stillOpen = dialog.isVisible();
        firstColumn = PixelOf(*dialog.picProcess, 0);
        Click(dialog.cmdColse);
    });
    QVERIFY(ShowDialog(protocol, name, msg, nullptr, [&](frmDialog&) { ++uploads; }));
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(message, QString("Please enter your address."));
    QCOMPARE(labelLeft, 60);
    QVERIFY(stillOpen);
    QCOMPARE(uploads, 0);
    QCOMPARE(firstColumn, RgbFromBgr(0xE0E0E0));  // the bar is untouched
    // Leaving from the upload page must not touch the player's name.
    QCOMPARE(name, std::string("Ada"));
}

void FrmDialogTest::UploadStartsWithTheFirstStepOfTheBar()
{
    DialogProtocol protocol{ShowUpLoad};
    MsgProtocol msg;
    std::string name;
    ModalWatchdog dog;
    QString address;
    bool messageShown = false;
    bool settled = false;
    std::vector<QRgb> columns;
    WhenModal<frmDialog>([&](frmDialog& dialog) {
        QTest::keyClicks(dialog.txtAddress, "ada@example.test");
        Click(dialog.cmdUp);
        // Whatever the click started has run: no box came up, now or later.
        settled = WaitUntilIdle();
        // With no box on top, the dialog itself is still the active modal window.
        messageShown = QApplication::activeModalWidget() != &dialog;
        Click(dialog.cmdColse);
    });
    // The callback runs while the dialog exists, so the text and the pixels are copied out here
    // for checking after it has gone.
    QVERIFY(ShowDialog(protocol, name, msg, nullptr, [&](frmDialog& dialog) {
        address = dialog.txtAddress->text();
        // Column 0 is the start of the bar, 8 the last one painted by the first step and 9 the
        // first still grey.
        for (int x : {0, 8, 9}) columns.push_back(PixelOf(*dialog.picProcess, x));
    }));
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(settled);
    QVERIFY(!messageShown);
    QCOMPARE(address, QString("ada@example.test"));
    // Step 1 of 22 over 169 columns: the integer nearest 168 / 22 = 7.6 is 8, so columns 0 to 8.
    QCOMPARE(columns.size(), std::size_t(3));
    QCOMPARE(columns[0], RgbFromBgr(0xFFC0C0));
    QCOMPARE(columns[1], RgbFromBgr(BlendColors(0xFFC0C0, 0xC00000, 168, 8)));
    QCOMPARE(columns[2], RgbFromBgr(0xE0E0E0));
}

void FrmDialogTest::BlendColorsWorkedValues_data()
{
    QTest::addColumn<uint>("from");
    QTest::addColumn<uint>("to");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("pos");
    QTest::addColumn<uint>("expected");
    // Blue goes from 255 to 192, halfway 223.5, rounded to 224 = 0xE0. Green and red go from 192
    // to 0, halfway 96 = 0x60.
    QTest::newRow("1 step is taken as 2: the midpoint, blue 223.5 to 224") << 0xFFC0C0u << 0xC00000u << 1 << 1 << 0xE06060u;
    // Carrying the line on past the end would give blue 255 - 63 * 3 / 2 = 160.5. The expected
    // 0xC0 shows that the end colour is taken instead.
    QTest::newRow("pos 3 of 2 steps: the end colour") << 0xFFC0C0u << 0xC00000u << 1 << 3 << 0xC00000u;
    QTest::newRow("pos 0: the start colour") << 0xFFC0C0u << 0xC00000u << 168 << 0 << 0xFFC0C0u;
    QTest::newRow("pos lSteps: the end colour") << 0xFFC0C0u << 0xC00000u << 168 << 168 << 0xC00000u;
    // This row and the next belong together: rounding halves up would fail here, and cutting off
    // the fraction would fail on 1.5.
    QTest::newRow("half to even: 0.5 goes to 0") << 0x000000u << 0x010101u << 2 << 1 << 0x000000u;
    QTest::newRow("half to even: 1.5 goes to 2") << 0x010101u << 0x020202u << 2 << 1 << 0x020202u;
    QTest::newRow("past the end stays in its channel") << 0x0000F0u << 0x0000FFu << 2 << 9 << 0x0000FFu;
    // Before the start the line is carried on, unlike past the end: 16 + 16 * -9 / 2 = -56, which
    // is held at 0. Taking the start colour would give 0x10.
    QTest::newRow("before the start stays in its channel") << 0x000010u << 0x000020u << 2 << -9 << 0x000000u;
}

void FrmDialogTest::BlendColorsWorkedValues()
{
    QFETCH(uint, from);
    QFETCH(uint, to);
    QFETCH(int, steps);
    QFETCH(int, pos);
    QFETCH(uint, expected);
    QCOMPARE(BlendColors(from, to, steps, static_cast<std::int16_t>(pos)), std::uint32_t(expected));
}

void FrmDialogTest::GradientFillsItsShareOfTheBox_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("lastColumn");  // -1: nothing painted
    // Columns 0 up to and including the rounded 168 * value / 22 are painted, so value 0 still
    // colours one column. Values over 22 stop at column 168, the last of 169.
    QTest::newRow("0: column 0 only") << 0 << 0;
    QTest::newRow("11: half of 168") << 11 << 84;
    QTest::newRow("22: the whole width") << 22 << 168;
    QTest::newRow("50: still the whole width") << 50 << 168;
    QTest::newRow("negative: nothing") << -3 << -1;
}

void FrmDialogTest::GradientFillsItsShareOfTheBox()
{
    QFETCH(int, value);
    QFETCH(int, lastColumn);
    DialogProtocol protocol{ShowUpLoad};
    MsgProtocol msg;
    std::string name;
    frmDialog dialog(protocol, name, msg, nullptr);
    Surface& bar = *dialog.picProcess;
    dialog.DrawGradient(bar, static_cast<std::int16_t>(value));
    const QImage& image = bar.Image();
    QCOMPARE(image.size(), QSize(169, 20));
    for (int x = 0; x < image.width(); ++x) {
        // A column's colour depends on its place in the whole bar, not in the painted part: at
        // value 11 the last painted column, 84, has the halfway colour and not the end colour.
        const QRgb expected = x <= lastColumn ? RgbFromBgr(BlendColors(0xFFC0C0, 0xC00000, 168, static_cast<std::int16_t>(x)))
                                              : RgbFromBgr(0xE0E0E0);
        // The top and bottom rows are read to show that the columns are painted over the full
        // height.
        for (int y : {0, 19}) QCOMPARE(image.pixel(x, y) | 0xFF000000u, expected);
    }
    if (lastColumn == 168) {
        QCOMPARE(image.pixel(0, 10) | 0xFF000000u, RgbFromBgr(0xFFC0C0));
        QCOMPARE(image.pixel(168, 10) | 0xFF000000u, RgbFromBgr(0xC00000));
    }
}

void FrmDialogTest::GradientOnlyGrows()
{
    DialogProtocol protocol{ShowUpLoad};
    MsgProtocol msg;
    std::string name;
    frmDialog dialog(protocol, name, msg, nullptr);
    Surface& bar = *dialog.picProcess;
    dialog.DrawGradient(bar, 11);
    // 168 * 2 / 22 = 15.3, so this repaints columns 0 to 15 in the colours they already have, and
    // 16 to 84 keep theirs from the first call.
    dialog.DrawGradient(bar, 2);  // paints from column 0 over what is there, clearing nothing
    QCOMPARE(bar.Image().pixel(84, 5) | 0xFF000000u, RgbFromBgr(BlendColors(0xFFC0C0, 0xC00000, 168, 84)));
    QCOMPARE(bar.Image().pixel(85, 5) | 0xFF000000u, RgbFromBgr(0xE0E0E0));
}

void FrmDialogTest::TrimPaddingKeepsInnerBlanks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("three letters and 17 blanks") << QByteArray("Ada                 ") << QByteArray("Ada");
    // The length is needed because a QByteArray made from a bare literal ends at the first NUL.
    // The literal has 7 characters, and 8 takes in its closing NUL as padding too.
    QTest::newRow("NULs and blanks mixed") << QByteArray("Ada\0 \0 ", 8) << QByteArray("Ada");
    // Padding is cut from the end alone: the leading blank stays, and so do the blank and NUL
    // before the "b".
    QTest::newRow("inner blank and NUL stay") << QByteArray(" A \0b  ", 7) << QByteArray(" A \0b", 5);
    QTest::newRow("only padding") << QByteArray("  \0 ", 4) << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void FrmDialogTest::TrimPaddingKeepsInnerBlanks()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    // The view gets its length explicitly, since measuring up to the first NUL would hide the very
    // bytes under test.
    const std::string trimmed = TrimPadding(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // Compared as byte arrays of known length, so NULs inside the text count.
    QCOMPARE(QByteArray(trimmed.data(), static_cast<qsizetype>(trimmed.size())), expected);
}

QTEST_MAIN(FrmDialogTest)
#include "tst_frmdialog.moc"
