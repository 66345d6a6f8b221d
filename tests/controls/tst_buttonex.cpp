/*
 * Drives one ButtonEx in a small host window and checks what it stores, what it draws and which
 * signals it raises. Each test gets a fresh host from init, makes its button through a helper or
 * the design loader, and reads the face back as pixels of hDC(). The pointer tests move the real
 * cursor as well as sending events, because the button asks where the pointer is when a leave
 * event or its poll has to decide whether the pointer is gone. They therefore need a shown window
 * and an event loop that is allowed to run, and they wait with QTRY macros where the window system
 * or a timer has to answer.
 */
#include "controls/buttonex.h"
#include "controls/programforms.h"
#include "platform/ui/form.h"
#include "platform/ui/color.h"
#include "platform/files/programfolder.h"
#include "render/pictures.h"

#include "modaldriver.h"
#include "settle.h"

#include <QCursor>
#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Lets QTest keep the type in a data table column and QFETCH take it out again.
Q_DECLARE_METATYPE(ButtonState)
using Setter = std::function<void(ButtonEx&)>;
Q_DECLARE_METATYPE(Setter)

namespace {

constexpr QRgb Blue = 0xFF0000FFu;  // the default TransparentColor &HFF0000 as Qt sees it

// A skin of one colour whose 2 x 2 corners are pure blue, so the default key cuts them away.
PictureRef MakeSkin(int w, int h, QRgb fill)
{
    // RGB32 carries no alpha, so what is cut from such a skin is cut by the colour key alone.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    // For w = 40 the columns are 0, 1, 38 and 39. A 4 x 4 skin is all corner, so its fill colour
    // never shows; the tests use that size only as a picture that differs from the default.
    for (int x : {0, 1, w - 2, w - 1})
        for (int y : {0, 1, h - 2, h - 1}) image.setPixel(x, y, Blue);
    return std::make_shared<Picture>(image);
}

// Gives the pixel in the order 0xBBGGRR that the colour properties use: pure red reads as
// 0x0000FF. The greys compared in these tests are the same in either order.
std::uint32_t At(ButtonEx& button, int x, int y) { return BgrFromRgb(button.hDC().pixel(x, y)); }

// sendEvent delivers at once, so the button has handled the leave event when this returns, without
// waiting for the window system.
void SendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// Counts the leave events a widget gets.
class LeaveCounter : public QObject {
public:
    explicit LeaveCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    // Returning false passes the event on, so the button still reacts to the leave events counted
    // here.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Leave) ++count_;
        return false;
    }

private:
    int count_ = 0;
};

}  // namespace

class ButtonExTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitPictures(); }
    void init();
    void cleanup();

    void CaptionSetsAccessKey_data();
    void CaptionSetsAccessKey();
    void AccessKeyRaisesClick();
    void ReadsStoredKeysWithoutCase();
    void WritesOnlyWhatDiffers();
    void WritesTheLevelButtonsValuesInOrder();
    void SettersNotifyAndRedraw();
    void SetterStoresRedrawsThenNotifies_data();
    void SetterStoresRedrawsThenNotifies();
    void WindowsLoadButtonsAtTheirDesignSize_data();
    void WindowsLoadButtonsAtTheirDesignSize();

    void SkinFollowsState_data();
    void SkinFollowsState();
    void FocusShowsFocusSkin_data();
    void FocusShowsFocusSkin();
    void StandardFaces_data();
    void StandardFaces();
    void FlatOutlineOfBorderStyle4();
    void SkinGivesSizeAndShape_data();
    void SkinGivesSizeAndShape();
    void GifTransparencyCutsShape();
    void MissingSkinDrawsNothing();
    void PictureKeysItselfWithMinusOne();

    void FirstMoveEntersSecondShowsOver();
    void EachCrossingRaisesOneEnterAndExit();
    void MinimisedWindowEndsTheLeavePoll();
    void HidingTheButtonEndsTheLeavePoll();
    void RightEdgeCountsAsInside();
    void ClickLeavesFaceUpUntilNextMove();
    void RightButtonDrawsNothing();
    void PressAfterExitDrawsNoDown();
    void RestingOnTheButtonRunsNoTimer();
    void LeaveEventTestsThePointer_data();
    void LeaveEventTestsThePointer();
    void BackOnTheButtonStopsTheTimer();
    void ModalWindowOverTheButtonIsPolled();
    void DragOutAndBackShowsDownAtTheSecondMove();
    void AmbientChangedOnlyForDisplayAsDefault_data();
    void AmbientChangedOnlyForDisplayAsDefault();

private:
    // With defaults false the properties are not initialised, and the test has to call
    // ReadProperties next.
    ButtonEx* NewButton(bool defaults = true);
    ButtonEx* NewButtonUnderPointer();  // shown, with the pointer resting on its window
    void MoveTo(const QPoint& at);  // pointer and move event, in the button's pixels

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QWidget> host_;
    // Owned by host_ as its child widget, so it must not be deleted here and is dangling once
    // host_ is reset.
    ButtonEx* button_ = nullptr;
};

void ButtonExTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    // An empty folder, so no picture file is found in it unless a test puts one there.
    SetProgramFolder(folder_->path());
    host_ = std::make_unique<QWidget>();
    host_->resize(400, 200);
    // Parks the pointer in the host's far corner, away from the button, which NewButton puts at
    // (20, 20) with a size of 80 x 24. Otherwise a pointer left over from the last test could
    // raise an enter.
    QCursor::setPos(host_->mapToGlobal(QPoint(390, 190)));
}

void ButtonExTest::cleanup()
{
    // Deletes the button together with its host. The temporary folder stays until the next init
    // replaces it.
    host_.reset();
    button_ = nullptr;
}

ButtonEx* ButtonExTest::NewButton(bool defaults)
{
    button_ = new ButtonEx(host_.get());
    if (defaults) button_->InitProperties();
    button_->move(20, 20);
    host_->show();
    return button_;
}

