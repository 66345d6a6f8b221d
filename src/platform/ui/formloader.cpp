/*
 * Turns a window's design data into live widgets and timers. LoadForm first gives the form its own
 * face, title and size, then makes passes over the design's controls, handing each to LoadControl
 * once its container can be found. LoadControl asks the program's ControlKinds for a factory and
 * falls back on MakePlatformWidget. What gets made is entered in a FormControls table, which
 * serves both the container lookups during loading and the caller afterwards. Qt parents own the
 * objects; the table merely watches them.
 */
#include "platform/ui/formloader.h"

#include "platform/ui/color.h"
#include "platform/ui/form.h"
#include "platform/ui/formtimer.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/label.h"
#include "platform/ui/surface.h"
#include "platform/ui/systemcolor.h"
#include "platform/ui/textbox.h"

#include <QIcon>
#include <QtDebug>

namespace {

// An unset picture gives a null image, which the image control paints as nothing.
QImage ImageOf(const PictureRef& picture) { return picture ? picture->Image() : QImage(); }

// A surface's own picture, read straight from its file in the surface's opaque format: it has no
// see-through pixels, so the picture object's conversion to ARGB would be wasted work.
QImage OpaqueImageOf(const PictureRef& picture)
{
    // An unset picture and an empty one both end as a null image, so callers need no separate
    // check.
    if (!picture) return {};
    if (!picture->Source().isEmpty()) {
        const QImage image = ReadSharedPicture(picture->Source(), QImage::Format_RGB32);
        if (!image.isNull()) return image;
    }
    // Reached by pictures made in memory, which have no source, and by files that gave no image.
    // For the latter, Image() tries the file itself and logs the fault that the read above passed
    // over.
    return picture->Image();
}

// Makes the built-in kinds with the container as Qt parent, so the container deletes them.
// Properties the design leaves out fall back to the defaults given at each read. Font, tooltip,
// cursor and visibility are left to LoadControl, which sets them alike for factory-made widgets.
QWidget* MakePlatformWidget(const ControlDesign& control, QWidget* container)
{
    const PropertyBag& bag = control.Properties;
    switch (control.Kind) {
    case ControlKind::Surface:
    case ControlKind::Picture: {
        auto* surface = new Surface(container);
        surface->SetBackColor(TranslateColor(bag.ReadColor(QStringLiteral("backcolor"), ColorButtonFace)));
        surface->SetAutoSize(bag.ReadBool(QStringLiteral("autosize"), false));
        surface->setGeometry(control.Left, control.Top, control.Width, control.Height);
        surface->SetSize(control.Width, control.Height);
        // The lambda holds its own reference to the picture, so the picture lives as long as the
        // lambda does, even if the design data goes first.
        if (control.Picture) surface->SetPictureLater([picture = control.Picture] { return OpaqueImageOf(picture); });
        return surface;
    }
    case ControlKind::Image: {
        auto* image = new ImageControl(container);
        image->setGeometry(control.Left, control.Top, control.Width, control.Height);
        image->SetPicture(ImageOf(control.Picture));
        return image;
    }
    case ControlKind::Label: {
        auto* label = new Label(bag.ReadText(QStringLiteral("caption"), {}), container);
        label->setGeometry(control.Left, control.Top, control.Width, control.Height);
        // The fore colour of the design; a label without one keeps the text colour it inherits.
        if (bag.Find(QStringLiteral("forecolor"))) {
            QPalette colours = label->palette();
            colours.setColor(QPalette::WindowText, ColorFromBgr(TranslateColor(bag.ReadColor(QStringLiteral("forecolor"), 0))));
            label->setPalette(colours);
        }
        return label;
    }
    case ControlKind::TextBox: {
        auto* text = new TextBox(bag.ReadText(QStringLiteral("text"), {}), container);
        text->SetBackColor(TranslateColor(bag.ReadColor(QStringLiteral("backcolor"), ColorWindow)));
        text->SetMaxLength(bag.ReadInt(QStringLiteral("maxlength"), 0));
        text->setGeometry(control.Left, control.Top, control.Width, control.Height);
        return text;
    }
    case ControlKind::MusicPlayer: {
        auto* player = new QWidget(container);  // its playing is the music player's
        player->setGeometry(control.Left, control.Top, control.Width, control.Height);
        return player;
    }
    case ControlKind::Button:  // a user control: the program registers it
    case ControlKind::Timer:   // not a widget: the loader makes it
        break;
    }
    // Null tells LoadControl to warn and leave the control out; a button gets here when no factory
    // is registered for it.
    return nullptr;
}

}  // namespace

// Overwrites the entry of a known kind in place, so the list holds at most one factory per kind
// and Find can stop at the first match.
void ControlKinds::Register(ControlKind kind, ControlFactory factory)
{
    for (auto& [known, made] : factories_) {
        if (known == kind) {
            made = std::move(factory);
            return;
        }
    }
    factories_.emplace_back(kind, std::move(factory));
}

// The pointer leads into the vector: a later Register may move the entries or replace the factory,
// so use it at once and don't keep it.
const ControlFactory* ControlKinds::Find(ControlKind kind) const
{
    for (const auto& [known, made] : factories_)
        if (known == kind) return &made;
    return nullptr;
}

// Names match without regard to case, and a negative index means no array: "Cell" with -1 gives
// "cell", with 3 it gives "cell(3)". A container written as "Cell(3)" therefore finds that array
// element without a separate index.
QString FormControls::Key(const QString& name, int index)
{
    return index < 0 ? name.toLower() : QStringLiteral("%1(%2)").arg(name.toLower()).arg(index);
}

