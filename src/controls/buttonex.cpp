/*
 * Draws a push button with standard edges or picture skins, turns pointer, focus and key handling
 * into events, and loads and saves its properties. The setters store a value, run a side step,
 * redraw if the face depends on it and announce the change. DrawButton composes a face in a fixed
 * order: edge or skin, picture, caption, shape mask; each later part uses what the earlier ones
 * left. CurrentState holds the face last drawn, while value_ holds the published Value, and the
 * two can differ. LastMouseEvent makes enter and exit events alternate and also blocks a pressed
 * face after the pointer has left.
 */
#include "controls/buttonex.h"

#include "controls/skinsize.h"
#include "platform/ui/color.h"
#include "platform/ui/form.h"
#include "platform/ui/formloader.h"
#include "platform/ui/raster.h"
#include "platform/ui/systemcolor.h"
#include "platform/ui/uidrawing.h"

#include <QFontMetrics>
#include <QHash>

#include <utility>

namespace {

constexpr std::int32_t DefaultAppearance = 1;
constexpr std::uint32_t DefaultBackColor = ColorButtonFace;
constexpr std::int32_t DefaultBorderStyle = 1;
const QString DefaultCaption = QStringLiteral("ButtonEx1");
constexpr bool DefaultEnabled = true;
constexpr std::uint32_t DefaultForeColor = ColorButtonText;
constexpr std::int32_t DefaultMousePointer = 0;
constexpr std::int32_t DefaultPictureOffset = 0;
// Colours here hold blue in the high byte and red in the low one (0xBBGGRR), the reverse of QRgb.
constexpr std::uint32_t DefaultTransparentColor = 0xFF0000u;  // pure blue
constexpr std::int32_t DefaultValue = 1;                      // Up


// Tests the reference alone: a picture object that holds no image still counts as set.
bool IsSet(const PictureRef& picture) { return picture != nullptr; }

// The pointer code goes on as 16 bits; a value that does not fit gives the default pointer.
std::int16_t PointerCode(std::int32_t value)
{
    // The range test comes before the cast, since a bare cast would wrap: 40000 would turn into
    // -25536, here it gives 0.
    return value >= INT16_MIN && value <= INT16_MAX ? static_cast<std::int16_t>(value) : std::int16_t{0};
}

}  // namespace

// Without an image, Width and Height keep their last values, so callers test HasImage before they
// use them.
void PictureBox::Put(const PictureRef& picture)
{
    if (picture && picture->HasImage()) {
        Image = picture->Image();
        Width = Image.width();
        Height = Image.height();
    } else {
        Image = QImage();
    }
}

ButtonEx::ButtonEx(QWidget* parent, AmbientProperties ambient) : UserControl(parent, std::move(ambient))
{
    Initialize();
}

ButtonEx::~ButtonEx() = default;

// ---- Lifecycle ----

void ButtonEx::Initialize()
{
    // 1200 x 360 twips; the instance is not sited yet, so no Resize handling runs for it.
    SetInitialSize(QSize(PixelsFromTwips(1200), PixelsFromTwips(360)));
}

// Goes through the setters rather than the fields, so each side step (surface colours, access key,
// pointer) runs and PropertyChanged is emitted for each property. Value is set last, so the
// closing draw sees all the others.
void ButtonEx::InitProperties()
{
    SetAppearance(DefaultAppearance);
    SetBackColor(DefaultBackColor);
    SetBorderStyle(DefaultBorderStyle);
    SetCaption(DefaultCaption);
    SetEnabled(DefaultEnabled);
    SetForeColor(DefaultForeColor);
    SetFont(Ambient().Font);
    SetMouseIcon(::Picture::Empty());
    SetMousePointer(DefaultMousePointer);
    SetPicture(::Picture::Empty());
    SetPictureDisabled(::Picture::Empty());
    SetPictureDown(::Picture::Empty());
    SetPictureFocus(::Picture::Empty());
    SetPictureOffsetX(DefaultPictureOffset);
    SetPictureOffsetY(DefaultPictureOffset);
    SetPictureOver(::Picture::Empty());
    SetSkinDisabled(::Picture::Empty());
    SetSkinDown(::Picture::Empty());
    SetSkinFocus(::Picture::Empty());
    SetSkinOver(::Picture::Empty());
    SetSkinUp(::Picture::Empty());
    SetToolTipText(QString());
    SetTransparentColor(DefaultTransparentColor);
    SetValue(static_cast<ButtonState>(DefaultValue));
}

