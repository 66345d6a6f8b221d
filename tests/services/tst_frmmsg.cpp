/*
 * Drives the message box as a player would and checks its look, answers, text position, dragging
 * and modality. ShowMsg does not return until the box has closed, so a test first hands WhenModal
 * a handler, which looks at the open box and must close it; the comparisons follow once ShowMsg is
 * back. The kind of showing and the answer travel in a MsgProtocol: blYesNo tells a question from
 * a notice, and blValue holds the answer. Tests that only measure the layout build the box
 * directly and never show it.
 */
#include "controls/buttonex.h"
#include "modaldriver.h"
#include "platform/ui/formtimer.h"
#include "platform/ui/imagecontrol.h"
#include "render/pictures.h"
#include "services/msgbox/frmmsg.h"

#include "platform/ui/label.h"
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

const QString GameOverText = QStringLiteral("Game over!");
const QString ClearQuestion = QStringLiteral("Are you sure to clear the high score records of this level?");

// The first three values double as indices into cmdYesNo. The last two stand for ways of closing
// without those buttons and must never be used as an index.
enum Answer { Yes = 0, No = 1, Acknowledge = 2, CloseButton = 3, WindowClose = 4 };

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

void Answer(frmMsg& box, int answer)
{
    // The two values beyond the button array are dealt with first, so the cast below only sees 0
    // to 2.
    if (answer == CloseButton) Click(box.cmdColse);
    else if (answer == WindowClose) box.close();
    else Click(box.cmdYesNo[static_cast<std::size_t>(answer)]);
}

// Which of the three answer buttons a showing offers, as "012" digits.
QString ShownButtons(const frmMsg& box)
{
    // isVisible() is true only while the box itself is on screen, so this has to be called from
    // inside a showing. A question gives "01", a notice "2".
    QString shown;
    for (int i = 0; i < 3; ++i)
        if (box.cmdYesNo[static_cast<std::size_t>(i)]->isVisible()) shown += QString::number(i);
    return shown;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The global position is worked out from where the widget stands now, so the same local point
    // lands elsewhere once a drag has moved the box. sendEvent delivers at once, and the effect
    // can be read on the next line.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The leftmost column of the box's face where the label's dark ink shows, or -1.
int FirstInkColumn(frmMsg& box)
{
    const QImage face = box.grab().toImage();
    // The label keeps its width of 241 when moved, so at left 110 it would reach column 350 of a
    // box 290 wide. Clipping ends the scan at column 289, as pixels outside the image cannot be
    // read.
    const QRect label = box.labMsg->geometry().intersected(box.rect());
    // Columns are the outer loop, so the first dark pixel found is the leftmost one at whatever
    // height it lies.
    for (int x = label.left(); x <= label.right(); ++x)
        for (int y = label.top(); y <= label.bottom(); ++y)
            if (qGray(face.pixel(x, y)) < 80) return x;
    return -1;
}

}  // namespace

// Each test makes its own MsgProtocol, so no answer or kind carries over from one test to the
// next.
class FrmMsgTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitPictures(); }
    void FaceMatchesTheDesign();
    void EveryWayOfClosingGivesItsAnswer_data();
    void EveryWayOfClosingGivesItsAnswer();
    void SetUpFollowsEachShowingsKind();
    void MessagesStartAtTheirLabelPositions_data();
    void MessagesStartAtTheirLabelPositions();
    void ClearQuestionWrapsWithinTheLabel();
    void DragMovesTheBoxAndNextShowingIsCentred();
    void OwnerTakesNoInputWhileTimersRun();
};

