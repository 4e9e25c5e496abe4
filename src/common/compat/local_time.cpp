/*
 * Reads the system clock as whole seconds and turns a moment into local wall time. The C library
 * is asked about a moment it can hold, moved by whole cycles where needed. The zone offset found
 * there is then applied to the moment really asked for.
 */
#include "common/compat/local_time.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace cv {
namespace {

// 28 Gregorian years without a skipped leap day: 7 leap years, a whole number of weeks.
constexpr std::int64_t CycleSeconds = (28 * 365 + 7) * std::int64_t{86400};

}  // namespace

std::int64_t UtcNowSeconds() {
    using namespace std::chrono;
    return floor<seconds>(system_clock::now().time_since_epoch()).count();
}

CivilTime LocalCivilTime(std::int64_t utcSeconds) {
    return LocalCivilTimeWithin(utcSeconds, static_cast<std::int64_t>(std::numeric_limits<std::time_t>::min()),
                                static_cast<std::int64_t>(std::numeric_limits<std::time_t>::max()));
}

CivilTime LocalCivilTimeWithin(std::int64_t utcSeconds, std::int64_t lowest, std::int64_t highest) {
    std::int64_t probe = utcSeconds;
    // The count of cycles is rounded up: one second past `highest` gives 0 / CycleSeconds + 1, one
    // cycle back.
    if (probe > highest) probe -= ((probe - highest - 1) / CycleSeconds + 1) * CycleSeconds;
    if (probe < lowest) probe += ((lowest - probe - 1) / CycleSeconds + 1) * CycleSeconds;
    if (probe < lowest || probe > highest) return CivilFromSeconds(utcSeconds);  // a range under 28 years

    const std::time_t moment = static_cast<std::time_t>(probe);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) return CivilFromSeconds(utcSeconds);  // no zone: UTC
    const CivilTime wall{local.tm_year + std::int64_t{1900}, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour, local.tm_min, local.tm_sec};
    // The wall time counted as if it were UTC, less the moment itself: 7200 for a zone two hours
    // ahead.
    const std::int64_t offset = SecondsFromCivil(wall) - probe;
    return CivilFromSeconds(utcSeconds + offset);
}

}  // namespace cv
