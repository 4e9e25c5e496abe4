#pragma once
// The platform's system languages, by number and by English name, and how a localisation
// table's header cell names one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// Saved as its number (the "localizatorForceLanguage" preference): never renumber.
enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Hindi = 42,
    Unknown = 43,
};

inline constexpr int LanguageCount = 44;

// A number of the list above as its language; none outside 0 .. LanguageCount - 1.
std::optional<SystemLanguage> LanguageFromNumber(int number);
// "Russian" for Russian; "" for a value outside the list.
std::string_view LanguageName(SystemLanguage language);
// A name of the list, ignoring case and surrounding white space; none for anything else.
std::optional<SystemLanguage> LanguageFromName(std::string_view name);
// A header cell of a table: a name of the list (ignoring case), a whole number of the list, or
// "en"/"eng" (English) and "ru"/"rus" (Russian) in any case; none when it names no language.
std::optional<SystemLanguage> LanguageFromHeaderCell(std::string_view cell);
// The names of every language, in number order.
std::vector<std::string> AllLanguageNames();
// "English, Russian"
std::string JoinLanguageNames(const std::vector<SystemLanguage>& languages);

}  // namespace cv
