#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// One INI file, read and written through the profile functions. It holds nothing but the file's
// path: every call opens, reads or writes and closes the file, so a value saved is on disk when
// the call returns and every read sees the file as it is now.
//
// The program keeps one of these, SettingsIni, for "\data\set.ini", in the state that main()
// owns for the whole run; the main window sets File at start-up before the first read.
class CIniFile {
public:
    QString File;  // full path of the INI file

    // Removes the section with all its keys; the other sections stay.
    void DeleteSection(const QString& Section) const;

    // Writes Value as Key of Section, creating the file, section or key when missing. Non-zero on
    // success, 0 when the file could not be written (it is then left as it was).
    int32_t SaveSetting(const QString& Section, const QString& Key, const QString& Value) const;

    // The value of KeyName in Section (at most 254 characters), or Default as text when the key
    // is missing or empty: false gives "False", true "True", 1 gives "1", 1.5 gives "1.5".
    QString GetSetting(const QString& Section, const QString& KeyName, const QString& Default) const;
    QString GetSetting(const QString& Section, const QString& KeyName, const char* Default) const;
    QString GetSetting(const QString& Section, const QString& KeyName, bool Default) const;
    QString GetSetting(const QString& Section, const QString& KeyName, int Default) const;
    QString GetSetting(const QString& Section, const QString& KeyName, double Default) const;

    // Replaces KeyArray with the key names of Section in file order from element 1 on, element 0
    // being empty, and returns how many there are (0, with KeyArray = {""}, for a missing section).
    int32_t GetSection(const QString& Section, QStringList& KeyArray) const;
};

// The text of a default: Booleans as "True"/"False", numbers in decimal (2.0 as "2").
QString TextOfValue(bool value);
QString TextOfValue(int value);
QString TextOfValue(double value);
