#include "persistence/game_clock.h"

#include <chrono>

namespace cv {

std::int64_t LocalCalendarSeconds(std::time_t utc) {
    std::tm local{};
    if (!localtime_r(&utc, &local)) return static_cast<std::int64_t>(utc);
    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    const std::int64_t days = sys_days(date).time_since_epoch().count();
    return days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::int64_t DeviceTimestamp() {
    return LocalCalendarSeconds(std::time(nullptr));
}

}  // namespace cv
