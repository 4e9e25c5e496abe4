#include "common/compat/local_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "persistence/test_folder.h"

namespace cv {
namespace {

constexpr std::int64_t Int32Lowest = -2147483648LL;
constexpr std::int64_t Int32Highest = 2147483647LL;
// Central European time: summer time from the last Sunday of March, 01:00 UTC, to the last
// Sunday of October, 01:00 UTC.
constexpr const char* CentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Runs with the zone set, then reads the process's own zone again.
class LocalTimeTest : public ::testing::Test {
  protected:
    void SetZone(const char* zone) {
        tz.emplace("TZ", std::string(zone));
        tzset();
    }
    void TearDown() override {
        tz.reset();
        tzset();
    }
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "the browser's zone comes from JavaScript; TZ is not read";
#endif
    }

  private:
    std::optional<test::EnvGuard> tz;
};

TEST_F(LocalTimeTest, MomentsPast2038ReadInTheZoneWithA32BitLibrary) {
    SetZone(CentralEurope);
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
    SetZone("UTC-3");
    for (const std::int64_t utc : {std::int64_t{0}, std::int64_t{2214216000}, std::int64_t{4294967296}, std::int64_t{253402300799 - 86400}}) {
        EXPECT_EQ(SecondsFromCivil(LocalCivilTimeWithin(utc, Int32Lowest, Int32Highest)), utc + 3 * 3600) << utc;
        EXPECT_EQ(SecondsFromCivil(LocalCivilTime(utc)), utc + 3 * 3600) << utc;
    }
}

TEST_F(LocalTimeTest, WithoutRoomForAWholeCycleTheReadingIsUtc) {
    SetZone("UTC-3");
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