ButtonEx* ButtonExTest::NewButtonUnderPointer()
{
    // The pointer rests on the shown window, as a real one does, so that the window system tells
    // the button when a pointer move takes it off.
    ButtonEx* button = NewButton();
    // A window that is not exposed only gives a warning; the checks of the test itself then tell
    // whether it mattered.
    if (!QTest::qWaitForWindowExposed(host_.get())) qWarning("the test window was not shown");
    // The window system may have placed the window elsewhere when showing it, so the position set
    // in init is worked out again from where the window is now.
    QCursor::setPos(host_->mapToGlobal(QPoint(390, 190)));
    return button;
}

// The cursor goes first, so that the button finds the pointer at the same place the event reports.
// Points outside the button are allowed and stand for a drag with the button held.
void ButtonExTest::MoveTo(const QPoint& at)
{
    QCursor::setPos(button_->mapToGlobal(at));
    QTest::mouseMove(button_, at);
}

// ---- Properties and persistence ----

void ButtonExTest::CaptionSetsAccessKey_data()
{
    // The captions of a row are set one after the other on the same button, so a row can show what
    // a later caption does to the key of an earlier one. A pair && is a literal ampersand and
    // names no key.
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("key");
    QTest::newRow("&Play") << QStringList{"&Play"} << "P";
    QTest::newRow("Save && Exit keeps the key") << QStringList{"&Play", "Save && Exit"} << "P";
    // The pair is passed over and the next single & names the key, which keeps its lower case.
    QTest::newRow("A&&B&c") << QStringList{"A&&B&c"} << "c";
    // A single & with nothing after it clears the key, whereas a caption with no single & at all
    // leaves the old key in place.
    QTest::newRow("Menu& clears it") << QStringList{"&Play", "Menu&"} << "";
    QTest::newRow("Plain keeps it") << QStringList{"&Play", "Plain"} << "P";
}

void ButtonExTest::CaptionSetsAccessKey()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, key);
    ButtonEx* button = NewButton();
    for (const QString& caption : captions) button->SetCaption(caption);
    QCOMPARE(button->AccessKey(), key);
}

void ButtonExTest::AccessKeyRaisesClick()
{
    ButtonEx* button = NewButton();
    button->SetCaption("&Play");
    // Shortcuts work in the active window only, so the test waits for activation before it presses
    // a key.
    host_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host_.get()));
    const ButtonState face = button->GetCurrentState();
    QSignalSpy clicks(button, &ButtonEx::Click);
    // The key goes to the host and not to the button: the access key has to work without the
    // button having the focus.
    QTest::keyClick(host_.get(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);
    // A click by key raises the signal without drawing a pressed face.
    QCOMPARE(button->GetCurrentState(), face);
    QTest::keyClick(host_.get(), Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);
}

void ButtonExTest::ReadsStoredKeysWithoutCase()
{
    // No defaults are set first, so every value checked below comes from ReadProperties, either
    // from the bag or as its own default.
    ButtonEx* button = NewButton(false);
    PropertyBag bag;
    bag.Set("appearance", std::int64_t{0});
    bag.Set("FORECOLOR", std::int64_t{255});
    button->ReadProperties(bag);
    QCOMPARE(button->Appearance(), 0);
    QCOMPARE(button->ForeColor(), 255u);
    QCOMPARE(button->Caption(), QString("ButtonEx1"));  // absent: the default
    QCOMPARE(button->Value(), ButtonState::Up);
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    QVERIFY(!button->SkinUp());  // absent pictures stay unset
}

// Reading an empty bag gives every property its default, and a property at its default is not
// written. SetterStoresRedrawsThenNotifies relies on this: its bag then holds just the one
// property that was changed.
void ButtonExTest::WritesOnlyWhatDiffers()
{
    ButtonEx* button = NewButton(false);
    button->ReadProperties(PropertyBag());
    PropertyBag written;
    button->WriteProperties(written);
    QVERIFY2(written.IsEmpty(), qPrintable(written.Keys().join(',')));
}

void ButtonExTest::WritesTheLevelButtonsValuesInOrder()
{
    const WindowDesign design = LoadWindowDesign("frmTopList");
    // The buttons of this name form a control array; 0 is the index in it.
    const ControlDesign* level = design.Find("cmdLevel", 0);
    QVERIFY(level);
    // Parented to the host but not stored in button_, so MoveTo cannot be used with it.
    ButtonEx* button = LoadButtonEx(*level, host_.get());
    QCOMPARE(button->Caption(), QString("1"));
    QCOMPARE(button->geometry(), QRect(56, 32, 38, 26));
    PropertyBag written;
    button->WriteProperties(written);
    // The bag keeps its keys in lower case and in the order they were written, while the reads
    // below find them under mixed case names.
    QCOMPARE(written.Keys(), (QStringList{"appearance", "caption", "font", "skindown", "skinover", "skinup"}));
    // The fallbacks here and for the caption differ from the expected values, so a missing entry
    // fails instead of passing by its default.
    QCOMPARE(written.ReadInt("Appearance", 1), 2);
    QCOMPARE(written.ReadText("Caption", ""), QString("1"));
    // The null fallback is never dereferenced, as the key list above has already shown that a font
    // was written.
    QCOMPARE(written.ReadFont("Font", nullptr)->Size, 9.75);
}

void ButtonExTest::WindowsLoadButtonsAtTheirDesignSize_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"frmMain", "frmMsg", "frmDialog", "frmTopList"}) QTest::newRow(window) << QString(window);
}

