#pragma once

#include <QString>

#include <cstdint>

// The text forms of the settings file. A Boolean is "True" or "False" in any letter case, or a
// number (0 false, any other true); other text gives the default. A level is a number taken to
// the nearest whole number (a half to the even one); anything that is not a level from 1 to 5
// gives level 1.
bool SettingToBoolean(const QString& text, bool defaultValue = false);
std::int16_t SettingToLevel(const QString& text);

inline QString BooleanToSetting(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
