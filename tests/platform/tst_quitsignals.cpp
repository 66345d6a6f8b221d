// Quit signals reach the program in whatever event loop runs when they come: the main one, a
// window's modal show, or a wait on timers; each signal once, and the earlier handlers come back.

#include "modaldriver.h"
#include "platform/ui/doevents.h"
#include "platform/ui/form.h"
#include "platform/ui/quitsignals.h"

#include <QApplication>
#include <QList>
#include <QTest>
#include <QTimer>

#include <csignal>

class QuitSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void EverySignalReachesTheRunningLoop_data();
    void EverySignalReachesTheRunningLoop();
    void EarlierHandlersComeBack();
};

namespace {

enum class Wait { MainLoop, ModalShow, TimerWait };

}  // namespace

void QuitSignalsTest::EverySignalReachesTheRunningLoop_data()
{
    QTest::addColumn<Wait>("wait");
    QTest::newRow("main loop") << Wait::MainLoop;
    QTest::newRow("a window's modal show") << Wait::ModalShow;
    QTest::newRow("a wait on timers") << Wait::TimerWait;
}

void QuitSignalsTest::EverySignalReachesTheRunningLoop()
{
    QFETCH(Wait, wait);
    QuitSignals quitSignals;
    QVERIFY(quitSignals.Installed());
    QList<int> received;
    // As the program does: the first request ends every running loop.
    connect(&quitSignals, &QuitSignals::QuitRequested, this, [&](int number) {
        received.append(number);
        QApplication::exit(0);
    });
    // Raised from the first turn of whichever wait runs below, so the wait is the one that must see them.
    QTimer::singleShot(0, [] {
        ::raise(SIGTERM);
        ::raise(SIGINT);
    });

    ModalWatchdog dog;
    Form form;
    switch (wait) {
    case Wait::MainLoop: QCOMPARE(QApplication::exec(), 0); break;
    case Wait::ModalShow:
        form.ShowModal();
        QVERIFY2(form.isVisible(), "the show ended by itself, not by the quit");
        break;
    case Wait::TimerWait:
        while (received.isEmpty() && !dog.Fired()) WaitForEvents();
        break;
    }
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(!received.isEmpty());
    DoEvents();  // the second request, where the loop ended after the first
    QCOMPARE(received, (QList<int>{SIGTERM, SIGINT}));
}

void QuitSignalsTest::EarlierHandlersComeBack()
{
    struct sigaction before {};
    QCOMPARE(::sigaction(SIGHUP, nullptr, &before), 0);
    {
        const QuitSignals quitSignals;
        struct sigaction during {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &during), 0);
        QVERIFY(during.sa_handler != before.sa_handler);
    }
    struct sigaction after {};
    QCOMPARE(::sigaction(SIGHUP, nullptr, &after), 0);
    QVERIFY(after.sa_handler == before.sa_handler);
}

QTEST_MAIN(QuitSignalsTest)
#include "tst_quitsignals.moc"
