/*
 * Splits seconds into hours, minutes and seconds: 3725 gives "1h2m5s".
 */
#include "scores/playtime.h"

std::string FormatPlayTime(std::int32_t seconds)
{
    const std::int32_t s = seconds < 0 ? 0 : seconds;
    return std::to_string(s / 3600) + 'h' + std::to_string((s % 3600) / 60) + 'm' + std::to_string(s % 60) + 's';
}