void ButtonExTest::WindowsLoadButtonsAtTheirDesignSize()
{
    // The design data holds each button's size; the skins drawn for it must not change it.
    QFETCH(QString, window);
    const WindowDesign design = LoadWindowDesign(window);
    Form form;
    const FormControls controls = LoadForm(form, design);
    int buttons = 0;
    for (const ControlDesign& control : design.Controls) {
        if (control.Kind != ControlKind::Button) continue;
        if (!control.Container.isEmpty() && !controls.Find(control.Container)) continue;  // a design still in the making
        // Counts only the buttons that are really checked, after both skips.
        ++buttons;
        const auto* button = controls.Get<ButtonEx>(control.Name, control.Index);
        QVERIFY2(button, qPrintable(control.Name));
        // A member of a control array is named with its index, as in cmdLevel(0). A negative index
        // marks a control outside any array.
        QCOMPARE(button->objectName(), control.Index < 0 ? control.Name
                                                         : QStringLiteral("%1(%2)").arg(control.Name).arg(control.Index));
        QCOMPARE(button->geometry(), QRect(control.Left, control.Top, control.Width, control.Height));
    }
    // Without this a design with no buttons placed would pass although the loop had checked
    // nothing.
    if (buttons == 0) QSKIP("the design data does not place its buttons yet");
}

void ButtonExTest::SettersNotifyAndRedraw()
{
    ButtonEx* button = NewButton();
    QSignalSpy changes(button, &ButtonEx::PropertyChanged);
    button->SetValue(ButtonState::Over);
    QCOMPARE(button->GetCurrentState(), ButtonState::Over);
    button->SetEnabled(true);  // true makes the face Up
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    // A copy is needed because the button goes on drawing into its own image.
    const QImage face = button->hDC().copy();
    button->SetToolTipText("tip");
    // The face showing is Up, and a picture for Over is stored without a redraw, so the pixels
    // stay the same.
    button->SetPictureOver(MakeSkin(4, 4, qRgb(1, 2, 3)));
    QCOMPARE(button->hDC(), face);
    QCOMPARE(button->PictureBoxChild().ToolTipText, QString("tip"));
    QCOMPARE(button->toolTip(), QString());  // the control window's tooltip is the host's
    QStringList names;
    for (const auto& call : changes) names << call.at(0).toString();
    // One notification for each of the four setters, in call order. That SetEnabled also moves the
    // face back to Up is not reported as a change of Value.
    QCOMPARE(names, (QStringList{"Value", "Enabled", "ToolTipText", "PictureOver"}));
    QCOMPARE(ButtonEx::PropertyNames().size(), 26);
    QCOMPARE(ButtonEx::HelpText("SkinFocus"), QString("Returns/sets a graphic to be displayed for the control when it default."));
    QCOMPARE(button->LeavePollInterval(), 10);
}

void ButtonExTest::SetterStoresRedrawsThenNotifies_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("redraws");
    QTest::addColumn<Setter>("set");  // a value other than the default, so that it is written
    // The pictures for single states are stored without a redraw, while Picture and all five skins
    // redraw even when the state they belong to is not showing.
    const PictureRef p = MakeSkin(4, 4, qRgb(1, 2, 3));
    const auto row = [](const char* name, bool redraws, Setter set) {
        QTest::newRow(name) << QString(name) << redraws << set;
    };
    row("Appearance", true, [](ButtonEx& b) { b.SetAppearance(0); });
    row("BackColor", true, [](ButtonEx& b) { b.SetBackColor(0x123456u); });
    row("BorderStyle", true, [](ButtonEx& b) { b.SetBorderStyle(3); });
    row("Caption", true, [](ButtonEx& b) { b.SetCaption("&Go"); });
    row("Enabled", true, [](ButtonEx& b) { b.SetEnabled(false); });
    row("ForeColor", true, [](ButtonEx& b) { b.SetForeColor(255u); });
    row("Font", true, [](ButtonEx& b) { b.SetFont(Font::FromQFont(QFont("DejaVu Sans", 12))); });
    // The lambda holds its own reference to the picture, since this function has returned by the
    // time the test calls the setter.
    row("MouseIcon", false, [p](ButtonEx& b) { b.SetMouseIcon(p); });
    row("MousePointer", false, [](ButtonEx& b) { b.SetMousePointer(2); });
    row("Picture", true, [p](ButtonEx& b) { b.SetPicture(p); });
    row("PictureDisabled", false, [p](ButtonEx& b) { b.SetPictureDisabled(p); });
    row("PictureDown", false, [p](ButtonEx& b) { b.SetPictureDown(p); });
    row("PictureFocus", false, [p](ButtonEx& b) { b.SetPictureFocus(p); });
    row("PictureOffsetX", true, [](ButtonEx& b) { b.SetPictureOffsetX(3); });
    row("PictureOffsetY", true, [](ButtonEx& b) { b.SetPictureOffsetY(-3); });
    row("PictureOver", false, [p](ButtonEx& b) { b.SetPictureOver(p); });
    row("SkinDisabled", true, [p](ButtonEx& b) { b.SetSkinDisabled(p); });
    row("SkinDown", true, [p](ButtonEx& b) { b.SetSkinDown(p); });
    row("SkinFocus", true, [p](ButtonEx& b) { b.SetSkinFocus(p); });
    row("SkinOver", true, [p](ButtonEx& b) { b.SetSkinOver(p); });
    row("SkinUp", true, [p](ButtonEx& b) { b.SetSkinUp(p); });
    row("ToolTipText", false, [](ButtonEx& b) { b.SetToolTipText("tip"); });
    row("TransparentColor", true, [](ButtonEx& b) { b.SetTransparentColor(0xFFu); });
    row("Value", true, [](ButtonEx& b) { b.SetValue(ButtonState::Down); });
}