// The counterpart of InitProperties for stored data: the same setters in the same order, each with
// the stored value or the default handed to the bag. A missing font falls back to the ambient one,
// and the pictures have a null reference as their default.
void ButtonEx::ReadProperties(const PropertyBag& bag)
{
    const PictureRef unset;
    SetAppearance(bag.ReadInt(QStringLiteral("Appearance"), DefaultAppearance));
    SetBackColor(bag.ReadColor(QStringLiteral("BackColor"), DefaultBackColor));
    SetBorderStyle(bag.ReadInt(QStringLiteral("BorderStyle"), DefaultBorderStyle));
    SetCaption(bag.ReadText(QStringLiteral("Caption"), DefaultCaption));
    SetEnabled(bag.ReadBool(QStringLiteral("Enabled"), DefaultEnabled));
    SetForeColor(bag.ReadColor(QStringLiteral("ForeColor"), DefaultForeColor));
    SetFont(bag.ReadFont(QStringLiteral("Font"), Ambient().Font));
    SetMouseIcon(bag.ReadPicture(QStringLiteral("MouseIcon"), unset));
    SetMousePointer(bag.ReadInt(QStringLiteral("MousePointer"), DefaultMousePointer));
    SetPicture(bag.ReadPicture(QStringLiteral("Picture"), unset));
    SetPictureDisabled(bag.ReadPicture(QStringLiteral("PictureDisabled"), unset));
    SetPictureDown(bag.ReadPicture(QStringLiteral("PictureDown"), unset));
    SetPictureFocus(bag.ReadPicture(QStringLiteral("PictureFocus"), unset));
    SetPictureOffsetX(bag.ReadInt(QStringLiteral("PictureOffsetX"), DefaultPictureOffset));
    SetPictureOffsetY(bag.ReadInt(QStringLiteral("PictureOffsetY"), DefaultPictureOffset));
    SetPictureOver(bag.ReadPicture(QStringLiteral("PictureOver"), unset));
    SetSkinDisabled(bag.ReadPicture(QStringLiteral("SkinDisabled"), unset));
    SetSkinDown(bag.ReadPicture(QStringLiteral("SkinDown"), unset));
    SetSkinFocus(bag.ReadPicture(QStringLiteral("SkinFocus"), unset));
    SetSkinOver(bag.ReadPicture(QStringLiteral("SkinOver"), unset));
    SetSkinUp(bag.ReadPicture(QStringLiteral("SkinUp"), unset));
    SetToolTipText(bag.ReadText(QStringLiteral("ToolTipText"), QString()));
    SetTransparentColor(bag.ReadColor(QStringLiteral("TransparentColor"), DefaultTransparentColor));
    // Last on purpose: SetValue draws the face in the loaded state, with the pictures and skins
    // already in place. The number is cast unchecked, and a state unknown to the drawing switches
    // falls into their default branches.
    SetValue(static_cast<ButtonState>(bag.ReadInt(QStringLiteral("Value"), DefaultValue)));
}

// Names and defaults must match those in ReadProperties, otherwise a saved control loads
// differently.
void ButtonEx::WriteProperties(PropertyBag& bag) const
{
    bag.WriteInt(QStringLiteral("Appearance"), appearance_, DefaultAppearance);
    bag.WriteBool(QStringLiteral("Enabled"), enabled_, DefaultEnabled);
    bag.WriteColor(QStringLiteral("BackColor"), backColor_, DefaultBackColor);
    bag.WriteInt(QStringLiteral("BorderStyle"), borderStyle_, DefaultBorderStyle);
    bag.WriteText(QStringLiteral("Caption"), caption_, DefaultCaption);
    bag.WriteColor(QStringLiteral("ForeColor"), foreColor_, DefaultForeColor);
    bag.WriteFont(QStringLiteral("Font"), font_);
    bag.WritePicture(QStringLiteral("Picture"), picture_);
    bag.WritePicture(QStringLiteral("PictureDisabled"), pictureDisabled_);
    bag.WritePicture(QStringLiteral("PictureDown"), pictureDown_);
    bag.WritePicture(QStringLiteral("PictureFocus"), pictureFocus_);
    bag.WriteInt(QStringLiteral("PictureOffsetX"), pictureOffsetX_, DefaultPictureOffset);
    bag.WriteInt(QStringLiteral("PictureOffsetY"), pictureOffsetY_, DefaultPictureOffset);
    bag.WritePicture(QStringLiteral("PictureOver"), pictureOver_);
    bag.WriteColor(QStringLiteral("TransparentColor"), transparentColor_, DefaultTransparentColor);
    bag.WritePicture(QStringLiteral("MouseIcon"), mouseIcon_);
    bag.WriteInt(QStringLiteral("MousePointer"), mousePointer_, DefaultMousePointer);
    bag.WritePicture(QStringLiteral("SkinDisabled"), skinDisabled_);
    bag.WritePicture(QStringLiteral("SkinDown"), skinDown_);
    bag.WritePicture(QStringLiteral("SkinFocus"), skinFocus_);
    bag.WritePicture(QStringLiteral("SkinOver"), skinOver_);
    bag.WritePicture(QStringLiteral("SkinUp"), skinUp_);
    bag.WriteText(QStringLiteral("ToolTipText"), toolTipText_, QString());
    // Saves value_ and not CurrentState, so a face shown only because the pointer hovers is not
    // stored.
    bag.WriteInt(QStringLiteral("Value"), static_cast<std::int32_t>(value_), DefaultValue);
}

