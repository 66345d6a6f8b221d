/*
 * Turns small JSON window designs into live forms and checks what comes out. Each test parses a
 * design with ParseWindowDesign, passes it with an empty Form and a ControlKinds registry to
 * LoadForm, and looks up the results by name, or by name and index, in the FormControls that comes
 * back. The registry decides who makes a control: the first three tests share one design whose
 * button has no maker until a test registers one. Where the loader is to leave a control out, the
 * test announces the warning before it calls LoadForm.
 */
#include "platform/ui/designdata.h"
#include "platform/ui/form.h"
#include "platform/ui/formloader.h"
#include "platform/ui/formtimer.h"
#include "platform/ui/surface.h"
#include "platform/ui/textbox.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// A window with a surface, a label inside it, a timer and one control of a kind the platform
// does not make itself.
const char* const Design = R"({
  "window": "frmProbe",
  "properties": { "width": 200, "height": 100 },
  "controls": [
    { "name": "picPanel", "kind": "surface", "left": 0, "top": 0, "width": 200, "height": 80 },
    { "name": "labText", "kind": "label", "container": "picPanel", "left": 4, "top": 4, "width": 60, "height": 12,
      "properties": { "caption": "hello" } },
    { "name": "timTick", "kind": "timer", "properties": { "interval": 40 } },
    { "name": "cmdGo", "index": 2, "kind": "button", "container": "picPanel", "left": 10, "top": 30,
      "width": 50, "height": 20 }
  ] })";

// Ends the whole run with qFatal if the shared design does not parse, so no test goes on with a
// half-filled one. QVERIFY is no choice here: on failure it returns without a value, which a
// function that returns a design cannot do.
WindowDesign ProbeDesign()
{
    WindowDesign design;
    QString error;
    if (!ParseWindowDesign(QByteArray(Design), design, &error)) qFatal("probe design: %s", qPrintable(error));
    return design;
}

}  // namespace

class FormLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void PlatformKindsNeedNoRegistry();
    void RegisteredKindIsMadeInItsContainer();
    void LaterRegistrationReplaces();
    void ContainerListedLaterStillHolds();
    void TextBoxTakesItsDesign();
    void LabelTakesItsForeColor_data();
    void LabelTakesItsForeColor();
};

void FormLoaderTest::PlatformKindsNeedNoRegistry()
{
    Form form;
    // This must come before LoadForm. It swallows the warning and also makes the test fail if the
    // warning does not come, so leaving the button out in silence would be noticed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frmProbe: cmdGo is of a kind that nothing makes"));
    const FormControls controls = LoadForm(form, ProbeDesign(), ControlKinds());
    QVERIFY(controls.Get<Surface>("picPanel"));
    QCOMPARE(controls.Get<QLabel>("labText")->text(), QString("hello"));
    QCOMPARE(controls.Get<QLabel>("labText")->parentWidget(), controls.Get<Surface>("picPanel"));
    QCOMPARE(controls.Get<FormTimer>("timTick")->Interval(), 40);
    QVERIFY(!controls.Find("cmdGo", 2));  // left out, and the rest still loads
    // The form takes its size from the window's own properties, 200 by 100, and not from the
    // surface, which is 80 high.
    QCOMPARE(form.size(), QSize(200, 100));
}

void FormLoaderTest::RegisteredKindIsMadeInItsContainer()
{
    Form form;
    ControlKinds kinds;
    QString seen;
    // A maker gets the control's design, the widget it belongs in and the form. It makes the new
    // widget a child of that container, which gives Qt's parent the ownership. As the button now
    // has a maker, no warning is announced in this test.
    kinds.Register(ControlKind::Button, [&seen](const ControlDesign& design, QWidget* container, Form&) {
        seen = design.Name;
        auto* widget = new QWidget(container);
        widget->setGeometry(design.Left, design.Top, design.Width, design.Height);
        return widget;
    });
    const FormControls controls = LoadForm(form, ProbeDesign(), kinds);
    QCOMPARE(seen, QString("cmdGo"));
    QWidget* button = controls.Get<QWidget>("cmdGo", 2);
    QVERIFY(button);
    // An indexed control carries its index in its object name: cmdGo with index 2 becomes
    // "cmdGo(2)", which keeps the members of one array apart.
    QCOMPARE(button->objectName(), QString("cmdGo(2)"));
    QCOMPARE(button->parentWidget(), controls.Get<Surface>("picPanel"));
    QCOMPARE(button->geometry(), QRect(10, 30, 50, 20));
}

