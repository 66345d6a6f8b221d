#include "platform/ui/designdata.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtDebug>

#include <array>
#include <cmath>
#include <utility>

namespace {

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

bool BagFromJson(const QJsonValue& json, PropertyBag& bag, QString& error)
{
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
            if (d != std::trunc(d) || std::abs(d) > 4294967295.0) {
                error = QStringLiteral("property %1 is not a whole number").arg(it.key());
                return false;
            }
            bag.Set(it.key(), static_cast<std::int64_t>(d));
        } else if (v.isString()) {
            bag.Set(it.key(), v.toString());
        } else if (v.isObject() && v.toObject().value("font").isObject()) {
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
    control.Index = o.value("index").toInt(-1);
    control.Container = o.value("container").toString();
    control.Left = o.value("left").toInt(0);
    control.Top = o.value("top").toInt(0);
    control.Width = o.value("width").toInt(0);
    control.Height = o.value("height").toInt(0);
    control.Visible = o.value("visible").toBool(true);
    if (o.value("font").isObject()) control.Font = FontFromJson(o.value("font").toObject());
    control.ToolTip = o.value("tooltip").toString();
    if (o.value("picture").isString()) control.Picture = PictureFromPath(o.value("picture").toString());
    return BagFromJson(o.value("properties"), control.Properties, error);
}

// A control array spans the indices 0..32767, places its members within 16-bit positions and
// makes at most 32768 controls.
constexpr qint64 MaxArrayIndex = 32767;
constexpr qint64 MaxArrayControls = 32768;
constexpr qint64 MinPosition = -32768;
constexpr qint64 MaxPosition = 32767;

// The whole number under key, or fallback when the key is absent; false for any other value or
// one outside [min, max].
bool ReadWhole(const QJsonObject& o, const char* key, qint64 fallback, qint64 min, qint64 max, qint64& value)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) {
        value = fallback;
        return true;
    }
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    if (d != std::trunc(d) || d < static_cast<double>(min) || d > static_cast<double>(max)) return false;
    value = static_cast<qint64>(d);
    return true;
}

struct Offset {
    qint64 Left = 0;
    qint64 Top = 0;
};

// {"left": x, "top": y}, both optional; absent: no offset.
bool ReadOffset(const QJsonObject& o, const char* key, Offset& offset)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isObject()) return false;
    const QJsonObject step = v.toObject();
    return ReadWhole(step, "left", 0, MinPosition, MaxPosition, offset.Left) &&
           ReadWhole(step, "top", 0, MinPosition, MaxPosition, offset.Top);
}

// How a control array lays out its members: member m has the index First + m and stands in row
// m % Rows and column m / Rows of a grid.
struct ArrayShape {
    qint64 First = 0;
    qint64 Count = 0;
    qint64 Rows = 0;
    Offset Step;               // from one row to the next
    Offset ColumnStep;         // from one column to the next
    qint64 ContainerStep = 0;  // added to the container's array index from one column to the next
};

bool ReadArrayShape(const QJsonValue& json, ArrayShape& shape, QString& error)
{
    if (!json.isObject()) {
        error = QStringLiteral("\"array\" is not an object");
        return false;
    }
    const QJsonObject o = json.toObject();
    if (!ReadWhole(o, "index", 0, 0, MaxArrayIndex, shape.First)) {
        error = QStringLiteral("its first index is not a whole number from 0 to %1").arg(MaxArrayIndex);
        return false;
    }
    if (!o.contains("count") || !ReadWhole(o, "count", 0, 1, MaxArrayIndex + 1 - shape.First, shape.Count)) {
        error = QStringLiteral("its count is not a whole number from 1 to %1").arg(MaxArrayIndex + 1 - shape.First);
        return false;
    }
    if (!ReadWhole(o, "rows", shape.Count, 1, shape.Count, shape.Rows)) {
        error = QStringLiteral("its rows are not a whole number from 1 to its count");
        return false;
    }
    if (!ReadOffset(o, "step", shape.Step) || !ReadOffset(o, "columnstep", shape.ColumnStep)) {
        error = QStringLiteral("a step is not {\"left\": x, \"top\": y} in whole pixels from %1 to %2")
                    .arg(MinPosition)
                    .arg(MaxPosition);
        return false;
    }
    if (!ReadWhole(o, "containerstep", 0, -MaxArrayIndex, MaxArrayIndex, shape.ContainerStep)) {
        error = QStringLiteral("its container step is not a whole number");
        return false;
    }
    return true;
}

// "picList(3)" as ("picList", 3); false for a container that is not a member of an array.
bool SplitArrayName(const QString& text, QString& name, qint64& index)
{
    const qsizetype open = text.lastIndexOf('(');
    if (open <= 0 || !text.endsWith(')')) return false;
    bool ok = false;
    index = text.mid(open + 1, text.size() - open - 2).toLongLong(&ok);
    name = text.left(open);
    return ok && index >= 0;
}

