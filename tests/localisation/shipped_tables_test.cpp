// The tables shipped in data/Localization, read the way the game reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/assets.h"
#include "localisation/table_files.h"
#include "localisation/table_validation.h"
#include "localisation_fixture.h"

namespace cv {
namespace {

const std::string DataDir = CAT_VILLAGE_SOURCE_DATA_DIR;

// Keys the screens look up for the shipped balance: village ids, building kinds (a slot id up
// to its first "_") and their descriptions.
std::set<std::string> BalanceKeys() {
    std::ifstream in(DataDir + "/balance.json");
    // A missing balance.json fails here: parsing an unopened stream throws, so the set can't come
    // back empty unnoticed.
    const nlohmann::json balance = nlohmann::json::parse(in);
    std::set<std::string> keys;
    auto addVillage = [&](const nlohmann::json& village) {
        // at() throws when a field is absent, so a renamed field in the balance fails the test
        // instead of leaving keys out.
        keys.insert(village.at("Id").get<std::string>());
        for (const auto& slot : village.at("Slots")) {
            const std::string id = slot.at("Id").get<std::string>();
            // An id such as "sawmill_1" gives the kind "sawmill" and the keys "sawmill" and
            // "sawmill_desc". An id without "_" is used whole, because find then returns npos.
            // Slots of the same kind collapse in the set.
            const std::string kind = id.substr(0, id.find('_'));
            keys.insert(kind);
            keys.insert(kind + "_desc");
        }
    };
    for (const auto& village : balance.at("Locations")) addVillage(village);
    // The castle is a single object outside the Locations array, so it is added on its own.
    addVillage(balance.at("Castle"));
    return keys;
}

class ShippedTablesTest : public test::LocalisationTest {};

TEST_F(ShippedTablesTest, TheGeneralTableLoadsInEnglishAndRussian) {
    // The second argument is the folder for downloaded copies. It is left empty so that the
    // shipped rows are the ones tested.
    UseLocalizationFolder(DataDir, {});
    ASSERT_NE(Localizator::GeneralTable(), nullptr);
    EXPECT_TRUE(Log::Contains(
        LogLevel::Info, "Localizator: general table 'general' is loaded with languages: English, Russian"));
}

TEST_F(ShippedTablesTest, WithoutALoaderTheEnginesDataFolderIsRead) {
    // The data folder is shared state, so the old value is put back straight after the facade
    // starts and before the first assertion, which could leave the test early.
    const std::filesystem::path previous = Assets::DataDir();
    Assets::SetDataDir(DataDir);
    Localizator::Reset();
    Localizator::OnLanguageChanged();  // starts the facade
    Assets::SetDataDir(previous);
    ASSERT_NE(Localizator::GeneralTable(), nullptr);
    EXPECT_EQ(Localizator::Get("village_1"), "Whisker Meadow");
}

TEST_F(ShippedTablesTest, EveryVillageAndBuildingOfTheBalanceHasBothTexts) {
    UseLocalizationFolder(DataDir, {});
    const std::set<std::string> keys = BalanceKeys();
    // These two checks keep the loop below from passing on an empty or wrongly built set.
    ASSERT_TRUE(keys.contains("village_1"));
    ASSERT_TRUE(keys.contains("sawmill_desc"));
    for (const std::string& key : keys) {
        const auto texts = Localizator::GetAllValuesForKey(key);
        EXPECT_TRUE(texts.contains(SystemLanguage::English)) << key;
        EXPECT_TRUE(texts.contains(SystemLanguage::Russian)) << key;
    }
    // The names differ by language (a copied column would pass the check above).
    Localizator::LocalizatorSetEnglish();
    const std::string english = Localizator::Get("village_1");
    Localizator::LocalizatorSetRussian();
    EXPECT_NE(Localizator::Get("village_1"), english);
}

TEST_F(ShippedTablesTest, TheShippedTablesHaveNoProblems) {
    std::vector<LocalizationFileProblem> problems;
    EXPECT_TRUE(ValidateLocalizationTables(DataDir, problems));
    // Each problem becomes its own failure, so a mere warning in a shipped table also fails the
    // test.
    for (const LocalizationFileProblem& p : problems) ADD_FAILURE() << p.ToString();
}

}  // namespace
}  // namespace cv
