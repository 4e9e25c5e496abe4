// The balance cross-checked against the icon map and the general table: each gap is one line
// naming the file, the id or key, and the first place the balance uses it.
#include "shell/content_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/data/balance_loader.h"

namespace cv {
namespace {

// The ids are chosen to meet the checks' special cases. Slots such as "sawmill_1" are reported by
// building kind, here "sawmill"; wood occurs in three places, so a gap must be counted and not
// repeated; the quest key "GemRed" is looked up as "gemred"; and the dig quest's "Cell" must not
// ask for an icon.
constexpr const char* FixtureBalance = R"({
  "Locations": [
    { "Id": "village_1", "Resources": { "wood": 10 }, "NewContent": "sawmill, mine",
      "Slots": [ { "Id": "sawmill_1", "BuildingInfo": "sawmill_1_1" },
                 { "Id": "plankmill_1", "BuildingInfo": "plankmill_1_1" } ] }
  ],
  "Castle": { "Id": "castle", "Slots": [ { "Id": "castleThrone", "BuildingInfo": "castle_throne_1" } ] },
  "Buildings": {
    "sawmill_1_1": {
      "LogicId": "ResourceBuildingLogic", "Variables": { "resource": "wood" },
      "Ranks": [ { "Rank": 1, "Price": { "coin": 5, "time": 10 } } ],
      "Upgrades": [ { "Id": "speed", "Variables": ["duration"],
                      "Levels": [ { "Values": [10] }, { "Price": { "stone": 3 }, "Values": [9] } ] } ]
    },
    "plankmill_1_1": { "LogicId": "ConverterBuildingLogic", "Variables": { "resource": "plank", "material": "wood" } },
    "castle_throne_1": { "LogicId": "CastleThroneLogic" }
  },
  "Quests": [
    { "Id": "q1", "LocationId": "village_1", "Type": "collect", "Keys": ["GemRed"], "Reward": { "gem": 1 } },
    { "Id": "q2", "LocationId": "village_1", "Type": "dig", "Keys": ["Cell"] },
    { "Id": "q3", "LocationId": "village_1", "Type": "use", "Keys": ["Shovel"] }
  ]
})";

// The content itself is passed in from the constants in these tests. The paths turn up as the file
// names at the start and in the middle of every expected line, so a change here has to be made
// there too.
const ContentFiles Files{"data/balance.json", "data/icons.json", "data/Localization/general.tsv"};

// Every icon the fixture uses; "Cell" counts cells dug and needs none.
const std::vector<std::string> FixtureIcons = {
    "village_1", "wood",  "sawmill", "mine",  "plankmill", "castle", "castleThrone", "coin",
    "time",      "speed", "stone",   "plank", "gemred",    "gem",    "shovel",
};

// The table is returned by value, so each caller can edit its own copy. The first row is the
// header. Building kinds need a name and a "_desc" row, while the village and the castle need only
// a name. "mine" is left out on purpose: it appears only in NewContent, and that asks for an icon
// but not for a text. The upper-case throne key is there for the case-sensitivity test.
RemoteData::Table FixtureCells() {
    return {
        {"key", "English", "Russian"},
        {"village_1", "Whisker Meadow", "Усатый Луг"},
        {"castle", "Purrington Castle", "Замок Мурлыкино"},
        {"sawmill", "Sawmill", "Лесопилка"},
        {"sawmill_desc", "Saws wood.", "Пилит доски."},
        {"plankmill", "Plank Mill", "Столярня"},
        {"plankmill_desc", "Planes planks.", "Строгает доски."},
        {"CASTLETHRONE", "Throne", "Трон"},
        {"castleThrone_desc", "Gathers gold.", "Собирает золото."},
    };
}

LocalizationTableSettings Settings(LocalizationTable::CompareKeys compare) {
    LocalizationTableSettings settings;
    settings.Name = "general";
    settings.KeysCompare = compare;
    // The token is a backslash followed by the letter n, two characters as a table cell would hold
    // them, and it is turned into a real line break when the texts are read.
    settings.NewLineTokens = {"\\n"};
    return settings;
}

