/*
 * Converts window designs between JSON and the structures the program uses. LoadWindowDesign reads
 * the resource and hands its bytes to ParseWindowDesign, which reads the window's properties first
 * and then each control through ControlFromJson; both levels share BagFromJson for their stored
 * values. The first error ends the parse, and its message travels back through the error
 * arguments. SerializeWindowDesign goes the other way and leaves out optional fields that hold
 * their defaults, which the reader fills in again.
 */
#include "platform/designdata.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include <array>
#include <cmath>
#include <utility>

namespace {

// Both directions of the kind conversion search this table, so a new ControlKind needs a row here
// and a larger array size. Without a row its name is written as empty text, which the parser
// rejects as an unknown kind.
constexpr std::array<std::pair<ControlKind, const char*>, 8> KindNames{{
    {ControlKind::Surface, "surface"},
    {ControlKind::Picture, "picture"},
    {ControlKind::Image, "image"},
    {ControlKind::Label, "label"},
    {ControlKind::TextBox, "textbox"},
    {ControlKind::Timer, "timer"},
    {ControlKind::Button, "button"},
    {ControlKind::MusicPlayer, "musicplayer"},
}};

bool KindFromName(const QString& name, ControlKind& kind)
{
    for (const auto& [k, n] : KindNames)
        if (name == QLatin1String(n)) {
            kind = k;
            return true;
        }
    return false;
}

// Does not fail: a missing or wrongly typed name, size or weight keeps the value a new Font starts
// with, and the other fields fall back to false or 0.
FontRef FontFromJson(const QJsonObject& o)
{
    auto font = std::make_shared<Font>();
    font->Name = o.value("name").toString(font->Name);
    font->Size = o.value("size").toDouble(font->Size);
    font->Weight = o.value("weight").toInt(font->Weight);
    font->Italic = o.value("italic").toBool(false);
    font->Underline = o.value("underline").toBool(false);
    font->Strikethrough = o.value("strikethrough").toBool(false);
    font->Charset = o.value("charset").toInt(0);
    return font;
}

QJsonObject JsonFromFont(const Font& font)
{
    return QJsonObject{{"name", font.Name},           {"size", font.Size},
                       {"weight", font.Weight},       {"italic", font.Italic},
                       {"underline", font.Underline}, {"strikethrough", font.Strikethrough},
                       {"charset", font.Charset}};
}

PictureRef PictureFromPath(const QString& path) { return path.isEmpty() ? Picture::Empty() : Picture::Load(path); }

// Fills the bag entry by entry, so after a failure it still holds the entries read before the bad
// one. ParseWindowDesign drops the whole half-read design in that case.
bool BagFromJson(const QJsonValue& json, PropertyBag& bag, QString& error)
{
    // An absent "properties" key is valid and leaves the bag empty, whereas an explicit null goes
    // on to the error below.
    if (json.isUndefined()) return true;
    if (!json.isObject()) {
        error = QStringLiteral("\"properties\" is not an object");
        return false;
    }
    const QJsonObject o = json.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonValue v = it.value();
        if (v.isBool()) {
            bag.Set(it.key(), v.toBool());
        } else if (v.isDouble()) {
            const double d = v.toDouble();
            // JSON numbers arrive as doubles. 12.5 fails the first test and 4294967296 the second,
            // while 4294967295, the largest unsigned 32-bit value, passes. Within this range a
            // double holds every whole number exactly, so the cast below loses nothing.
            if (d != std::trunc(d) || std::abs(d) > 4294967295.0) {
                error = QStringLiteral("property %1 is not a whole number").arg(it.key());
                return false;
            }
            bag.Set(it.key(), static_cast<std::int64_t>(d));
        } else if (v.isString()) {
            bag.Set(it.key(), v.toString());
        } else if (v.isObject() && v.toObject().value("font").isObject()) {
            // Fonts and pictures are told apart by their inner key, and that key's type must match
            // too: {"font": "Arial"} ends in the error branch.
            bag.Set(it.key(), FontFromJson(v.toObject().value("font").toObject()));
        } else if (v.isObject() && v.toObject().value("picture").isString()) {
            bag.Set(it.key(), PictureFromPath(v.toObject().value("picture").toString()));
        } else {
            error = QStringLiteral("property %1 has a value of no known type").arg(it.key());
            return false;
        }
    }
    return true;
}

QJsonObject JsonFromBag(const PropertyBag& bag)
{
    QJsonObject o;
    for (const auto& [key, value] : bag.Entries()) {
        if (const bool* b = std::get_if<bool>(&value)) o.insert(key, *b);
        else if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) o.insert(key, static_cast<double>(*i));
        else if (const QString* s = std::get_if<QString>(&value)) o.insert(key, *s);
        else if (const FontRef* f = std::get_if<FontRef>(&value); f && *f) o.insert(key, QJsonObject{{"font", JsonFromFont(**f)}});
        else if (const PictureRef* p = std::get_if<PictureRef>(&value); p && *p) o.insert(key, QJsonObject{{"picture", (*p)->Source()}});
    }
    return o;
}