// ---- Properties ----

template <typename T, typename Step>
void ButtonEx::SetProperty(T& field, const std::type_identity_t<T>& newValue, const QString& name, Redraw redraw,
                           Step step)
{
    // The order matters. The step reads the field, so the field is stored first; the redraw uses
    // what the step changed (SetEnabled resets CurrentState there); listeners hear of the change
    // when the face is already up to date. There is no comparison with the old value, so setting
    // the same value again still redraws and emits. T is deduced from the field alone, which lets
    // newValue be any type that converts to it.
    field = newValue;
    step();
    if (redraw == Redraw::Face) DrawButton(CurrentState);
    emit PropertyChanged(name);
}

// For properties that need no step between the store and the redraw.
template <typename T>
void ButtonEx::SetProperty(T& field, const std::type_identity_t<T>& newValue, const QString& name, Redraw redraw)
{
    SetProperty(field, newValue, name, redraw, [] {});
}

void ButtonEx::SetAppearance(std::int32_t newValue)
{
    SetProperty(appearance_, newValue, QStringLiteral("Appearance"), Redraw::Face);
}

void ButtonEx::SetBackColor(std::uint32_t newValue)
{
    SetProperty(backColor_, newValue, QStringLiteral("BackColor"), Redraw::Face,
                [this] { SetSurfaceBackColor(backColor_); });
}

void ButtonEx::SetBorderStyle(std::int32_t newValue)
{
    SetProperty(borderStyle_, newValue, QStringLiteral("BorderStyle"), Redraw::Face);
}

// The access key is taken before the redraw and before PropertyChanged, so a listener finds
// caption and key in agreement.
void ButtonEx::SetCaption(const QString& newValue)
{
    SetProperty(caption_, newValue, QStringLiteral("Caption"), Redraw::Face, [this] { TakeAccessKeyFromCaption(); });
}

void ButtonEx::TakeAccessKeyFromCaption()
{
    // The first "&" not doubled names the access key ("" when it ends the caption); "&&" is a
    // literal ampersand. A caption without such an "&" keeps the key it had.
    for (qsizetype i = caption_.indexOf(u'&'); i >= 0; i = caption_.indexOf(u'&', i)) {
        // The bounds test keeps at() off the end when "&" is the last character.
        if (i + 1 < caption_.size() && caption_.at(i + 1) == u'&') {
            // Steps over both characters of the pair, so the second one is not mistaken for a new
            // marker. In "Save && E&xit" the search meets the pair at 5, goes on from 7, finds the
            // "&" at 9 and takes "x".
            i += 2;
            continue;
        }
        SetAccessKey(caption_.mid(i + 1, 1));
        break;
    }
}

// The property drives the widget's own enabled flag as well, so Qt stops sending input to a
// disabled button.
void ButtonEx::SetEnabled(bool newValue)
{
    SetProperty(enabled_, newValue, QStringLiteral("Enabled"), Redraw::Face, [this] {
        setEnabled(enabled_);
        // DrawSkin leaves CurrentState at Disabled while the control is off. Without this reset
        // the redraw that follows would ask for the Disabled face again.
        if (enabled_) CurrentState = ButtonState::Up;
    });
}

// The surface colour set here is provisional: DrawCaption sets it again on each draw and uses grey
// for border style 4, while foreColor_ keeps the value given.
void ButtonEx::SetForeColor(std::uint32_t newValue)
{
    SetProperty(foreColor_, newValue, QStringLiteral("ForeColor"), Redraw::Face,
                [this] { SetSurfaceForeColor(foreColor_); });
}

void ButtonEx::SetFont(const FontRef& newValue)
{
    SetProperty(font_, newValue, QStringLiteral("Font"), Redraw::Face, [this] {
        // A null font leaves the widget's font alone; DrawCaption then falls back to that font.
        if (font_) setFont(font_->ToQFont());
    });
}

