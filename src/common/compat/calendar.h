#pragma once
// Calendar arithmetic on 64-bit second counts (proleptic Gregorian, no time zone), so dates
// after 2038-01-19 work where time_t is 32 bits (the web).
#include <cstdint>
#include <string>
#include <string_view>

namespace cv {

// A calendar date and time of day as plain values.
struct CivilTime {
    std::int64_t Year = 1970;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const CivilTime&) const = default;
};

// Days from 1970-01-01 to the date (Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
// Seconds from 1970-01-01 00:00:00 to the date and time (month 1..12; days, hours, minutes and
// seconds past their range carry over).
std::int64_t SecondsFromCivil(const CivilTime& time);
// The date and time `seconds` after 1970-01-01 00:00:00 (negative: before).
CivilTime CivilFromSeconds(std::int64_t seconds);

// strftime's %Y %m %d %H %M %S and %% for a CivilTime; every other character is copied.
// %Y has at least four digits (a '-' in front before year 0).
std::string FormatCivilTime(const CivilTime& time, std::string_view pattern);

}  // namespace cv