// Null for an unknown name and also for a control deleted since loading, as the QPointer clears
// itself.
QObject* FormControls::Find(const QString& name, int index) const { return controls_.value(Key(name, index)).data(); }

// The object name keeps the design's spelling while the table key is lower case. A second control
// with the same key takes over the entry; the first stays alive under its parent but is no longer
// found.
void FormControls::Add(const QString& name, int index, QObject* control)
{
    control->setObjectName(index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index));
    controls_.insert(Key(name, index), control);
}

namespace {

// Makes one control in its container, which is already made, and adds it to the window's controls.
void LoadControl(const ControlDesign& control, FormControls& controls, Form& form, const WindowDesign& design,
                 const ControlKinds& kinds)
{
    // A timer has no place on screen, so it leaves before containers and factories are looked at.
    // The form is its parent and deletes it.
    if (control.Kind == ControlKind::Timer) {
        auto* timer = new FormTimer(control.Properties.ReadInt(QStringLiteral("interval"), 0), &form);
        timer->SetEnabled(control.Properties.ReadBool(QStringLiteral("enabled"), false));
        controls.Add(control.Name, control.Index, timer);
        return;
    }
    QWidget* container = &form;
    if (!control.Container.isEmpty()) {
        // LoadForm has checked that the container exists, but it may still be a timer, which is no
        // widget and can't hold children.
        container = qobject_cast<QWidget*>(controls.Find(control.Container));
        if (!container) {
            qWarning("%s: %s lies in %s, which is not a window", qPrintable(design.Window), qPrintable(control.Name),
                     qPrintable(control.Container));
            return;
        }
    }
    const ControlFactory* factory = kinds.Find(control.Kind);
    // A registered factory goes first, so a program can replace a built-in widget such as the
    // label with its own.
    QWidget* widget = factory ? (*factory)(control, container, form) : MakePlatformWidget(control, container);
    if (!widget) {
        qWarning("%s: %s is of a kind that nothing makes (%s)", qPrintable(design.Window), qPrintable(control.Name),
                 qPrintable(ControlKindName(control.Kind)));
        return;
    }
    if (control.Font) widget->setFont(control.Font->ToQFont());
    if (!control.ToolTip.isEmpty()) widget->setToolTip(control.ToolTip);
        // A link's pointer: the hand over anything the player can follow.
        if (control.Properties.ReadText(QStringLiteral("mousepointer"), {}).compare(QLatin1String("hand"), Qt::CaseInsensitive) == 0)
            widget->setCursor(Qt::PointingHandCursor);
    // Set explicitly either way: Qt shows untouched children along with their parent, but one
    // hidden here stays hidden when the window appears.
    widget->setVisible(control.Visible);
    // Controls left out above never get this far, so whatever names them as container keeps
    // waiting and ends in LoadForm's last warning.
    controls.Add(control.Name, control.Index, widget);
}

}  // namespace

FormControls LoadForm(Form& form, const WindowDesign& design, const ControlKinds& kinds)
{
    const PropertyBag& own = design.Properties;
    form.SetBackColor(TranslateColor(own.ReadColor(QStringLiteral("backcolor"), ColorButtonFace)));
    if (const auto picture = own.ReadPicture(QStringLiteral("picture"), nullptr)) form.SetPicture(OpaqueImageOf(picture));
    if (const auto icon = own.ReadPicture(QStringLiteral("icon"), nullptr); icon && icon->HasImage())
        form.setWindowIcon(QIcon(QPixmap::fromImage(icon->Image())));
    // Without a caption in the design, the form keeps the title it already has.
    form.setWindowTitle(own.ReadText(QStringLiteral("caption"), form.windowTitle()));
    const int width = own.ReadInt(QStringLiteral("width"), 0);
    const int height = own.ReadInt(QStringLiteral("height"), 0);
    // Both sizes must be given and positive; otherwise the form's size stays as it was.
    if (width > 0 && height > 0) form.setFixedSize(width, height);

    FormControls controls;
    // A control comes after its container; one listed before it waits for the next pass.
    std::vector<const ControlDesign*> pending;
    for (const ControlDesign& control : design.Controls) pending.push_back(&control);
    // Each pass must place at least one control or the loop ends, so a missing container or two
    // controls naming each other can't keep it running. With C in B, B in A and the order C, B, A,
    // the first pass makes A, the second B and the third C.
    for (bool progress = true; progress && !pending.empty();) {
        progress = false;
        std::vector<const ControlDesign*> waiting;
        for (const ControlDesign* control : pending) {
            // The lookup also sees controls made earlier in this same pass, so a design that lists
            // containers first needs just one pass.
            if (control->Container.isEmpty() || controls.Find(control->Container)) {
                LoadControl(*control, controls, form, design, kinds);
                // Counts even when LoadControl leaves the control out with a warning: it has been
                // dealt with and isn't tried again.
                progress = true;
            } else {
                waiting.push_back(control);
            }
        }
        // The waiting list keeps design order, so siblings that waited for the same container are
        // still stacked as listed.
        pending.swap(waiting);
    }
    for (const ControlDesign* control : pending)
        qWarning("%s: %s lies in %s, which the design does not have", qPrintable(design.Window),
                 qPrintable(control->Name), qPrintable(control->Container));
    return controls;
}
