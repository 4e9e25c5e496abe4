/*
 * Keeps two layers: `table`, the filtered rows with all their columns, and a dictionary from key
 * to text for the one column in use. SetRows and OnData replace the rows but leave the dictionary
 * alone; FillDictionary rebuilds it, on a direct call or, once Init has subscribed, on readiness
 * and language changes. Lookups read the dictionary, except GetAll, which reads the rows. The
 * header must stay the first row, since its cells tell which column holds which language.
 */
#include "localisation/localization_table.h"

#include <utility>

#include "localisation/localizator.h"
#include "localisation/text_case.h"
#include "localisation/utf8_check.h"

namespace cv {
namespace {

bool IsBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && (c < '\t' || c > '\r')) return false;
    }
    return true;
}

void ReplaceAll(std::string& text, std::string_view token, std::string_view with) {
    if (token.empty()) return;  // an empty token would match everywhere
    std::size_t at = 0;
    while ((at = text.find(token, at)) != std::string::npos) {
        text.replace(at, token.size(), with);
        // Searching goes on after the inserted text, so a replacement that contains the token is
        // not replaced again and the loop ends.
        at += with.size();
    }
}

}  // namespace

LocalizationTable::LocalizationTable(std::string name) : SimpleTSVRemoteData(std::move(name)) {}

LocalizationTable::~LocalizationTable() {
    // The listener captures this object, so it must be removed before the object goes; 0 means
    // Init never subscribed.
    if (languageHandle != 0) Localizator::RemoveLanguageListener(languageHandle);
}

std::string LocalizationTable::DictionaryKey(std::string_view key) const {
    return ignoreCase ? FoldKeyCase(key) : std::string(key);
}

std::string LocalizationTable::operator[](std::string_view key) const {
    if (!dictionary || IsBlank(key)) return std::string(key);
    const auto found = dictionary->find(DictionaryKey(key));
    return found != dictionary->end() ? found->second : std::string(key);
}

bool LocalizationTable::TranslationExist(std::string_view key) const {
    if (!dictionary) return false;
    const auto found = dictionary->find(DictionaryKey(key));
    return found != dictionary->end() && !IsBlank(found->second);
}

bool LocalizationTable::TryGet(std::string_view key, std::string& localizedKey) const {
    if (TranslationExist(key)) {
        localizedKey = dictionary->find(DictionaryKey(key))->second;
        return true;
    }
    localizedKey = std::string(key);
    return false;
}

std::map<SystemLanguage, std::string> LocalizationTable::GetAll(std::string_view key) const {
    std::map<SystemLanguage, std::string> all;
    if (IsBlank(key) || table.empty()) return all;
    // Each column's text goes under the language of its own header cell; columns whose header
    // names no language are left out.
    const std::vector<std::string>& header = table.front().Values;
    for (const LocalizationRow& row : table) {
        // The raw key is compared whatever ignoreCase says, and the first matching row is used,
        // whereas the dictionary keeps the last one with text.
        if (row.Key != key) continue;
        for (std::size_t i = 0; i < row.Values.size() && i < header.size(); ++i) {
            if (IsBlank(header[i])) break;
            const std::optional<SystemLanguage> language = LanguageFromHeaderCell(header[i]);
            if (!language || IsBlank(row.Values[i])) continue;
            all.emplace(*language, row.Values[i]);  // the first column of a language wins
        }
        break;
    }
    return all;
}

void LocalizationTable::Init() {
    if (!initialized) {
        // A later change of keysCompare has no effect on lookups, which must fold keys just as the
        // stored ones were.
        ignoreCase = keysCompare == CompareKeys::IgnoreCase;
        dictionary.emplace();
        readyHandle = OnDataReady.Subscribe([this](bool) { FillDictionary(); });
        languageHandle = Localizator::OnLanguageChanged().Subscribe([this] { FillDictionary(); });
        FillDictionary();
        initialized = true;
    }
    // Runs on each call, unlike the block above, and comes after it so that a readiness signal
    // raised from here finds its listener in place.
    SimpleTSVRemoteData::Init();
}

