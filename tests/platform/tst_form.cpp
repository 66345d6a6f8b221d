#include "platform/ui/doevents.h"
#include "platform/ui/form.h"
#include "platform/ui/formtimer.h"
#include "modaldriver.h"
#include "watchdog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The event carries both the local and the global position. The global one is worked out from
    // where the widget is now, so the event has to be built after the form has moved.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

class FormTest : public QObject {
    Q_OBJECT
private slots:
    void TimerStateCanBeRead();
    void SwitchingOnStartsFreshInterval();
    void DragFollowsLeftButton_data();
    void DragFollowsLeftButton();
    void ModalShowReturnsWhenHidden();
    void MinimisingKeepsModalShowRunning();
    void UnloadingEndsModalShow_data();
    void UnloadingEndsModalShow();
    void ShowUntilClosedTellsAnAnswerFromClosing_data();
    void ShowUntilClosedTellsAnAnswerFromClosing();
};

void FormTest::TimerStateCanBeRead()
{
    FormTimer timer(140);
    QCOMPARE(timer.Interval(), 140);
    QVERIFY(!timer.Enabled());
    QSignalSpy ticks(&timer, &FormTimer::Timer);
    timer.SetEnabled(true);
    QVERIFY(timer.Enabled());
    QTRY_COMPARE_WITH_TIMEOUT(ticks.count(), 2, 2000);
    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
    const int seen = static_cast<int>(ticks.count());
    // A timer of the same interval, switched on at the switch-off, ticks twice: two intervals have
    // passed, and the timer that is off has not ticked in them.
    FormTimer clock(140);
    QSignalSpy clockTicks(&clock, &FormTimer::Timer);
    clock.SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(clockTicks.count(), 2, 2000);
    QCOMPARE(int(ticks.count()), seen);
}

void FormTest::SwitchingOnStartsFreshInterval()
{
    FormTimer timer(200);
    QSignalSpy ticks(&timer, &FormTimer::Timer);
    timer.SetEnabled(true);
    // Part way through the interval: a pause in real time is the case itself, no event marks it.
    QTest::qWait(150);
    const qsizetype before = ticks.count();
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    timer.SetEnabled(false);
    timer.SetEnabled(true);  // a fresh 200 ms: no tick 50 ms from here
    QTRY_COMPARE_WITH_TIMEOUT(ticks.count(), before + 1, 2000);
    // A timer never ticks early, however loaded the machine: the next tick kept to the old
    // interval would have come less than 200 ms after the restart.
    QVERIFY2(sinceRestart.elapsed() >= 200, qPrintable(QString::number(sinceRestart.elapsed())));

    timer.SetInterval(25);  // a new interval takes effect at once
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 4, 2000);
}

void FormTest::DragFollowsLeftButton_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::LeftButton) << true;
    // The right button goes down while the left is held, so the move must depend on the held
    // buttons and not on the one just pressed.
    QTest::newRow("left and right") << int(Qt::RightButton) << int(Qt::LeftButton | Qt::RightButton) << true;
    QTest::newRow("right only") << int(Qt::RightButton) << int(Qt::RightButton) << false;
}

void FormTest::DragFollowsLeftButton()
{
    QFETCH(int, pressed);
    QFETCH(int, held);
    QFETCH(bool, moves);
    Form form;
    form.resize(300, 200);
    auto* strip = new QWidget(&form);
    strip->setGeometry(0, 0, 300, 25);
    form.SetTitleStrip(strip);
    form.show();
    form.move(100, 100);
    // Read back rather than taken as (100, 100), because the window system may place the window
    // elsewhere.
    const QPoint start = form.pos();

    SendMouse(strip, QEvent::MouseButtonPress, {10, 5}, Qt::MouseButton(pressed), Qt::MouseButtons(held));
    QCOMPARE(QPoint(form.DragStartX, form.DragStartY), QPoint(10, 5));  // every button replaces the drag start
    SendMouse(strip, QEvent::MouseMove, {40, 25}, Qt::NoButton, Qt::MouseButtons(held));
    QCOMPARE(int(form.DragButton), moves ? 1 : 0);
    // The pointer goes from (10, 5) to (40, 25), so the form has to follow by (30, 20).
    QCOMPARE(form.pos(), moves ? start + QPoint(30, 20) : start);
}

void FormTest::ModalShowReturnsWhenHidden()
{
    Watchdog watchdog("the modal show of a hidden window");
    Form form;
    form.resize(100, 100);
    WhenModal<Form>([](Form& shown) { shown.hide(); });
    form.ShowModal();
    QVERIFY(!form.isVisible());
}

void FormTest::MinimisingKeepsModalShowRunning()
{
    Watchdog watchdog("the modal show of a minimised window");
    Form form;
    form.resize(100, 100);
    bool shownAfterMinimise = false;
    WhenModal<Form>([&](Form& shown) {
        shown.showMinimized();
        // A poll tick comes from the show's own loop, which has handled the minimise by then.
        WhenModal<Form>([&](Form& still) {
            shownAfterMinimise = still.isMinimized();
            still.hide();
        });
    });
    form.ShowModal();
    DropModalSteps();
    QVERIFY(shownAfterMinimise);  // the modal show outlived the minimise and ended with the hide
}

void FormTest::UnloadingEndsModalShow_data()
{
    QTest::addColumn<bool>("later");
    QTest::newRow("deleted") << false;
    QTest::newRow("deleted later") << true;
}

void FormTest::UnloadingEndsModalShow()
{
    QFETCH(bool, later);
    Watchdog watchdog("the modal show of an unloaded window");
    QPointer<Form> form = new Form;
    form->resize(100, 100);
    // The window is unloaded while it is still shown: its modal show must end with it.
    WhenModal<Form>([&form, later](Form&) {
        QVERIFY(form && form->isVisible());
        if (later) form->deleteLater();
        else delete form.data();
    });
    form->ShowModal();
    QVERIFY(form.isNull());
}

void FormTest::ShowUntilClosedTellsAnAnswerFromClosing_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("answered");
    QTest::newRow("the window hides itself") << "hide" << true;
    QTest::newRow("every window closes") << "quit" << false;
    QTest::newRow("it is unloaded") << "unload" << false;
}

// An answer comes only from a window that hid itself while its owner stays; the window that was
// active before the show gets the keys back. Quitting closes the owner too: no answer.
void FormTest::ShowUntilClosedTellsAnAnswerFromClosing()
{
    QFETCH(QString, ending);
    QFETCH(bool, answered);
    Watchdog watchdog("the modal show until closed");
    Form owner, other;
    for (Form* shown : {&owner, &other}) {
        shown->resize(200, 200);
        shown->show();
    }
    other.activateWindow();  // the keys are with a window that is not the owner
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QPointer<Form> window = new Form(&owner);
    window->resize(100, 100);
    WhenModal<Form>([&](Form&) {
        QVERIFY(window && window->isVisible());
        if (ending == "hide") window->hide();
        if (ending == "quit") QApplication::closeAllWindows();
        if (ending == "unload") delete window.data();
    });
    QCOMPARE(ShowUntilClosed(*window), answered);
    if (answered) QVERIFY(QTest::qWaitForWindowActive(&other, 1000));
    delete window.data();
}

QTEST_MAIN(FormTest)
#include "tst_form.moc"
