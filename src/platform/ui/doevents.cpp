#include "platform/ui/doevents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>

namespace {

// Ends a wait when the window it watches is hidden (a minimised window stays shown) or unloaded.
class WindowWatch final : public QObject {
public:
    WindowWatch(QWidget* window, QEventLoop& loop) : window_(window), loop_(loop), given_(window != nullptr)
    {
        if (!window) return;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    ~WindowWatch() override
    {
        if (window_) window_->removeEventFilter(this);
    }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool Closed() const { return given_ && (!window_ || !window_->isVisible()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && window_ && !window_->isVisible()) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    QEventLoop& loop_;
    bool given_;
};

}  // namespace

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitForEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

bool WaitForWork(const std::function<void()>& work, const std::function<void()>& stop, QWidget* window)
{
    QEventLoop loop;
    const WindowWatch watch(window, loop);
    bool finished = false;
    const std::unique_ptr<QThread> thread(QThread::create([&work] { work(); }));
    QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    }, Qt::QueuedConnection);
    thread->start();
    if (!thread->isRunning() && !thread->isFinished()) {
        // No thread to be had (the system's limit): the work runs here, as a plain blocking call.
        work();
        return true;
    }
    // The loop also ends when the program begins closing: the application's exit ends every loop
    // that runs, and one started after it returns at once.
    if (!watch.Closed()) loop.exec();
    if (!finished) stop();
    // The work holds references into this frame: it must have returned before the frame goes.
    thread->wait();
    return finished;
}
