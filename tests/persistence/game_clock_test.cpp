#include "persistence/game_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>

#include "persistence/test_folder.h"

namespace cv {
namespace {

class GameClock : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "the browser's zone comes from JavaScript; TZ is not read";
#endif
    }
    // The zone guards are gone by now: read the process's own zone again.
    void TearDown() override { tzset(); }
};

TEST_F(GameClock, ReadsTheLocalWallClockAsPlainCalendarValues) {
    // 2024-02-29 12:34:56 UTC.
    constexpr std::int64_t leapDayNoon = 1709210096;
    // 2024-07-01 00:00:00 UTC, in summer time where there is one.
    constexpr std::int64_t julyFirst = 1719792000;
    // Past a 32-bit time_t: 2040-03-01 12:00:00, 2040-07-01 00:00:00 and 2106-02-07 06:28:16 UTC.
    constexpr std::int64_t in2040 = 2214216000;
    constexpr std::int64_t summer2040 = 2224713600;
    constexpr std::int64_t in2106 = 4294967296;
    const struct {
        const char* zone;
        std::int64_t utc;
        std::int64_t expected;
    } cases[] = {
        {"UTC0", 0, 0},
        {"UTC0", leapDayNoon, leapDayNoon},
        {"UTC-3", 0, 3 * 3600},  // three hours east of Greenwich
        {"EST5", 0, -5 * 3600},  // local 1969-12-31 19:00
        {"IST-5:30", leapDayNoon, leapDayNoon + 5 * 3600 + 1800},
        {"CET-1CEST,M3.5.0,M10.5.0/3", leapDayNoon, leapDayNoon + 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", julyFirst, julyFirst + 7200},
        {"UTC0", in2040, in2040},
        {"UTC-3", in2106, in2106 + 3 * 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", in2040, in2040 + 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", summer2040, summer2040 + 7200},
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
    const auto utcNow = [] {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    };
    const std::int64_t before = utcNow();
    const std::int64_t reading = DeviceTimestamp();
    const std::int64_t after = utcNow();
    EXPECT_GE(reading, before + 7200);
    EXPECT_LE(reading, after + 7200);
}

}  // namespace
}  // namespace cv
