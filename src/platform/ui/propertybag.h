#pragma once

#include "platform/ui/font.h"
#include "platform/ui/picture.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

// The stored design values of one control instance: named values, keys matched without regard to
// case and kept in lower case, in the order they were first written. A write stores a number,
// Boolean or text only when it differs from the default given with it, never an unset picture or
// font, and always a set one; so a store holds only what differs from the defaults.
using PropertyValue = std::variant<bool, std::int64_t, QString, FontRef, PictureRef>;

class PropertyBag {
public:
    // Reads give the default when the key is absent or its value is of another type.
    bool ReadBool(const QString& name, bool defaultValue) const;
    std::int32_t ReadInt(const QString& name, std::int32_t defaultValue) const;
    // Colours are unsigned 32-bit (&H80000012 is a system colour); -1 reads as 0xFFFFFFFF.
    std::uint32_t ReadColor(const QString& name, std::uint32_t defaultValue) const;
    QString ReadText(const QString& name, const QString& defaultValue) const;
    FontRef ReadFont(const QString& name, const FontRef& defaultValue) const;
    PictureRef ReadPicture(const QString& name, const PictureRef& defaultValue) const;

    void WriteBool(const QString& name, bool value, bool defaultValue);
    void WriteInt(const QString& name, std::int32_t value, std::int32_t defaultValue);
    void WriteColor(const QString& name, std::uint32_t value, std::uint32_t defaultValue);
    void WriteText(const QString& name, const QString& value, const QString& defaultValue);
    void WriteFont(const QString& name, const FontRef& value);
    void WritePicture(const QString& name, const PictureRef& value);

    // Stores a value as it stands (the design-data reader uses this).
    void Set(const QString& name, PropertyValue value);
    const PropertyValue* Find(const QString& name) const;

    bool IsEmpty() const { return entries_.empty(); }
    QStringList Keys() const;  // lower case, in order of first writing
    const std::vector<std::pair<QString, PropertyValue>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<QString, PropertyValue>> entries_;
};