void FrmMsgTest::FaceMatchesTheDesign()
{
    MsgProtocol msg;
    QWidget owner;
    frmMsg box(msg, &owner);
    QCOMPARE(box.size(), QSize(290, 160));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool shares bits with other window types such as Qt::Dialog, so the whole type field is
    // compared instead of testing a single flag.
    QCOMPARE(box.windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // kept out of the task bar
    QCOMPARE(box.imgTop->geometry(), QRect(0, 0, 289, 25));
    QCOMPARE(box.Image1->geometry(), QRect(0, 0, 26, 25));
    QCOMPARE(box.labMsg->geometry(), QRect(24, 40, 241, 65));
    QCOMPARE(box.labMsg->font().family(), QString("Arial"));
    QCOMPARE(box.labMsg->font().pointSizeF(), 9.0);
    QVERIFY(box.labMsg->font().bold());
    QVERIFY(box.labMsg->wordWrap());
    // The third button spans columns 104 to 181 and so overlaps both the first (48 to 125) and the
    // second (160 to 237). The layout works only because a showing never offers it together with
    // them.
    QCOMPARE(box.cmdYesNo[0]->geometry(), QRect(48, 120, 78, 26));
    QCOMPARE(box.cmdYesNo[1]->geometry(), QRect(160, 120, 78, 26));
    QCOMPARE(box.cmdYesNo[2]->geometry(), QRect(104, 120, 78, 26));
    QCOMPARE(box.cmdColse->geometry(), QRect(260, 4, 22, 18));
    QCOMPARE(box.cmdColse->toolTip(), QString("Close"));
}

void FrmMsgTest::EveryWayOfClosingGivesItsAnswer_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("value");
    // The cast keeps the cell's type equal to the int column; Qt Test rejects a row whose value
    // has another type.
    QTest::newRow("question, OK") << true << int(Yes) << true;
    QTest::newRow("question, Cancel") << true << int(No) << false;
    QTest::newRow("question, close button") << true << int(CloseButton) << false;
    QTest::newRow("question, closed by the window system") << true << int(WindowClose) << false;
    QTest::newRow("notice, OK") << false << int(Acknowledge) << false;
    QTest::newRow("notice, close button") << false << int(CloseButton) << false;
}

void FrmMsgTest::EveryWayOfClosingGivesItsAnswer()
{
    QFETCH(bool, question);
    QFETCH(int, answer);
    QFETCH(bool, value);
    MsgProtocol msg;
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ModalWatchdog dog;
    // Each box is first answered yes, so a false answer is the set-up's and the button's doing.
    WhenModal<frmMsg>([](frmMsg& box) { Answer(box, Yes); });
    QVERIFY(ShowMsg(msg, &owner, true, 45, ClearQuestion));
    QVERIFY(msg.blValue);
    WhenModal<frmMsg>([answer](frmMsg& box) { Answer(box, answer); });
    // The result of ShowMsg is expected to be true even when the answer is false, so the answer
    // has to be read from blValue.
    QVERIFY(ShowMsg(msg, &owner, question, 110, GameOverText));
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(msg.blValue, value);
    QCOMPARE(msg.blYesNo, question);
    QVERIFY(!owner.findChild<frmMsg*>());  // unloaded
}

void FrmMsgTest::SetUpFollowsEachShowingsKind()
{
    MsgProtocol msg;
    QWidget owner;
    owner.show();
    ModalWatchdog dog;
    // question, notice, question, notice: each showing shows only the buttons of its own kind.
    QStringList seen;
    // The kinds alternate over one shared MsgProtocol, so a button left visible by the showing
    // before would turn up in the digits.
    const std::pair<bool, int> showings[] = {{true, Yes}, {false, CloseButton}, {true, CloseButton}, {false, Acknowledge}};
    for (const auto& [question, answer] : showings) {
        // The init capture copies the value, since a structured binding cannot be captured
        // directly before C++20.
        WhenModal<frmMsg>([&seen, answer = answer](frmMsg& box) {
            seen << ShownButtons(box);
            Answer(box, answer);
        });
        QVERIFY(ShowMsg(msg, &owner, question, 110, GameOverText));
    }
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(seen, QStringList({"01", "2", "01", "2"}));
}

void FrmMsgTest::MessagesStartAtTheirLabelPositions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("question");
    QTest::addColumn<int>("left");
    QTest::newRow("game over") << GameOverText << false << 110;
    QTest::newRow("clear question") << ClearQuestion << true << 45;
    QTest::newRow("address reminder") << QString("Please enter your address.") << false << 60;
    QTest::newRow("name reminder") << QString("Please enter your name.") << false << 65;
}

void FrmMsgTest::MessagesStartAtTheirLabelPositions()
{
    QFETCH(QString, text);
    QFETCH(bool, question);
    QFETCH(int, left);
    MsgProtocol msg;
    QWidget owner;
    owner.show();
    ModalWatchdog dog;
    QRect label;
    int ink = -1;
    WhenModal<frmMsg>([&](frmMsg& box) {
        label = box.labMsg->geometry();
        ink = FirstInkColumn(box);
        Click(box.cmdColse);
    });
    QVERIFY(ShowMsg(msg, &owner, question, left, text));
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(label, QRect(left, 40, 241, 65));  // moved, never resized
    // Three columns of slack allow for the blank edge of the first glyph: at left 110 the ink may
    // start at 110 to 113. A result of -1, no ink at all, fails the lower bound.
    QVERIFY2(ink >= left && ink <= left + 3, qPrintable(QString("ink from column %1").arg(ink)));
}

