#pragma once

#include <cstdint>
#include <string>

// A playing time as the high-score lists and the upload write it: whole hours, minutes and
// seconds, no leading zeros, hours not folded into days. 900 -> "0h15m0s", 100000 -> "27h46m40s".
// A negative time (a damaged record) is written as 0h0m0s.
std::string FormatPlayTime(std::int32_t seconds);