void ButtonExTest::SetterStoresRedrawsThenNotifies()
{
    // Each setter stores its value, redraws the face or not, and only then tells the host, once.
    QFETCH(QString, property);
    QFETCH(bool, redraws);
    QFETCH(Setter, set);
    ButtonEx* button = NewButton(false);
    button->ReadProperties(PropertyBag());  // all defaults: nothing is written
    constexpr QRgb Mark = 0xFF123456u;
    // The mark is put straight into the button's image, behind its back. It survives a setter that
    // only stores and is painted over by one that redraws.
    button->hDC().setPixel(1, 1, Mark);  // a redraw clears it
    QStringList names;
    bool stored = false, redrawn = false;
    // The slot runs inside the setter, at the moment of the notification. Had the setter notified
    // before it stored or redrew, the bag would still be empty or the mark still there, and the
    // flags would record that.
    connect(button, &ButtonEx::PropertyChanged, this, [&](const QString& name) {
        names << name;
        PropertyBag written;
        button->WriteProperties(written);
        stored = written.Keys() == QStringList{property.toLower()};
        redrawn = button->hDC().pixel(1, 1) != Mark;
    });
    set(*button);
    // Holds the name exactly once, so a second notification fails here as well.
    QCOMPARE(names, QStringList{property});
    QVERIFY(stored);
    QCOMPARE(redrawn, redraws);
}

// ---- Faces ----

void ButtonExTest::SkinFollowsState_data()
{
    QTest::addColumn<ButtonState>("state");
    QTest::addColumn<bool>("enabled");
    // When false all three state skins are unset and SkinUp has to stand in for them.
    QTest::addColumn<bool>("ownSkin");  // the state's own skin is set
    QTest::newRow("over falls back to SkinUp") << ButtonState::Over << true << false;
    QTest::newRow("down falls back to SkinUp") << ButtonState::Down << true << false;
    QTest::newRow("disabled falls back to SkinUp") << ButtonState::Up << false << false;
    QTest::newRow("over skin") << ButtonState::Over << true << true;
    QTest::newRow("down skin") << ButtonState::Down << true << true;
    QTest::newRow("disabled skin") << ButtonState::Up << false << true;
}

void ButtonExTest::SkinFollowsState()
{
    QFETCH(ButtonState, state);
    QFETCH(bool, enabled);
    QFETCH(bool, ownSkin);
    ButtonEx* button = NewButton();
    const PictureRef up = MakeSkin(40, 20, qRgb(200, 0, 0));
    const PictureRef own = MakeSkin(40, 20, qRgb(0, 200, 0));
    button->SetCaption("");
    // Appearance 2 is the skinned look; the other two draw a standard face.
    button->SetAppearance(2);
    if (ownSkin) {
        button->SetSkinOver(own);
        button->SetSkinDown(own);
        button->SetSkinDisabled(own);
    } else {
        // Null means unset, and only an unset skin falls back to SkinUp.
        button->SetSkinOver(nullptr);
        button->SetSkinDown(nullptr);
        button->SetSkinDisabled(nullptr);
    }
    button->SetSkinUp(up);
    button->SetEnabled(enabled);
    // Comes after SetEnabled, because enabling puts the face back to Up and the over and down rows
    // would lose their state.
    button->SetValue(state);
    const PictureRef expected = ownSkin ? own : up;
    // Compares the shared pointers, so it has to be the same picture object and not just one that
    // looks alike.
    QCOMPARE(button->BackgroundPicture(), expected);
    // The middle of the 40 x 20 skin, clear of the blue corners; the empty caption keeps text off
    // it.
    QCOMPARE(button->hDC().pixel(20, 10), expected->Image().pixel(20, 10));
    // A disabled button reports Disabled whatever Value asks for.
    QCOMPARE(button->GetCurrentState(), enabled ? state : ButtonState::Disabled);
}

void ButtonExTest::FocusShowsFocusSkin_data()
{
    QTest::addColumn<bool>("focusSkin");
    QTest::addColumn<bool>("userMode");
    QTest::addColumn<bool>("shown");  // SkinFocus shows
    QTest::newRow("focus skin") << true << true << true;
    QTest::newRow("no focus skin: SkinUp") << false << true << false;
    QTest::newRow("not in user mode") << true << false << false;
}

void ButtonExTest::FocusShowsFocusSkin()
{
    QFETCH(bool, focusSkin);
    QFETCH(bool, userMode);
    QFETCH(bool, shown);
    ButtonEx* button = NewButton();
    const PictureRef up = MakeSkin(40, 20, qRgb(200, 0, 0));
    const PictureRef focus = MakeSkin(40, 20, qRgb(0, 0, 90));
    button->SetAppearance(2);
    button->SetSkinFocus(focusSkin ? focus : nullptr);
    button->SetSkinUp(up);
    // The last flag is DisplayAsDefault. Setting the ambient values does not give the button its
    // focus look; the AmbientChanged call after it does.
    button->SetAmbient({nullptr, userMode, true});
    button->AmbientChanged("DisplayAsDefault");
    // The focus is recorded outside user mode too; only the skin shown depends on the mode.
    QVERIFY(button->GetHasFocus());
    QCOMPARE(button->BackgroundPicture(), shown ? focus : up);
    // Focus is no state of its own: the button is still Up and only its picture differs.
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
}

void ButtonExTest::StandardFaces_data()
{
    QTest::addColumn<int>("appearance");
    QTest::addColumn<ButtonState>("state");
    QTest::addColumn<uint>("topLeft");  // the corner pixel: face colour, light (raised) or shadow (sunken)
    const uint face = 0xF0F0F0u, light = 0xE3E3E3u, shadow = 0xA0A0A0u;
    // Without SkinUp the skinned look draws the same corners as the flat one: plain when up,
    // raised when over, sunken when down.
    QTest::newRow("skinned without SkinUp, up") << 2 << ButtonState::Up << face;
    QTest::newRow("skinned without SkinUp, over") << 2 << ButtonState::Over << light;
    QTest::newRow("skinned without SkinUp, down") << 2 << ButtonState::Down << shadow;
    QTest::newRow("3-D up") << 1 << ButtonState::Up << light;
    // The 3-D look has a raised edge when up but none when disabled, so the corner shows the face
    // colour.
    QTest::newRow("3-D disabled state") << 1 << ButtonState::Disabled << face;
    QTest::newRow("flat up") << 0 << ButtonState::Up << face;
    QTest::newRow("flat over") << 0 << ButtonState::Over << light;
}