void ButtonEx::SetMouseIcon(const PictureRef& newValue)
{
    // No redraw: the icon affects only the cursor, which ApplyPointer works out again from the
    // icon and the pointer code.
    SetProperty(mouseIcon_, newValue, QStringLiteral("MouseIcon"), Redraw::None, [this] { ApplyPointer(); });
}

void ButtonEx::SetMousePointer(std::int32_t newValue)
{
    SetProperty(mousePointer_, newValue, QStringLiteral("MousePointer"), Redraw::None, [this] {
        // Must precede ApplyPointer, which reads the 16-bit code in imgPicture and not
        // mousePointer_.
        imgPicture.MousePointer = PointerCode(mousePointer_);
        ApplyPointer();
    });
}

void ButtonEx::SetPicture(const PictureRef& newValue)
{
    SetProperty(picture_, newValue, QStringLiteral("Picture"), Redraw::Face, [this] { imgPicture.Put(picture_); });
}

// The pictures for single states only store their value. A new one shows at the next draw in that
// state, unlike Picture and the skins, which redraw at once.
void ButtonEx::SetPictureDisabled(const PictureRef& newValue)
{
    SetProperty(pictureDisabled_, newValue, QStringLiteral("PictureDisabled"), Redraw::None);
}

void ButtonEx::SetPictureDown(const PictureRef& newValue)
{
    SetProperty(pictureDown_, newValue, QStringLiteral("PictureDown"), Redraw::None);
}

void ButtonEx::SetPictureFocus(const PictureRef& New_PictureFocus)
{
    SetProperty(pictureFocus_, New_PictureFocus, QStringLiteral("PictureFocus"), Redraw::None);
}

void ButtonEx::SetPictureOffsetX(std::int32_t newValue)
{
    SetProperty(pictureOffsetX_, newValue, QStringLiteral("PictureOffsetX"), Redraw::Face);
}

void ButtonEx::SetPictureOffsetY(std::int32_t newValue)
{
    SetProperty(pictureOffsetY_, newValue, QStringLiteral("PictureOffsetY"), Redraw::Face);
}

void ButtonEx::SetPictureOver(const PictureRef& New_PictureOver)
{
    SetProperty(pictureOver_, New_PictureOver, QStringLiteral("PictureOver"), Redraw::None);
}

void ButtonEx::SetSkinDisabled(const PictureRef& newValue)
{
    SetProperty(skinDisabled_, newValue, QStringLiteral("SkinDisabled"), Redraw::Face);
}

void ButtonEx::SetSkinDown(const PictureRef& newValue)
{
    SetProperty(skinDown_, newValue, QStringLiteral("SkinDown"), Redraw::Face);
}

void ButtonEx::SetSkinFocus(const PictureRef& newValue)
{
    SetProperty(skinFocus_, newValue, QStringLiteral("SkinFocus"), Redraw::Face);
}

void ButtonEx::SetSkinOver(const PictureRef& newValue)
{
    SetProperty(skinOver_, newValue, QStringLiteral("SkinOver"), Redraw::Face);
}

// SkinUp decides whether skins are used at all. Setting it to null brings back the standard face,
// but the control keeps the size the last skin gave it.
void ButtonEx::SetSkinUp(const PictureRef& newValue)
{
    SetProperty(skinUp_, newValue, QStringLiteral("SkinUp"), Redraw::Face);
}

void ButtonEx::SetToolTipText(const QString& newValue)
{
    // The control window's own tooltip is the host's; the property goes to the picture box only.
    SetProperty(toolTipText_, newValue, QStringLiteral("ToolTipText"), Redraw::None,
                [this] { imgPicture.ToolTipText = toolTipText_; });
}

void ButtonEx::SetTransparentColor(std::uint32_t newValue)
{
    SetProperty(transparentColor_, newValue, QStringLiteral("TransparentColor"), Redraw::Face,
                [this] { SetMaskColor(transparentColor_); });
}

void ButtonEx::SetValue(ButtonState newValue)
{
    // The face is drawn in the new state, not in the current one.
    SetProperty(value_, newValue, QStringLiteral("Value"), Redraw::None, [this] { DrawButton(value_); });
}

void ButtonEx::ApplyPointer()
{
    // Code 0, which also stands for a value outside 16 bits, drops the control's own cursor, and
    // Qt then shows the parent's.
    if (imgPicture.MousePointer == 0) unsetCursor();
    else setCursor(CursorForMousePointer(imgPicture.MousePointer, mouseIcon_));
}

// ---- Faces ----

