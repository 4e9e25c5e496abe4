#pragma once
// The system clock and the device's time zone on 64-bit second counts: correct after
// 2038-01-19 also where time_t is 32 bits (the web).
#include <cstdint>

#include "common/compat/calendar.h"

namespace cv {

// Seconds since 1970-01-01 00:00:00 UTC now.
std::int64_t UtcNowSeconds();

// The device's local date and time at the moment `utcSeconds`.
CivilTime LocalCivilTime(std::int64_t utcSeconds);

// LocalCivilTime for a C library whose time_t holds only [lowest, highest] (for tests): moments
// outside take the zone's offset from the same time of year a whole number of 28-year cycles
// inside the range (the calendar, weekdays and so summer-time rules repeat after 28 years
// between 1901 and 2099). Where the C library knows no local time at all, the result is UTC.
CivilTime LocalCivilTimeWithin(std::int64_t utcSeconds, std::int64_t lowest, std::int64_t highest);

}  // namespace cv
