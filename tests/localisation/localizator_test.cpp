/*
 * Checks the static Localizator facade by what callers see: returned texts, events, log lines and
 * stored preferences. The facade keeps its tables and language choice between calls and takes up
 * tables when it is first used, so a test hands over its tables before any lookup or subscription,
 * or calls Reset first. Lookups then read the general table or a named one, and a language change
 * is stored in the preferences before the new texts are checked. The fixture supplies the general
 * cells in English and Russian and the preferences store behind prefs.
 */
#include "localisation/localizator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "localisation/localization_table.h"
#include "localisation_fixture.h"

namespace cv {
namespace {

using test::MakeTable;

// Keeps missed lookups in the order they were raised; the list stays empty unless a test calls
// RecordMisses.
class LocalizatorTest : public test::LocalisationTest {
  protected:
    // Every OnMissedKey raise as (key, table).
    void RecordMisses() {
        // Tests call this after handing over their tables, because a subscription can itself be
        // the first use of the facade. The handler writes through this, so it must not be raised
        // once the test object is gone.
        Localizator::OnMissedKey().Subscribe([this](std::string key, std::string table) {
            misses.emplace_back(std::move(key), std::move(table));
        });
    }
    std::vector<std::pair<std::string, std::string>> misses;
};

TEST_F(LocalizatorTest, StartWithoutTablesWarnsAndLookupsGiveTheirKeys) {
    // The lookup stands before the log check so that the facade has started by then. With nothing
    // to search, the key itself is the answer.
    EXPECT_EQ(Localizator::Get("hello"), "hello");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Localizator: no tables exist"));
    EXPECT_EQ(Localizator::GeneralTable(), nullptr);
    EXPECT_TRUE(Localizator::Languages().empty());
    // -1 means the current language has no position, here because the language list is empty.
    EXPECT_EQ(Localizator::LanguageIndex(), -1);
}

TEST_F(LocalizatorTest, StartRefusesBlankAndRepeatedNamesAndLogsEachLoadedTable) {
    std::vector<std::unique_ptr<LocalizationTable>> tables;
    tables.push_back(MakeTable("General", test::GeneralCells()));
    tables.push_back(MakeTable(" ", test::GeneralCells()));
    tables.push_back(MakeTable("ui", {{"key", "ru", "en"}, {"ok", "Ладно", "OK"}}));
    tables.push_back(MakeTable("ui", {{"key", "English"}, {"ok", "Second"}}));
    UseTables(std::move(tables));

    // Four tables go in and two stay: " " counts as an empty name although it has a character, and
    // the second "ui" repeats a name.
    ASSERT_EQ(Localizator::Tables().size(), 2u);
    ASSERT_NE(Localizator::GeneralTable(), nullptr);
    EXPECT_EQ(Localizator::GeneralTable()->TableName(), "General");
    EXPECT_EQ(WarningsContaining("Localizator: table name is empty"), 1);
    EXPECT_EQ(WarningsContaining("Localizator: table with name \"ui\" already exist"), 1);
    EXPECT_TRUE(Log::Contains(
        LogLevel::Info, "Localizator: general table 'General' is loaded with languages: English, Russian"));
    // Languages are listed in the order of the header cells, so "ru", "en" gives Russian before
    // English. A header may hold a short code or a full name.
    EXPECT_TRUE(Log::Contains(
        LogLevel::Info, "Localizator: non-general table 'ui' is loaded with languages: Russian, English"));
    // The first table of a name is the one kept.
    EXPECT_EQ(Localizator::Get("ok", "ui"), "OK");
    EXPECT_TRUE(Localizator::GeneralTable()->Initialized());
}

TEST_F(LocalizatorTest, GetLooksInTheGeneralTableOrTheNamedOneAndReportsEveryMiss) {
    std::vector<std::unique_ptr<LocalizationTable>> tables;
    // Lower case on purpose: "general" serves as the general table here just as "General" does in
    // the test above.
    tables.push_back(MakeTable("general", test::GeneralCells()));
    tables.push_back(MakeTable("mine", {{"key", "English"}, {"pick", "Pick"}}));
    UseTables(std::move(tables));
    RecordMisses();

    EXPECT_EQ(Localizator::Get("hello"), "Hello");
    EXPECT_EQ(Localizator::Get("pick", "mine"), "Pick");
    EXPECT_TRUE(misses.empty());

    // A miss returns the key and raises one event. The event carries the table name as the caller
    // gave it: empty when none was given, and "nowhere" even though no such table exists.
    EXPECT_EQ(Localizator::Get("unknown"), "unknown");
    EXPECT_EQ(Localizator::Get("hello", "mine"), "hello");  // a named table only
    EXPECT_EQ(Localizator::Get("pick", "nowhere"), "pick");
    EXPECT_EQ(misses, (std::vector<std::pair<std::string, std::string>>{
                          {"unknown", ""}, {"hello", "mine"}, {"pick", "nowhere"}}));

    // The letter case is applied to the text that was found, so "Hello" becomes "HELLO" while the
    // key is still looked up as written.
    EXPECT_EQ(Localizator::Get("hello", CaseType::UpperCase), "HELLO");
}

TEST_F(LocalizatorTest, GetWithoutAGeneralTableMissesEveryUnnamedKey) {
    // Being the only table does not make "mine" the general one, so a lookup without a table name
    // does not reach its "pick".
    UseTable(MakeTable("mine", {{"key", "English"}, {"pick", "Pick"}}));
    RecordMisses();
    EXPECT_EQ(Localizator::Get("pick"), "pick");
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0].first, "pick");
}

