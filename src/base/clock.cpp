/*
 * Turns calendar dates and times into a single double, the whole part being days and the fraction
 * the time of day. SystemClock::Now splits the local time into calendar fields and passes them to
 * OleDateFromCivil, which counts days with DaysFromCivil. The other functions work on the finished
 * double, and no state is kept here between calls.
 */
#include "base/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is taken to start in March, so the leap day falls at its end.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

constexpr long long OleEpochDays = DaysFromCivil(1899, 12, 30);

}  // namespace

double OleDateFromCivil(int year, int month, int day, int hour, int minute, int second)
{
    const long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - OleEpochDays;
    return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

int SecondsOfDay(double oleDate)
{
    const double fraction = oleDate - std::floor(oleDate);
    // Without the small addition, a fraction stored a hair under 1/86400 would give 0 seconds
    // instead of 1.
    const int seconds = static_cast<int>(std::floor(fraction * 86400.0 + 1e-6));
    return seconds >= 86400 ? 86399 : seconds;
}

double OleDateOnly(double oleDate) { return std::floor(oleDate); }

double SystemClock::Now() const
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // std::localtime shares one result buffer: it is copied at once, and only the window thread
    // asks for the time.
    const std::tm local = *std::localtime(&now);
    return OleDateFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec);
}

long long SecondsBetween(double from, double to) { return std::llround((to - from) * 86400.0); }