void ButtonExTest::StandardFaces()
{
    QFETCH(int, appearance);
    QFETCH(ButtonState, state);
    QFETCH(uint, topLeft);
    ButtonEx* button = NewButton();
    // An empty caption leaves the middle of the 80 x 24 button at the plain face colour, which is
    // checked at (40, 12).
    button->SetCaption("");
    // Makes sure that SkinUp is unset, as a set one would be drawn in the rows with appearance 2.
    button->SetSkinUp(nullptr);
    button->SetAppearance(appearance);
    button->SetValue(state);
    QCOMPARE(At(*button, 0, 0), topLeft);
    QCOMPARE(At(*button, 40, 12), 0xF0F0F0u);
    QVERIFY(button->IsBackgroundOpaque());
    QCOMPARE(button->GetCurrentState(), state);
}

void ButtonExTest::FlatOutlineOfBorderStyle4()
{
    ButtonEx* button = NewButton();
    button->SetAppearance(0);
    button->SetCaption("W");
    button->SetBorderStyle(1);
    QCOMPARE(At(*button, 0, 0), 0xF0F0F0u);  // no border
    button->SetBorderStyle(4);
    const int w = button->width(), h = button->height();
    // The four corners and the middle of the bottom edge; together with the face colour at (1, 1)
    // they show a closed line one pixel wide.
    for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, h - 1)})
        QCOMPARE(At(*button, p.x(), p.y()), 0x6D6D6Du);
    QCOMPARE(At(*button, 1, 1), 0xF0F0F0u);
    bool greyCaption = false, blackCaption = false;
    // Starts two pixels in, so that the outline, which has the same grey as the caption, is not
    // taken for text.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            const std::uint32_t c = At(*button, x, y);
            greyCaption |= c == 0x6D6D6Du;
            blackCaption |= c == 0x000000u;
        }
    // The caption has to appear in the outline's grey and not in black.
    QVERIFY(greyCaption);
    QVERIFY(!blackCaption);
}

void ButtonExTest::SkinGivesSizeAndShape_data()
{
    QTest::addColumn<QSize>("skin");
    QTest::addColumn<QSize>("control");
    QTest::newRow("114 x 30") << QSize(114, 30) << QSize(114, 30);
    QTest::newRow("22 x 18") << QSize(22, 18) << QSize(22, 18);
    QTest::newRow("78 x 26") << QSize(78, 26) << QSize(78, 26);
    // At 15 twips to the pixel, 4389.8 twips are about 292.65 pixels, and the control comes out at
    // 293. The other rows keep the skin's size.
    QTest::newRow("292 x 30 comes out a pixel wider") << QSize(292, 30) << QSize(293, 30);  // 4389.8 twips
}

void ButtonExTest::SkinGivesSizeAndShape()
{
    QFETCH(QSize, skin);
    QFETCH(QSize, control);
    ButtonEx* button = NewButton();
    button->SetAppearance(2);
    button->SetSkinUp(MakeSkin(skin.width(), skin.height(), qRgb(200, 100, 0)));
    QCOMPARE(button->size(), control);
    const QRegion shape = button->mask();
    QVERIFY(!shape.isEmpty());
    QVERIFY(!shape.contains(QPoint(0, 0)));
    // Uses the skin's size and not the control's, because a control of 293 pixels is one wider
    // than its 292 pixel skin and the blue corner lies in the skin.
    QVERIFY(!shape.contains(QPoint(skin.width() - 1, skin.height() - 1)));
    // The inner pixel of the lower left corner block, while (2, 2) below is the first pixel that
    // the upper left block leaves in.
    QVERIFY(!shape.contains(QPoint(1, skin.height() - 2)));
    QVERIFY(shape.contains(QPoint(2, 2)));
    QVERIFY(shape.contains(QPoint(skin.width() / 2, skin.height() / 2)));
    // A shape with cut corners does not cover its whole rectangle, so the background cannot count
    // as opaque.
    QVERIFY(!button->IsBackgroundOpaque());
}

void ButtonExTest::GifTransparencyCutsShape()
{
    ButtonEx* button = NewButton();
    QImage image(30, 10, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 10));
    // A single hole inside the picture: it is cut by its alpha of 0, whereas (0, 0) stays, being
    // neither transparent nor blue.
    image.setPixel(5, 5, qRgba(0, 0, 0, 0));  // the GIF's transparent colour
    button->SetAppearance(2);
    button->SetSkinUp(std::make_shared<Picture>(image));
    QVERIFY(!button->mask().contains(QPoint(5, 5)));
    QVERIFY(button->mask().contains(QPoint(0, 0)));
    QCOMPARE(button->size(), QSize(30, 10));
}

void ButtonExTest::MissingSkinDrawsNothing()
{
    ButtonEx* button = NewButton();
    button->SetCaption("");
    button->SetAppearance(2);
    // The skin is set here, though its file does not exist, and so nothing is drawn. An unset skin
    // would bring up the standard face instead, as in StandardFaces.
    button->SetSkinUp(Picture::Load(folder_->filePath("absent.bmp")));
    QVERIFY(!button->IsBackgroundOpaque());
    QVERIFY(button->mask().isEmpty());
    QCOMPARE(qAlpha(button->hDC().pixel(10, 10)), 0);
    // With no picture to take a size from, the button keeps its default: 1200 / 15 = 80 and 360 /
    // 15 = 24.
    QCOMPARE(button->size(), QSize(80, 24));  // 1200 x 360 twips
}

