#pragma once
// The game clock: whole seconds from 1970-01-01 00:00 to the device's local date and time,
// both read as plain calendar values (the local wall clock, no time-zone conversion).
#include <cstdint>

namespace cv {

// The local calendar reading of the moment `utc` (seconds since 1970-01-01 00:00 UTC), in
// seconds since 1970-01-01 00:00.
std::int64_t LocalCalendarSeconds(std::int64_t utc);
// LocalCalendarSeconds of the current moment.
std::int64_t DeviceTimestamp();

}  // namespace cv
