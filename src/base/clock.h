#pragma once

// The local date and time, as an OLE Automation date: days since 30 December 1899, the fraction
// being the time of day. Behind an interface so that tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// The machine's local time.
class SystemClock final : public Clock {
public:
    double Now() const override;
};

// The OLE date of a local calendar date and time of day (dates from 1900 on).
double OleDateFromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The whole seconds since midnight of an OLE date (0..86399).
int SecondsOfDay(double oleDate);

// Midnight of the day of an OLE date.
double OleDateOnly(double oleDate);

// The whole seconds from one OLE date to a later one, rounded to the nearest second.
long long SecondsBetween(double from, double to);