void ButtonEx::DrawButton(ButtonState state)
{
    // Once the exit event has been raised, a Down face is refused until the next enter event. The
    // return comes before anything is touched, so the old face and CurrentState both stay.
    if (LastMouseEvent == QLatin1String("MouseExit") && state == ButtonState::Down) return;
    // Background and shape mask are reset first, so that nothing of an earlier skin shows through
    // when the next face has another skin or none.
    SetBackground(IsBackgroundOpaque(), nullptr);
    ClearShapeMask();
    // Focus changes the face only while the ambient UserMode is on, and only through the focus
    // skin; the standard face ignores it.
    const bool focus = HasFocus && Ambient().UserMode;
    // SkinUp is required because DrawSkin falls back to it for a state without a skin of its own.
    // With Appearance 2 and only SkinDown set, the standard face is drawn.
    if (!skinUp_ || appearance_ != 2) DrawStandardButton(state);
    else DrawSkin(state, focus);
    // The picture follows the skin, which may have resized the control, and the caption follows
    // the picture, whose final position it needs.
    DrawPicture(state);
    DrawCaption(state);
    ApplyShapeMask();
}

void ButtonEx::DrawStandardButton(ButtonState state)
{
    SetBackground(true, nullptr);
    // Border styles 3 and 4 get a single thin edge, the others the full one.
    const bool thin = borderStyle_ == 3 || borderStyle_ == 4;
    const int raised = thin ? EdgeRaisedInner : EdgeRaised;
    const int sunken = thin ? EdgeSunkenOuter : EdgeSunken;
    const QRect all(0, 0, width(), height());
    switch (state) {
    // Down and Over draw an edge whatever the appearance. The resting face depends on it: 1 is
    // raised, 0 with border style 4 has a grey frame, and other combinations stay without an edge
    // until the pointer comes over them.
    case ButtonState::Down: DrawEdge(hDC(), all, sunken); break;
    case ButtonState::Over: DrawEdge(hDC(), all, raised); break;
    case ButtonState::Up:
        if (appearance_ == 1) {
            DrawEdge(hDC(), all, raised);
        } else if (appearance_ == 0 && borderStyle_ == 4) {
            // A one-pixel grey frame.
            const int w = width(), h = height();
            DrawLine(hDC(), 0, 0, w - 1, 0, ColorGrayText);
            DrawLine(hDC(), 0, 0, 0, h, ColorGrayText);
            DrawLine(hDC(), w - 1, 0, w - 1, h, ColorGrayText);
            DrawLine(hDC(), 0, h - 1, w - 1, h - 1, ColorGrayText);
        }
        break;
    default: break;
    }
    // Remembered so that a later redraw for a property or focus change repeats this face.
    CurrentState = state;
}

void ButtonEx::DrawSkin(ButtonState state, bool focus)
{
    // Disabled replaces the requested state in CurrentState too, whereas Focus only selects a
    // skin: a focused button at rest still counts as Up, so the mouse handling needs no extra
    // case.
    CurrentState = state;
    ButtonState skinState = state;
    if (!enabled_) {
        skinState = ButtonState::Disabled;
        CurrentState = ButtonState::Disabled;
    } else if (focus && state == ButtonState::Up) {
        skinState = ButtonState::Focus;
    }
    PictureRef skin = skinUp_;
    // A state without a skin of its own keeps SkinUp, so skin is not null after the switch.
    const auto pick = [&skin](const PictureRef& picture) {
        if (picture) skin = picture;
    };
    switch (skinState) {
    case ButtonState::Down: pick(skinDown_); break;
    case ButtonState::Over: pick(skinOver_); break;
    case ButtonState::Disabled: pick(skinDisabled_); break;
    case ButtonState::Focus: pick(skinFocus_); break;
    default: break;
    }
    SetBackground(false, skin);
    // A picture object without an image has no size or outline. Leaving here keeps the control's
    // size and leaves it without a mask.
    if (!skin->HasImage()) return;
    SetShapeMask(skin);
    // The skin gives the control its size.
    ResizeControl(ButtonPixelsOfSkin(skin->PixelWidth()), ButtonPixelsOfSkin(skin->PixelHeight()));
}

