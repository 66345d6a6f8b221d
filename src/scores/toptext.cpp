/*
 * Turns a stored playing time and a stored date into text, bringing damaged values into a
 * printable range first.
 */
#include "scores/toptext.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

std::string FormatPlayTime(std::int32_t seconds)
{
    const std::int32_t s = seconds < 0 ? 0 : seconds;
    return std::to_string(s / 3600) + 'h' + std::to_string((s % 3600) / 60) + 'm' + std::to_string(s % 60) + 's';
}

RecordDay RecordDayOf(double recordDate)
{
    using namespace std::chrono;
    // OLE days of 1 January 100 and 31 December 9999.
    constexpr double FirstDay = -657434.0;
    constexpr double LastDay = 2958465.0;
    // NaN is caught first because clamp would let it through, and the clamp keeps the cast to long
    // in range. A date of 2.75 floors to 2, which is 1 January 1900.
    const double day = std::isnan(recordDate) ? 0.0 : std::clamp(std::floor(recordDate), FirstDay, LastDay);
    const year_month_day ymd{sys_days{year{1899} / December / 30} + days{static_cast<long>(day)}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string FormatRecordDay(double recordDate)
{
    const RecordDay day = RecordDayOf(recordDate);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year, day.Month, day.Day);
    return text;
}
