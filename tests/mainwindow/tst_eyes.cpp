#include "mainwindow/eyes.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programstate.h"
#include "fixedclock.h"
#include "modaldriver.h"
#include "platform/ui/formtimer.h"
#include "platform/ui/imagecontrol.h"
#include "platform/files/programfolder.h"
#include "platform/ui/surface.h"
#include "render/pictures.h"
#include "controls/buttonex.h"
#include "services/msgbox/frmmsg.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(EyePoint)

class EyesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitPictures(); }
    void LeftEyeLooksAtThePointer_data();
    void LeftEyeLooksAtThePointer();
    void PointerBetweenTheEyesLooksBothWays();
    void FollowsPixelByPixelThenJumpsToTheRim();
    void PupilsFollowTheRealPointer();
    void StillPointerMovesNothing();
    void PupilsFollowWhileMinimisedOrUnderAModalBox_data();
    void PupilsFollowWhileMinimisedOrUnderAModalBox();
};

void EyesTest::LeftEyeLooksAtThePointer_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<EyePoint>("corner");
    QTest::newRow("on the centre pixel") << 0 << 0 << EyePoint{50, 79};
    QTest::newRow("d 5 under the pointer") << 3 << -4 << EyePoint{53, 75};
    QTest::newRow("d 5 right") << 5 << 0 << EyePoint{55, 79};
    QTest::newRow("d 6 right, from the centre") << 6 << 0 << EyePoint{60, 81};
    QTest::newRow("d 6 left") << -6 << 0 << EyePoint{44, 81};
    QTest::newRow("far below") << 0 << 100 << EyePoint{52, 89};
    QTest::newRow("4.8 and 6.4") << 300 << 400 << EyePoint{57, 87};
    QTest::newRow("-5.66 both ways") << -10 << -10 << EyePoint{46, 75};
}

void EyesTest::LeftEyeLooksAtThePointer()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(EyePoint, corner);
    QCOMPARE(PupilCorner(LeftEye, dx, dy), corner);
    // The same through screen positions, the face anywhere on the screen.
    const EyePoint face{700, -20};
    const EyePoint pointer{face.x + 52 + dx, face.y + 81 + dy};
    QCOMPARE(PupilCornerOnScreen(LeftEye, face, pointer), corner);
}

void EyesTest::PointerBetweenTheEyesLooksBothWays()
{
    // Halfway between the centres (52, 81) and (90, 74): each eye looks from its own centre.
    const EyePoint face{100, 100};
    const EyePoint pointer{100 + 71, 100 + 77};
    const EyePoint left = PupilCornerOnScreen(LeftEye, face, pointer);
    const EyePoint right = PupilCornerOnScreen(RightEye, face, pointer);
    QVERIFY(left.x > LeftEye.Centre.x);    // the left eye looks right
    QVERIFY(right.x < RightEye.Centre.x);  // the right eye looks left
    QCOMPARE(left, (EyePoint{60, 79}));    // 8 x (19, -4) / 19.42 = (7.83, -1.65)
    QCOMPARE(right, (EyePoint{82, 75}));
    QCOMPARE(PupilCornerOnScreen(RightEye, face, {190, 174}), RightEye.Rest);
}

void EyesTest::FollowsPixelByPixelThenJumpsToTheRim()
{
    for (int dx = 0; dx <= 5; ++dx) QCOMPARE(PupilCorner(LeftEye, dx, 0), (EyePoint{50 + dx, 79}));
    for (int dx : {6, 7, 50, 5000}) QCOMPARE(PupilCorner(LeftEye, dx, 0), (EyePoint{60, 81}));
    // Every far position stays within the rim: 8 pixels around the centre.
    for (int dx = -40; dx <= 40; dx += 3)
        for (int dy = -40; dy <= 40; dy += 7) {
            const EyePoint c = PupilCorner(LeftEye, dx, dy);
            QVERIFY(c.x >= 44 && c.x <= 60 && c.y >= 73 && c.y <= 89);
        }
}

namespace {

// The main window in a program folder of its own; the eyes need nothing loaded.
struct EyesWindow {
    EyesWindow()
    {
        SetProgramFolder(dir.path());
        window.move(120, 90);
        window.show();
    }
    ~EyesWindow() { SetProgramFolder({}); }

    QPoint FaceCorner() const { return window.picEyes->mapToGlobal(QPoint(0, 0)); }

    QTemporaryDir dir;
    FixedClock clock{46377.5};
    ProgramState state{clock};
    frmMain window{state, clock};
};

}  // namespace

