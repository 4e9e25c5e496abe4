#include "engine/device/device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace cv {

namespace {

std::optional<std::string>& LanguageOverride() {
    static std::optional<std::string> value;
    return value;
}

std::function<LocalDateTime()>& ClockOverride() {
    static std::function<LocalDateTime()> clock;
    return clock;
}

// ISO 639 codes to the language names the localisation tables use.
constexpr std::array<std::pair<std::string_view, std::string_view>, 51> Languages{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},         {"eng", "English"},
    {"rus", "Russian"},      {"deu", "German"},       {"fra", "French"},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

LocalDateTime SystemNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return Device::FromEpochSeconds(static_cast<std::int64_t>(now));
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Days from 1970-01-01 to the given civil date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

std::string Device::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], also with "-" as the separator.
    const std::size_t cut = locale.find_first_of(".@");
    const std::string tag = Lower(locale.substr(0, cut));
    const std::size_t sep = tag.find_first_of("_-");
    const std::string language = tag.substr(0, sep);
    const std::string rest = sep == std::string::npos ? std::string() : tag.substr(sep + 1);

    if (language == "zh" || language == "zho" || language == "chi") {
        // Territory or script decides the writing system.
        const bool traditional = rest == "tw" || rest == "hk" || rest == "mo" || rest.rfind("hant", 0) == 0;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const auto& [code, name] : Languages) {
        if (code == language) return std::string(name);
    }
    return "English";
}

std::string Device::SystemLanguage() {
    if (const auto& forced = LanguageOverride()) return *forced;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && value[0] != '\0') return LanguageFromLocale(value);
    }
    return "English";
}

void Device::SetLanguageOverride(std::optional<std::string> language) {
    LanguageOverride() = std::move(language);
}

LocalDateTime Device::Now() {
    if (const auto& clock = ClockOverride()) return clock();
    return SystemNow();
}

std::int64_t Device::LocalEpochSeconds() {
    return ToEpochSeconds(Now());
}

void Device::SetClockOverride(std::function<LocalDateTime()> clock) {
    ClockOverride() = std::move(clock);
}

std::int64_t Device::ToEpochSeconds(const LocalDateTime& t) {
    return DaysFromCivil(t.Year, t.Month, t.Day) * 86400 + static_cast<std::int64_t>(t.Hour) * 3600 +
           static_cast<std::int64_t>(t.Minute) * 60 + t.Second;
}

LocalDateTime Device::FromEpochSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rem = seconds % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    // Inverse of DaysFromCivil.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y),       m, d, static_cast<int>(rem / 3600), static_cast<int>(rem % 3600 / 60),
            static_cast<int>(rem % 60)};
}

}  // namespace cv