void FrmMsgTest::ClearQuestionWrapsWithinTheLabel()
{
    MsgProtocol msg;
    // Set by hand because the box is built here without ShowMsg.
    msg.blYesNo = true;
    frmMsg box(msg, nullptr);
    // At 45 the label ends at column 285, still inside the box's 290.
    box.labMsg->move(45, box.labMsg->y());
    box.labMsg->setText(ClearQuestion);
    const QFontMetrics metrics(box.labMsg->font());
    QVERIFY(metrics.horizontalAdvance(ClearQuestion) > 241);  // one line would not fit
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, 241, 65), Qt::TextWordWrap, ClearQuestion);
    QVERIFY(wrapped.width() <= 241);
    QVERIFY(wrapped.height() >= 2 * metrics.height() && wrapped.height() <= 65);
    QCOMPARE(box.labMsg->width(), 241);
    QVERIFY(box.labMsg->heightForWidth(241) >= 2 * metrics.height());
}

void FrmMsgTest::DragMovesTheBoxAndNextShowingIsCentred()
{
    MsgProtocol msg;
    QWidget owner;
    owner.setGeometry(100, 80, 530, 390);
    owner.show();
    ModalWatchdog dog;
    // Works out to (220, 195): half of the spare 240 columns and 230 rows, added to the owner's
    // corner.
    const QPoint centred(100 + (530 - 290) / 2, 80 + (390 - 160) / 2);
    QPoint first, dragged, second;
    WhenModal<frmMsg>([&](frmMsg& box) {
        first = box.pos();
        // Press and move lie (30, 20) apart, which is the shift expected of the box. The position
        // is read only after the release, so a release that moved the box again would fail too.
        SendMouse(box.imgTop, QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton, Qt::LeftButton);
        SendMouse(box.imgTop, QEvent::MouseMove, {80, 30}, Qt::NoButton, Qt::LeftButton);
        SendMouse(box.imgTop, QEvent::MouseButtonRelease, {80, 30}, Qt::LeftButton, Qt::NoButton);
        dragged = box.pos();
        Click(box.cmdYesNo[2]);
    });
    QVERIFY(ShowMsg(msg, &owner, false, 110, GameOverText));
    WhenModal<frmMsg>([&](frmMsg& box) {
        second = box.pos();
        Click(box.cmdYesNo[2]);
    });
    QVERIFY(ShowMsg(msg, &owner, false, 110, GameOverText));
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(first, centred);
    QCOMPARE(dragged, centred + QPoint(30, 20));
    QCOMPARE(second, centred);
}

void FrmMsgTest::OwnerTakesNoInputWhileTimersRun()
{
    MsgProtocol msg;
    QWidget owner;
    owner.resize(300, 200);
    auto* button = new QPushButton(QStringLiteral("New game"), &owner);
    button->setGeometry(10, 10, 100, 30);
    FormTimer eyes(20, &owner);
    eyes.SetEnabled(true);
    owner.show();
    // The clicks below go through the native window, which has to be on screen to receive them.
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy ticks(&eyes, &FormTimer::Timer);
    ModalWatchdog dog;
    bool blocked = false;
    WhenModal<frmMsg>([&](frmMsg& box) {
        // Drops the ticks from before the box came up, so the count covers only the time from here
        // on.
        ticks.clear();
        blocked = QApplication::activeModalWidget() == &box && !box.isAncestorOf(button);
        // Through the window system, as a player's click comes.
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        // Closed once the owner's timer has ticked four times with the box up.
        connect(&eyes, &FormTimer::Timer, &box, [&box, &ticks] {
            // The spy was connected to the timer earlier and slots run in order of connection, so
            // the count already includes the current tick. Testing for exactly four presses the
            // button once, and the connection ends with the box because the box is its context
            // object.
            if (ticks.count() == 4) Click(box.cmdYesNo[2]);
        });
    });
    QVERIFY(ShowMsg(msg, &owner, false, 110, GameOverText));
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(blocked);
    QCOMPARE(clicked.count(), 0);  // the owner's button did not take the click
    // The same click at the same point now counts, which shows that the earlier zero came from the
    // open box and not from a missed position.
    QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    QCOMPARE(clicked.count(), 1);  // and takes it once the box has closed
    QVERIFY2(ticks.count() >= 4, qPrintable(QString("%1 ticks with the box up").arg(ticks.count())));
}

QTEST_MAIN(FrmMsgTest)
#include "tst_frmmsg.moc"
