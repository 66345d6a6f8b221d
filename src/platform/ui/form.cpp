#include "platform/ui/form.h"

#include "platform/ui/color.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

Form::Form(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form()
{
    // Unloading a window ends its modal show, shown or not: the base destructor's hide comes too
    // late for hideEvent to reach this class.
    if (modalLoop_) modalLoop_->quit();
}

void Form::QueryUnload(bool&) {}

void Form::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    QueryUnload(cancel);
    if (cancel) event->ignore();
    else event->accept();
}

void Form::SetTitleStrip(QWidget* strip)
{
    if (titleStrip_) titleStrip_->removeEventFilter(this);
    titleStrip_ = strip;
    if (strip) strip->installEventFilter(this);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == titleStrip_) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            DragStartX = mouse->position().toPoint().x();
            DragStartY = mouse->position().toPoint().y();
            // Where the compositor owns window placement, it moves the window for us.
            if (mouse->button() == Qt::LeftButton && QGuiApplication::platformName() == QLatin1String("wayland") &&
                windowHandle() && windowHandle()->startSystemMove())
                return true;
        } else if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            DragButton = (mouse->buttons() & Qt::LeftButton) ? 1 : 0;
            if (DragButton == 1) move(pos() + (mouse->position().toPoint() - QPoint(DragStartX, DragStartY)));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form::CentreOnScreen()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void Form::showEvent(QShowEvent* event)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        CentreOnScreen();
    }
    QWidget::showEvent(event);
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising also hides the window on screen, but it stays shown: only a real hide ends a modal show.
    if (modalLoop_ && !isVisible()) modalLoop_->quit();
}

void Form::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    const QPointer<Form> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (self) modalLoop_ = nullptr;
}

void Form::SetBackColor(std::uint32_t bgr)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColorFromBgr(bgr));
    setPalette(colours);
    setAutoFillBackground(true);
}

void Form::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void Form::paintEvent(QPaintEvent*)
{
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

bool ShowUntilClosed(Form& window)
{
    const QPointer<Form> alive(&window);
    const QPointer<QWidget> active = QApplication::activeWindow();
    window.ShowModal();
    if (!alive || window.isVisible()) return false;
    // The window that had the keys gets them back, also where no window manager hands them on.
    if (active && active->isVisible()) active->activateWindow();
    // Quitting closes every window, the owner too: a window that hid because its owner went is no answer.
    const QWidget* owner = window.parentWidget();
    return !owner || owner->window()->isVisible();
}

bool ModalWindowShown() { return QApplication::activeModalWidget() != nullptr; }