void ButtonEx::DrawPicture(ButtonState state)
{
    // Starts again from the base picture on each draw, since the last draw may have left another
    // state's picture in the box. A state picture replaces it only when set; one that is set but
    // holds no image empties the box, and nothing is drawn.
    imgPicture.Put(picture_);
    // Changes only this function's copy of the state. A disabled button therefore never gets the
    // pressed shift of the picture below.
    if (!enabled_) state = ButtonState::Disabled;
    const auto pick = [this](const PictureRef& picture) {
        if (picture) imgPicture.Put(picture);
    };
    switch (state) {
    case ButtonState::Down: pick(pictureDown_); break;
    case ButtonState::Over: pick(pictureOver_); break;
    case ButtonState::Disabled: pick(pictureDisabled_); break;
    case ButtonState::Focus: pick(pictureFocus_); break;
    default: break;
    }
    if (!imgPicture.HasImage()) return;
    const int margin = appearance_ == 2 ? 0 : 6;
    // Centred vertically but not above the margin. With a height of 24 and a picture 16 high, 12 -
    // 8 = 4 is raised to the margin of 6; Down then gives 7.
    int top = height() / 2 - imgPicture.Height / 2;
    if (top < margin) top = margin;
    int left = margin;
    if (state == ButtonState::Down) {
        ++left;
        ++top;
    }
    // The offsets are added after the margin limit, so a negative one can move the picture into
    // the margin: top 6 with offset -2 gives 4. The sum is kept in the box because DrawCaption
    // reads Left from it.
    imgPicture.Left = left + pictureOffsetX_;
    imgPicture.Top = top + pictureOffsetY_;
    DrawTransparent(hDC(), imgPicture, imgPicture.Left, imgPicture.Top, 0, 0, imgPicture.Width, imgPicture.Height,
                    transparentColor_);
}

void ButtonEx::DrawCaption(ButtonState state)
{
    // Set before the early return, so the surface colour is right even when there is no caption.
    // Border style 4 uses grey whatever ForeColor says.
    SetSurfaceForeColor(borderStyle_ == 4 ? ColorGrayText : foreColor_);
    if (caption_.isEmpty()) return;  // nothing to draw: no need to measure a font
    // Cancels the one-pixel shift that DrawPicture gives a pressed picture, so the caption does
    // not move sideways with it.
    const int p = IsSet(picture_) && state == ButtonState::Down ? -1 : 0;
    const QFont qfont = font_ ? font_->ToQFont() : font();
    // Measured against the drawing surface, so the metrics use the resolution the text is drawn
    // at.
    const QFontMetrics metrics(qfont, &hDC());
    const int tw = metrics.horizontalAdvance(caption_);
    const int th = metrics.height();
    const int w = width(), h = height();
    int x;
    if (imgPicture.HasImage()) {
        const int right = imgPicture.Left + p + imgPicture.Width;
        // Centres the text between the picture's right edge and the control's. With a control 80
        // wide, text 30 wide and a picture 16 wide at 6, right is 22 and x is 51 - 15 = 36.
        // Pressed, the picture is at 7 and p is -1, so right is still 22.
        x = (w + right) / 2 - tw / 2;
    } else {
        x = w / 2 - tw / 2 + p;
    }
    // A pressed caption moves down by one pixel only.
    const int y = h / 2 - th / 2 + (state == ButtonState::Down ? 1 : 0);
    DrawPrefixText(hDC(), x, y, caption_, qfont, SurfaceForeColor(), !enabled_);
}

void ButtonEx::DrawTransparent(QImage& destination, const PictureBox& source, int x, int y, int sx, int sy, int width,
                               int height, std::uint32_t keyColor)
{
    if (source.Image.isNull()) return;
    std::uint32_t key = keyColor;
    // Tested before the colour is translated, because this value is a request and not a colour. A
    // picture only one pixel wide or high has no pixel (1, 1) and gets key 0, black.
    if (keyColor == 0xFFFFFFFFu) {
        // -1: the picture keys itself with the colour of its pixel (1, 1).
        key = source.Image.width() > 1 && source.Image.height() > 1 ? BgrFromRgb(source.Image.pixel(1, 1)) : 0;
    } else {
        key = TranslateColor(keyColor);
    }
    MaskedCopy(destination, x, y, width, height, source.Image, sx, sy, key);
}

// Removes the rectangle of DrawHighlight by drawing the whole face again over it.
void ButtonEx::ClearHighlight() { DrawButton(CurrentState); }

void ButtonEx::DrawHighlight()
{
    // Drawn straight onto the surface and not recorded in CurrentState, so the next DrawButton
    // that draws a face replaces it.
    DrawFocusRect(hDC(), QRect(0, 0, width(), height()));
    Refresh();
}

// Unlike update(), repaint() paints before it returns.
void ButtonEx::Refresh() { repaint(); }

// A new size resets the face to Up, even if it was pressed or hovered. With a skin in use, the
// draw asks for the skin's size again.
void ButtonEx::HandleResize() { DrawButton(ButtonState::Up); }

void ButtonEx::HandleClick() { RaiseEventByName(ButtonEvent::Click); }