void ButtonExTest::PictureKeysItselfWithMinusOne()
{
    ButtonEx* button = NewButton();
    button->SetCaption("");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    image.setPixel(1, 1, qRgb(0, 255, 0));
    image.setPixel(2, 2, qRgb(0, 255, 0));
    // All bits set is -1, which is no colour: the key is then taken from the picture. It has to be
    // the green of the two inner pixels, as the red corner pixel stays visible.
    button->SetTransparentColor(0xFFFFFFFFu);
    button->SetPicture(std::make_shared<Picture>(image));
    // 3-D face: 6 pixels from the left, centred vertically: top = 24 \ 2 - 4 \ 2 = 10.
    QCOMPARE(button->PictureBoxChild().Left, 6);
    QCOMPARE(button->PictureBoxChild().Top, 10);
    QCOMPARE(At(*button, 6, 10), 0x0000FFu);   // red
    // The picture's pixel (2, 2), shifted by its place at (6, 10), lies at (8, 12).
    QCOMPARE(At(*button, 8, 12), 0xF0F0F0u);   // keyed out: the face shows
    button->SetPictureDown(nullptr);  // a set PictureDown, even an empty one, would replace it
    button->SetValue(ButtonState::Down);
    QCOMPARE(button->PictureBoxChild().Left, 7);  // pressed: one pixel right and down
    QCOMPARE(button->PictureBoxChild().Top, 11);
}

// ---- Pointer and events ----

void ButtonExTest::FirstMoveEntersSecondShowsOver()
{
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy enters(button, &ButtonEx::MouseEnter);
    QSignalSpy moves(button, &ButtonEx::MouseMove);
    MoveTo(QPoint(10, 5));
    // Running means that the button still owes a MouseExit. It does not mean that a timer ticks,
    // which IsLeavePollTicking tells.
    QVERIFY(button->IsLeavePollRunning());
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    QCOMPARE(enters.count(), 1);
    QCOMPARE(moves.count(), 1);
    QCOMPARE(moves.at(0).at(0).value<std::int16_t>(), std::int16_t{0});
    // Positions are reported in twips, 15 to the pixel: 10 gives 150 and 5 gives 75.
    QCOMPARE(moves.at(0).at(2).toFloat(), 150.0f);  // 10 pixels in twips
    QCOMPARE(moves.at(0).at(3).toFloat(), 75.0f);
    MoveTo(QPoint(11, 5));
    QCOMPARE(button->GetCurrentState(), ButtonState::Over);
    QCOMPARE(enters.count(), 1);
    QCOMPARE(moves.count(), 2);
}

void ButtonExTest::EachCrossingRaisesOneEnterAndExit()
{
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy enters(button, &ButtonEx::MouseEnter);
    QSignalSpy exits(button, &ButtonEx::MouseExit);
    // The second round shows that an exit resets everything the next enter depends on.
    for (int round = 1; round <= 2; ++round) {
        MoveTo(QPoint(10, 5));
        MoveTo(QPoint(12, 6));
        MoveTo(QPoint(14, 7));
        QCOMPARE(enters.count(), round);
        // Only the cursor moves here and no move is sent to the button; the exit has to come from
        // the window system's leave event, which is why the next line waits.
        QCursor::setPos(host_->mapToGlobal(QPoint(300, 150)));
        QTRY_COMPARE(exits.count(), round);
        QVERIFY(!button->IsLeavePollRunning());
        QCOMPARE(button->GetCurrentState(), ButtonState::Up);
        QCOMPARE(button->GetLastMouseEvent(), QString("MouseExit"));
    }
}

void ButtonExTest::MinimisedWindowEndsTheLeavePoll()
{
    // A click on a minimise button leaves the pointer where the button was: the poll must still stop.
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy exits(button, &ButtonEx::MouseExit);
    MoveTo(QPoint(10, 5));
    QVERIFY(button->IsLeavePollRunning());
    host_->window()->showMinimized();
    // The exit comes only once events have been processed, so the count is waited for.
    QTRY_COMPARE(exits.count(), 1);
    QVERIFY(!button->IsLeavePollRunning());
    host_->window()->showNormal();
}

void ButtonExTest::HidingTheButtonEndsTheLeavePoll()
{
    // A window hides a button under the resting pointer: the pointer is off it.
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy exits(button, &ButtonEx::MouseExit);
    MoveTo(QPoint(10, 5));
    // The second move brings the face to Over, so that the return to Up checked at the end is a
    // real change.
    MoveTo(QPoint(11, 5));
    button->hide();
    QTRY_COMPARE(exits.count(), 1);
    QVERIFY(!button->IsLeavePollRunning());
    QVERIFY(!button->IsLeavePollTicking());
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
}

// For a width of 80 the last pixel is x = 79, yet x = 80 still counts as inside; the first
// position outside is 81.
void ButtonExTest::RightEdgeCountsAsInside()
{
    ButtonEx* button = NewButtonUnderPointer();
    const int w = button->width();
    QSignalSpy moves(button, &ButtonEx::MouseMove);
    QSignalSpy exits(button, &ButtonEx::MouseExit);
    MoveTo(QPoint(w - 1, 5));
    // With the left button held the control gets the moves beyond its edge too.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(w - 1, 5));
    MoveTo(QPoint(w, 5));
    QCOMPARE(moves.count(), 2);
    // 80 x 15 = 1200 twips, which is the full width of the control.
    QCOMPARE(moves.last().at(2).toFloat(), float(w * 15));
    // The move told: x = W is inside, and no poll ticks to find otherwise once the move has run.
    QVERIFY(!button->IsLeavePollTicking());
    // Gives every pending event and timer its chance first, so that the count of 0 means no exit
    // is coming and not that it is late.
    QVERIFY(WaitUntilIdle());
    QCOMPARE(exits.count(), 0);
    MoveTo(QPoint(w + 1, 5));
    // The move to x = 81 raises no MouseMove; it ends in MouseExit instead.
    QCOMPARE(moves.count(), 2);
    QTRY_COMPARE(exits.count(), 1);
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    // Ends the press so that the held button does not carry over into the next test.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(w + 1, 5));
}

