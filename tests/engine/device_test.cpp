/*
 * Tests the device layer: the language taken from locale settings, conversion between calendar
 * time and seconds since 1970, the clock, and the random generator. Table-driven cases cover the
 * pure conversions, while the other tests steer shared state through environment variables,
 * overrides and seeds. That state outlives a test, so overrides are removed again, and random
 * tests that depend on a sequence seed the generator first.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cv {
namespace {

struct LocaleCase {
    const char* locale;
    const char* language;
};

class DeviceLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLanguageTest, LocaleMapsToLanguageName) {
    const LocaleCase c = GetParam();
    EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}

// Encoding and modifier are ignored, as in "pt_BR@euro", and so are letter case and the kind of
// separator. Chinese also needs the region or script: TW, HK and Hant give the traditional form, a
// bare "zh" the simplified one. "C", "POSIX" and unknown codes fall back to English.
INSTANTIATE_TEST_SUITE_P(
    Locales, DeviceLanguageTest,
    ::testing::Values(LocaleCase{"en_US.UTF-8", "English"}, LocaleCase{"ru_RU.UTF-8", "Russian"},
                      LocaleCase{"de_DE", "German"}, LocaleCase{"de-AT", "German"},
                      LocaleCase{"fr", "French"}, LocaleCase{"pt_BR@euro", "Portuguese"},
                      LocaleCase{"uk_UA.KOI8-U", "Ukrainian"}, LocaleCase{"be_BY", "Belarusian"},
                      LocaleCase{"nb_NO", "Norwegian"}, LocaleCase{"sr_RS@latin", "SerboCroatian"},
                      LocaleCase{"he_IL", "Hebrew"}, LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"},
                      LocaleCase{"zh_TW", "ChineseTraditional"},
                      LocaleCase{"zh_HK.UTF-8", "ChineseTraditional"},
                      LocaleCase{"zh-Hant-TW", "ChineseTraditional"}, LocaleCase{"zh", "ChineseSimplified"},
                      LocaleCase{"RU_ru", "Russian"}, LocaleCase{"ja_JP.eucJP", "Japanese"},
                      LocaleCase{"C", "English"}, LocaleCase{"POSIX", "English"},
                      LocaleCase{"C.UTF-8", "English"}, LocaleCase{"", "English"},
                      LocaleCase{"xx_YY", "English"}, LocaleCase{"_", "English"}));

// Sets the locale variables for one test and puts the old values back after it.
class DeviceEnvironmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            // The optional keeps "not set" apart from "set to an empty text", so that TearDown can
            // restore either state exactly.
            saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
            // Removes the variable, so the machine's own locale cannot influence a test.
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        // The override is static too and would otherwise hide the environment from later tests,
        // even if a check had ended this one early.
        Device::SetLanguageOverride(std::nullopt);
    }
    std::map<std::string, std::optional<std::string>> saved;
};

// Variables are set from the weakest to the strongest: LANG, then LC_MESSAGES, then LC_ALL. Each
// new one must win over those already set, and with none set the answer is English.
TEST_F(DeviceEnvironmentTest, FirstSetVariableWinsInPosixOrder) {
    EXPECT_EQ(Device::SystemLanguage(), "English");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "German");
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "French");
    setenv("LC_ALL", "", 1);  // empty counts as not set
    EXPECT_EQ(Device::SystemLanguage(), "French");
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "Russian");
}

TEST_F(DeviceEnvironmentTest, OverrideReplacesTheEnvironment) {
    setenv("LANG", "de_DE.UTF-8", 1);
    Device::SetLanguageOverride("Russian");
    EXPECT_EQ(Device::SystemLanguage(), "Russian");
    Device::SetLanguageOverride(std::nullopt);
    EXPECT_EQ(Device::SystemLanguage(), "German");
}

// Pairs a calendar time with its second count. No time zone is applied: the fields are read as if
// they were UTC.
struct EpochCase {
    LocalDateTime time;
    std::int64_t seconds;  // well-known Unix times of these dates
};

class DeviceEpochTest : public ::testing::TestWithParam<EpochCase> {};

TEST_P(DeviceEpochTest, CalendarTimeToSecondsAndBack) {
    const EpochCase c = GetParam();
    EXPECT_EQ(Device::ToEpochSeconds(c.time), c.seconds);
    EXPECT_EQ(Device::FromEpochSeconds(c.seconds), c.time);
}

// The cases sit at the edges: 2147483648 is one more than a signed 32-bit value holds, 4294967296
// one more than an unsigned one. 2000-03-01 follows the leap day of a century year, and -1 needs
// rounding down to reach the last second of 1969.
INSTANTIATE_TEST_SUITE_P(Dates, DeviceEpochTest,
                         ::testing::Values(EpochCase{{1970, 1, 1, 0, 0, 0}, 0},
                                           EpochCase{{2000, 3, 1, 0, 0, 0}, 951868800},
                                           EpochCase{{2001, 9, 9, 1, 46, 40}, 1000000000},
                                           EpochCase{{2024, 2, 29, 12, 34, 56}, 1709210096},
                                           EpochCase{{2038, 1, 19, 3, 14, 8}, 2147483648LL},
                                           EpochCase{{2040, 3, 1, 12, 0, 0}, 2214216000LL},
                                           EpochCase{{2106, 2, 7, 6, 28, 16}, 4294967296LL},
                                           EpochCase{{1969, 12, 31, 23, 59, 59}, -1}));

TEST(DeviceClockTest, CalendarArithmeticAgreesWithTheStandardLibrary) {
    // The standard library's calendar counts days in 64 bits, so it holds past 2038 everywhere.
    using namespace std::chrono;
    // Runs from the start of 1900 up to the start of 2108, which includes 1900 and 2100, century
    // years without a leap day. The step is 90 days and 1777 seconds, so the time of day shifts
    // along with the date.
    for (std::int64_t s = -2208988800LL; s < 4354819200LL; s += 7777777) {
        const LocalDateTime t = Device::FromEpochSeconds(s);
        const sys_seconds moment{seconds{s}};
        // Rounds towards the past, also before 1970. A cast would round towards zero there and
        // leave a negative time of day.
        const sys_days day = floor<days>(moment);
        const year_month_day date{day};
        const hh_mm_ss<seconds> clock{moment - day};
        ASSERT_EQ(t.Year, static_cast<int>(date.year())) << s;
        ASSERT_EQ(t.Month, static_cast<int>(static_cast<unsigned>(date.month()))) << s;
        ASSERT_EQ(t.Day, static_cast<int>(static_cast<unsigned>(date.day()))) << s;
        ASSERT_EQ(t.Hour, clock.hours().count()) << s;
        ASSERT_EQ(t.Minute, clock.minutes().count()) << s;
        ASSERT_EQ(t.Second, clock.seconds().count()) << s;
        ASSERT_EQ(Device::ToEpochSeconds(t), s);
    }
}

TEST(DeviceClockTest, OverrideDrivesNowAndLocalEpochSeconds) {
    Device::SetClockOverride([] { return LocalDateTime{2024, 2, 29, 12, 34, 56}; });
    EXPECT_EQ(Device::Now(), (LocalDateTime{2024, 2, 29, 12, 34, 56}));
    // The same moment as in the table above, so the override reaches LocalEpochSeconds through the
    // same conversion.
    EXPECT_EQ(Device::LocalEpochSeconds(), 1709210096);
    // An empty function removes the override. This has to happen before the checks of the real
    // clock below, and it leaves later tests with the real clock.
    Device::SetClockOverride({});
    const LocalDateTime now = Device::Now();
    EXPECT_GE(now.Year, 2024);
    EXPECT_GE(now.Month, 1);
    EXPECT_LE(now.Month, 12);
    // The system clock's local time read as UTC lies within a day of UTC now.
    const std::int64_t utc = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Local time can run up to 14 hours ahead of UTC, so 26 hours leaves ample room while still
    // catching a wrong date.
    EXPECT_LT(std::llabs(Device::LocalEpochSeconds() - utc), 26 * 3600);
}

TEST(RandomTest, SameSeedSameSequence) {
    std::vector<std::uint64_t> first;
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) first.push_back(Random::Next());
    // Seeding again must restart the sequence; without this line the second loop would continue
    // with draws 21 to 40.
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Next(), first[i]);
    Random::Seed(43);
    EXPECT_NE(Random::Next(), first[0]);
}

TEST(RandomTest, SeededSequenceIsTheStandardEngines) {
    // mt19937_64's 10000th output for the default seed is fixed by the C++ standard.
    Random::Seed(5489u);
    std::uint64_t v = 0;
    // Matching the last value also shows that Next takes exactly one engine output per call and
    // returns it unchanged. A hidden extra draw would shift the sequence.
    for (int i = 0; i < 10000; ++i) v = Random::Next();
    EXPECT_EQ(v, 9981545732273789042ULL);
}

TEST(RandomTest, ValuesStayInRange) {
    Random::Seed(7);
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        // Float arguments choose the float version, whose upper end may be reached. The int
        // version below excludes its upper end, so 150 must not appear.
        const float f = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
        const int n = Random::Range(50, 150);
        ASSERT_GE(n, 50);
        ASSERT_LT(n, 150);
    }
}

TEST(RandomTest, IntegerRangeHitsEveryValueEvenly) {
    Random::Seed(11);
    std::map<int, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(1, 4)];
    // Range(1, 4) can give 1, 2 and 3. Three distinct keys, each checked against these bounds
    // below, prove that all of them occurred.
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [value, count] : counts) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 3);
        // Expects 20000 draws for each value, give or take 1000. The fixed seed makes the counts
        // repeatable, so this check does not fail by chance.
        EXPECT_NEAR(count, draws / 3, draws / 60) << value;  // within 5 %
    }
}

TEST(RandomTest, EmptyRangesGiveTheirLowerEnd) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Reversed bounds count as empty too and return the first argument; they are not swapped.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(Random::Range(3.0f, 1.0f), 3.0f);
    // The widest range works without overflow.
    Random::Seed(3);
    // The distance between these bounds is 4294967295, too large for a 32-bit int, so it has to be
    // computed in a wider or unsigned type. The upper end stays excluded here as well.
    const int wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

}  // namespace
}  // namespace cv
