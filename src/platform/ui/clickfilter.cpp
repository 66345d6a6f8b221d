/*
 * Calls a function when the left mouse button is released inside a widget, through an event filter
 * that is the widget's child and so is deleted with it.
 */
#include "platform/ui/clickfilter.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

class ClickFilter final : public QObject {
public:
    ClickFilter(QWidget& control, std::function<void()> onClick)
        : QObject(&control), control_(control), onClick_(std::move(onClick))
    {
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &control_ && event->type() == QEvent::MouseButtonRelease) {
            // Position and rect() both count from the control's own corner: in one 100 wide, x 99
            // is inside and 100 is not.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release outside the control (the button was pressed on it and dragged away) is no click.
            if (mouse->button() == Qt::LeftButton && control_.rect().contains(mouse->position().toPoint())) {
                onClick_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& control_;
    std::function<void()> onClick_;
};

}  // namespace

// Qt asks the newest filter first and a click is consumed, so a second call on one control
// replaces the first's action.
void ConnectClick(QWidget& control, std::function<void()> onClick) { new ClickFilter(control, std::move(onClick)); }
