/*
 * Keeps named values in a plain vector and hands them back by type. Reads and writes both go
 * through the lower-cased key: typed reads look it up with Find and check the stored type, typed
 * writes end in Set. Integers and colours share the 64-bit alternative, so the range checks on
 * reading decide what fits.
 */
#include "platform/ui/propertybag.h"

#include <limits>

namespace {

// Null both for an absent key and for another stored type; nothing is converted, so a stored
// Boolean does not read as an integer.
template <typename T>
const T* Get(const PropertyBag& bag, const QString& name)
{
    const PropertyValue* value = bag.Find(name);
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

// The pointer leads into entries_, so a later Set that appends can leave it dangling.
const PropertyValue* PropertyBag::Find(const QString& name) const
{
    const QString key = name.toLower();
    for (const auto& [k, v] : entries_)
        if (k == key) return &v;
    return nullptr;
}

void PropertyBag::Set(const QString& name, PropertyValue value)
{
    const QString key = name.toLower();
    for (auto& [k, v] : entries_)
        if (k == key) {
            // Replacing in place keeps the entry's position, and the new value may be of another
            // type.
            v = std::move(value);
            return;
        }
    entries_.emplace_back(key, std::move(value));
}

QStringList PropertyBag::Keys() const
{
    QStringList keys;
    for (const auto& entry : entries_) keys << entry.first;
    return keys;
}

bool PropertyBag::ReadBool(const QString& name, bool defaultValue) const
{
    const bool* value = Get<bool>(*this, name);
    return value ? *value : defaultValue;
}

std::int32_t PropertyBag::ReadInt(const QString& name, std::int32_t defaultValue) const
{
    const std::int64_t* value = Get<std::int64_t>(*this, name);
    // Out of range gives the default instead of wrapping: 2147483648 does not become -2147483648.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        return defaultValue;
    return static_cast<std::int32_t>(*value);
}

std::uint32_t PropertyBag::ReadColor(const QString& name, std::uint32_t defaultValue) const
{
    const std::int64_t* value = Get<std::int64_t>(*this, name);
    // The range spans signed and unsigned 32-bit forms, so -2147483648 and 2147483648 both read as
    // 0x80000000.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::uint32_t>::max())
        return defaultValue;
    return static_cast<std::uint32_t>(*value);
}

QString PropertyBag::ReadText(const QString& name, const QString& defaultValue) const
{
    const QString* value = Get<QString>(*this, name);
    return value ? *value : defaultValue;
}

FontRef PropertyBag::ReadFont(const QString& name, const FontRef& defaultValue) const
{
    const FontRef* value = Get<FontRef>(*this, name);
    // A stored but unset reference counts as absent.
    return value && *value ? *value : defaultValue;
}

PictureRef PropertyBag::ReadPicture(const QString& name, const PictureRef& defaultValue) const
{
    const PictureRef* value = Get<PictureRef>(*this, name);
    return value && *value ? *value : defaultValue;
}

void PropertyBag::WriteBool(const QString& name, bool value, bool defaultValue)
{
    if (value != defaultValue) Set(name, value);
}

void PropertyBag::WriteInt(const QString& name, std::int32_t value, std::int32_t defaultValue)
{
    if (value != defaultValue) Set(name, std::int64_t{value});
}

void PropertyBag::WriteColor(const QString& name, std::uint32_t value, std::uint32_t defaultValue)
{
    // Widening from unsigned keeps the value positive: 0x80000012 is stored as 2147483666, which
    // ReadColor accepts and ReadInt refuses.
    if (value != defaultValue) Set(name, std::int64_t{value});
}

void PropertyBag::WriteText(const QString& name, const QString& value, const QString& defaultValue)
{
    if (value != defaultValue) Set(name, value);
}

void PropertyBag::WriteFont(const QString& name, const FontRef& value)
{
    if (value) Set(name, value);
}

void PropertyBag::WritePicture(const QString& name, const PictureRef& value)
{
    if (value) Set(name, value);
}
