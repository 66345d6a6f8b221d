/*
 * Turns settings text into values without reporting errors, falling back when the text is
 * unreadable.
 */
#include "mainwindow/settingstext.h"

#include "base/random.h"

bool SettingToBoolean(const QString& text, bool defaultValue)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool isNumber = false;
    const double number = word.toDouble(&isNumber);
    return isNumber ? number != 0.0 : defaultValue;
}

std::int16_t SettingToLevel(const QString& text)
{
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    // Testing the range before rounding keeps huge numbers and NaN out of the integer conversion.
    // 0.4 passes here, rounds to 0 and so gives level 1.
    if (!isNumber || !(number > 0.0 && number < 6.0)) return 1;
    const long long level = RoundHalfEven(number);
    return static_cast<std::int16_t>(level >= 1 && level <= 5 ? level : 1);
}
