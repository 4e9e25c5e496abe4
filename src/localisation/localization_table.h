#pragma once
// One localisation table: rows of a key and one text per language column, stored with the game
// and refreshable from its online copy. The dictionary holds the texts of the column whose
// language is the player's (Localizator::Language), or of the first column when none is.
//
// Row 0 is the header: a label, then the language of each column up to the first blank cell.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/event.h"
#include "localisation/language.h"
#include "localisation/remote_data.h"

namespace cv {

class LocalizationTable : public SimpleTSVRemoteData {
  public:
    enum class CompareKeys : int {
        Strict = 0,      // exact characters
        IgnoreCase = 1,  // characters ignoring case
    };

    struct LocalizationRow {
        std::string Key;
        std::vector<std::string> Values;  // the cells after the key

        bool operator==(const LocalizationRow&) const = default;
    };

    // Settings.
    CompareKeys keysCompare = CompareKeys::Strict;
    // Each occurrence in a text becomes a line feed, applied in this order.
    std::vector<std::string> newLineTokens;
    // The rows last given (header first).
    std::vector<LocalizationRow> table;

    // Raised with the cells of every tab-separated download before its rows are kept, so the
    // copy can be stored for the next start. A download that is not valid UTF-8 or names no
    // language is refused (with a warning): neither kept nor raised.
    Event<const Table&> OnTableDownloaded;

    // The table's name is its asset name.
    explicit LocalizationTable(std::string name);
    ~LocalizationTable() override;

    const std::string& TableName() const { return Name(); }
    const std::vector<SystemLanguage>& AvailableLanguages() const { return availableLanguages; }
    bool Initialized() const { return initialized; }

    // The text for the key; the key itself when there is no dictionary yet, the key is blank or
    // it has no text.
    std::string operator[](std::string_view key) const;
    // A non-blank text exists for the key.
    bool TranslationExist(std::string_view key) const;
    // The text when one exists; otherwise false with the key.
    bool TryGet(std::string_view key, std::string& localizedKey) const;
    // Every language's non-blank text of the first row whose key is exactly `key`.
    std::map<SystemLanguage, std::string> GetAll(std::string_view key) const;

    // The first time: makes the dictionary, follows readiness and language changes and fills
    // the dictionary from the stored rows; then readies the asset by its fetch rule.
    void Init() override;
    // Rebuilds the dictionary for the current language from the stored rows (kept as it was
    // when the header names no language).
    void FillDictionary();

    // Keeps the rows that have a key and at least one text, with new-line tokens replaced;
    // they replace `table`. Nothing for no rows. Used for downloads and for stored copies.
    void SetRows(const Table& rows);
    // The rows SetRows would keep.
    static std::vector<LocalizationRow> FilterRows(const Table& rows, const std::vector<std::string>& tokens);
    // The languages a header row's values name, in order, up to the first blank cell.
    static std::vector<SystemLanguage> HeaderLanguages(const std::vector<std::string>& headerValues);

  protected:
    void OnData(const Table& rows) override;

  private:
    std::string DictionaryKey(std::string_view key) const;

    std::optional<std::unordered_map<std::string, std::string>> dictionary;
    bool ignoreCase = false;  // fixed when the dictionary is made
    std::vector<SystemLanguage> availableLanguages;
    bool initialized = false;
    Event<bool>::Handle readyHandle = 0;
    Event<>::Handle languageHandle = 0;
};

}  // namespace cv
