#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QEventLoop;

// A frameless top-level window of fixed size, drawn entirely by its own face. It is centred on the
// screen when first shown, can be shown modally with a nested event loop that runs until it is
// hidden or unloaded, and is dragged by its title strip.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    // Lets the strip drag the window: any button going down stores the drag start; moving with the
    // left button held moves the window by the pointer's offset from it.
    void SetTitleStrip(QWidget* strip);

    // Shows the window modally over its owner and returns when it is hidden or unloaded.
    void ShowModal();

    void CentreOnScreen();

    // The window's face: a back colour (0x00BBGGRR) under a picture drawn from the origin.
    void SetBackColor(std::uint32_t bgr);
    void SetPicture(const QImage& picture);

    // The drag state of the title strip: where a button last went down on it, and whether the left
    // button was held at the last pointer move over it (1) or not (0).
    int DragStartX = 0;
    int DragStartY = 0;
    std::int16_t DragButton = 0;

protected:
    // The window is being closed by the window system (its close command, the session ending):
    // the window's own step before it goes; setting cancel keeps it open.
    virtual void QueryUnload(bool& cancel);

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> titleStrip_;
    bool shownOnce_ = false;
    QEventLoop* modalLoop_ = nullptr;
    QImage picture_;
};

// Shows a window modally until it hides itself; the window that was active before gets the keys
// back. False when the program is closing: the window is still open as the modal show ends, or it
// was closed together with its owner. Its caller should then ask nothing more.
bool ShowUntilClosed(Form& window);

// Whether a window is shown modally now, over every other window of the program.
bool ModalWindowShown();
