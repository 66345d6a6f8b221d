#pragma once

#include "platform/ui/designdata.h"
#include "platform/ui/font.h"
#include "platform/ui/picture.h"
#include "platform/ui/propertybag.h"
#include "platform/ui/usercontrol.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <type_traits>

class ControlKinds;

// The face states of a ButtonEx; Value and CurrentState hold them.
enum class ButtonState : std::int32_t { Down = 0, Up = 1, Over = 2, Disabled = 3, Focus = 4 };

// The hidden picture box of a ButtonEx: never shown, sized to the picture put into it. It is the
// source of the picture laid over the face, and its place and width tell the caption where that lies.
struct PictureBox {
    QImage Image;        // its drawing; null while it holds no image
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::int16_t MousePointer = 0;
    QString ToolTipText;

    bool HasImage() const { return !Image.isNull(); }
    void Put(const PictureRef& picture);
};

// The six events of a ButtonEx, in their order.
enum class ButtonEvent { Click, MouseDown, MouseEnter, MouseExit, MouseMove, MouseUp };

// The arguments of the pointer events: buttons (left 1, right 2, middle 4), shift keys (shift 1,
// ctrl 2, alt 4) and the position in twips.
struct ButtonEventArgs {
    std::int16_t Button = 0;
    std::int16_t Shift = 0;
    float X = 0;
    float Y = 0;
};

// The skinned push button of every window: a child window with its own persistent drawing. It
// draws itself as drawn edges or as skin pictures that give it its size and shape, follows the
// pointer with the host's leave poll and raises its six events synchronously as signals.
class ButtonEx : public UserControl {
    Q_OBJECT

public:
    // Creates the instance with every field zeroed and runs Initialize. The host then calls
    // ReadProperties (design data) or InitProperties (a new instance without stored values).
    explicit ButtonEx(QWidget* parent = nullptr, AmbientProperties ambient = {});
    ~ButtonEx() override;

    // Lifecycle calls of the host.
    void Initialize();
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The 26 properties in the order of the control's interface; every setter but those of the
    // two read-only handles ends with PropertyChanged(name).
    std::int32_t Appearance() const { return appearance_; }
    void SetAppearance(std::int32_t newValue);
    std::uint32_t BackColor() const { return backColor_; }
    void SetBackColor(std::uint32_t newValue);
    std::int32_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(std::int32_t newValue);
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& newValue);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool newValue);
    std::uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(std::uint32_t newValue);
    const FontRef& Font() const { return font_; }
    void SetFont(const FontRef& newValue);
    const PictureRef& MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const PictureRef& newValue);
    std::int32_t MousePointer() const { return mousePointer_; }
    void SetMousePointer(std::int32_t newValue);
    const PictureRef& Picture() const { return picture_; }
    void SetPicture(const PictureRef& newValue);
    const PictureRef& PictureDisabled() const { return pictureDisabled_; }
    void SetPictureDisabled(const PictureRef& newValue);
    const PictureRef& PictureDown() const { return pictureDown_; }
    void SetPictureDown(const PictureRef& newValue);
    const PictureRef& PictureFocus() const { return pictureFocus_; }
    void SetPictureFocus(const PictureRef& New_PictureFocus);
    std::int32_t PictureOffsetX() const { return pictureOffsetX_; }
    void SetPictureOffsetX(std::int32_t newValue);
    std::int32_t PictureOffsetY() const { return pictureOffsetY_; }
    void SetPictureOffsetY(std::int32_t newValue);
    const PictureRef& PictureOver() const { return pictureOver_; }
    void SetPictureOver(const PictureRef& New_PictureOver);
    const PictureRef& SkinDisabled() const { return skinDisabled_; }
    void SetSkinDisabled(const PictureRef& newValue);
    const PictureRef& SkinDown() const { return skinDown_; }
    void SetSkinDown(const PictureRef& newValue);
    const PictureRef& SkinFocus() const { return skinFocus_; }
    void SetSkinFocus(const PictureRef& newValue);
    const PictureRef& SkinOver() const { return skinOver_; }
    void SetSkinOver(const PictureRef& newValue);
    const PictureRef& SkinUp() const { return skinUp_; }
    void SetSkinUp(const PictureRef& newValue);
    const QString& ToolTipText() const { return toolTipText_; }
    void SetToolTipText(const QString& newValue);
    std::uint32_t TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(std::uint32_t newValue);
    ButtonState Value() const { return value_; }
    void SetValue(ButtonState newValue);

    // Public methods.
    void ClearHighlight();
    void DrawHighlight();
    void Refresh();

    // The host's notice that one of its ambient values changed; only "DisplayAsDefault" counts.
    void AmbientChanged(const QString& name);

    // Read access to the member fields and the children, for the host and tests.
    const QString& GetLastMouseEvent() const { return LastMouseEvent; }
    ButtonState GetCurrentState() const { return CurrentState; }
    bool GetHasFocus() const { return HasFocus; }
    const PictureBox& PictureBoxChild() const { return imgPicture; }

    // Published names and help texts.
    static const QStringList& PropertyNames();   // the 26, in order
    static QString HelpText(const QString& member);  // "" for a member without one

