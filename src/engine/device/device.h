#pragma once
// Facts about the device the game runs on: its language and its local clock. Both can be
// replaced for tests.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/random.h"

namespace cv {

// A local calendar date and time.
struct LocalDateTime {
    int Year = 1970;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const LocalDateTime&) const = default;
};

class Device {
  public:
    // The system language as an English name ("English", "Russian", "German", "ChineseSimplified",
    // ...) from LC_ALL, LC_MESSAGES or LANG, the first that is set and not empty; "English" when
    // none names a known language.
    static std::string SystemLanguage();
    // The same mapping for one locale text such as "ru_RU.UTF-8", "de-AT" or "pt_BR@euro".
    static std::string LanguageFromLocale(std::string_view locale);
    // Replaces the system language (for tests); nullopt goes back to the environment.
    static void SetLanguageOverride(std::optional<std::string> language);

    // The local calendar date and time now.
    static LocalDateTime Now();
    // Seconds from 1970-01-01 00:00 to the local date and time now, reading the local calendar
    // time as if it were UTC (so a change of time zone moves it).
    static std::int64_t LocalEpochSeconds();
    // Replaces the clock (for tests); an empty function goes back to the system clock.
    static void SetClockOverride(std::function<LocalDateTime()> clock);

    // Calendar arithmetic used by the two above (proleptic Gregorian calendar).
    static std::int64_t ToEpochSeconds(const LocalDateTime& t);
    static LocalDateTime FromEpochSeconds(std::int64_t seconds);
};

}  // namespace cv