void ButtonExTest::ClickLeavesFaceUpUntilNextMove()
{
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy clicks(button, &ButtonEx::Click);
    QSignalSpy ups(button, &ButtonEx::MouseUp);
    MoveTo(QPoint(10, 5));
    // The second move is needed for the Over face from which the press starts.
    MoveTo(QPoint(11, 5));
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(11, 5));
    QCOMPARE(button->GetCurrentState(), ButtonState::Down);
    QCOMPARE(button->Value(), ButtonState::Down);  // 0: the face was not Down before
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(11, 5));
    QCOMPARE(ups.count(), 1);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    // The pointer never left, so this one move is enough to show Over again.
    MoveTo(QPoint(12, 5));
    QCOMPARE(button->GetCurrentState(), ButtonState::Over);
}

void ButtonExTest::RightButtonDrawsNothing()
{
    ButtonEx* button = NewButtonUnderPointer();
    MoveTo(QPoint(10, 5));
    MoveTo(QPoint(11, 5));
    const QImage face = button->hDC().copy();
    QSignalSpy downs(button, &ButtonEx::MouseDown);
    QSignalSpy clicks(button, &ButtonEx::Click);
    QTest::mousePress(button, Qt::RightButton, Qt::NoModifier, QPoint(11, 5));
    QCOMPARE(downs.count(), 1);
    // The button argument is 2 for the right button.
    QCOMPARE(downs.at(0).at(0).value<std::int16_t>(), std::int16_t{2});
    QCOMPARE(button->hDC(), face);
    // Value and the face shown are separate: moving the pointer made the face Over without
    // touching Value.
    QCOMPARE(button->Value(), ButtonState::Up);
    QCOMPARE(button->GetCurrentState(), ButtonState::Over);
    QTest::mouseRelease(button, Qt::RightButton, Qt::NoModifier, QPoint(11, 5));
    // A right press and release raise MouseDown but no Click.
    QCOMPARE(clicks.count(), 0);
}

// After a MouseExit no Down face is drawn until a move has been reported again. The press still
// raises MouseDown, so only the drawing is held back.
void ButtonExTest::PressAfterExitDrawsNoDown()
{
    ButtonEx* button = NewButtonUnderPointer();
    MoveTo(QPoint(10, 5));
    QCursor::setPos(host_->mapToGlobal(QPoint(300, 150)));
    // The last mouse event is what the button goes by here, so the test waits until it reads
    // MouseExit.
    QTRY_COMPARE(button->GetLastMouseEvent(), QString("MouseExit"));
    // The pointer comes back without a move being reported, as when a window closes under it.
    QCursor::setPos(button->mapToGlobal(QPoint(10, 5)));
    const QImage face = button->hDC().copy();
    QSignalSpy downs(button, &ButtonEx::MouseDown);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QCOMPARE(downs.count(), 1);
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    QCOMPARE(button->hDC(), face);
    button->SetValue(ButtonState::Down);  // a Down redraw asked for directly is skipped too
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
}

void ButtonExTest::RestingOnTheButtonRunsNoTimer()
{
    // The leave event will tell when the pointer goes: until then nothing ticks.
    ButtonEx* button = NewButtonUnderPointer();
    MoveTo(QPoint(10, 5));
    MoveTo(QPoint(11, 5));
    QCoreApplication::processEvents();  // the window system's own enter and moves
    QCOMPARE(button->GetCurrentState(), ButtonState::Over);
    // The exit is still owed, but no timer is needed for it while the pointer is on the button
    // itself.
    QVERIFY(button->IsLeavePollRunning());
    QVERIFY(!button->IsLeavePollTicking());
}

void ButtonExTest::LeaveEventTestsThePointer_data()
{
    // The rectangle includes its right and bottom edges, so (80, 5) and (10, 24) are inside
    // although the control has no such pixels.
    QTest::addColumn<QPoint>("at");  // where the leave event finds the pointer; the button is 80 x 24
    QTest::addColumn<bool>("inside");
    QTest::newRow("below") << QPoint(10, 40) << false;
    QTest::newRow("left of it") << QPoint(-1, 5) << false;
    QTest::newRow("past the right edge") << QPoint(81, 5) << false;
    QTest::newRow("under a window on top") << QPoint(10, 5) << true;
    QTest::newRow("on the right edge x = W") << QPoint(80, 5) << true;
    QTest::newRow("on the bottom edge y = H") << QPoint(10, 24) << true;
}

void ButtonExTest::LeaveEventTestsThePointer()
{
    // Outside the rectangle the leave event ends Over at once; inside it, the poll takes over.
    QFETCH(QPoint, at);
    QFETCH(bool, inside);
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy exits(button, &ButtonEx::MouseExit);
    MoveTo(QPoint(10, 5));
    MoveTo(QPoint(11, 5));
    // Clears the window system's own events out of the queue before the pointer is placed for the
    // case.
    QCoreApplication::processEvents();
    QCursor::setPos(button->mapToGlobal(at));
    // No events are processed after the cursor was set, so the checks that follow show the effect
    // of this one leave event.
    SendLeave(button);
    QCOMPARE(exits.count(), inside ? 0 : 1);
    QCOMPARE(button->IsLeavePollRunning(), inside);
    QCOMPARE(button->IsLeavePollTicking(), inside);
    QCOMPARE(button->GetCurrentState(), inside ? ButtonState::Over : ButtonState::Up);
    if (inside) {
        // No leave event can be relied on from here, as the button has already had one; the
        // ticking poll has to find the pointer gone.
        QCursor::setPos(host_->mapToGlobal(QPoint(300, 150)));
        QTRY_COMPARE(exits.count(), 1);
        QVERIFY(!button->IsLeavePollTicking());
        QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    }
    QVERIFY(!button->IsLeavePollRunning());
    // No exit is owed any more, so a second leave event must not raise another.
    SendLeave(button);
    QCOMPARE(exits.count(), 1);  // once per crossing
}