// The access key counts as a click: listeners cannot tell it from the mouse.
void ButtonEx::HandleAccessKeyPress() { RaiseEventByName(ButtonEvent::Click); }

void ButtonEx::HandleGotFocus()
{
    // Set before the draw, which reads HasFocus to choose the focus skin.
    HasFocus = true;
    DrawButton(CurrentState);
}

void ButtonEx::HandleLostFocus()
{
    HasFocus = false;
    DrawButton(CurrentState);
}

void ButtonEx::AmbientChanged(const QString& name)
{
    // Being the form's default button looks the same as having the focus. Both write HasFocus, so
    // the latest notice decides.
    if (name != QLatin1String("DisplayAsDefault")) return;
    HasFocus = Ambient().DisplayAsDefault;
    DrawButton(CurrentState);
}

void ButtonEx::HandleMouseMove(std::int16_t button, std::int16_t shift, int x, int y)
{
    // The first move while no leave poll runs only starts the poll. It still raises MouseEnter
    // below, which lifts the block on the Down face; a pointer that comes back with the left
    // button held therefore shows Down from the second move on.
    if (Ambient().UserMode && !IsLeavePollRunning()) {
        StartLeavePoll();  // this move draws nothing
    } else if (button == 0 && CurrentState != ButtonState::Over) {
        // The comparison with CurrentState spares a full redraw for each move within the same
        // face.
        DrawButton(ButtonState::Over);
    } else if (button == 1 && CurrentState != ButtonState::Down) {
        DrawButton(ButtonState::Down);
    }
    // Moves can arrive from outside the control while a button is held, because Qt then keeps the
    // mouse grabbed. Those raise no event here, though the face above may still change.
    if (x >= 0 && x <= width() && y >= 0 && y <= height()) {
        RaiseEventByName(ButtonEvent::MouseEnter);
        RaiseEventByName(ButtonEvent::MouseMove, {button, shift, TwipsFromPixels(x), TwipsFromPixels(y)});
    }
}

void ButtonEx::HandleMouseDown(std::int16_t button, std::int16_t shift, int x, int y)
{
    if (button == 1) {
        // Worked out before the draw, which sets CurrentState to Down. A press on an Up or Over
        // face gives Down; a press on a face already Down gives Up. The field is written directly,
        // so PropertyChanged is not emitted.
        value_ = CurrentState == ButtonState::Down ? ButtonState::Up : ButtonState::Down;
        DrawButton(ButtonState::Down);
    }
    RaiseEventByName(ButtonEvent::MouseDown, {button, shift, TwipsFromPixels(x), TwipsFromPixels(y)});
}

void ButtonEx::HandleMouseUp(std::int16_t button, std::int16_t shift, int x, int y)
{
    // Goes back to Up even with the pointer still over the control; the next move without a button
    // then draws Over.
    if (button == 1) DrawButton(ButtonState::Up);
    RaiseEventByName(ButtonEvent::MouseUp, {button, shift, TwipsFromPixels(x), TwipsFromPixels(y)});
}

void ButtonEx::HandlePointerLeft()
{
    // Raised before the draw, so LastMouseEvent already blocks Down faces; the Up face that
    // follows passes that test.
    RaiseEventByName(ButtonEvent::MouseExit);
    if (CurrentState != ButtonState::Up) DrawButton(ButtonState::Up);
}

void ButtonEx::RaiseEventByName(ButtonEvent event, const ButtonEventArgs& args)
{
    // Only the three mouse events with a position use args, whose coordinates the handlers have
    // converted to twips.
    switch (event) {
    case ButtonEvent::Click: emit Click(); break;
    case ButtonEvent::MouseDown: emit MouseDown(args.Button, args.Shift, args.X, args.Y); break;
    case ButtonEvent::MouseMove: emit MouseMove(args.Button, args.Shift, args.X, args.Y); break;
    case ButtonEvent::MouseUp: emit MouseUp(args.Button, args.Shift, args.X, args.Y); break;
    // The boundary events alternate: each is raised once per crossing of the control's edge.
    case ButtonEvent::MouseEnter:
        // Handlers may raise this on each move: after the first one LastMouseEvent matches and
        // nothing is emitted until an exit comes between.
        if (LastMouseEvent != QLatin1String("MouseEnter")) emit MouseEnter();
        LastMouseEvent = QStringLiteral("MouseEnter");
        break;
    case ButtonEvent::MouseExit:
        if (LastMouseEvent != QLatin1String("MouseExit")) emit MouseExit();
        LastMouseEvent = QStringLiteral("MouseExit");
        break;
    }
}

