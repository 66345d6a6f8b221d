/*
 * Paints a picture unscaled and turns Qt's mouse events into signals with whole-pixel positions
 * relative to the control.
 */
#include "platform/ui/imagecontrol.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
{
    // Qt then doesn't fill the widget before painting, so what the parent drew stays visible
    // around the picture.
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageControl::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), event->buttons(), p.x(), p.y());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseMove(event->buttons(), p.x(), p.y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseUp(event->button(), event->buttons(), p.x(), p.y());
    // Click follows MouseUp, and a left release dragged outside the control gives none.
    if (event->button() == Qt::LeftButton && rect().contains(p)) emit Click();
}