TEST_F(LocalizatorTest, TryGetAndIsLocalizableRaiseNothing) {
    std::vector<std::unique_ptr<LocalizationTable>> tables;
    tables.push_back(MakeTable("general", test::GeneralCells()));
    tables.push_back(MakeTable("mine", {{"key", "English"}, {"pick", "Pick"}}));
    UseTables(std::move(tables));
    RecordMisses();

    std::string text;
    EXPECT_TRUE(Localizator::TryGet("hello", text));
    EXPECT_EQ(text, "Hello");
    EXPECT_TRUE(Localizator::TryGet("pick", text, "mine"));
    EXPECT_EQ(text, "Pick");
    // A failed TryGet still writes its output: "Pick" from the call before is replaced by the key
    // "pick". Callers must go by the returned flag, not by whether the text changed.
    EXPECT_FALSE(Localizator::TryGet("pick", text));
    EXPECT_EQ(text, "pick");
    EXPECT_FALSE(Localizator::TryGet("hello", text, "nowhere"));
    EXPECT_EQ(text, "hello");

    EXPECT_TRUE(Localizator::IsLocalizable("hello"));
    EXPECT_TRUE(Localizator::IsLocalizable("pick", "mine"));
    EXPECT_FALSE(Localizator::IsLocalizable(""));
    EXPECT_FALSE(Localizator::IsLocalizable("pick"));
    EXPECT_FALSE(Localizator::IsLocalizable("pick", "nowhere"));
    // Recording began before the first lookup, so an empty list covers the failed calls above as
    // well as the successful ones.
    EXPECT_TRUE(misses.empty());
}

TEST_F(LocalizatorTest, GetComplexTranslatesBracedNamesButNotPlaceholders) {
    UseGeneralTable();
    // Numbered placeholders come through untouched, format included, so that arguments can still
    // be put in afterwards.
    EXPECT_EQ(Localizator::GetComplex("{sawmill} and {farm}: {0} of {1:F2}"),
              "Sawmill and Farm: {0} of {1:F2}");
    // Only the inner braces of "{{farm}}" are used up, which leaves "{Farm}". An unknown name
    // loses its braces and stays as its key, while an empty pair and an unclosed brace are plain
    // text.
    EXPECT_EQ(Localizator::GetComplex("{{farm}} {unknown_1} {} {farm"), "{Farm} unknown_1 {} {farm");
    // Starting with digits does not make a placeholder: "12a" is no number, so it is looked up as
    // a name and, being unknown, shown without braces.
    EXPECT_EQ(Localizator::GetComplex("{12a}"), "12a");
    Localizator::SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(Localizator::GetComplex("{sawmill}!"), "Лесопилка!");
}

TEST_F(LocalizatorTest, LanguageChoiceIsKeptInThePreferencesAndCleared) {
    UseGeneralTable();
    Device::SetLanguageOverride("German");
    // With no stored choice the device's language is reported, even one that the general table has
    // no column for.
    EXPECT_EQ(Localizator::Language(), SystemLanguage::German);
    int changes = 0;
    Localizator::OnLanguageChanged().Subscribe([&] { ++changes; });

    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(Localizator::Language(), SystemLanguage::Russian);
    // The choice is stored as the number of the language, 30 for Russian. The default of -1 would
    // show up if nothing had been written.
    EXPECT_EQ(prefs->GetInt(Localizator::ForceLanguagePreference, -1), 30);
    // Written to the file at once.
    EXPECT_EQ(PrefsStore(prefs->File()).GetInt(Localizator::ForceLanguagePreference, -1), 30);
    EXPECT_EQ(Localizator::Get("hello"), "Привет");

    Localizator::LocalizatorSetEnglish();
    EXPECT_EQ(Localizator::Language(), SystemLanguage::English);

    Localizator::LocalizatorSetDefault();
    EXPECT_FALSE(prefs->HasKey(Localizator::ForceLanguagePreference));
    // A second store opened on the same file shows that the key is gone from the disk too, not
    // just from memory.
    EXPECT_FALSE(PrefsStore(prefs->File()).HasKey(Localizator::ForceLanguagePreference));
    EXPECT_EQ(Localizator::Language(), SystemLanguage::German);
    // One raise for each of the three calls: Russian, English, and the return to the device's
    // language.
    EXPECT_EQ(changes, 3);
}