std::vector<SystemLanguage> LocalizationTable::HeaderLanguages(const std::vector<std::string>& headerValues) {
    std::vector<SystemLanguage> languages;
    for (const std::string& cell : headerValues) {
        if (IsBlank(cell)) break;
        if (const auto language = LanguageFromHeaderCell(cell)) languages.push_back(*language);
    }
    return languages;
}

void LocalizationTable::FillDictionary() {
    if (table.empty()) return;
    const SystemLanguage current = Localizator::Language();
    availableLanguages.clear();
    // Counts all header cells, even those naming no language, so it indexes row.Values directly.
    // With "English", "Note", "Russian" it becomes 2 for Russian and stays 0 for German, which
    // falls back to English.
    std::size_t chosen = 0;
    bool matched = false;
    const std::vector<std::string>& header = table.front().Values;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (IsBlank(header[i])) break;
        const auto language = LanguageFromHeaderCell(header[i]);
        if (!language) continue;
        availableLanguages.push_back(*language);
        if (!matched && *language == current) {
            chosen = i;
            matched = true;
        }
    }
    if (availableLanguages.empty()) return;  // a header naming no language changes nothing
    if (!dictionary) {
        ignoreCase = keysCompare == CompareKeys::IgnoreCase;
        dictionary.emplace();
    }
    dictionary->clear();
    for (std::size_t r = 1; r < table.size(); ++r) {
        const LocalizationRow& row = table[r];
        // A row without text in the chosen column adds no entry, so a lookup answers with the key
        // and not with another language's text.
        if (chosen >= row.Values.size() || IsBlank(row.Values[chosen])) continue;
        (*dictionary)[DictionaryKey(row.Key)] = row.Values[chosen];  // a later row wins
    }
}

std::vector<LocalizationTable::LocalizationRow> LocalizationTable::FilterRows(
    const Table& rows, const std::vector<std::string>& tokens) {
    std::vector<LocalizationRow> kept;
    for (const std::vector<std::string>& cells : rows) {
        // The header passes this filter too, so its label must not be blank: the row would be
        // dropped and the next one taken for the header.
        if (cells.size() < 2 || IsBlank(cells[0])) continue;
        bool anyText = false;
        for (std::size_t i = 1; i < cells.size() && !anyText; ++i) anyText = !IsBlank(cells[i]);
        if (!anyText) continue;
        LocalizationRow row;
        row.Key = cells[0];
        row.Values.assign(cells.begin() + 1, cells.end());
        for (std::string& value : row.Values) {
            // Each token works on the result of the one before, so a longer token must precede one
            // it contains: "##" then "#" turns "a##b" into one line feed, the reverse into two.
            for (const std::string& token : tokens) ReplaceAll(value, token, "\n");
        }
        kept.push_back(std::move(row));
    }
    return kept;
}

void LocalizationTable::SetRows(const Table& rows) {
    if (rows.empty()) return;
    table = FilterRows(rows, newLineTokens);
}

void LocalizationTable::OnData(const Table& rows) {
    if (rows.empty()) return;
    // A sheet saved in another encoding would show as boxes: refused whole, so that neither the
    // texts in use nor the copy kept for the next start are touched.
    if (const auto bad = FirstInvalidUtf8Cell(rows)) {
        LogWarning("The downloaded table is not valid UTF-8 (row " + std::to_string(bad->Row + 1) + ", column " +
                   std::to_string(bad->Column + 1) + "); the texts in use are kept");
        return;
    }
    // An error page or an empty sheet served as a table would leave the texts stuck in one
    // language with no language to choose: such a download is refused, the rows kept.
    const std::vector<LocalizationRow> kept = FilterRows(rows, newLineTokens);
    if (kept.empty() || HeaderLanguages(kept.front().Values).empty()) {
        LogWarning("The downloaded table names no language; the texts in use are kept");
        return;
    }
    // Listeners get the unfiltered cells, which SetRows can filter again later, and run while
    // `table` still holds the previous rows.
    OnTableDownloaded(rows);
    table = kept;
}

}  // namespace cv
