#include "platform/ui/surface.h"

#include "platform/ui/color.h"
#include "platform/ui/picture.h"
#include "platform/ui/raster.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

Surface::Surface(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::SetBackColor(std::uint32_t bgr)
{
    backColor_ = bgr;
    Clear();  // the buffer takes the new colour at once, the starting buffer too
}

void Surface::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_ && !OwnPicture().isNull()) SetSize(picture_.width(), picture_.height());
}

void Surface::SetPicture(const QImage& picture)
{
    readPicture_ = nullptr;
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    if (autoSize_ && !picture_.isNull()) {
        // The drawing is cleared below, so the old one is not carried over to the new size: the
        // buffer takes the picture's size before the widget does.
        bufferSize_ = picture_.size();
        resize(bufferSize_);
    }
    Clear();
}

void Surface::SetPictureLater(std::function<QImage()> read)
{
    // A surface that takes its picture's size needs the picture now.
    if (autoSize_) {
        SetPicture(read());
        return;
    }
    readPicture_ = std::move(read);
    picture_ = QImage();
    Clear();
}

const QImage& Surface::Picture() const { return OwnPicture(); }

const QImage& Surface::OwnPicture() const
{
    if (readPicture_) {
        const QImage read = std::exchange(readPicture_, nullptr)();
        picture_ = read.isNull() ? QImage() : read.convertToFormat(QImage::Format_RGB32);
    }
    return picture_;
}

bool Surface::LoadPicture(const QString& path, QString* error)
{
    QString fault;
    bool missing = false;
    const QImage loaded = ReadPictureFile(path, &fault, &missing);
    if (loaded.isNull()) {
        if (error) {
            *error = missing ? QStringLiteral("The picture %1 is missing.").arg(path)
                             : QStringLiteral("Cannot read the picture %1: %2").arg(path, fault);
        }
        return false;
    }
    SetPicture(loaded);
    return true;
}

void Surface::SetSize(int width, int height)
{
    resize(width, height);
    FitBuffer(width, height);
}

void Surface::FitBuffer(int width, int height)
{
    const QSize size(std::max(width, 1), std::max(height, 1));
    if (size == bufferSize_) return;
    if (blank_) {
        // Nothing drawn yet: the buffer is the cleared one at the new size, made when needed.
        bufferSize_ = size;
        ClearBuffer();
        return;
    }
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(RgbFromBgr(backColor_));
    const QImage& own = OwnPicture();
    if (!own.isNull()) OpaqueCopy(grown, 0, 0, own.width(), own.height(), own, 0, 0);
    OpaqueCopy(grown, 0, 0, image_.width(), image_.height(), image_, 0, 0);
    image_ = std::move(grown);
    bufferSize_ = size;
}

void Surface::Clear()
{
    ClearBuffer();
    update();
}

void Surface::ClearBuffer()
{
    // Made when first looked at, so that a hidden sheet sized and given its picture at start-up
    // is filled once, if ever.
    blank_ = true;
    image_ = QImage();
}

const QImage& Surface::Buffer() const
{
    if (!image_.isNull()) return image_;
    const QImage& own = OwnPicture();
    if (!own.isNull() && own.size() == bufferSize_) {
        // A picture that covers the whole drawing is the buffer: it shares the picture's pixels
        // until the first thing is drawn on it (QImage copies them then), so a sheet that is only
        // drawn from holds them once.
        image_ = own;
    } else {
        image_ = QImage(bufferSize_, QImage::Format_RGB32);
        image_.fill(RgbFromBgr(backColor_));
        if (!own.isNull()) OpaqueCopy(image_, 0, 0, own.width(), own.height(), own, 0, 0);
    }
    return image_;
}

QImage& Surface::Drawing()
{
    Buffer();
    blank_ = false;
    return image_;
}

void Surface::DrawVerticalLine(int x, int top, int bottom, std::uint32_t bgr)
{
    if (bottom < top) std::swap(top, bottom);
    FillRect(Drawing(), x, top, 1, bottom - top + 1, bgr);
}

void Surface::PaintPicture(const QImage& picture, int x, int y, int w, int h, int sx, int sy)
{
    OpaqueCopy(Drawing(), x, y, w, h, picture, sx, sy);
}

void Surface::MaskedCopy(int x, int y, int w, int h, const Surface& source, int sx, int sy, std::uint32_t keyBgr)
{
    ::MaskedCopy(Drawing(), x, y, w, h, source.Buffer(), sx, sy, keyBgr);
}

std::uint32_t Surface::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= bufferSize_.width() || y >= bufferSize_.height()) return 0xFFFFFFFFu;
    return BgrFromRgb(reinterpret_cast<const QRgb*>(Buffer().constScanLine(y))[x]);
}

void Surface::Refresh()
{
    update();
}

void Surface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect r = event->rect();
    painter.fillRect(r, ColorFromBgr(backColor_));
    painter.drawImage(r.topLeft(), Buffer(), r);
}

void Surface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitBuffer(width(), height());
}

namespace {

// The whole pixel under the pointer: a position of 35.6 lies in pixel 35, and -0.4 off the surface
// (rounding would put them in 36 and 0).
QPoint PixelOf(const QMouseEvent* event)
{
    const QPointF at = event->position();
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

}  // namespace

void Surface::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = PixelOf(event);
    emit MouseDown(event->button(), event->buttons(), p.x(), p.y());
}

void Surface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = PixelOf(event);
    emit MouseMove(event->buttons(), p.x(), p.y());
}

void Surface::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = PixelOf(event);
    emit MouseUp(event->button(), event->buttons(), p.x(), p.y());
}