// Name and kind are the only required fields; place and size default to 0. The name is read first
// so that later messages can say which control is at fault.
bool ControlFromJson(const QJsonValue& json, ControlDesign& control, QString& error)
{
    if (!json.isObject()) {
        error = QStringLiteral("a control is not an object");
        return false;
    }
    const QJsonObject o = json.toObject();
    control.Name = o.value("name").toString();
    if (control.Name.isEmpty()) {
        error = QStringLiteral("a control has no name");
        return false;
    }
    if (!KindFromName(o.value("kind").toString(), control.Kind)) {
        error = QStringLiteral("control %1 has an unknown kind").arg(control.Name);
        return false;
    }
    // A missing index becomes -1, which marks a control outside any array, so index 0 remains a
    // real array member.
    control.Index = o.value("index").toInt(-1);
    control.Container = o.value("container").toString();
    control.Left = o.value("left").toInt(0);
    control.Top = o.value("top").toInt(0);
    control.Width = o.value("width").toInt(0);
    control.Height = o.value("height").toInt(0);
    control.Visible = o.value("visible").toBool(true);
    if (o.value("font").isObject()) control.Font = FontFromJson(o.value("font").toObject());
    control.ToolTip = o.value("tooltip").toString();
    // An empty path still sets a picture, the empty one; only a missing or non-text key leaves the
    // reference null.
    if (o.value("picture").isString()) control.Picture = PictureFromPath(o.value("picture").toString());
    return BagFromJson(o.value("properties"), control.Properties, error);
}

}  // namespace

QString ControlKindName(ControlKind kind)
{
    for (const auto& [k, n] : KindNames)
        if (k == kind) return QString::fromLatin1(n);
    return {};
}

// Names match by exact case and the first match wins. With the default index of -1, members of a
// control array are not found. The pointer refers into Controls, so adding or removing controls
// can invalidate it.
const ControlDesign* WindowDesign::Find(const QString& name, int index) const
{
    for (const ControlDesign& control : Controls)
        if (control.Name == name && control.Index == index) return &control;
    return nullptr;
}

bool ParseWindowDesign(const QByteArray& json, WindowDesign& design, QString* error)
{
    QString message;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Everything is read into a separate design, so that a failure halfway leaves the caller's
    // untouched.
    WindowDesign parsed;
    bool ok = false;
    if (!document.isObject()) {
        message = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                               : QStringLiteral("the design data is not an object");
    } else {
        const QJsonObject root = document.object();
        parsed.Window = root.value("window").toString();
        ok = BagFromJson(root.value("properties"), parsed.Properties, message);
        const QJsonArray controls = root.value("controls").toArray();
        // Testing ok in the condition skips the controls after bad window properties and stops at
        // the first bad control, so message keeps the first error. A missing "controls" key gives
        // an empty array and a valid design.
        for (qsizetype i = 0; ok && i < controls.size(); ++i) {
            ControlDesign control;
            ok = ControlFromJson(controls.at(i), control, message);
            if (ok) parsed.Controls.push_back(std::move(control));
        }
    }
    if (ok) design = std::move(parsed);
    else if (error) *error = message;
    return ok;
}

QByteArray SerializeWindowDesign(const WindowDesign& design)
{
    QJsonArray controls;
    for (const ControlDesign& c : design.Controls) {
        QJsonObject o{{"name", c.Name}, {"kind", ControlKindName(c.Kind)}, {"left", c.Left},
                      {"top", c.Top},   {"width", c.Width},                {"height", c.Height}};
        // Index 0 must be written, since leaving it out would read back as -1 and take the control
        // out of its array.
        if (c.Index >= 0) o.insert("index", c.Index);
        if (!c.Container.isEmpty()) o.insert("container", c.Container);
        if (!c.Visible) o.insert("visible", false);
        if (c.Font) o.insert("font", JsonFromFont(*c.Font));
        if (!c.ToolTip.isEmpty()) o.insert("tooltip", c.ToolTip);
        if (c.Picture) o.insert("picture", c.Picture->Source());
        if (!c.Properties.IsEmpty()) o.insert("properties", JsonFromBag(c.Properties));
        controls.append(o);
    }
    QJsonObject root{{"window", design.Window}, {"controls", controls}};
    if (!design.Properties.IsEmpty()) root.insert("properties", JsonFromBag(design.Properties));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

WindowDesign LoadWindowDesign(const QString& window)
{
    WindowDesign design;
    // Set before reading so that a design whose file is missing or malformed still carries its
    // window's name. A successful parse replaces the whole design, including this name, with what
    // the file says.
    design.Window = window;
    const QString path = QStringLiteral(":/forms/%1.json").arg(window);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Design data %s is missing", qPrintable(path));
        return design;
    }
    QString error;
    if (!ParseWindowDesign(file.readAll(), design, &error))
        qWarning("Design data %s is malformed: %s", qPrintable(path), qPrintable(error));
    return design;
}
