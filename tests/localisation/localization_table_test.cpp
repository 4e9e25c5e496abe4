/*
 * Feeds small tables of cells to LocalizationTable and checks what its lookups return. SetRows
 * filters and stores the rows, the first kept row acting as the header; Init then reads the
 * languages from that header and builds a dictionary for the current language, which operator[],
 * TryGet and TranslationExist consult. GetAll reads the stored rows across all their language
 * columns instead. The current language lives in the shared Localizator, so the fixture resets it
 * around each test, and changing it refreshes tables that have been initialised.
 */
#include "localisation/localization_table.h"

#include <gtest/gtest.h>

#include <string>

#include "localisation/localizator.h"
#include "localisation_fixture.h"

namespace cv {
namespace {

using test::Cells;
using test::MakeTable;
using Keys = LocalizationTable::CompareKeys;

class LocalizationTableTest : public test::LocalisationTest {
  protected:
    // Returns a copy, so the text stays valid when the dictionary is rebuilt.
    static std::string Lookup(const LocalizationTable& table, const std::string& key) { return table[key]; }
};

const Cells MixedHeader = {{"key", "en", "Russian", "xx", "German"},
                           {"hello", "Hello", "Привет", "??", "Hallo"}};

TEST_F(LocalizationTableTest, HeaderOffersTheLanguagesItNamesAndChoosesThePlayersColumn) {
    // Set before Init, because the dictionary is filled there for the language current at that
    // moment.
    Device::SetLanguageOverride("Russian");
    auto table = MakeTable("general", MixedHeader);
    table->Init();
    EXPECT_EQ(table->AvailableLanguages(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::Russian,
                                           SystemLanguage::German}));
    EXPECT_EQ(Lookup(*table, "hello"), "Привет");
}

TEST_F(LocalizationTableTest, ALanguageTheTableLacksReadsTheFirstColumn) {
    Device::SetLanguageOverride("French");
    auto table = MakeTable("general", MixedHeader);
    table->Init();
    EXPECT_EQ(Lookup(*table, "hello"), "Hello");
    // A language past an unrecognised column still finds its own column.
    Localizator::SetLanguage(SystemLanguage::German);
    // No second Init is needed: the language change alone moved the lookup from the first column
    // to German's.
    EXPECT_EQ(Lookup(*table, "hello"), "Hallo");
}

TEST_F(LocalizationTableTest, HeaderStopsAtItsFirstBlankCell) {
    Device::SetLanguageOverride("Russian");
    auto table = MakeTable("general", {{"key", "English", "", "Russian"}, {"hello", "Hello", "", "Привет"}});
    table->Init();
    EXPECT_EQ(table->AvailableLanguages(), std::vector<SystemLanguage>{SystemLanguage::English});
    // The Russian column lies beyond the blank cell and is not offered, so the Russian player gets
    // the first column.
    EXPECT_EQ(Lookup(*table, "hello"), "Hello");
}

TEST_F(LocalizationTableTest, RowsWithoutKeyOrWithoutAnyTextAreDropped) {
    auto table = MakeTable("general", {{"key", "English", "Russian"},
                                       {"blank", "  ", ""},
                                       {"", "No key", "Без ключа"},
                                       {"  ", "Blank key", "Пустой ключ"},
                                       {"lonely"},
                                       {""},
                                       {"russianOnly", "", "Только"},
                                       {"hello", "Hello", "Привет"}});
    // The filtering happens in SetRows, before Init: of eight rows, three have both a key and some
    // text, the header among them.
    ASSERT_EQ(table->table.size(), 3u);
    EXPECT_EQ(table->table[0].Key, "key");
    // One text in any column keeps a row, and its blank cells stay in place so that the later
    // texts still line up with the header.
    EXPECT_EQ(table->table[1], (LocalizationTable::LocalizationRow{"russianOnly", {"", "Только"}}));
    EXPECT_EQ(table->table[2].Key, "hello");
    table->Init();
    EXPECT_FALSE(table->TranslationExist("blank"));
    // A blank text in the chosen column gives no entry; the key is shown.
    EXPECT_FALSE(table->TranslationExist("russianOnly"));
    EXPECT_EQ(Lookup(*table, "russianOnly"), "russianOnly");
}

TEST_F(LocalizationTableTest, AHeaderWithABlankLabelIsDroppedAndTheNextRowBecomesTheHeader) {
    auto table = MakeTable("general", {{"", "English"}, {"hello", "Hello"}});
    // The first row falls to the same rule as any row without a key. The "hello" row moves up to
    // be the header, its "Hello" names no language, and so no dictionary is built.
    ASSERT_EQ(table->table.size(), 1u);
    table->Init();
    EXPECT_TRUE(table->AvailableLanguages().empty());
    EXPECT_FALSE(table->TranslationExist("hello"));
}

TEST_F(LocalizationTableTest, ALaterRowWithTheSameKeyWins) {
    auto table = MakeTable("general", {{"key", "English"}, {"hello", "Hello"}, {"hello", "Hi there"}});
    table->Init();
    // The dictionary is filled in row order and a repeated key overwrites the earlier text. GetAll
    // goes the other way and answers from the first matching row.
    EXPECT_EQ(Lookup(*table, "hello"), "Hi there");
}

TEST_F(LocalizationTableTest, KeyComparisonFollowsTheSetting) {
    const Cells cells = {{"key", "English"}, {"hello", "Hello"}, {"Привет", "Hi"}};
    auto strict = MakeTable("strict", cells, Keys::Strict);
    auto loose = MakeTable("loose", cells, Keys::IgnoreCase);
    strict->Init();
    loose->Init();
    EXPECT_FALSE(strict->TranslationExist("HELLO"));
    EXPECT_EQ(Lookup(*strict, "HELLO"), "HELLO");
    EXPECT_TRUE(loose->TranslationExist("HELLO"));
    EXPECT_EQ(Lookup(*loose, "HeLLo"), "Hello");
    // Ignoring case has to cover Cyrillic as well as ASCII letters.
    EXPECT_EQ(Lookup(*loose, "ПРИВЕТ"), "Hi");
}

TEST_F(LocalizationTableTest, NewLineTokensBecomeLineFeedsInTheirOrder) {
    // Once the C++ escapes are read, the cell holds a backslash and n between the words and two
    // backslashes at the end. The first token turns the former into one line feed; the second
    // turns each remaining backslash into another.
    auto table =
        MakeTable("general", {{"key", "English"}, {"two", "one\\ntwo\\\\"}}, Keys::Strict, {"\\n", "\\"});
    table->Init();
    EXPECT_EQ(Lookup(*table, "two"), "one\ntwo\n\n");
    // The other order breaks the first token apart before it is seen.
    auto reversed =
        MakeTable("general", {{"key", "English"}, {"two", "one\\ntwo"}}, Keys::Strict, {"\\", "\\n"});
    // Here the lone backslash is replaced first, which leaves a line feed followed by a plain n,
    // and the longer token no longer matches anything.
    reversed->Init();
    EXPECT_EQ(Lookup(*reversed, "two"), "one\nntwo");
    // Keys keep their tokens.
    auto keyed = MakeTable("general", {{"key", "English"}, {"a\\nb", "text"}}, Keys::Strict, {"\\n"});
    keyed->Init();
    EXPECT_TRUE(keyed->TranslationExist("a\\nb"));
}

TEST_F(LocalizationTableTest, LookupsGiveTheKeyWithoutADictionaryForBlankOrMissingKeys) {
    auto table = MakeTable("general", test::GeneralCells());
    std::string text;
    // Before Init there is no dictionary.
    EXPECT_EQ(Lookup(*table, "hello"), "hello");
    // A failed TryGet still writes to its output: it gets the key, the same text that operator[]
    // shows.
    EXPECT_FALSE(table->TryGet("hello", text));
    EXPECT_EQ(text, "hello");
    table->Init();
    EXPECT_TRUE(table->TryGet("hello", text));
    EXPECT_EQ(text, "Hello");
    EXPECT_FALSE(table->TryGet("missing", text));
    EXPECT_EQ(text, "missing");
    EXPECT_EQ(Lookup(*table, "   "), "   ");
    EXPECT_FALSE(table->TranslationExist(""));
}

TEST_F(LocalizationTableTest, AHeaderNamingNoLanguageKeepsTheDictionary) {
    auto table = MakeTable("general", test::GeneralCells());
    table->Init();
    table->SetRows({{"key", "Klingon"}, {"hello", "nuqneH"}});
    // Refilling finds no language column, so the old dictionary stays and still answers "Hello",
    // although the rows are new and the list of languages is now empty.
    table->FillDictionary();
    EXPECT_EQ(Lookup(*table, "hello"), "Hello");
    EXPECT_TRUE(table->AvailableLanguages().empty());
}

TEST_F(LocalizationTableTest, EmptyRowsChangeNothing) {
    auto table = MakeTable("general", test::GeneralCells());
    // An empty set is ignored, so the header and four rows given earlier remain.
    table->SetRows({});
    EXPECT_EQ(table->table.size(), test::GeneralCells().size());
}

TEST_F(LocalizationTableTest, DictionaryFollowsTheLanguage) {
    auto table = MakeTable("general", test::GeneralCells());
    table->Init();
    EXPECT_EQ(Lookup(*table, "hello"), "Hello");
    Localizator::SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(Lookup(*table, "hello"), "Привет");
    // Goes back to English, which the fixture has set as the device language.
    Localizator::LocalizatorSetDefault();
    EXPECT_EQ(Lookup(*table, "hello"), "Hello");
}

TEST_F(LocalizationTableTest, GetAllMapsEachColumnToItsOwnLanguage) {
    auto table = MakeTable("general", {{"key", "English", "xx", "Russian", "German"},
                                       {"hello", "Hello", "??", "Привет", ""},
                                       {"hello", "Hi", "", "Здравствуй", "Hallo"},
                                       {"short", "Short"}});
    table->Init();
    // The unrecognised column and the blank German cell give no entries, and German is not filled
    // in from the second "hello" row.
    const auto all = table->GetAll("hello");  // the first such row
    EXPECT_EQ(all, (std::map<SystemLanguage, std::string>{{SystemLanguage::English, "Hello"},
                                                          {SystemLanguage::Russian, "Привет"}}));
    // A row shorter than its header is read as far as it goes; the languages past its end are left
    // out.
    EXPECT_EQ(table->GetAll("short"),
              (std::map<SystemLanguage, std::string>{{SystemLanguage::English, "Short"}}));
    EXPECT_TRUE(table->GetAll("HELLO").empty());  // exact keys only
    EXPECT_TRUE(table->GetAll("").empty());
    EXPECT_TRUE(table->GetAll("missing").empty());
}

}  // namespace
}  // namespace cv
