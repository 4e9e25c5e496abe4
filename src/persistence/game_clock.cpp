/*
 * Reads a UTC moment as local calendar seconds: at UTC+2, moment 0 gives 7200.
 */
#include "persistence/game_clock.h"

#include "common/compat/local_time.h"

namespace cv {

std::int64_t LocalCalendarSeconds(std::int64_t utc) {
    return SecondsFromCivil(LocalCivilTime(utc));
}

std::int64_t DeviceTimestamp() {
    return LocalCalendarSeconds(UtcNowSeconds());
}

}  // namespace cv
