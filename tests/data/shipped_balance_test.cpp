// The balance shipped in data/: it loads clean, and it holds what the rules, the tutorial and
// the screens count on finding in it.
#include <gtest/gtest.h>

#include <set>

#include "balance_test_support.h"
#include "economy/data/balance_names.h"
#include "shell/data_files.h"

namespace cv::test {
namespace {

class ShippedBalanceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        result = new BalanceLoadResult(LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR));
    }
    static void TearDownTestSuite() {
        delete result;
        result = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(result->Ok()) << AllLines(result->Diagnostics); }

    static const Balance& B() { return *result->Balance; }

    static const LocationSlotInfo* Slot(const LocationInfo& location, std::string_view id) {
        for (const auto& slot : location.Slots) {
            if (slot.Id == id) return &slot;
        }
        return nullptr;
    }

    static BalanceLoadResult* result;
};

BalanceLoadResult* ShippedBalanceTest::result = nullptr;

TEST_F(ShippedBalanceTest, LoadsWithNoErrorsAndNoWarnings) {
    EXPECT_TRUE(result->Diagnostics.Empty()) << AllLines(result->Diagnostics);
}

TEST_F(ShippedBalanceTest, VillagesAndCastle) {
    ASSERT_EQ(B().Locations.size(), 2u);
    EXPECT_EQ(B().Locations[0]->Id, "village_1");
    EXPECT_EQ(B().Locations[1]->Id, "village_2");
    ASSERT_NE(B().Castle, nullptr);
    const LocationSlotInfo* throne = Slot(*B().Castle, "castleThrone");
    ASSERT_NE(throne, nullptr);
    EXPECT_EQ(throne->BuildingInfo->LogicId, "CastleThroneLogic");
    EXPECT_GT(throne->BuildingInfo->Variables.Get("gold_production"), 0.0f);
}

TEST_F(ShippedBalanceTest, FirstVillageHoldsTheNamedSlotsAndBuildings) {
    const LocationInfo& village = *B().Locations[0];
    const struct {
        const char* slot;
        const char* building;
        const char* logic;
    } expected[] = {
        {"sawmill_1", "sawmill_1_1", "ResourceBuildingLogic"},
        {"house_1", "house_1_1", "HouseBuildingLogic"},
        {"farm_1", "farm_1_1", "ResourceBuildingLogic"},
        {"plankmill_1", "plankmill_1_1", "ConverterBuildingLogic"},
    };
    for (const auto& e : expected) {
        const LocationSlotInfo* slot = Slot(village, e.slot);
        ASSERT_NE(slot, nullptr) << e.slot;
        EXPECT_EQ(slot->BuildingInfo->Id(), e.building);
        EXPECT_EQ(slot->BuildingInfo->LogicId, e.logic) << e.slot;
    }
    EXPECT_EQ(Slot(village, "house_1")->Rank, 1) << "the first house stands from the start";
    EXPECT_EQ(Slot(village, "sawmill_1")->BuildingInfo->WorkerRequired, 1);
    const BuildingInfo& plankmill = *Slot(village, "plankmill_1")->BuildingInfo;
    EXPECT_EQ(plankmill.Variables.GetString("material"), "wood");
    EXPECT_EQ(plankmill.Variables.GetString("resource"), "plank");
    EXPECT_TRUE(plankmill.Variables.ContainsKey("spend"));

    bool hasDecoration = false;
    bool hasMultiplier = false;
    for (const auto& slot : village.Slots) {
        hasDecoration = hasDecoration || IsBlank(slot.BuildingInfo->LogicId);
        if (slot.BuildingInfo->LogicId == "MultiplierBuildingLogic") {
            hasMultiplier = true;
            const auto source = slot.BuildingInfo->Variables.GetString("source");
            ASSERT_TRUE(source.has_value());
            EXPECT_TRUE(slot.BuildingInfo->Variables.ContainsKey(*source)) << "the factor named by source";
            EXPECT_TRUE(slot.BuildingInfo->Variables.GetString("target").has_value());
        }
    }
    EXPECT_TRUE(hasDecoration);
    EXPECT_TRUE(hasMultiplier);
}