class ContentChecksTest : public ::testing::Test {
  protected:
    // The fixture goes through the real loader, so its JSON must be a valid balance. The
    // assertions are fatal, and gtest skips the test body after a fatal failure in SetUp, which is
    // why the tests can dereference balance without checking it.
    void SetUp() override {
        BalanceLoadResult loaded = LoadBalance(FixtureBalance, Files.Balance);
        // The first diagnostic is added to the failure message. The check for an empty list
        // matters, because indexing an empty vector is undefined behaviour.
        ASSERT_TRUE(loaded.Ok()) << (loaded.Diagnostics.Lines().empty() ? "" : loaded.Diagnostics.Lines()[0]);
        balance = std::move(loaded.Balance);
    }

    // Builds the full icon map minus one id. The comparison is exact, so the id has to be spelled
    // as in FixtureIcons; a name that isn't in that list leaves the map complete.
    IconMap IconsWithout(const std::string& missing) const {
        IconMap icons;
        for (const std::string& id : FixtureIcons) {
            if (id != missing) icons.Set(id, IconSource{"🐱", ""});
        }
        return icons;
    }

    std::unique_ptr<Balance> balance;
};

// This is the baseline for the tests below. As the untouched fixture gives no lines at all, a line
// that appears after one icon or text is taken away is caused by that one edit.
TEST_F(ContentChecksTest, CompleteContentHasNoProblems) {
    EXPECT_TRUE(CheckContentIcons(*balance, IconsWithout(""), Files).Empty());
    const TableTexts texts(FixtureCells(), Settings(LocalizationTable::CompareKeys::IgnoreCase));
    EXPECT_TRUE(CheckContentTexts(*balance, texts, Files).Empty());
}