void FormLoaderTest::LaterRegistrationReplaces()
{
    ControlKinds kinds;
    int made = 0;
    // Both makers write their own number to the same variable, so a 2 at the end shows that the
    // second one had the last word.
    kinds.Register(ControlKind::Label, [&made](const ControlDesign&, QWidget* container, Form&) {
        made = 1;
        return new QLabel(container);
    });
    kinds.Register(ControlKind::Label, [&made](const ControlDesign&, QWidget* container, Form&) {
        made = 2;
        return new QLabel(QStringLiteral("mine"), container);
    });
    Form form;
    // This registry has makers for labels only, so the button of the probe design is again left
    // out with its warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cmdGo is of a kind"));
    const FormControls controls = LoadForm(form, ProbeDesign(), kinds);
    QCOMPARE(made, 2);
    QCOMPARE(controls.Get<QLabel>("labText")->text(), QString("mine"));  // the program's label, not the platform's
}

// The inner label names a container that stands two entries further down, so making the controls
// strictly in list order would find no parent for it. The lost label names one that is nowhere in
// the design: it is dropped with a warning and not put on the form instead.
void FormLoaderTest::ContainerListedLaterStillHolds()
{
    WindowDesign design;
    QVERIFY(ParseWindowDesign(R"({ "window": "frmOrder", "controls": [
        { "name": "labInner", "kind": "label", "container": "picOuter", "left": 1, "top": 2, "width": 3, "height": 4 },
        { "name": "labLost", "kind": "label", "container": "picNowhere", "left": 0, "top": 0, "width": 1, "height": 1 },
        { "name": "picOuter", "kind": "surface", "left": 0, "top": 0, "width": 50, "height": 50 } ] })",
                              design));
    Form form;
    // Given as plain text, the message has to match as a whole; the regular expressions in the
    // other tests match a part of it.
    QTest::ignoreMessage(QtWarningMsg, "frmOrder: labLost lies in picNowhere, which the design does not have");
    const FormControls controls = LoadForm(form, design, ControlKinds());
    QVERIFY(controls.Get<QLabel>("labInner"));
    QCOMPARE(controls.Get<QLabel>("labInner")->parentWidget(), controls.Get<Surface>("picOuter"));
    QVERIFY(!controls.Find("labLost"));
}

// A text box takes its text, colour and length limit from its design; without them it is white
// and takes any length. Enter is reported, not typed.
void FormLoaderTest::TextBoxTakesItsDesign()
{
    WindowDesign design;
    QVERIFY(ParseWindowDesign(R"({ "window": "frmBoxes", "controls": [
        { "name": "picPage", "kind": "surface", "left": 0, "top": 0, "width": 200, "height": 100 },
        { "name": "txtName", "kind": "textbox", "container": "picPage", "left": 5, "top": 6, "width": 90, "height": 24,
          "properties": { "text": "Ada", "backcolor": 12640489, "maxlength": 5 } },
        { "name": "txtPlain", "kind": "textbox", "left": 5, "top": 40, "width": 90, "height": 24 } ] })",
                              design));
    Form form;
    const FormControls controls = LoadForm(form, design, ControlKinds());
    TextBox* name = controls.Get<TextBox>("txtName");
    TextBox* plain = controls.Get<TextBox>("txtPlain");
    QVERIFY(name && plain);
    QCOMPARE(name->parentWidget(), controls.Get<Surface>("picPage"));
    QCOMPARE(name->geometry(), QRect(5, 6, 90, 24));
    QCOMPARE(name->Text(), QString("Ada"));
    // The number passes through unchanged: 12640489 is 0xC0E0E9.
    QCOMPARE(name->BackColor(), 0xC0E0E9u);
    QCOMPARE(name->MaxLength(), 5);
    QCOMPARE(plain->Text(), QString());
    QCOMPARE(plain->BackColor(), 0xFFFFFFu);
    // Zero stands for no limit, as the typing after SetMaxLength(0) below shows.
    QCOMPARE(plain->MaxLength(), 0);

    QSignalSpy entered(name, &TextBox::ReturnPressed);
    // Puts the cursor behind "Ada" without marking the text, so that the typed letters are added
    // to it and do not replace it.
    name->end(false);
    QTest::keyClicks(name, "Lovelace");
    QTest::keyClick(name, Qt::Key_Return);
    // "Ada" fills three of the five places, so "Lo" still fits and the other six letters are
    // dropped. The Return key adds no character, but it is signalled although the box is full.
    QCOMPARE(name->Text(), QString("AdaLo"));  // the limit cuts what is typed
    QCOMPARE(entered.count(), 1);
    name->SetMaxLength(0);
    // Lifting the limit leaves text and cursor where they were, so the typing goes on behind
    // "AdaLo".
    QTest::keyClicks(name, "velace");
    QCOMPARE(name->Text(), QString("AdaLovelace"));
}

