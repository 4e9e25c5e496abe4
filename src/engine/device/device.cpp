/*
 * Answers two questions about the machine, its language and its local time, each with an override
 * that is consulted first. The language comes from locale environment variables reduced to a name
 * in a fixed table. Time passes through Now, so a replaced clock also drives LocalEpochSeconds.
 * The overrides are process-wide and unsynchronised.
 */
#include "engine/device/device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "common/compat/calendar.h"
#include "common/compat/local_time.h"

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
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

LocalDateTime FromCivil(const CivilTime& t) {
    return {static_cast<int>(t.Year), t.Month, t.Day, t.Hour, t.Minute, t.Second};
}

LocalDateTime SystemNow() {
    return FromCivil(LocalCivilTime(UtcNowSeconds()));
}

}  // namespace

std::string Device::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], also with "-" as the separator.
    const std::size_t cut = locale.find_first_of(".@");
    // Without a "." or "@", cut is npos and substr keeps the whole string. "pt_BR.UTF-8" becomes
    // "pt_br", which then splits into "pt" and "br" and gives Portuguese.
    const std::string tag = Lower(locale.substr(0, cut));
    const std::size_t sep = tag.find_first_of("_-");
    const std::string language = tag.substr(0, sep);
    const std::string rest = sep == std::string::npos ? std::string() : tag.substr(sep + 1);

    // Chinese is settled here because its code alone does not name a table entry. "zh_TW" and
    // "zh-Hant-HK" give traditional, the latter by its "hant" start. "zh_Hans_HK" leaves
    // "hans_hk", which matches none of the tests and gives simplified, as does a bare "zh".
    if (language == "zh" || language == "zho" || language == "chi") {
        // Territory or script decides the writing system.
        const bool traditional = rest == "tw" || rest == "hk" || rest == "mo" || rest.rfind("hant", 0) == 0;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const auto& [code, name] : Languages) {
        if (code == language) return std::string(name);
    }
    // Reached for codes outside the table, including the "C" and "POSIX" locales.
    return "English";
}

std::string Device::SystemLanguage() {
    // The override is returned as given, without a table lookup, so it must already be a language
    // name such as "German" and not a locale code.
    if (const auto& forced = LanguageOverride()) return *forced;
    // This is the POSIX order of precedence, with an empty variable counting as unset. The first
    // non-empty one decides, even if its code is unknown and ends as English.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && value[0] != '\0') return LanguageFromLocale(value);
    }
    return "English";
}

void Device::SetLanguageOverride(std::optional<std::string> language) {
    // Passing nullopt brings back detection from the environment.
    LanguageOverride() = std::move(language);
}

LocalDateTime Device::Now() {
    // An empty function tests false, so setting one returns to the system clock.
    if (const auto& clock = ClockOverride()) return clock();
    return SystemNow();
}

std::int64_t Device::LocalEpochSeconds() {
    // Counts the local wall-clock reading as it stands, with no zone offset removed, so the result
    // shifts when the zone or daylight saving changes. Compare it only with values made the same
    // way, not with UTC timestamps.
    return ToEpochSeconds(Now());
}

void Device::SetClockOverride(std::function<LocalDateTime()> clock) {
    ClockOverride() = std::move(clock);
}

std::int64_t Device::ToEpochSeconds(const LocalDateTime& t) {
    return SecondsFromCivil({t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second});
}

LocalDateTime Device::FromEpochSeconds(std::int64_t seconds) {
    return FromCivil(CivilFromSeconds(seconds));
}

}  // namespace cv