// The member of a template at position m: its index, its place, its container, and for every
// property given as a list the list's value for its row.
bool MemberOf(const QJsonObject& templ, const ArrayShape& shape, qint64 m, QJsonObject& member, QString& error)
{
    const qint64 row = m % shape.Rows;
    const qint64 column = m / shape.Rows;
    member = templ;
    member.insert("index", static_cast<double>(shape.First + m));
    const qint64 left = templ.value("left").toInt(0) + row * shape.Step.Left + column * shape.ColumnStep.Left;
    const qint64 top = templ.value("top").toInt(0) + row * shape.Step.Top + column * shape.ColumnStep.Top;
    if (left < MinPosition || left > MaxPosition || top < MinPosition || top > MaxPosition) {
        error = QStringLiteral("its member %1 lies outside %2..%3").arg(shape.First + m).arg(MinPosition).arg(MaxPosition);
        return false;
    }
    member.insert("left", static_cast<double>(left));
    member.insert("top", static_cast<double>(top));
    if (shape.ContainerStep != 0) {
        QString name;
        qint64 first = 0;
        if (!SplitArrayName(templ.value("container").toString(), name, first)) {
            error = QStringLiteral("its container steps but is not a member of a control array");
            return false;
        }
        const qint64 index = first + column * shape.ContainerStep;
        if (index < 0 || index > MaxArrayIndex) {
            error = QStringLiteral("its container index %1 is outside 0..%2").arg(index).arg(MaxArrayIndex);
            return false;
        }
        member.insert("container", QStringLiteral("%1(%2)").arg(name).arg(index));
    }
    QJsonObject properties = templ.value("properties").toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (!it.value().isArray()) continue;
        const QJsonArray values = it.value().toArray();
        if (values.size() != shape.Rows) {
            error = QStringLiteral("property %1 lists %2 values for %3 rows").arg(it.key()).arg(values.size()).arg(shape.Rows);
            return false;
        }
        it.value() = values.at(static_cast<qsizetype>(row));
    }
    if (templ.value("properties").isObject()) member.insert("properties", properties);
    return true;
}

// Expands {"array": {...}, "controls": [templates]} into its members, member by member, each
// member's templates in their order: the same controls as when every member is written out.
bool ExpandArray(const QJsonObject& group, std::vector<QJsonObject>& members, QString& error)
{
    const QJsonArray templates = group.value("controls").toArray();
    const QString first = templates.isEmpty() ? QString() : templates.at(0).toObject().value("name").toString();
    const QString which = first.isEmpty() ? QStringLiteral("a control array") : QStringLiteral("control array %1").arg(first);
    ArrayShape shape;
    if (!ReadArrayShape(group.value("array"), shape, error)) {
        error = which + QStringLiteral(": ") + error;
        return false;
    }
    if (templates.isEmpty()) {
        error = QStringLiteral("a control array has no \"controls\" to repeat");
        return false;
    }
    if (shape.Count * templates.size() > MaxArrayControls) {
        error = which + QStringLiteral(": it makes more than %1 controls").arg(MaxArrayControls);
        return false;
    }
    for (const QJsonValue& templ : templates) {
        if (!templ.isObject() || templ.toObject().contains("index") || templ.toObject().contains("array")) {
            error = which + QStringLiteral(": a template is not a control without an index");
            return false;
        }
    }
    for (qint64 m = 0; m < shape.Count; ++m) {
        for (const QJsonValue& templ : templates) {
            QJsonObject member;
            if (!MemberOf(templ.toObject(), shape, m, member, error)) {
                error = QStringLiteral("control array %1: %2").arg(templ.toObject().value("name").toString(), error);
                return false;
            }
            members.push_back(std::move(member));
        }
    }
    return true;
}

// Adds one control of the design, refusing a second control of the same name and index.
bool AddControl(const QJsonValue& json, WindowDesign& design, QSet<QString>& names, QString& error)
{
    ControlDesign control;
    if (!ControlFromJson(json, control, error)) return false;
    const QString key = QStringLiteral("%1(%2)").arg(control.Name.toLower()).arg(control.Index);
    if (names.contains(key)) {
        const QString which = control.Index < 0 ? control.Name : QStringLiteral("%1(%2)").arg(control.Name).arg(control.Index);
        error = QStringLiteral("control %1 is given twice").arg(which);
        return false;
    }
    names.insert(key);
    design.Controls.push_back(std::move(control));
    return true;
}

}  // namespace

QString ControlKindName(ControlKind kind)
{
    for (const auto& [k, n] : KindNames)
        if (k == kind) return QString::fromLatin1(n);
    return {};
}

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
        QSet<QString> names;
        for (qsizetype i = 0; ok && i < controls.size(); ++i) {
            const QJsonValue entry = controls.at(i);
            if (!entry.toObject().contains("array")) {
                ok = AddControl(entry, parsed, names, message);
                continue;
            }
            std::vector<QJsonObject> members;
            ok = ExpandArray(entry.toObject(), members, message);
            for (std::size_t m = 0; ok && m < members.size(); ++m) ok = AddControl(members[m], parsed, names, message);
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
