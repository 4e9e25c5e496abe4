/*
 * Checks the conversions between civil dates and seconds since 1970, and the date formatter. Fixed
 * pairs cover the ends of the integer ranges, and random days are held against the chrono
 * calendar, so an error in leap years or in rounding before 1970 shows up.
 */
#include "common/compat/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace cv {
namespace {

struct CalendarCase {
    CivilTime time;
    std::int64_t seconds;
};

// Values from an independent calendar (Python's datetime), past both ends of a 32-bit time_t
// and of an unsigned one.
const CalendarCase Cases[] = {
    {{1970, 1, 1, 0, 0, 0}, 0},
    {{1969, 12, 31, 23, 59, 59}, -1},
    {{2000, 3, 1, 0, 0, 0}, 951868800},
    {{2024, 2, 29, 12, 34, 56}, 1709210096},
    {{2038, 1, 19, 3, 14, 7}, 2147483647},
    {{2038, 1, 19, 3, 14, 8}, 2147483648},
    {{1901, 12, 13, 20, 45, 52}, -2147483648LL},
    {{2040, 3, 1, 12, 0, 0}, 2214216000},
    {{2100, 2, 28, 12, 0, 0}, 4107499200},  // 2100 is not a leap year
    {{2100, 3, 1, 12, 0, 0}, 4107585600},
    {{2106, 2, 7, 6, 28, 15}, 4294967295},
    {{2106, 2, 7, 6, 28, 16}, 4294967296},
    {{1600, 2, 29, 0, 0, 0}, -11670998400},
    {{1, 1, 1, 0, 0, 0}, -62135596800},
    {{9999, 12, 31, 23, 59, 59}, 253402300799},
};

TEST(CalendarTest, DatesAndSecondsConvertBothWaysPast2038) {
    for (const auto& c : Cases) {
        EXPECT_EQ(SecondsFromCivil(c.time), c.seconds) << c.seconds;
        EXPECT_EQ(CivilFromSeconds(c.seconds), c.time) << c.seconds;
    }
}

TEST(CalendarTest, DaysAgreeWithTheStandardLibrarysCalendar) {
    using namespace std::chrono;
    // The fixed seed makes a failing day come up again on the next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> days(-1000000, 1000000);  // about 2700 years either side
    for (int i = 0; i < 20000; ++i) {
        const int day = days(random);
        // sys_days counts from 1970-01-01, the same day zero as DaysFromCivil.
        const year_month_day date{sys_days{std::chrono::days{day}}};
        const CivilTime noon{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                             static_cast<int>(static_cast<unsigned>(date.day())), 12, 0, 0};
        ASSERT_EQ(DaysFromCivil(noon.Year, noon.Month, noon.Day), day);
        // Noon is 43200 seconds into the day. For day -1 the sum is -43200, which must round down
        // to 1969-12-31; dividing toward zero would give 1970-01-01.
        ASSERT_EQ(CivilFromSeconds(std::int64_t{day} * 86400 + 43200), noon) << day;
    }
}

TEST(CalendarTest, FormatsTheFieldsStrftimeWouldWrite) {
    const CivilTime t{2040, 3, 1, 7, 5, 9};
    // An unknown letter and a percent sign at the end of the pattern come out as they stand.
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"%Y-%m-%d %H:%M:%S", "2040-03-01 07:05:09"},
        {"%Y%m%d-%H%M%S", "20400301-070509"},
        {"%Y-%m-%d %H:%M", "2040-03-01 07:05"},
        {"100%% at %H", "100% at 07"},
        {"%q and a lone %", "%q and a lone %"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCivilTime(t, c.pattern), c.text) << c.pattern;
    // Years are padded to at least four digits, not cut to four, and a minus sign comes on top of
    // the four: -44 gives -0044.
    EXPECT_EQ(FormatCivilTime({10000, 1, 1, 0, 0, 0}, "%Y"), "10000");
    EXPECT_EQ(FormatCivilTime({999, 1, 1, 0, 0, 0}, "%Y"), "0999");
    EXPECT_EQ(FormatCivilTime({-44, 3, 15, 0, 0, 0}, "%Y"), "-0044");
}

}  // namespace
}  // namespace cv
