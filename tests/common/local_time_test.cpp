#include "common/compat/local_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/test_folder.h"

namespace cv {
namespace {

constexpr std::int64_t Int32Lowest = -2147483648LL;
constexpr std::int64_t Int32Highest = 2147483647LL;
// Central European time: summer time from the last Sunday of March, 01:00 UTC, to the last
// Sunday of October, 01:00 UTC.
constexpr const char* CentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Runs with the zone set, then reads the process's own zone again. In a wasm build the zone is
// the JavaScript engine's (TZ inside the program is not read): there the test runs only when node
// was started in the asked zone (tests/CMakeLists.txt registers such runs) and skips otherwise.
class LocalTimeTest : public ::testing::Test {
  protected:
    // True when `zone` is in force.
    bool UseZone(const char* zone) {
#ifdef __EMSCRIPTEN__
        return InForce(zone);
#else
        tz.emplace("TZ", std::string(zone));
        tzset();
        return true;
#endif
    }
    void TearDown() override {
        tz.reset();
        tzset();
    }

  private:
#ifdef __EMSCRIPTEN__
    // The zone reads two moments of 2020, one in winter and one in summer, as it should.
    static bool InForce(std::string_view zone) {
        const struct {
            std::string_view zone;
            int winterHour;  // 2020-01-15 12:00 UTC
            int summerHour;  // 2020-07-01 00:00 UTC
        } known[] = {{CentralEurope, 13, 2}, {"UTC-3", 15, 3}};
        for (const auto& k : known) {
            if (k.zone == zone) {
                return LocalCivilTime(1579089600).Hour == k.winterHour && LocalCivilTime(1593561600).Hour == k.summerHour;
            }
        }
        return false;
    }
#endif
    std::optional<test::EnvGuard> tz;
};

#define CV_USE_ZONE(zone) \
    if (!UseZone(zone)) GTEST_SKIP() << "node runs in another zone than " << (zone) << " (see tests/CMakeLists.txt)"

TEST_F(LocalTimeTest, MomentsPast2038ReadInTheZoneWithA32BitLibrary) {
    CV_USE_ZONE(CentralEurope);
    const struct {
        std::int64_t utc;
        CivilTime local;
    } cases[] = {
        {2210241600, {2040, 1, 15, 13, 0, 0}},   // 2040-01-15 12:00 UTC, winter
        {2224713600, {2040, 7, 1, 2, 0, 0}},     // 2040-07-01 00:00 UTC, summer
        {2216249999, {2040, 3, 25, 1, 59, 59}},  // the last second before summer time
        {2216250000, {2040, 3, 25, 3, 0, 0}},
        {2234998799, {2040, 10, 28, 2, 59, 59}},  // the last second of summer time
        {2234998800, {2040, 10, 28, 2, 0, 0}},
        {3043823400, {2066, 6, 15, 12, 30, 0}},
        {4294967296, {2106, 2, 7, 7, 28, 16}},
        {Int32Highest, {2038, 1, 19, 4, 14, 7}},
        {Int32Lowest - 1, {1901, 12, 13, 21, 45, 51}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalCivilTimeWithin(c.utc, Int32Lowest, Int32Highest), c.local) << c.utc;
        EXPECT_EQ(LocalCivilTime(c.utc), c.local) << c.utc;
    }
}

TEST_F(LocalTimeTest, AFixedZoneIsOneOffsetAtEveryMoment) {
    CV_USE_ZONE("UTC-3");
    for (const std::int64_t utc : {std::int64_t{0}, std::int64_t{2214216000}, std::int64_t{4294967296}, std::int64_t{253402300799 - 86400}}) {
        EXPECT_EQ(SecondsFromCivil(LocalCivilTimeWithin(utc, Int32Lowest, Int32Highest)), utc + 3 * 3600) << utc;
        EXPECT_EQ(SecondsFromCivil(LocalCivilTime(utc)), utc + 3 * 3600) << utc;
    }
}

TEST_F(LocalTimeTest, WithoutRoomForAWholeCycleTheReadingIsUtc) {
    CV_USE_ZONE("UTC-3");
    EXPECT_EQ(LocalCivilTimeWithin(2214216000, 0, 86400), CivilFromSeconds(2214216000));
}

TEST(UtcClockTest, ReadsTheSystemClockInWholeSeconds) {
    using namespace std::chrono;
    const std::int64_t before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t now = UtcNowSeconds();
    const std::int64_t after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace cv
