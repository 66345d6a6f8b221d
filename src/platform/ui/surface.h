#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

// A picture surface: a child window that keeps its drawing in a back buffer (persistent drawing),
// with an optional picture of its own and a back colour (0x00BBGGRR). Everything draws on the back
// buffer; Refresh shows it. A sheet's back buffer holds the pixels of its loaded picture, so
// masked copies and Pixel read the picture.
class Surface : public QWidget {
    Q_OBJECT

public:
    explicit Surface(QWidget* parent = nullptr);

    // The back colour that clearing fills the buffer with where the picture does not reach. Setting
    // it clears the drawing.
    void SetBackColor(std::uint32_t bgr);
    std::uint32_t BackColor() const { return backColor_; }

    // When on, the surface takes the size of every picture it is given.
    void SetAutoSize(bool on);
    bool AutoSize() const { return autoSize_; }

    // Replaces the surface's own picture and clears the drawing so that it shows. A null image
    // removes the picture.
    void SetPicture(const QImage& picture);
    // SetPicture with a picture read when it is first needed (at once when the surface sizes
    // itself to it), for a sheet that may never be shown or drawn from.
    void SetPictureLater(std::function<QImage()> read);
    const QImage& Picture() const;

    // Loads a picture file into the surface (read whole and checked, see ReadPictureFile). On
    // failure the surface is left as it was and the reason, with the path, goes to *error.
    bool LoadPicture(const QString& path, QString* error = nullptr);

    // Sizes the surface and its back buffer; what was drawn stays where it fits.
    void SetSize(int width, int height);

    // Erases the drawing: back colour, then the own picture from the origin.
    void Clear();

    // Draws the one-pixel column x from row top to row bottom (both included) in colour bgr
    // (0x00BBGGRR). Shows at the next repaint.
    void DrawVerticalLine(int x, int top, int bottom, std::uint32_t bgr);

    // Opaque copy of the w x h rectangle at (sx, sy) of a picture to (x, y). Shows at the next repaint.
    void PaintPicture(const QImage& picture, int x, int y, int w, int h, int sx, int sy);

    // Lays the w x h block at (sx, sy) of source's drawing over (x, y), leaving every pixel whose
    // source pixel equals keyBgr. Shows at the next repaint.
    void MaskedCopy(int x, int y, int w, int h, const Surface& source, int sx, int sy, std::uint32_t keyBgr);

    // The colour of a pixel of the drawing as 0x00BBGGRR; 0xFFFFFFFF outside the surface.
    std::uint32_t Pixel(int x, int y) const;

    // Schedules a repaint of the window from the back buffer. Requests made within one handler
    // are coalesced into one repaint when control returns to the event loop.
    void Refresh();

    // The back buffer (QImage::Format_RGB32), for raster drawing and for tests.
    QImage& Image() { return Drawing(); }
    const QImage& Image() const { return Buffer(); }

signals:
    void MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FitBuffer(int width, int height);
    // Makes the drawing the cleared one: back colour, then the own picture from the origin.
    void ClearBuffer();
    // The back buffer, made (cleared) first if it has not been since the last clear.
    const QImage& Buffer() const;
    // The back buffer, to draw on.
    QImage& Drawing();
    // The own picture, read first if it is still to be read.
    const QImage& OwnPicture() const;

    mutable QImage image_;  // null until made: a cleared buffer is filled when first needed
    QSize bufferSize_{1, 1};
    bool blank_ = true;  // nothing drawn since the last clear
    mutable QImage picture_;
    mutable std::function<QImage()> readPicture_;  // the own picture, still to be read
    std::uint32_t backColor_ = 0x00FFFFFF;
    bool autoSize_ = false;
};
