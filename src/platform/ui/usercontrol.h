#pragma once

#include "platform/ui/picture.h"
#include "platform/ui/usercontrolhost.h"

#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

class QShortcut;
class QTimer;

// The host side of a user control: a child window with its own persistent drawing, a shape cut
// by a mask picture, an access key and a leave poll. It turns the window system's events into the
// control's own terms (button and shift codes, pixels of the control) and hands them to the
// handlers below, which a control overrides.
class UserControl : public QWidget {
    Q_OBJECT

public:
    explicit UserControl(QWidget* parent = nullptr, AmbientProperties ambient = {});
    ~UserControl() override;

    // The container's values.
    const AmbientProperties& Ambient() const { return ambient_; }
    // Replaces the ambient values without a notice (the host's own state).
    void SetAmbient(const AmbientProperties& ambient) { ambient_ = ambient; }

    // The persistent drawing: ARGB32, the client size. Painting shows it as it is.
    QImage& hDC() { return surface_; }
    QWidget* hWnd() { return this; }

    // The surface's colours (0x00BBGGRR or a system colour) and its mask colour.
    void SetSurfaceBackColor(std::uint32_t bgr) { surfaceBackColor_ = bgr; }
    void SetSurfaceForeColor(std::uint32_t bgr) { surfaceForeColor_ = bgr; }
    std::uint32_t SurfaceForeColor() const { return surfaceForeColor_; }
    void SetMaskColor(std::uint32_t bgr) { maskColor_ = bgr; }

    // The background picture shown under the drawing, and whether the surface is opaque.
    const PictureRef& BackgroundPicture() const { return backgroundPicture_; }
    bool IsBackgroundOpaque() const { return backOpaque_; }

    // The key that raises AccessKeyPress with Alt; "" for none.
    const QString& AccessKey() const { return accessKey_; }

    // The leave poll follows the pointer from the control's first move until it is found outside
    // the rectangle. Its timer ticks only where no event can tell: after a leave event that found
    // the pointer still inside the rectangle (under a window on top, in a cut corner, on the W or
    // H edge), until the pointer is outside or back on the control.
    bool IsLeavePollRunning() const { return leavePollRunning_; }
    bool IsLeavePollTicking() const;
    int LeavePollInterval() const;

    // The host's setting of the control's size: runs Resized when the size changes.
    void ResizeControl(int width, int height);

protected:
    // Sizes a control that is not sited yet: no Resized for it.
    void SetInitialSize(const QSize& size);

    // Clears the drawing to the back colour (or see-through), then lays the background picture on it.
    void ClearSurface();
    void SetBackground(bool opaque, const PictureRef& picture);

    // The shape to cut: the picture's pixels that are neither the mask colour (-1: no key) nor
    // see-through. A null or empty picture gives the whole rectangle. The window system gets the
    // shape at ApplyShapeMask, and only when it changed.
    void SetShapeMask(const PictureRef& picture);
    void ClearShapeMask() { shapeMask_ = QRegion(); }
    void ApplyShapeMask();

    void SetAccessKey(const QString& key);

    // Starts the poll that looks for the pointer leaving the control's rectangle.
    void StartLeavePoll() { leavePollRunning_ = true; }

    // The control's handlers. Buttons: left 1, right 2, middle 4; shift keys: shift 1, ctrl 2,
    // alt 4; positions in the control's pixels.
    virtual void HandleMouseMove(std::int16_t button, std::int16_t shift, int x, int y);
    virtual void HandleMouseDown(std::int16_t button, std::int16_t shift, int x, int y);
    virtual void HandleMouseUp(std::int16_t button, std::int16_t shift, int x, int y);
    virtual void HandleClick();           // a left press and release over the control
    virtual void HandleAccessKeyPress();
    virtual void HandleGotFocus();
    virtual void HandleLostFocus();
    virtual void HandlePointerLeft();     // the leave poll found the pointer outside and stopped
    virtual void HandleResize();          // the size changed; the drawing is new and see-through

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool IsPointerInside(const QPoint& at) const;
    bool TestLeave(const QPoint& at);
    void PollLeave();
    void RunResize();

    AmbientProperties ambient_;
    QImage surface_;
    bool backOpaque_ = true;
    PictureRef backgroundPicture_;
    std::uint32_t surfaceBackColor_ = 0;
    std::uint32_t surfaceForeColor_ = 0;
    std::uint32_t maskColor_ = 0;
    QString accessKey_;
    QShortcut* accessShortcut_ = nullptr;
    QTimer* leavePoll_ = nullptr;
    bool leavePollRunning_ = false;  // following the pointer; the timer ticks only while this holds
    QRegion shapeMask_;          // the shape of the face being drawn; empty: the whole rectangle
    PictureRef maskSource_;      // the picture maskRegion_ was worked out from, with its mask colour
    std::uint32_t maskSourceColor_ = 0;
    QRegion maskRegion_;
    QSize handledSize_;          // the size the Resize handling last ran for
};

// Pointer positions in twips, the unit of the controls' events: 15 to a pixel.
inline float TwipsFromPixels(int pixels) { return static_cast<float>(pixels * TwipsPerPixel); }