TEST_F(LocalizatorTest, AStoredChoiceThatIsNoLanguageMeansTheDevicesLanguage) {
    Device::SetLanguageOverride("Russian");
    prefs->SetInt(Localizator::ForceLanguagePreference, 99);
    EXPECT_EQ(Localizator::Language(), SystemLanguage::Russian);
    // Text under the key is not read as a language name: "English" is ignored and the device's
    // Russian remains.
    prefs->SetString(Localizator::ForceLanguagePreference, "English");
    EXPECT_EQ(Localizator::Language(), SystemLanguage::Russian);
    prefs->SetInt(Localizator::ForceLanguagePreference, 10);
    EXPECT_EQ(Localizator::Language(), SystemLanguage::English);
}

TEST_F(LocalizatorTest, LanguageIndexIsThePositionAmongTheGeneralTablesLanguages) {
    UseGeneralTable();
    EXPECT_EQ(Localizator::Languages(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::Russian}));
    EXPECT_EQ(Localizator::LanguageIndex(), 0);
    Localizator::SetLanguageIndex(1);
    EXPECT_EQ(Localizator::Language(), SystemLanguage::Russian);
    // An index outside the list is moved to the nearest end: with two languages, -5 becomes 0 and
    // 7 becomes 1.
    Localizator::SetLanguageIndex(-5);
    EXPECT_EQ(Localizator::Language(), SystemLanguage::English);
    Localizator::SetLanguageIndex(7);
    EXPECT_EQ(Localizator::Language(), SystemLanguage::Russian);
    // Setting a language directly is not limited to the languages of the tables, so the index can
    // be -1 afterwards.
    Localizator::SetLanguage(SystemLanguage::French);
    EXPECT_EQ(Localizator::LanguageIndex(), -1);
}

TEST_F(LocalizatorTest, ChoosingByIndexWithoutLanguagesChangesNothing) {
    int changes = 0;
    Localizator::OnLanguageChanged().Subscribe([&] { ++changes; });
    // An empty list has no nearest end to move to, so nothing is stored and no event is raised.
    Localizator::SetLanguageIndex(0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(prefs->HasKey(Localizator::ForceLanguagePreference));
}

TEST_F(LocalizatorTest, ListenersSubscribedBeforeAnyLookupReadTheRefilledTables) {
    UseGeneralTable();
    // The first use of the facade is this subscription: the tables must still come first.
    std::string seen;
    // The handler looks up a text during the event itself. It would see "Hello" if listeners were
    // told before the tables were refilled for the new language.
    Localizator::OnLanguageChanged().Subscribe([&] { seen = Localizator::Get("hello"); });
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(seen, "Привет");
}

TEST_F(LocalizatorTest, GetAllValuesForKeyReadsTheGeneralTable) {
    EXPECT_TRUE(Localizator::GetAllValuesForKey("hello").empty());
    // The lookup above already started the facade without tables; without this Reset the general
    // table would come too late to be taken up.
    Localizator::Reset();
    UseGeneralTable();
    EXPECT_EQ(Localizator::GetAllValuesForKey("hello"),
              (std::map<SystemLanguage, std::string>{{SystemLanguage::English, "Hello"},
                                                     {SystemLanguage::Russian, "Привет"}}));
}

TEST_F(LocalizatorTest, ResetStartsAgainWithTheNewTables) {
    UseGeneralTable();
    EXPECT_EQ(Localizator::Get("hello"), "Hello");
    Localizator::Reset();
    EXPECT_FALSE(Localizator::IsStarted());
    // Same key with another text, so "Howdy" can only come from the new table and not from a text
    // kept from before.
    UseTable(MakeTable("general", {{"key", "English"}, {"hello", "Howdy"}}));
    EXPECT_EQ(Localizator::Get("hello"), "Howdy");
}

}  // namespace
}  // namespace cv
