// A wait for work on another thread: the window thread goes on handling events meanwhile, and a
// hidden or unloaded window or the program's closing cuts the wait short through its stop call.

#include "platform/ui/doevents.h"
#include "platform/ui/form.h"
#include "watchdog.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// The work of the tests: blocks until opened, from any thread.
class Gate {
public:
    void Wait()
    {
        entered_ = true;
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void Open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool Entered() const { return entered_; }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    std::atomic<bool> entered_{false};
};

}  // namespace

class DoEventsTest : public QObject {
    Q_OBJECT
private slots:
    void WaitForWorkEnds_data();
    void WaitForWorkEnds();
};

void DoEventsTest::WaitForWorkEnds_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("finished");
    QTest::newRow("the work returns") << "none" << true;
    QTest::newRow("the window is hidden") << "hide" << false;
    QTest::newRow("the window is unloaded") << "unload" << false;
    QTest::newRow("the program exits") << "exit" << false;
    QTest::newRow("the application quits") << "quit" << false;
    QTest::newRow("the program was closing before") << "closing" << false;
}

void DoEventsTest::WaitForWorkEnds()
{
    QFETCH(QString, ending);
    QFETCH(bool, finished);
    Watchdog watchdog("the wait for the work", 10000);
    QPointer<Form> window = new Form;
    window->resize(100, 100);
    window->show();
    Gate gate;
    int stops = 0;
    int ticksDuringWork = 0;
    bool result = !finished;
    bool returned = false;

    // A timer of the window thread: it ticks while the work runs, and acts once the work is in.
    QTimer tick;
    tick.setInterval(5);
    connect(&tick, &QTimer::timeout, this, [&] {
        if (!gate.Entered()) return;
        if (++ticksDuringWork != 3) return;
        if (ending == "none") gate.Open();
        else if (ending == "hide") window->hide();
        else if (ending == "unload") delete window.data();
        else if (ending == "exit") QApplication::exit(0);
        else if (ending == "quit") QCoreApplication::quit();
    });
    tick.start();

    QTimer::singleShot(0, this, [&] {
        if (ending == "closing") QApplication::exit(0);
        result = WaitForWork([&] { gate.Wait(); },
                             [&] {
                                 ++stops;
                                 gate.Open();
                             },
                             window.data());
        returned = true;
        QApplication::exit(0);
    });
    QApplication::exec();  // the program's own loop, which the wait runs inside
    delete window.data();

    QVERIFY(returned);
    QCOMPARE(result, finished);
    QCOMPARE(stops, finished ? 0 : 1);
    if (ending != "closing") QVERIFY(ticksDuringWork >= 3);
}

QTEST_MAIN(DoEventsTest)
#include "tst_doevents.moc"
