#include "persistence/game_clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "persistence/test_folder.h"

namespace cv {
namespace {

class GameClock : public ::testing::Test {
  protected:
    // The zone guards are gone by now: read the process's own zone again.
    void TearDown() override { tzset(); }
};

TEST_F(GameClock, ReadsTheLocalWallClockAsPlainCalendarValues) {
    // 2024-02-29 12:34:56 UTC.
    constexpr std::time_t leapDayNoon = 1709210096;
    // 2024-07-01 00:00:00 UTC, in summer time where there is one.
    constexpr std::time_t julyFirst = 1719792000;
    const struct {
        const char* zone;
        std::time_t utc;
        std::int64_t expected;
    } cases[] = {
        {"UTC0", 0, 0},
        {"UTC0", leapDayNoon, leapDayNoon},
        {"UTC-3", 0, 3 * 3600},  // three hours east of Greenwich
        {"EST5", 0, -5 * 3600},  // local 1969-12-31 19:00
        {"IST-5:30", leapDayNoon, leapDayNoon + 5 * 3600 + 1800},
        {"CET-1CEST,M3.5.0,M10.5.0/3", leapDayNoon, leapDayNoon + 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", julyFirst, julyFirst + 7200},
    };
    for (const auto& c : cases) {
        test::EnvGuard tz("TZ", std::string(c.zone));
        tzset();
        EXPECT_EQ(LocalCalendarSeconds(c.utc), c.expected) << c.zone << " at " << c.utc;
    }
}

TEST_F(GameClock, TheDeviceReadingFollowsTheWallClock) {
    test::EnvGuard tz("TZ", std::string("UTC-2"));
    tzset();
    const std::time_t before = std::time(nullptr);
    const std::int64_t reading = DeviceTimestamp();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(reading, before + 7200);
    EXPECT_LE(reading, after + 7200);
}

}  // namespace
}  // namespace cv
