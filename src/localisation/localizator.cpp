/*
 * Answers text lookups and language questions from one process-wide state that is built on first
 * use. Start takes the tables from the loader, keeps those with a usable, unique name and notes
 * the general one. A lookup picks a table by name, or the general one for an empty name, and asks
 * it for the key; Get also reports failures through the missed-key event. A language change is
 * written to the preferences before the change event is raised, so a listener that calls Language
 * reads the new choice. Start does its work once until Reset, so a custom loader has to be set
 * before the first call that starts the state.
 */
#include "localisation/localizator.h"

#include <algorithm>
#include <utility>

#include "common/log.h"
#include "engine/device/device.h"
#include "localisation/localization_table.h"
#include "localisation/table_files.h"
#include "localisation/text_case.h"
#include "persistence/prefs_store.h"

namespace cv {
namespace {

// `owned` keeps the tables alive, while `tables` and `general` merely point into it. Whoever
// empties `owned` must drop those pointers first, as Reset does.
struct FacadeState {
    Event<> languageChanged;
    Event<std::string, std::string> missedKey;
    Localizator::TableLoader loader;
    bool started = false;
    std::vector<std::unique_ptr<LocalizationTable>> owned;
    std::map<std::string, LocalizationTable*, std::less<>> tables;
    LocalizationTable* general = nullptr;
};

// Never destroyed: tables and labels may still unsubscribe while the program's statics go.
FacadeState& State() {
    static FacadeState* state = new FacadeState;
    return *state;
}

// Empty text counts as blank too, because all_of is true for an empty range. The span from '\t' to
// '\r' takes in tab, line feed, vertical tab, form feed and carriage return.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from
    // `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char above 127 may
               // be; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Loads the tables on the first call and returns at once on later ones. Tables with a blank or
// already used name stay in `loaded` and are destroyed when this function returns.
void Start() {
    FacadeState& s = State();
    if (s.started) return;
    s.started = true;  // before loading: the tables' own set-up reads the language
    std::vector<std::unique_ptr<LocalizationTable>> loaded = s.loader ? s.loader() : LoadResourceTables();
    s.tables.clear();
    s.general = nullptr;
    std::erase(loaded, nullptr);
    if (loaded.empty()) Log::Warning("Localizator: no tables exist");
    for (std::unique_ptr<LocalizationTable>& entry : loaded) {
        // The raw pointer is taken before `entry` is moved from; the table itself stays where it
        // is, so `table` and `name` remain usable.
        LocalizationTable* table = entry.get();
        const std::string& name = table->TableName();
        if (IsBlank(name)) {
            Log::Warning("Localizator: table name is empty");
            continue;
        }
        // The first table of a name wins. The comparison is exact, so "General" and "general" are
        // two tables, and the later of them becomes the general one.
        if (s.tables.contains(name)) {
            Log::Warning("Localizator: table with name \"" + name + "\" already exist");
            continue;
        }
        s.owned.push_back(std::move(entry));
        s.tables.emplace(name, table);
        const bool general = EqualsIgnoringAsciiCase(name, Localizator::GeneralTableName);
        if (general) s.general = table;
        // Init runs after the table is registered, so set-up code that comes back to the facade
        // finds this table and the earlier ones, but not those still to be loaded.
        table->Init();
        Log::Info(std::string("Localizator: ") + (general ? "general" : "non-general") + " table '" + name +
                  "' is loaded with languages: " + JoinLanguageNames(table->AvailableLanguages()));
    }
}

void Missed(std::string_view key, std::string_view table) {
    State().missedKey(std::string(key), std::string(table));
}

// No language means the key is deleted, not set to a special number; Language then finds no key
// and turns to the device.
void StoreLanguageChoice(const std::optional<SystemLanguage>& language) {
    PrefsStore& prefs = PrefsStore::Shared();
    if (language) {
        prefs.SetInt(Localizator::ForceLanguagePreference, static_cast<int>(*language));
    } else {
        prefs.DeleteKey(Localizator::ForceLanguagePreference);
    }
    // Written now: the choice is the player's and should survive a crash.
    if (!prefs.Save()) Log::Warning("Localizator: the language choice was not saved: " + prefs.Error());
}

}  // namespace

void Localizator::SetTableLoader(TableLoader loader) {
    State().loader = std::move(loader);
}

// Listeners go first, then the pointers to the tables, then the tables themselves.
void Localizator::Reset() {
    FacadeState& s = State();
    s.languageChanged.Clear();
    s.missedKey.Clear();
    s.tables.clear();
    s.general = nullptr;
    // The tables are moved out and destroyed while `started` is still true, so a table whose
    // destructor calls the facade finds an empty map and does not set off a new load.
    std::vector<std::unique_ptr<LocalizationTable>> owned = std::move(s.owned);
    s.owned.clear();
    owned.clear();
    s.loader = nullptr;
    s.started = false;
}

bool Localizator::IsStarted() {
    return State().started;
}

const std::map<std::string, LocalizationTable*, std::less<>>& Localizator::Tables() {
    Start();
    return State().tables;
}

LocalizationTable* Localizator::GeneralTable() {
    Start();
    return State().general;
}

// `table` is overwritten on failure as well: an unknown name leaves it null. The map's transparent
// comparison lets a string_view be looked up without building a string.
bool Localizator::TryGetTable(std::string_view tableName, LocalizationTable*& table) {
    Start();
    const auto found = State().tables.find(tableName);
    table = found != State().tables.end() ? found->second : nullptr;
    return table != nullptr;
}

// Goes through the map, so the tables are fetched in name order, not load order.
void Localizator::ForceFetch() {
    Start();
    for (const auto& [name, table] : State().tables) table->FetchData();
}

// Nothing is cached: each call reads the preference again, so a stored choice takes effect as soon
// as StoreLanguageChoice has run.
SystemLanguage Localizator::Language() {
    Start();
    const PrefsStore& prefs = PrefsStore::Shared();
    if (prefs.HasKey(ForceLanguagePreference)) {
        // A stored number outside the list (or not a number) counts as no choice.
        if (const auto chosen = LanguageFromNumber(prefs.GetInt(ForceLanguagePreference, -1))) return *chosen;
    }
    return LanguageFromName(Device::SystemLanguage()).value_or(SystemLanguage::Unknown);
}

void Localizator::SetLanguage(SystemLanguage language) {
    Start();
    StoreLanguageChoice(language);
    State().languageChanged();
}

// Raises the event even when no choice was stored and the language stays the same.
void Localizator::LocalizatorSetDefault() {
    Start();
    StoreLanguageChoice(std::nullopt);
    State().languageChanged();
}

void Localizator::LocalizatorSetEnglish() {
    SetLanguage(SystemLanguage::English);
}

void Localizator::LocalizatorSetRussian() {
    SetLanguage(SystemLanguage::Russian);
}

std::vector<SystemLanguage> Localizator::Languages() {
    Start();
    const LocalizationTable* general = State().general;
    return general != nullptr ? general->AvailableLanguages() : std::vector<SystemLanguage>{};
}

// Gives -1 when the device's or the player's language is not among the general table's languages,
// and when there is no general table.
int Localizator::LanguageIndex() {
    const std::vector<SystemLanguage> languages = Languages();
    const auto found = std::find(languages.begin(), languages.end(), Language());
    return found != languages.end() ? static_cast<int>(found - languages.begin()) : -1;
}

void Localizator::SetLanguageIndex(int index) {
    const std::vector<SystemLanguage> languages = Languages();
    // Needed before the clamp: an empty list would make `last` -1, and std::clamp requires its
    // lower bound not to exceed the upper. With three languages, index 7 becomes 2 and -4 becomes
    // 0.
    if (languages.empty()) return;
    const int last = static_cast<int>(languages.size()) - 1;
    SetLanguage(languages[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

std::vector<std::string> Localizator::GetAllLanguagesNames() {
    return AllLanguageNames();
}

Event<>& Localizator::OnLanguageChanged() {
    // Starting before handing out the event lets the tables subscribe ahead of the caller, which
    // is the order a language change relies on.
    Start();
    return State().languageChanged;
}

void Localizator::RemoveLanguageListener(Event<>::Handle handle) {
    // Handles keep counting up across resets, so an old one never matches a new listener.
    State().languageChanged.Unsubscribe(handle);
}

Event<std::string, std::string>& Localizator::OnMissedKey() {
    Start();
    return State().missedKey;
}

// Once a table is chosen, the result is whatever its TryGet put into `text`, found or not. The key
// itself is returned from here just when no table could be chosen: an unknown name, or an empty
// one without a general table.
std::string Localizator::Get(std::string_view key, std::string_view table) {
    Start();
    FacadeState& s = State();
    std::string text;
    if (table.empty() && s.general != nullptr) {
        if (!s.general->TryGet(key, text)) Missed(key, table);
        return text;
    }
    if (!table.empty()) {
        const auto found = s.tables.find(table);
        if (found != s.tables.end()) {
            if (!found->second->TryGet(key, text)) Missed(key, table);
            return text;
        }
    }
    Missed(key, table);
    return std::string(key);
}

std::string Localizator::Get(std::string_view key, CaseType caseType, std::string_view table) {
    return FormatString(Get(key, table), caseType);
}

// Uses the same choice of table as Get, but a failure is told by the return value alone and raises
// no event.
bool Localizator::TryGet(std::string_view key, std::string& localizedKey, std::string_view tableName) {
    LocalizationTable* table = nullptr;
    if (tableName.empty()) {
        table = GeneralTable();
    } else {
        TryGetTable(tableName, table);
    }
    if (table == nullptr) {
        localizedKey = std::string(key);
        return false;
    }
    return table->TryGet(key, localizedKey);
}

bool Localizator::IsLocalizable(std::string_view key, std::string_view tableName) {
    if (key.empty()) return false;
    LocalizationTable* table = nullptr;
    if (tableName.empty()) {
        table = GeneralTable();
    } else {
        TryGetTable(tableName, table);
    }
    return table != nullptr && table->TranslationExist(key);
}

// Scans once from left to right. Translated text goes straight to `out` and is not scanned again,
// so braces inside a translation stay as they are.
std::string Localizator::GetComplex(std::string_view phrase) {
    std::string out;
    out.reserve(phrase.size());
    std::size_t i = 0;
    while (i < phrase.size()) {
        if (phrase[i] == '{') {
            std::size_t end = i + 1;
            bool digitsOnly = true;
            while (end < phrase.size() && IsNameCharacter(phrase[end])) {
                if (phrase[end] < '0' || phrase[end] > '9') digitsOnly = false;
                ++end;
            }
            // Takes a non-empty name closed by '}' that is not digits alone. In "{play} {0}" the
            // first brace stops at `end` 5 and "play" is looked up; "{0}" is digits alone and
            // stays for the later formatting.
            if (end > i + 1 && end < phrase.size() && phrase[end] == '}' && !digitsOnly) {
                out += Get(phrase.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
        }
        // A brace that opens no name is copied as one character and the scan goes on right behind
        // it, so in "{a{b}" the inner "{b}" is still translated.
        out += phrase[i++];
    }
    return out;
}

std::map<SystemLanguage, std::string> Localizator::GetAllValuesForKey(std::string_view key) {
    const LocalizationTable* general = GeneralTable();
    return general != nullptr ? general->GetAll(key) : std::map<SystemLanguage, std::string>{};
}

std::string Localizator::linebreak(std::string_view str) {
    std::string out(str);
    constexpr std::string_view Tag = "<br>";
    std::size_t at = 0;
    while ((at = out.find(Tag, at)) != std::string::npos) {
        out.replace(at, Tag.size(), "\n");
        // Steps over the line feed just written: in "a<br>b" the tag is found at 1 and the search
        // goes on at 2.
        ++at;
    }
    return out;
}

std::string Localizator::ToCapitalized(std::string_view str) {
    if (str.empty()) return std::string();
    return UpperFirstCharacter(str);
}

// The cases that break out of the switch give an unchanged copy.
std::string Localizator::FormatString(std::string_view str, CaseType caseType) {
    switch (caseType) {
        case CaseType::UpperCase:
            return ToUpperText(str);
        case CaseType::Capitalize:
            return ToCapitalized(str);
        case CaseType::LowerCase:
            return ToLowerText(str);
        case CaseType::Normal:
        case CaseType::TitleCase:
            break;
    }
    return std::string(str);
}

}  // namespace cv
