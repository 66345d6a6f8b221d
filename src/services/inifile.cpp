/*
 * Reads and writes one settings file through the platform's profile functions, with typed defaults
 * passed as a QVariant and turned into text. A missing value and an empty one look alike to the
 * caller: both give the default.
 */
#include "services/inifile.h"

#include "platform/profile.h"

namespace {

constexpr int ValueBufferSize = 255;   // a value comes back cut to 254 characters
constexpr int KeyListBufferSize = 2500;

}  // namespace

// An invalid variant gives an empty string. Fifteen significant digits hide binary rounding, so
// 0.1 + 0.2 reads "0.3".
QString TextOfValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);  // 1.5 -> "1.5", 2.0 -> "2"
    default:
        return value.toString();
    }
}

void CIniFile::DeleteSection(const QString& Section) const { DeleteProfileSection(File, Section); }

int32_t CIniFile::SaveSetting(const QString& Section, const QString& Key, const QString& Value) const
{
    return WriteProfileString(File, Section, Key, Value) ? 1 : 0;
}

QString CIniFile::GetSetting(const QString& Section, const QString& KeyName, const QVariant& Default) const
{
    QString value = ReadProfileString(File, Section, KeyName, ValueBufferSize);
    // Null characters go first; otherwise a value made only of them would not count as empty.
    value.remove(QChar(u'\0'));
    if (value.isEmpty()) return TextOfValue(Default);
    return value;
}

int32_t CIniFile::GetSection(const QString& Section, QStringList& KeyArray) const
{
    // Element 0 is a blank placeholder, so keys start at index 1: keys A and B give three elements
    // and a result of 2.
    KeyArray = QStringList{QString()};
    KeyArray += ReadProfileKeys(File, Section, KeyListBufferSize);
    return static_cast<int32_t>(KeyArray.size() - 1);
}
