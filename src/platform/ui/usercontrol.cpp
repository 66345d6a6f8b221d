#include "platform/ui/usercontrol.h"

#include "platform/ui/color.h"
#include "platform/ui/raster.h"
#include "platform/ui/systemcolor.h"

#include <QCursor>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

// Where no event tells that the pointer moved on, it is polled; 10 ms is the shortest period that
// the window timers of the desktop the game was made for gave in effect.
constexpr int LeavePollMs = 10;

std::int16_t ButtonCode(Qt::MouseButtons buttons)
{
    std::int16_t code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

std::int16_t ShiftCode(Qt::KeyboardModifiers modifiers)
{
    std::int16_t code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

// The shape of a picture as rectangles: one per run of kept pixels in a row; rows whose runs equal
// the row above extend its rectangles downwards, so a skin gives only a few bands.
QRegion ShapeOf(const QImage& image, std::uint32_t maskColor)
{
    const bool keyed = maskColor != 0xFFFFFFFFu;
    const QRgb key = RgbFromBgr(TranslateColor(maskColor)) & 0xFFFFFFu;
    std::vector<QRect> rects;
    std::size_t bandStart = 0;
    std::vector<std::pair<int, int>> runs, previous;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        runs.clear();
        for (int x = 0; x < image.width();) {
            const auto kept = [&](int at) { return qAlpha(row[at]) != 0 && !(keyed && (row[at] & 0xFFFFFFu) == key); };
            if (!kept(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && kept(x)) ++x;
            runs.emplace_back(start, x - start);
        }
        if (y > 0 && runs == previous) {
            for (std::size_t i = bandStart; i < rects.size(); ++i) rects[i].setBottom(y);
            continue;
        }
        bandStart = rects.size();
        for (const auto& [start, length] : runs) rects.emplace_back(start, y, length, 1);
        previous.swap(runs);
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

}  // namespace

UserControl::UserControl(QWidget* parent, AmbientProperties ambient) : QWidget(parent), ambient_(std::move(ambient))
{
    leavePoll_ = new QTimer(this);
    leavePoll_->setInterval(LeavePollMs);
    connect(leavePoll_, &QTimer::timeout, this, &UserControl::PollLeave);
    accessShortcut_ = new QShortcut(this);
    accessShortcut_->setContext(Qt::WindowShortcut);
    accessShortcut_->setEnabled(false);
    connect(accessShortcut_, &QShortcut::activated, this, [this] { HandleAccessKeyPress(); });
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

UserControl::~UserControl() = default;

// ---- Surface ----

void UserControl::SetInitialSize(const QSize& size)
{
    resize(size);
    handledSize_ = size;
    surface_ = QImage(size, QImage::Format_ARGB32);
    surface_.fill(Qt::transparent);
}

void UserControl::ClearSurface()
{
    if (surface_.size() != size()) surface_ = QImage(size(), QImage::Format_ARGB32);
    surface_.fill(backOpaque_ ? RgbFromBgr(TranslateColor(surfaceBackColor_)) : QRgb(0));
    if (backgroundPicture_ && backgroundPicture_->HasImage()) {
        const QImage& image = backgroundPicture_->Image();
        OpaqueCopy(surface_, 0, 0, image.width(), image.height(), image, 0, 0);
    }
    update();
}

void UserControl::SetBackground(bool opaque, const PictureRef& picture)
{
    backOpaque_ = opaque;
    backgroundPicture_ = picture;
    ClearSurface();
}

void UserControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void UserControl::ResizeControl(int width, int height)
{
    const QSize newSize(width, height);
    if (newSize == size()) return;
    resize(newSize);  // a shown control handles its resize event inside this call
    if (handledSize_ != size()) RunResize();
}

void UserControl::resizeEvent(QResizeEvent*)
{
    if (handledSize_ != size()) RunResize();
}

void UserControl::RunResize()
{
    handledSize_ = size();
    surface_ = QImage(size(), QImage::Format_ARGB32);
    surface_.fill(Qt::transparent);
    HandleResize();
}

// ---- Shape ----

void UserControl::SetShapeMask(const PictureRef& picture)
{
    if (!picture || !picture->HasImage()) {
        shapeMask_ = QRegion();
        return;
    }
    // The region is worked out once per picture and mask colour; redraws of the same skin reuse it.
    if (picture != maskSource_ || maskColor_ != maskSourceColor_) {
        maskSource_ = picture;
        maskSourceColor_ = maskColor_;
        maskRegion_ = ShapeOf(picture->Image(), maskColor_);
    }
    shapeMask_ = maskRegion_;
}

void UserControl::ApplyShapeMask()
{
    // Only a changed shape goes to the window system, so hovering does not repaint what lies beneath.
    if (shapeMask_.isEmpty()) {
        if (!mask().isEmpty()) clearMask();
    } else if (shapeMask_ != mask()) {
        setMask(shapeMask_);
    }
}

// ---- Access key ----

void UserControl::SetAccessKey(const QString& key)
{
    accessKey_ = key;
    accessShortcut_->setKey(key.isEmpty() ? QKeySequence() : QKeySequence(QStringLiteral("Alt+") + key.toUpper()));
    accessShortcut_->setEnabled(!key.isEmpty());
}

// ---- Pointer, buttons and focus ----

bool UserControl::IsLeavePollTicking() const { return leavePoll_->isActive(); }

int UserControl::LeavePollInterval() const { return leavePoll_->interval(); }

bool UserControl::IsPointerInside(const QPoint& at) const
{
    // A minimised or hidden window has no control under the pointer, wherever the pointer is.
    // Only the rectangle counts, both edges inside; the shape and windows lying over it do not.
    const QWidget* top = window();
    const bool shown = isVisible() && !(top && top->isMinimized());
    return shown && at.x() >= 0 && at.y() >= 0 && at.x() <= width() && at.y() <= height();
}

// The poll's test of the pointer, at a point in the control's pixels: outside, the poll ends.
// Returns whether it still runs.
bool UserControl::TestLeave(const QPoint& at)
{
    if (!leavePollRunning_ || IsPointerInside(at)) return leavePollRunning_;
    leavePollRunning_ = false;
    leavePoll_->stop();
    HandlePointerLeft();
    return false;
}

void UserControl::PollLeave() { TestLeave(mapFromGlobal(QCursor::pos())); }

void UserControl::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    leavePoll_->stop();  // on the control again: its leave event will tell
}

void UserControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Off the control but still in its rectangle: nothing will tell when the pointer goes on, so poll.
    if (leavePollRunning_ && TestLeave(mapFromGlobal(QCursor::pos()))) leavePoll_->start();
}

void UserControl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (leavePollRunning_) TestLeave(mapFromGlobal(QCursor::pos()));  // hidden or minimised: the pointer is off it
}

void UserControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (rect().contains(at)) leavePoll_->stop();  // on the control: its leave event will tell
    HandleMouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), at.x(), at.y());
    // With a button held, the moves beyond the control come here and its leave event waits for
    // the release: the move tells.
    TestLeave(at);
}

void UserControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    HandleMouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y());
}

void UserControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    HandleMouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y());
    // The host's click: a left press and release over the control.
    if (event->button() == Qt::LeftButton && at.x() >= 0 && at.y() >= 0 && at.x() <= width() && at.y() <= height())
        HandleClick();
}

void UserControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    HandleGotFocus();
}

void UserControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    HandleLostFocus();
}

void UserControl::HandleMouseMove(std::int16_t, std::int16_t, int, int) {}
void UserControl::HandleMouseDown(std::int16_t, std::int16_t, int, int) {}
void UserControl::HandleMouseUp(std::int16_t, std::int16_t, int, int) {}
void UserControl::HandleClick() {}
void UserControl::HandleAccessKeyPress() {}
void UserControl::HandleGotFocus() {}
void UserControl::HandleLostFocus() {}
void UserControl::HandlePointerLeft() {}
void UserControl::HandleResize() {}
