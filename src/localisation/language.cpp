/*
 * Turns language numbers, names and table header cells into SystemLanguage values, and values back
 * into names. Names is indexed by the enum's number, so a position found there is cast straight to
 * the enum. A header cell is tried as a name, then as a whole number, then as a short code. Input
 * that matches nothing gives no value or an empty name, not an error.
 */
#include "localisation/language.h"

#include "common/text.h"

#include <array>
#include <cctype>

namespace cv {
namespace {

// Entry n must be the name of enum value n, so a new language needs its entry here at the same
// place and a larger LanguageCount. With too few entries the array would be filled up with empty
// names, which a blank text would then match.
constexpr std::array<std::string_view, LanguageCount> Names{
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};

bool IsSpace(char c) {
    // The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A whole number with an optional sign; none for anything else (or one too long to matter).
std::optional<int> WholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the loop needs no overflow
    // check. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<SystemLanguage> LanguageFromNumber(int number) {
    if (number < 0 || number >= LanguageCount) return std::nullopt;
    return static_cast<SystemLanguage>(number);
}

std::string_view LanguageName(SystemLanguage language) {
    const int number = static_cast<int>(language);
    if (number < 0 || number >= LanguageCount) return {};
    return Names[static_cast<std::size_t>(number)];
}

std::optional<SystemLanguage> LanguageFromName(std::string_view name) {
    name = Trim(name);
    for (int i = 0; i < LanguageCount; ++i) {
        if (AsciiEqualsIgnoreCase(name, Names[static_cast<std::size_t>(i)]))
            return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

std::optional<SystemLanguage> LanguageFromHeaderCell(std::string_view cell) {
    cell = Trim(cell);
    // "Unknown" is in the list too, so such a cell gives SystemLanguage::Unknown and not an empty
    // result.
    if (auto byName = LanguageFromName(cell)) return byName;
    // A number outside the list names no language: it could never match the player's choice.
    if (auto number = WholeNumber(cell)) return LanguageFromNumber(*number);
    if (AsciiEqualsIgnoreCase(cell, "en") || AsciiEqualsIgnoreCase(cell, "eng")) return SystemLanguage::English;
    if (AsciiEqualsIgnoreCase(cell, "ru") || AsciiEqualsIgnoreCase(cell, "rus")) return SystemLanguage::Russian;
    return std::nullopt;
}

std::vector<std::string> AllLanguageNames() {
    return std::vector<std::string>(Names.begin(), Names.end());
}

std::string JoinLanguageNames(const std::vector<SystemLanguage>& languages) {
    std::string out;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (i > 0) out += ", ";
        out += LanguageName(languages[i]);
    }
    return out;
}

}  // namespace cv
