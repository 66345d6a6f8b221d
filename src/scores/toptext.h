#pragma once

#include <cstdint>
#include <string>

// The text forms of a high-score entry's fields, shared by the high-score window and the upload.

// A playing time: whole hours, minutes and seconds, no leading zeros, hours not folded into days.
// 900 -> "0h15m0s", 100000 -> "27h46m40s". A negative time (a damaged record) is written as 0h0m0s.
std::string FormatPlayTime(std::int32_t seconds);

// The calendar day of a record's date (an OLE date); a damaged date is taken into the years
// 100..9999, and one that is not a number reads as 30 December 1899.
struct RecordDay {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
};
RecordDay RecordDayOf(double recordDate);

// The day as "yyyy-mm-dd".
std::string FormatRecordDay(double recordDate);