signals:
    void Click();
    void MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void MouseEnter();
    void MouseExit();
    void MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // The change notice: the design data of this instance needs saving.
    void PropertyChanged(const QString& name);

protected:
    // The host's events.
    void HandleMouseMove(std::int16_t button, std::int16_t shift, int x, int y) override;
    void HandleMouseDown(std::int16_t button, std::int16_t shift, int x, int y) override;
    void HandleMouseUp(std::int16_t button, std::int16_t shift, int x, int y) override;
    void HandleClick() override;
    void HandleAccessKeyPress() override;
    void HandleGotFocus() override;
    void HandleLostFocus() override;
    void HandlePointerLeft() override;  // the leave poll found the pointer outside
    void HandleResize() override;

private:
    // The one shape of the setters: store the value, run the property's own step, redraw the
    // face in CurrentState when asked, then tell the host under the property's name.
    enum class Redraw : bool { None, Face };
    template <typename T, typename Step>
    void SetProperty(T& field, const std::type_identity_t<T>& newValue, const QString& name, Redraw redraw, Step step);
    template <typename T>
    void SetProperty(T& field, const std::type_identity_t<T>& newValue, const QString& name, Redraw redraw);
    void TakeAccessKeyFromCaption();

    // Faces.
    void DrawButton(ButtonState state);
    void DrawStandardButton(ButtonState state);
    void DrawSkin(ButtonState state, bool focus);
    void DrawPicture(ButtonState state);
    void DrawCaption(ButtonState state);
    void DrawTransparent(QImage& destination, const PictureBox& source, int x, int y, int sx, int sy, int width,
                         int height, std::uint32_t keyColor);

    // Events.
    void RaiseEventByName(ButtonEvent event, const ButtonEventArgs& args = ButtonEventArgs());
    void ApplyPointer();

    // Member fields, in their order, then one backing field per stored property.
    QString LastMouseEvent;
    ButtonState CurrentState = ButtonState::Down;
    bool HasFocus = false;
    std::int32_t appearance_ = 0;
    std::uint32_t backColor_ = 0;
    std::int32_t borderStyle_ = 0;
    QString caption_;
    bool enabled_ = false;
    std::uint32_t foreColor_ = 0;
    FontRef font_;
    PictureRef mouseIcon_;
    std::int32_t mousePointer_ = 0;
    PictureRef picture_;
    PictureRef pictureDisabled_;
    PictureRef pictureDown_;
    PictureRef pictureFocus_;
    std::int32_t pictureOffsetX_ = 0;
    std::int32_t pictureOffsetY_ = 0;
    PictureRef pictureOver_;
    PictureRef skinDisabled_;
    PictureRef skinDown_;
    PictureRef skinFocus_;
    PictureRef skinOver_;
    PictureRef skinUp_;
    QString toolTipText_;
    std::uint32_t transparentColor_ = 0;
    ButtonState value_ = ButtonState::Down;

    // Child object; the other, the leave poll, is the host's.
    PictureBox imgPicture;
};

// Creates a ButtonEx in its container from the window's design data: Initialize, ReadProperties
// with the stored values, then the host's own place, size, tooltip and visibility.
ButtonEx* LoadButtonEx(const ControlDesign& design, QWidget* container, const AmbientProperties& ambient = {});

// Teaches a window loader the button kind of the design data: each button gets the window's font
// as its ambient font.
void RegisterButtonEx(ControlKinds& kinds);