// Each case removes one icon and expects a single line, however often the id is used. Wood is used
// by the village's resources, by the sawmill's "resource" and by the plank mill's "material", so
// the line names the first and counts 2 more. The sawmill is met first in NewContent and again as
// the kind of slot sawmill_1, hence 1 more.
TEST_F(ContentChecksTest, AMissingIconNamesItsIdAndFirstUse) {
    const struct {
        std::string Id;
        std::string Line;
    } cases[] = {
        {"wood",
         "data/icons.json: wood: no icon for the resource used by data/balance.json "
         "Locations[0].Resources.wood (and 2 more places)"},
        {"sawmill",
         "data/icons.json: sawmill: no icon for the new-content entry used by data/balance.json "
         "Locations[0].NewContent (and 1 more place)"},
        {"castle", "data/icons.json: castle: no icon for the castle used by data/balance.json Castle.Id"},
        {"castleThrone",
         "data/icons.json: castleThrone: no icon for the building kind used by data/balance.json "
         "Castle.Slots[0].Id"},
        {"speed",
         "data/icons.json: speed: no icon for the upgrade used by data/balance.json "
         "Buildings.sawmill_1_1.Upgrades[0].Id"},
        {"stone",
         "data/icons.json: stone: no icon for the resource used by data/balance.json "
         "Buildings.sawmill_1_1.Upgrades[0].Levels[1].Price.stone"},
        {"plank",
         "data/icons.json: plank: no icon for the resource used by data/balance.json "
         "Buildings.plankmill_1_1.Variables.resource"},
        {"gemred", "data/icons.json: gemred: no icon for the resource used by data/balance.json Quests[0].Keys[0]"},
        {"gem", "data/icons.json: gem: no icon for the resource used by data/balance.json Quests[0].Reward.gem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        const Diagnostics found = CheckContentIcons(*balance, IconsWithout(c.Id), Files);
        // The whole list is compared, so a second line for the same id, or one for an unrelated
        // id, fails the case as well.
        EXPECT_EQ(found.Lines(), std::vector<std::string>{c.Line});
        // A missing icon counts as an error and not as a mere note.
        EXPECT_TRUE(found.HasErrors());
    }
}

// Each case edits one spot in the table and expects one line. The languages named depend on the
// edit: a lost row misses both, a blank cell only its own. The place given is the slot even for
// the sawmill, whose icon line points at NewContent, since NewContent plays no part in the text
// check.
TEST_F(ContentChecksTest, AMissingTextNamesTheKeyAndTheLanguages) {
    using Edit = std::function<void(RemoteData::Table&)>;
    // The key is captured by value because the returned edit runs long after this call has ended.
    // The inner lambda can capture by reference, as it is used only while erase_if runs.
    const auto dropRow = [](std::string key) {
        return Edit(
            [key](RemoteData::Table& cells) { std::erase_if(cells, [&](auto& row) { return row[0] == key; }); });
    };
    // The cell gets a space instead of being emptied, so the check has to treat blank text as
    // missing. Column 0 holds the key, 1 is English and 2 is Russian.
    const auto blankCell = [](std::string key, std::size_t column) {
        return Edit([key, column](RemoteData::Table& cells) {
            for (auto& row : cells) {
                if (row[0] == key) row[column] = " ";
            }
        });
    };
    const struct {
        const char* Name;
        Edit Change;
        std::string Line;
    } cases[] = {
        {"no row", dropRow("plankmill"),
         "data/Localization/general.tsv: plankmill: no English or Russian text for the name of the building kind "
         "used by data/balance.json Locations[0].Slots[1].Id"},
        {"blank Russian", blankCell("sawmill_desc", 2),
         "data/Localization/general.tsv: sawmill_desc: no Russian text for the description of the building kind "
         "used by data/balance.json Locations[0].Slots[0].Id"},
        {"blank English", blankCell("village_1", 1),
         "data/Localization/general.tsv: village_1: no English text for the name of the village used by "
         "data/balance.json Locations[0].Id"},
        {"no castle", dropRow("castle"),
         "data/Localization/general.tsv: castle: no English or Russian text for the name of the castle used by "
         "data/balance.json Castle.Id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh table for each case keeps the edits from piling up. The edit has to come before
        // TableTexts is built from the cells.
        RemoteData::Table cells = FixtureCells();
        c.Change(cells);
        const TableTexts texts(cells, Settings(LocalizationTable::CompareKeys::IgnoreCase));
        EXPECT_EQ(CheckContentTexts(*balance, texts, Files).Lines(), std::vector<std::string>{c.Line});
    }
}

TEST_F(ContentChecksTest, KeysAreMatchedAsTheTableComparesThem) {
    // The fixture's "CASTLETHRONE" row only names the throne when case is ignored.
    const TableTexts strict(FixtureCells(), Settings(LocalizationTable::CompareKeys::Strict));
    EXPECT_EQ(CheckContentTexts(*balance, strict, Files).Lines(),
              std::vector<std::string>{"data/Localization/general.tsv: castleThrone: no English or Russian text for "
                                       "the name of the building kind used by data/balance.json Castle.Slots[0].Id"});
}

// One small table holds the awkward shapes: a key that occurs twice, two headers that both mean
// English, a blank header in the middle, and rows shorter than the header.
TEST(TableTextsTest, FindsTheTextTheGameWouldShow) {
    const RemoteData::Table cells = {
        {"key", "English", "Russian", "en", "", "German"},
        {"hello", "Hello", "Привет"},
        {"hello", "Hello again", " "},
        {"both", "Left", "Лево", "Right"},
        {"lines", "One\\nTwo", "Раз\\nДва", "", "", "Eins"},
        {"", "no key", "нет ключа"},
    };
    const TableTexts texts(cells, Settings(LocalizationTable::CompareKeys::IgnoreCase));
    // A later row wins, but its blank cell leaves the earlier text in place.
    EXPECT_EQ(texts.Get("HELLO", SystemLanguage::English), "Hello again");
    // The second "hello" row replaces the English text, but its Russian cell is only a space, so
    // the text from the first row survives.
    EXPECT_EQ(texts.Get("hello", SystemLanguage::Russian), "Привет");
    // The source literal holds a backslash and an n; what comes back has a real line break,
    // through the NewLineTokens set in Settings.
    EXPECT_EQ(texts.Get("lines", SystemLanguage::Russian), "Раз\nДва");
    // Of two English columns the first is read.
    EXPECT_EQ(texts.Get("both", SystemLanguage::English), "Left");
    // Columns after the first blank header cell are not read.
    EXPECT_EQ(texts.Get("lines", SystemLanguage::German), "");
    EXPECT_EQ(texts.Get("", SystemLanguage::English), "");
    EXPECT_EQ(texts.Get("missing", SystemLanguage::English), "");
}

}  // namespace
}  // namespace cv
