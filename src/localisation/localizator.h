#pragma once
// The text lookup of the game: finds the localisation tables, chooses the language and looks
// keys up. Static; it starts on its first use (loading the tables through the table loader,
// see SetTableLoader) and lives for the run.
//
// The language is the player's choice (preference "localizatorForceLanguage", a language
// number) or else the device's. Changing it raises OnLanguageChanged: the tables, which
// subscribed first, refill their dictionaries before the labels read them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/event.h"
#include "localisation/case_type.h"
#include "localisation/language.h"

namespace cv {

class LocalizationTable;

class Localizator {
  public:
    static constexpr const char* ForceLanguagePreference = "localizatorForceLanguage";
    static constexpr const char* GeneralTableName = "general";

    // Makes the tables, in load order. The facade calls it once, when it starts.
    using TableLoader = std::function<std::vector<std::unique_ptr<LocalizationTable>>()>;
    // Where the tables come from (set by start-up before anything is shown). Without one they
    // are the tables of the engine's data folder (LoadResourceTables).
    static void SetTableLoader(TableLoader loader);
    // Forgets the tables, the loader and every listener; the next use starts the facade again
    // (tests).
    static void Reset();
    static bool IsStarted();

    // ---- tables
    // By name (compared exactly).
    static const std::map<std::string, LocalizationTable*, std::less<>>& Tables();
    // The table named "general" in any case, or null.
    static LocalizationTable* GeneralTable();
    static bool TryGetTable(std::string_view tableName, LocalizationTable*& table);
    // Downloads every table again.
    static void ForceFetch();

    // ---- language
    static SystemLanguage Language();
    // Keeps the choice in the preferences and raises OnLanguageChanged.
    static void SetLanguage(SystemLanguage language);
    // Back to the device's language.
    static void LocalizatorSetDefault();
    static void LocalizatorSetEnglish();
    static void LocalizatorSetRussian();
    // The general table's languages (none without a general table).
    static std::vector<SystemLanguage> Languages();
    // The position of Language() in Languages(), or -1.
    static int LanguageIndex();
    // Chooses Languages()[index], the index clamped to the list; nothing when the list is empty.
    static void SetLanguageIndex(int index);
    static std::vector<std::string> GetAllLanguagesNames();

    // ---- events
    static Event<>& OnLanguageChanged();
    // Unsubscribes from OnLanguageChanged without starting the facade.
    static void RemoveLanguageListener(Event<>::Handle handle);
    // (key, table name): raised for every failed lookup.
    static Event<std::string, std::string>& OnMissedKey();

    // ---- lookups
    // The text for the key from the named table, or the general table for an empty name; the
    // key itself (and OnMissedKey) when there is none.
    static std::string Get(std::string_view key, std::string_view table = {});
    static std::string Get(std::string_view key, CaseType caseType, std::string_view table = {});
    static std::string ToLocalized(std::string_view key) { return Get(key); }
    static std::string localized(std::string_view str) { return Get(str); }
    // Like Get, without OnMissedKey: false with the key when there is no text.
    static bool TryGet(std::string_view key, std::string& localizedKey, std::string_view tableName = {});
    static bool IsLocalizable(std::string_view key, std::string_view tableName = {});
    // The braced keys GetComplex translates, as a regular expression. GetComplex matches it with
    // a plain scan: std::regex recurses once per character and can overflow on long texts.
    static constexpr const char* complexTranslationToken = R"((?!{\d+}){([a-zA-Z\d_]+)})";
    // Every "{name}" whose name is letters, digits and "_" (not digits alone, which are format
    // placeholders) replaced by Get(name), braces included.
    static std::string GetComplex(std::string_view phrase);
    // The general table's texts of the key in every language.
    static std::map<SystemLanguage, std::string> GetAllValuesForKey(std::string_view key);

    // ---- text helpers
    // Every "<br>" as a line feed.
    static std::string linebreak(std::string_view str);
    // The first character upper-cased, the rest unchanged.
    static std::string ToCapitalized(std::string_view str);
    static std::string FormatString(std::string_view str, CaseType caseType);
};

}  // namespace cv