void FormLoaderTest::LabelTakesItsForeColor_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QColor>("color");  // invalid: the colour of a label of that container
    // The design stores a colour as one number with red in the lowest byte and blue in the third:
    // 16711680 is 0xFF0000 and gives pure blue, while 255 gives pure red.
    QTest::newRow("blue") << QByteArray(R"({"forecolor": 16711680})") << QColor(0, 0, 255);
    QTest::newRow("red") << QByteArray(R"({"forecolor": 255})") << QColor(255, 0, 0);
    // 2147483666 is 0x80000012. The top bit says that the rest is no colour but the number of a
    // system colour, here 18, which has to come out black.
    QTest::newRow("system button text") << QByteArray(R"({"forecolor": 2147483666})") << QColor(0, 0, 0);
    QTest::newRow("none stored") << QByteArray(R"({"caption": "x"})") << QColor();
}

// The loader gives a label the fore colour of its design, an array member's included.
void FormLoaderTest::LabelTakesItsForeColor()
{
    QFETCH(QByteArray, properties);
    QFETCH(QColor, color);
    WindowDesign design;
    QString error;
    // The row's properties are pasted into the text, and the closing signs after them end, in this
    // order, the label, the array's controls, the array, the window's controls and the window. A
    // slip in a row makes bad JSON, so the parser's own message is shown on failure.
    QVERIFY2(ParseWindowDesign(R"({ "window": "frmColours", "controls": [
        { "name": "picPage", "kind": "surface", "left": 0, "top": 0, "width": 100, "height": 100 },
        { "array": { "count": 3, "step": { "top": 20 } }, "controls": [
          { "name": "labRow", "kind": "label", "container": "picPage", "left": 4, "top": 4, "width": 60, "height": 12,
            "properties": )" + properties + "}]}]}",
                               design, &error),
             qPrintable(error));
    Form form;
    const FormControls controls = LoadForm(form, design, ControlKinds());
    // It hangs in the same container, so it inherits the same palette as the loaded labels.
    // Declared after the form, it is destroyed first and leaves its parent's list of children; the
    // other way round the parent would delete an object on the stack.
    const QLabel plain(controls.Get<QWidget>("picPage"));  // a label the loader did not colour
    const QColor expected = color.isValid() ? color : plain.palette().color(QPalette::WindowText);
    for (int i = 0; i < 3; ++i) {
        QLabel* label = controls.Get<QLabel>("labRow", i);
        QVERIFY(label);
        // The array counts from 0 and adds its step once per member, so the three labels lie at 4,
        // 24 and 44 from the top.
        QCOMPARE(label->pos(), QPoint(4, 4 + 20 * i));
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
    }
}

// Widgets need a full QApplication, which this main function creates.
QTEST_MAIN(FormLoaderTest)
#include "tst_formloader.moc"