void EyesTest::PupilsFollowTheRealPointer()
{
    EyesWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QCOMPARE(w.window.timEye->Interval(), 20);
    QVERIFY(w.window.timEye->Enabled());

    // On the left eye's centre pixel: the left pupil rests; the right one looks left and down.
    QCursor::setPos(w.FaceCorner() + QPoint(52, 81));
    QTRY_COMPARE(w.window.imgEye[0]->pos(), QPoint(50, 79));
    QCOMPARE(w.window.imgEye[1]->pos(), QPoint(82, 75));  // 8 x (-38, 7) / 38.64 = (-7.87, 1.45)
    QCOMPARE(w.window.imgEye[0]->size(), QSize(4, 4));

    // Far above and to the left of the whole window.
    QCursor::setPos(w.FaceCorner() + QPoint(52 - 300, 81 - 400));
    QTRY_COMPARE(w.window.imgEye[0]->pos(), QPoint(47, 75));

    // The window moves, the pointer stays: the next tick reads the new face corner.
    const QPoint pointer = w.FaceCorner() + QPoint(90 + 3, 74 + 4);
    QCursor::setPos(pointer);
    QTRY_COMPARE(w.window.imgEye[1]->pos(), QPoint(91, 76));
    w.window.move(w.window.pos() + QPoint(40, 0));
    QTRY_COMPARE(w.FaceCorner(), pointer - QPoint(90 + 3, 74 + 4) + QPoint(40, 0));
    QTRY_COMPARE(w.window.imgEye[1]->pos(), QPoint(82, 75));  // now 37 pixels to the left: (-7.9, 0.9)
}

void EyesTest::StillPointerMovesNothing()
{
    EyesWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QCursor::setPos(w.FaceCorner() + QPoint(400, 10));
    QSignalSpy ticks(w.window.timEye, &FormTimer::Timer);
    QTRY_VERIFY(ticks.count() >= 2);
    const QPoint left = w.window.imgEye[0]->pos();

    // With the pointer and the window still, later ticks repaint nothing.
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } counter(paints);
    for (QWidget* w2 : {static_cast<QWidget*>(w.window.picEyes), static_cast<QWidget*>(w.window.imgEye[0]),
                        static_cast<QWidget*>(w.window.imgEye[1])})
        w2->installEventFilter(&counter);
    ticks.clear();
    QTRY_VERIFY(ticks.count() >= 5);
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);
    QCOMPARE(w.window.imgEye[0]->pos(), left);

    // The pointer moves: the pupils move and their old and new places are repainted.
    QCursor::setPos(w.FaceCorner() + QPoint(-400, 10));
    QTRY_VERIFY(w.window.imgEye[0]->pos() != left);
    QTRY_VERIFY(paints > 0);
}

void EyesTest::PupilsFollowWhileMinimisedOrUnderAModalBox_data()
{
    QTest::addColumn<bool>("underModalBox");
    QTest::newRow("minimised") << false;
    QTest::newRow("message box open") << true;
}

void EyesTest::PupilsFollowWhileMinimisedOrUnderAModalBox()
{
    QFETCH(bool, underModalBox);
    EyesWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QPoint face = w.FaceCorner();
    QCursor::setPos(face + QPoint(52 + 100, 81));
    QTRY_COMPARE(w.window.imgEye[0]->pos(), QPoint(60, 81));  // looking right

    // The pointer goes far to the left while the window cannot be seen or takes no input.
    bool followed = false;
    const auto lookLeft = [&] {
        QCursor::setPos(face + QPoint(52 - 100, 81));
        followed = QTest::qWaitFor([&] { return w.window.imgEye[0]->pos() == QPoint(44, 81); }, 2000);
    };
    if (underModalBox) {
        MsgProtocol msg;
        WhenModal<frmMsg>([&](frmMsg& box) {
            lookLeft();
            QTest::mouseClick(box.cmdYesNo[2], Qt::LeftButton, {}, box.cmdYesNo[2]->rect().center());
        });
        ModalWatchdog dog;
        ShowMsg(msg, &w.window, false, 52, QStringLiteral("Game over!"));
        VERIFY_NO_WATCHDOG(dog);
    } else {
        w.window.showMinimized();
        QTRY_VERIFY(w.window.isMinimized());
        lookLeft();
    }
    QVERIFY2(followed, "the left pupil did not turn to the pointer");
}

QTEST_MAIN(EyesTest)
#include "tst_eyes.moc"