void ButtonExTest::BackOnTheButtonStopsTheTimer()
{
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy exits(button, &ButtonEx::MouseExit);
    MoveTo(QPoint(10, 5));
    MoveTo(QPoint(11, 5));
    QCoreApplication::processEvents();
    // x = 80 is one past the last pixel at 79, so the pointer is off the control but still inside
    // the rectangle, and the leave event has to start the timer.
    QCursor::setPos(button->mapToGlobal(QPoint(80, 5)));  // the W edge: off the control, in its rectangle
    SendLeave(button);
    QVERIFY(button->IsLeavePollTicking());
    MoveTo(QPoint(79, 5));  // on the control again: its leave event will tell
    QVERIFY(!button->IsLeavePollTicking());
    QVERIFY(button->IsLeavePollRunning());
    QCOMPARE(button->GetCurrentState(), ButtonState::Over);
    QCOMPARE(exits.count(), 0);
}

void ButtonExTest::ModalWindowOverTheButtonIsPolled()
{
    // A click that opens a modal window over the button: the pointer, now on that window, is polled
    // until it leaves the button's rectangle, while the click handler has not returned.
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy exits(button, &ButtonEx::MouseExit);
    const LeaveCounter leaves(button);
    MoveTo(QPoint(10, 5));
    MoveTo(QPoint(11, 5));
    QCoreApplication::processEvents();
    ModalWatchdog dog;
    bool tickingInside = false;
    // The starting values cannot pass the checks below, so a dialog that never opened shows up as
    // a failure.
    int exitsInside = -1, leavesInside = -1, leavesOutside = -1;
    ButtonState faceOutside = ButtonState::Over;
    connect(button, &ButtonEx::Click, this, [&] {
        QDialog dialog(host_.get(), Qt::FramelessWindowHint);
        // Covers the button on all sides: it starts 10 pixels up and left of it and is 200 x 100,
        // so both pointer positions used below are on the dialog.
        dialog.setGeometry(QRect(button->mapToGlobal(QPoint(-10, -10)), QSize(200, 100)));
        // Has to be set up before exec, which does not return until the dialog is closed.
        WhenModal<QDialog>([&](QDialog& shown) {
            QCursor::setPos(button->mapToGlobal(QPoint(30, 10)));  // on the dialog, in the button's rectangle
            QCoreApplication::processEvents();
            tickingInside = button->IsLeavePollTicking();
            exitsInside = static_cast<int>(exits.count());
            leavesInside = leaves.Count();
            QCursor::setPos(button->mapToGlobal(QPoint(30, 60)));  // on the dialog, below the button
            QTRY_COMPARE(exits.count(), 1);
            // Counted again after the exit, to show that no leave event came in between.
            leavesOutside = leaves.Count();
            faceOutside = button->GetCurrentState();
            shown.accept();
        });
        dialog.exec();
    });
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(11, 5));
    // The release raises Click, so the whole dialog opens and closes inside this call and the
    // variables are filled when it returns.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(11, 5));
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(tickingInside);
    QCOMPARE(exitsInside, 0);
    QVERIFY(leavesInside >= 1);
    // Equal counts leave the poll as the only source of the exit.
    QCOMPARE(leavesOutside, leavesInside);  // the poll, not a leave event, found the pointer outside
    QCOMPARE(faceOutside, ButtonState::Up);
    QCOMPARE(exits.count(), 1);
    QVERIFY(!button->IsLeavePollTicking());
}

// A drag out of the button ends its Down face and raises one MouseExit. Coming back follows the
// same two moves as any entry, except that the second one draws Down because the left button is
// still held.
void ButtonExTest::DragOutAndBackShowsDownAtTheSecondMove()
{
    ButtonEx* button = NewButtonUnderPointer();
    QSignalSpy enters(button, &ButtonEx::MouseEnter);
    QSignalSpy exits(button, &ButtonEx::MouseExit);
    QSignalSpy moves(button, &ButtonEx::MouseMove);
    MoveTo(QPoint(10, 5));
    MoveTo(QPoint(11, 5));
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(11, 5));
    QCOMPARE(button->GetCurrentState(), ButtonState::Down);
    const qsizetype movesInside = moves.count();
    // y = 40 is well below the bottom edge at 24.
    MoveTo(QPoint(11, 40));  // dragged out: the held button brings the moves beyond the edge
    QTRY_COMPARE(exits.count(), 1);
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    // A second move outside must not start the watch again or raise another exit.
    MoveTo(QPoint(12, 45));
    QVERIFY(!button->IsLeavePollRunning());
    QCOMPARE(exits.count(), 1);
    QCOMPARE(moves.count(), movesInside);  // no MouseMove outside
    MoveTo(QPoint(11, 5));  // back in: MouseEnter, and the face stays Up for this move
    QCOMPARE(enters.count(), 2);
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    MoveTo(QPoint(12, 5));
    QCOMPARE(button->GetCurrentState(), ButtonState::Down);
    QSignalSpy clicks(button, &ButtonEx::Click);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(12, 5));
    QCOMPARE(button->GetCurrentState(), ButtonState::Up);
    // The press and the release were both inside, so the drag in between does not cost the click.
    QCOMPARE(clicks.count(), 1);
}

void ButtonExTest::AmbientChangedOnlyForDisplayAsDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focus");
    QTest::newRow("DisplayAsDefault") << "DisplayAsDefault" << true;
    // Ambient names are matched with their case, unlike the stored property keys.
    QTest::newRow("lower case") << "displayasdefault" << false;
    QTest::newRow("another name") << "Font" << false;
}

void ButtonExTest::AmbientChangedOnlyForDisplayAsDefault()
{
    QFETCH(QString, name);
    QFETCH(bool, focus);
    ButtonEx* button = NewButton();
    // The flag is true in every row, so the name passed to AmbientChanged alone decides whether
    // the button takes it up.
    button->SetAmbient({nullptr, true, true});
    button->AmbientChanged(name);
    QCOMPARE(button->GetHasFocus(), focus);
}

// QTEST_MAIN creates the QApplication that widgets need before the first test runs.
QTEST_MAIN(ButtonExTest)
#include "tst_buttonex.moc"