TEST_F(ShippedBalanceTest, SawmillSpeedUpgradeIsPacedByRank) {
    const BuildingInfo* sawmill = B().FindBuilding("sawmill_1_1");
    ASSERT_NE(sawmill, nullptr);
    ASSERT_FALSE(sawmill->Upgrades.empty());
    const BuildingUpgradeInfo& speed = sawmill->Upgrades[0];
    EXPECT_EQ(speed.Id, "speed");
    EXPECT_TRUE(speed.IsMain);
    ASSERT_FALSE(speed.Levels.empty());
    EXPECT_GT(speed.Levels[0].RankRequired, 0) << "the first upgrade must be the one held back by rank";
    int buyableAtRankOne = 0;
    bool gatedByRankTwo = false;
    for (std::size_t i = 1; i < speed.Levels.size(); ++i) {
        const auto& level = speed.Levels[i];
        if (level.RankRequired == 1) {
            ++buyableAtRankOne;
            // Paid with what the sawmill makes, nothing else.
            for (const auto& item : level.Price) EXPECT_EQ(item.Type, "wood") << "level " << i;
        }
        gatedByRankTwo = gatedByRankTwo || level.RankRequired == 2;
    }
    EXPECT_GE(buyableAtRankOne, 5);
    EXPECT_TRUE(gatedByRankTwo);

    bool someRankTakesTime = false;
    for (const auto& rank : sawmill->Ranks)
        someRankTakesTime = someRankTakesTime || rank.Price.Get("time") > 0.0f;
    EXPECT_TRUE(someRankTakesTime);
    EXPECT_EQ(sawmill->Ranks.size(), 3u);
}

TEST_F(ShippedBalanceTest, EveryBehaviourAndEveryQuestKindIsUsed) {
    std::set<std::string> logics;
    for (const auto& building : B().Buildings) logics.insert(building->LogicId);
    for (const auto& name : BehaviourNames) EXPECT_TRUE(logics.count(std::string(name))) << name;

    std::set<std::string> kinds;
    for (const auto& quest : B().Quests) kinds.insert(quest.Type);
    for (const auto* names : {&CounterQuestTypes, &SlotQuestTypes}) {
        for (const auto& kind : *names) EXPECT_TRUE(kinds.count(std::string(kind))) << kind;
    }
    for (const auto& kind : WorkerQuestTypes) EXPECT_TRUE(kinds.count(std::string(kind))) << kind;
}

TEST_F(ShippedBalanceTest, SecondQuestOfTheFirstVillageTargetsTheFarm) {
    std::vector<const QuestInfo*> firstLevel;
    for (const auto& quest : B().Quests) {
        if (quest.LocationId == "village_1" && quest.LocationLevel == 0) firstLevel.push_back(&quest);
    }
    ASSERT_GE(firstLevel.size(), 2u);
    ASSERT_FALSE(firstLevel[1]->Keys.empty());
    EXPECT_EQ(firstLevel[1]->Keys[0], "farm_1");
}

TEST_F(ShippedBalanceTest, SecondVillageHasTheExcavationAndARequirement) {
    const LocationInfo& village = *B().Locations[1];
    const LocationSlotInfo* excavation = Slot(village, "excavation_1");
    ASSERT_NE(excavation, nullptr);
    EXPECT_EQ(excavation->BuildingInfo->LogicId, "ExcavationBuildingLogic");
    const LocationSlotInfo* house = Slot(village, "house_2");
    ASSERT_NE(house, nullptr);
    EXPECT_NE(house->BuildingInfo->Id(), "house_1_1") << "only the first house eats nothing";
    EXPECT_TRUE(house->BuildingInfo->Variables.GetString("resource").has_value());

    bool hasRequirement = false;
    for (const auto& slot : village.Slots) {
        for (const auto& upgrade : slot.BuildingInfo->Upgrades)
            hasRequirement = hasRequirement || upgrade.DependsOn.Count() > 0;
    }
    EXPECT_TRUE(hasRequirement);
}

TEST_F(ShippedBalanceTest, TimersAndGlobals) {
    const struct {
        const char* id;
        bool autoCreate;
        bool repeating;
        const char* callback;
    } expected[] = {{"shovel", true, true, "AddShovel"},
                    {"pick", true, true, "AddPick"},
                    {"ads_x2", false, false, "ResetAdsX2"}};
    for (const auto& e : expected) {
        auto timer = B().FindTimer(e.id);
        ASSERT_NE(timer, nullptr) << e.id;
        EXPECT_EQ(timer->AutoCreate, e.autoCreate) << e.id;
        EXPECT_EQ(timer->IsRepeating, e.repeating) << e.id;
        EXPECT_EQ(timer->Callback, std::vector<std::string>{e.callback}) << e.id;
    }
    EXPECT_FLOAT_EQ(B().FindTimer("ads_x2")->Duration, 3600.0f);
    for (const char* key :
         {"offline/max", "shovel/max", "pick/max", "piggybank_ads_x", "looting_ads_x", "wood/max"}) {
        EXPECT_GT(B().Globals.Get(key), 0.0f) << key;
    }
}

}  // namespace
}  // namespace cv::test