// ---- Published names and help ----

const QStringList& ButtonEx::PropertyNames()
{
    // Built once, on the first call, and shared by reference. It also lists hDC and hWnd, which
    // are not among the stored properties.
    static const QStringList names{
        "Appearance",      "BackColor",      "BorderStyle",    "Caption",      "Enabled",     "ForeColor",
        "Font",            "hDC",            "hWnd",           "MouseIcon",    "MousePointer", "Picture",
        "PictureDisabled", "PictureDown",    "PictureFocus",   "PictureOffsetX", "PictureOffsetY", "PictureOver",
        "SkinDisabled",    "SkinDown",       "SkinFocus",      "SkinOver",     "SkinUp",      "ToolTipText",
        "TransparentColor", "Value"};
    return names;
}

QString ButtonEx::HelpText(const QString& member)
{
    static const QHash<QString, QString> texts{
        {"Appearance", "Returns/sets whether or not the control is painted with 3-D effects."},
        {"BackColor", "Returns/sets the background color used to display text and graphics in the control."},
        {"Caption", "Returns/sets the text displayed in the control."},
        {"Enabled", "Returns/sets a value that determines whether an object can respond to user-generated events."},
        {"ForeColor", "Returns/sets the foreground color used to display text and graphics in the control."},
        {"Font", "Returns/sets a Font object used to display text in the control."},
        {"MouseIcon", "Returns/sets a custom mouse icon."},
        {"MousePointer", "Returns/sets the type of mouse pointer displayed when over part of the control."},
        {"Picture", "Returns/sets a graphic to be displayed in the control."},
        {"PictureDisabled", "Returns/sets a graphic to be displayed in the control for the disabled state."},
        {"PictureOffsetX", "Returns/sets the horizontal offset for displaying the picture."},
        {"PictureOffsetY", "Returns/sets the vertical offset for displaying the picture."},
        {"SkinDisabled", "Returns/sets a graphic to be displayed for the control when it is disabled."},
        {"SkinDown", "Returns/sets a graphic to be displayed for the control the mouse has been pressed over it."},
        {"SkinFocus", "Returns/sets a graphic to be displayed for the control when it default."},
        {"SkinOver", "Returns/sets a graphic to be displayed for the control when the mouse is over it."},
        {"SkinUp", "Returns/sets a graphic to be displayed for the control."},
        {"ToolTipText", "Returns/sets the text displayed when the mouse cursor is over the control."},
        {"TransparentColor", "Returns/sets the color of the Picture property to make transparent."},
        {"Click", "Occurs when the user presses and then releases a mouse button over the control."},
        {"MouseDown", "Occurs when the user presses the mouse button while the control has the focus."},
        {"MouseEnter", "Occurs when the user moves the mouse over the control after MouseExit event."},
        {"MouseExit", "Occurs when the user moves the mouse out of the control after MouseEnter event."},
        {"MouseMove", "Occurs when the user moves the mouse."},
        {"MouseUp", "Occurs when the user releases the mouse button while the control has the focus."},
    };
    // Covers events as well as properties. A name without an entry, such as "BorderStyle", gives
    // an empty string.
    return texts.value(member);
}

// ---- Creation from design data ----

ButtonEx* LoadButtonEx(const ControlDesign& design, QWidget* container, const AmbientProperties& ambient)
{
    // The container becomes the Qt parent and deletes the button with itself; without a container
    // the caller owns it.
    auto* button = new ButtonEx(container, ambient);
    // Comes before the size below, because loading a skin resizes the control.
    button->ReadProperties(design.Properties);
    button->move(design.Left, design.Top);
    // A design without a positive width and height keeps the size that the constructor or the skin
    // gave.
    if (design.Width > 0 && design.Height > 0) button->ResizeControl(design.Width, design.Height);
    // This tooltip belongs to the widget itself and is separate from the ToolTipText property
    // loaded above.
    button->setToolTip(design.ToolTip);
    // Needed for visible buttons too: Qt keeps a child added to a window already on screen hidden
    // until it is shown.
    button->setVisible(design.Visible);
    return button;
}

void RegisterButtonEx(ControlKinds& kinds)
{
    // The function is stored and run once for each button the form creates. It captures nothing,
    // so it may outlive this call.
    kinds.Register(ControlKind::Button, [](const ControlDesign& design, QWidget* container, Form& form) {
        AmbientProperties ambient;
        // The form's font becomes the ambient one, which ReadProperties uses for a design that
        // names no font.
        ambient.Font = Font::FromQFont(form.font());
        return LoadButtonEx(design, container, ambient);
    });
}
