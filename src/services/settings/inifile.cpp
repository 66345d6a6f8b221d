/*
 * Reads and writes one settings file through the platform's profile functions. Each typed
 * GetSetting turns its default into text and passes it to the QString overload, the only one that
 * reads the file, so a missing or empty value gives the default in all of them.
 */
#include "services/settings/inifile.h"

#include "platform/files/profile.h"

namespace {

constexpr int ValueBufferSize = 255;   // a value comes back cut to 254 characters
constexpr int KeyListBufferSize = 2500;

}  // namespace

QString TextOfValue(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString TextOfValue(int value) { return QString::number(value); }

QString TextOfValue(double value) { return QString::number(value, 'g', 15); }  // 1.5 -> "1.5", 2.0 -> "2"

void CIniFile::DeleteSection(const QString& Section) const { DeleteProfileSection(File, Section); }

// Gives 1 when the value was written and 0 when it was not.
int32_t CIniFile::SaveSetting(const QString& Section, const QString& Key, const QString& Value) const
{
    return WriteProfileString(File, Section, Key, Value) ? 1 : 0;
}

QString CIniFile::GetSetting(const QString& Section, const QString& KeyName, const QString& Default) const
{
    QString value = ReadProfileString(File, Section, KeyName, ValueBufferSize);
    // Removed before the test for empty, which a value made only of null characters would
    // otherwise pass as text.
    value.remove(QChar(u'\0'));
    if (value.isEmpty()) return Default;
    return value;
}

// Needed for plain string literals: without this overload a pointer would convert to bool in
// preference to QString, and the default would become "True".
QString CIniFile::GetSetting(const QString& Section, const QString& KeyName, const char* Default) const
{
    return GetSetting(Section, KeyName, QString::fromUtf8(Default));
}

QString CIniFile::GetSetting(const QString& Section, const QString& KeyName, bool Default) const
{
    return GetSetting(Section, KeyName, TextOfValue(Default));
}

QString CIniFile::GetSetting(const QString& Section, const QString& KeyName, int Default) const
{
    return GetSetting(Section, KeyName, TextOfValue(Default));
}

QString CIniFile::GetSetting(const QString& Section, const QString& KeyName, double Default) const
{
    return GetSetting(Section, KeyName, TextOfValue(Default));
}

int32_t CIniFile::GetSection(const QString& Section, QStringList& KeyArray) const
{
    // The blank first element makes the keys count from 1; a section without keys gives just that
    // element and a result of 0.
    KeyArray = QStringList{QString()};
    KeyArray += ReadProfileKeys(File, Section, KeyListBufferSize);
    return static_cast<int32_t>(KeyArray.size() - 1);
}
