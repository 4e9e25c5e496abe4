// The balance shipped in data/: it loads clean, the tutorials can be followed on it, and every
// quest it asks for can be reached at the level that offers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "balance_test_support.h"
#include "economy/data/balance_names.h"
#include "shell/data_files.h"

namespace cv::test {
namespace {

// Plays through the shipped balance on paper: it checks that prices, ranks, levels and quests fit
// each other, so that a new player can follow the tutorials and no goal is out of reach. The
// balance is loaded once for the suite into a shared static result, which the tests only read.
// SetUp refuses to go on unless that load succeeded, and the small lookup helpers then find slots,
// ranks and upgrades by id or number, with null for no match. Most expectations are relations
// between values rather than fixed numbers, so the data can be tuned within these limits.
class ShippedBalanceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { result = new BalanceLoadResult(LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR)); }
    static void TearDownTestSuite() {
        delete result;
        // Cleared so that no stale pointer remains if the suite is set up again, as with repeated
        // runs.
        result = nullptr;
    }
    // Makes a failed load show its diagnostics in each test, and keeps the test bodies from
    // dereferencing a balance that is not there.
    void SetUp() override { ASSERT_TRUE(result->Ok()) << AllLines(result->Diagnostics); }

    static const Balance& B() { return *result->Balance; }
    // at() throws for a village that does not exist, which GoogleTest reports as a failure of the
    // test.
    static const LocationInfo& Village(std::size_t i) { return *B().Locations.at(i); }

    // The pointer leads into the location's own list, so it is valid as long as the loaded balance
    // is. Callers must check for null before using it.
    static const LocationSlotInfo* Slot(const LocationInfo& location, std::string_view id) {
        for (const auto& slot : location.Slots) {
            if (slot.Id == id) return &slot;
        }
        return nullptr;
    }
    // Matches the number stored in the entry, not its position in the list, so callers need not
    // know how Ranks is ordered.
    static const BuildingRankInfo* Rank(const BuildingInfo& building, int rank) {
        for (const auto& entry : building.Ranks) {
            if (entry.Rank == rank) return &entry;
        }
        return nullptr;
    }
    static const BuildingUpgradeInfo* Upgrade(const BuildingInfo& building, std::string_view id) {
        for (const auto& upgrade : building.Upgrades) {
            if (upgrade.Id == id) return &upgrade;
        }
        return nullptr;
    }
    // The price's amounts apart from the construction time.
    static std::set<std::string> PaidWith(const ResourceList& price) {
        // A price of 20 wood, 0 gold and 10 time gives {"wood"}: amounts of zero do not count as
        // payment. As a set, it can be compared without regard to the order of the items.
        std::set<std::string> keys;
        for (const auto& item : price) {
            if (item.Type != "time" && item.Value > 0.0f) keys.insert(item.Type);
        }
        return keys;
    }

    // A multiplier building's "|"-separated list.
    static std::vector<std::string> Entries(const std::string& text) {
        std::vector<std::string> entries;
        std::size_t start = 0;
        while (start <= text.size()) {
            // min turns "no further bar" into the end of the text, so the last entry is cut like
            // the others. For "a|b", start 0 and bar 1 give "a"; then start 2 and bar 3 give "b",
            // and start 4 ends the loop.
            const std::size_t bar = std::min(text.find('|', start), text.size());
            // Skips empty pieces, so a leading, doubled or closing bar adds no entry.
            if (bar > start) entries.push_back(text.substr(start, bar - start));
            start = bar + 1;
        }
        return entries;
    }

    static BalanceLoadResult* result;
};

BalanceLoadResult* ShippedBalanceTest::result = nullptr;

TEST_F(ShippedBalanceTest, LoadsWithNoErrorsAndNoWarnings) {
    EXPECT_TRUE(result->Diagnostics.Empty()) << AllLines(result->Diagnostics);
}

TEST_F(ShippedBalanceTest, FiveVillagesInPlayOrderEachPayingTheCastleMoreThanTheLast) {
    const char* order[] = {"village_1", "village_2", "village_3", "village_4", "village_5"};
    // Fatal, because the loop below indexes the villages by the length of this list.
    ASSERT_EQ(B().Locations.size(), std::size(order));
    // Starting from 0 also requires the first village to pay something.
    int previousGold = 0;
    for (std::size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(Village(i).Id, order[i]);
        EXPECT_GT(Village(i).GoldPerDay, previousGold) << order[i];
        previousGold = Village(i).GoldPerDay;
    }
}

TEST_F(ShippedBalanceTest, CastleThroneFitsTheGiftAndTheOtherCastleBuildingsAreGlobalAndPaidInGold) {
    ASSERT_NE(B().Castle, nullptr);
    EXPECT_EQ(B().Castle->Id, "castle");
    const LocationSlotInfo* throne = Slot(*B().Castle, "castleThrone");
    ASSERT_NE(throne, nullptr);
    EXPECT_EQ(throne->BuildingInfo->LogicId, "CastleThroneLogic");
    EXPECT_EQ(throne->Rank, 0) << "the castle tutorial builds it";
    const BuildingRankInfo* first = Rank(*throne->BuildingInfo, 1);
    ASSERT_NE(first, nullptr);
    // The exact set is compared, so a second currency fails, and so does a rank that costs
    // nothing.
    EXPECT_EQ(PaidWith(first->Price), std::set<std::string>{"gold"});
    EXPECT_LE(first->Price.Get("gold"), 100.0f) << "the tutorial hands over exactly 100 gold";
    EXPECT_GT(first->Price.Get("time"), 0.0f) << "the tutorial waits for the construction to start";
    EXPECT_GT(throne->BuildingInfo->Variables.Get("gold_production"), 0.0f);

    const struct {
        const char* slot;
        const char* target;
    } expected[] = {{"tower_1", "*"},
                    {"treasury_1", "village_*"},
                    {"library_1", "offline/max"},
                    {"workshop_1", "shovel/max|pick/max"},
                    {"vault_1", "mine_gems_x"},
                    {"stable_1", "looting_x"}};
    // The extra one is the throne, checked above. A building added to the castle fails here until
    // it is listed in the table.
    EXPECT_EQ(B().Castle->Slots.size(), std::size(expected) + 1);
    for (const auto& e : expected) {
        const LocationSlotInfo* slot = Slot(*B().Castle, e.slot);
        ASSERT_NE(slot, nullptr) << e.slot;
        const BuildingInfo& building = *slot->BuildingInfo;
        EXPECT_EQ(building.LogicId, "MultiplierBuildingLogic") << e.slot;
        EXPECT_EQ(building.Variables.GetString("target"), e.target) << e.slot;
        const auto targets = Entries(building.Variables.GetString("target").value_or(""));
        // Global needs one "true" for each target. For "shovel/max|pick/max" the target list has
        // two entries, so the variable has to read "true|true".
        EXPECT_EQ(Entries(building.Variables.GetString("global").value_or("")),
                  std::vector<std::string>(targets.size(), "true"))
            << e.slot << ": every multiplier player-wide";
        for (const auto& rank : building.Ranks)
            EXPECT_EQ(PaidWith(rank.Price), std::set<std::string>{"gold"}) << e.slot << " rank " << rank.Rank;
    }
}

TEST_F(ShippedBalanceTest, FirstVillageHoldsTheNamedSlotsAndBuildings) {
    const LocationInfo& village = Village(0);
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
    // Slot and building ids are separate names: the slot "sawmill_1" must hold the building
    // "sawmill_1_1". Other tests and the tutorials rely on these pairs.
    for (const auto& e : expected) {
        const LocationSlotInfo* slot = Slot(village, e.slot);
        ASSERT_NE(slot, nullptr) << e.slot;
        EXPECT_EQ(slot->BuildingInfo->Id(), e.building);
        EXPECT_EQ(slot->BuildingInfo->LogicId, e.logic) << e.slot;
    }
    EXPECT_EQ(Slot(village, "house_1")->Rank, 1) << "the first house stands from the start";
    const BuildingInfo& plankmill = *Slot(village, "plankmill_1")->BuildingInfo;
    EXPECT_EQ(plankmill.Variables.GetString("material"), "wood");
    EXPECT_EQ(plankmill.Variables.GetString("resource"), "plank");
}

// The sawmill tutorial: build, one worker, five levels, then the rank-2 button, all before the
// village's first level-up and with no planks yet.
TEST_F(ShippedBalanceTest, SawmillTutorialCanBeFollowedWithTheWoodItMakes) {
    const LocationInfo& village = Village(0);
    const LocationSlotInfo* slot = Slot(village, "sawmill_1");
    ASSERT_NE(slot, nullptr);
    const BuildingInfo& sawmill = *slot->BuildingInfo;
    EXPECT_EQ(slot->Rank, 0);
    EXPECT_GE(sawmill.WorkerRequired, 1);
    const BuildingRankInfo* build = Rank(sawmill, 1);
    const BuildingRankInfo* second = Rank(sawmill, 2);
    // Both pointers are used from here on, so either being null must end the test.
    ASSERT_TRUE(build && second);
    ASSERT_TRUE(village.Resources.Has(build->Price, "time")) << "the starting purse builds it";
    EXPECT_GE(build->MaxWorkers, 1);

    ASSERT_FALSE(sawmill.Upgrades.empty());
    const BuildingUpgradeInfo& first = sawmill.Upgrades[0];
    ASSERT_EQ(first.Variable(), "duration");
    // Seven entries are indices 0 to 6: the starting speed, the five levels the tutorial buys, and
    // the next one, whose rank requirement is checked below.
    ASSERT_GE(first.Levels.size(), 7u);
    EXPECT_GT(first.Levels[0].RankRequired, 0) << "only a first upgrade limited by rank offers the next rank";
    float fiveLevels = 0.0f;
    // Starts at 1 because entry 0 is the state before any purchase, so its price is no part of the
    // sum.
    for (std::size_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(first.Levels[i].RankRequired, 1) << "level " << i;
        EXPECT_EQ(PaidWith(first.Levels[i].Price), std::set<std::string>{"wood"}) << "level " << i;
        fiveLevels += first.Levels[i].Price.Get("wood");
    }
    EXPECT_GT(first.Levels[6].RankRequired, 1) << "after five levels the rank-2 button must show";

    // One worker, no bonus: wood per second at a given cycle length.
    const float production = sawmill.Variables.Get("production");
    // Value is the length of one cycle, so a production of 2 with a cycle of 4 gives 0.5 wood per
    // second, or 60 in the 120 seconds allowed below.
    auto woodPerSecond = [&](const BuildingUpgradeInfoLevel& level) { return production / level.Value(); };
    // What remains of the starting wood once the sawmill is built; the five levels may use it up.
    const float left = village.Resources.Get("wood") - build->Price.Get("wood");
    // The estimate is cautious: it uses the speed of level 0 throughout and ignores what the
    // levels bought on the way add.
    EXPECT_LE(fiveLevels, left + 120.0f * woodPerSecond(first.Levels[0])) << "two minutes of the first speed";

    EXPECT_EQ(second->LocationLevel, 0) << "the tutorial asks for it before any level-up";
    EXPECT_EQ(PaidWith(second->Price), std::set<std::string>{"wood"});
    // All five levels are bought by now, so their speed applies. Leftover wood is not counted: two
    // minutes of production have to cover the whole price.
    EXPECT_LE(second->Price.Get("wood"), 120.0f * woodPerSecond(first.Levels[5]));
}

// The house tutorial: rank 2 right after the sawmill's, then two levels from 100 wheat.
TEST_F(ShippedBalanceTest, HouseTutorialCanBeFollowed) {
    const LocationSlotInfo* slot = Slot(Village(0), "house_1");
    ASSERT_NE(slot, nullptr);
    const BuildingInfo& house = *slot->BuildingInfo;
    EXPECT_EQ(slot->Rank, 1);
    const BuildingRankInfo* second = Rank(house, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->LocationLevel, 0);
    EXPECT_EQ(PaidWith(second->Price), std::set<std::string>{"wood"});

    ASSERT_FALSE(house.Upgrades.empty());
    const BuildingUpgradeInfo& rooms = house.Upgrades[0];
    EXPECT_TRUE(rooms.IsMain) << "the tutorial points at the main upgrade button";
    EXPECT_EQ(rooms.Variable(), "workers");
    // Entry 0 is the level the house starts with, and entries 1 and 2 are the two the tutorial
    // buys.
    ASSERT_GE(rooms.Levels.size(), 3u);
    EXPECT_GE(rooms.Levels[0].Value(), 1.0f) << "a worker for the sawmill at rank 1";
    EXPECT_EQ(rooms.Levels[1].RankRequired, 2) << "held back at rank 1, so the rank button shows first";
    EXPECT_LE(rooms.Levels[2].RankRequired, 2);
    for (std::size_t i = 1; i <= 2; ++i)
        EXPECT_EQ(PaidWith(rooms.Levels[i].Price), std::set<std::string>{"wheat"}) << "level " << i;
    // The 100 wheat must pay for both levels together, not for each one alone.
    EXPECT_LE(rooms.Levels[1].Price.Get("wheat") + rooms.Levels[2].Price.Get("wheat"), 100.0f);
    EXPECT_GT(rooms.Levels[2].Value(), rooms.Levels[0].Value());
}

// The quests tutorial runs with exactly one quest completed: the sawmill's, done by its own
// tutorial. The first button then leads to the farm.
TEST_F(ShippedBalanceTest, FirstVillageQuestsFitTheTutorials) {
    // Keeps the quests in the order of the data, since the checks below depend on which comes
    // first, second and third. The pointers stay valid because the loaded balance is not changed.
    std::vector<const QuestInfo*> firstLevel;
    for (const auto& quest : B().Quests) {
        if (quest.LocationId == "village_1" && quest.LocationLevel == 0) firstLevel.push_back(&quest);
    }
    ASSERT_GE(firstLevel.size(), 3u);
    EXPECT_EQ(firstLevel[0]->Type, "build");
    EXPECT_EQ(firstLevel[0]->Keys, std::vector<std::string>{"sawmill_1"});
    ASSERT_FALSE(firstLevel[1]->Keys.empty());
    EXPECT_EQ(firstLevel[1]->Keys[0], "farm_1");
    // Offered with the first two: nothing the sawmill and house tutorials do may complete it.
    const QuestInfo& third = *firstLevel[2];
    EXPECT_FALSE(IsOneOf(WorkerQuestTypes, third.Type)) << third.Id;
    ASSERT_FALSE(third.Keys.empty());
    EXPECT_NE(third.Keys[0], "sawmill_1") << third.Id;
    EXPECT_NE(third.Keys[0], "house_1") << third.Id;
}

TEST_F(ShippedBalanceTest, EveryBehaviourAndEveryQuestKindIsUsed) {
    std::set<std::string> logics;
    for (const auto& building : B().Buildings) logics.insert(building->LogicId);
    for (const auto& name : BehaviourNames) EXPECT_TRUE(logics.count(std::string(name))) << name;
    EXPECT_TRUE(logics.count("")) << "a decoration";

    std::set<std::string> kinds;
    for (const auto& quest : B().Quests) kinds.insert(quest.Type);
    // The braces need both pointers to be of one type, so the two lists share a loop; the worker
    // kinds are checked in a loop of their own below.
    for (const auto* names : {&CounterQuestTypes, &SlotQuestTypes}) {
        for (const auto& kind : *names) EXPECT_TRUE(kinds.count(std::string(kind))) << kind;
    }
    for (const auto& kind : WorkerQuestTypes) EXPECT_TRUE(kinds.count(std::string(kind))) << kind;
}

// The mine opens with the excavation of the second village and the loot on entering it: no
// quest may count cells or shovels before then.
TEST_F(ShippedBalanceTest, MineAndLootQuestsWaitForTheirOpening) {
    const LocationSlotInfo* excavation = Slot(Village(1), "excavation_1");
    ASSERT_NE(excavation, nullptr);
    EXPECT_EQ(excavation->BuildingInfo->LogicId, "ExcavationBuildingLogic");
    // Level 0 is a real quest level, so -1 has to stand for "no such quest found".
    int excavationLevel = -1;
    for (const auto& quest : B().Quests) {
        const bool buildsIt = quest.Type == "build" && quest.Keys == std::vector<std::string>{"excavation_1"};
        if (quest.LocationId == "village_2" && buildsIt) excavationLevel = quest.LocationLevel;
    }
    ASSERT_GE(excavationLevel, 0) << "a quest asks for the excavation";
    for (const auto& quest : B().Quests) {
        if (quest.Type != "dig" && quest.Type != "use") continue;
        EXPECT_NE(quest.LocationId, "village_1") << quest.Id;
        // Quests of kind "use" are only kept out of the first village, while digging also has to
        // wait for the excavation.
        if (quest.LocationId == "village_2" && quest.Type == "dig") {
            // Strictly greater, because quests of the same level are offered together: with the
            // excavation asked for at level 1, digging may start at level 2.
            EXPECT_GT(quest.LocationLevel, excavationLevel) << quest.Id;
        }
    }
}

// A rank whose village level is never reached, or a quest asking for a rank or a level that
// its own village level cannot open, is a dead end.
TEST_F(ShippedBalanceTest, EveryRankAndQuestGoalOpensByTheLevelThatNeedsIt) {
    for (const auto& location : B().Locations) {
        int topLevel = 0;
        std::map<int, int> questsPerLevel;
        for (const auto& quest : B().Quests) {
            if (quest.LocationId != location->Id) continue;
            topLevel = std::max(topLevel, quest.LocationLevel);
            ++questsPerLevel[quest.LocationLevel];
        }
        // The map holds one key for each level that has quests, and levels count from 0, so a gap
        // shows in its size. Quests at levels 0, 1 and 3 make 3 keys where 4 are needed.
        EXPECT_EQ(static_cast<int>(questsPerLevel.size()), topLevel + 1) << location->Id << ": a level with no quests";
        for (const auto& [level, count] : questsPerLevel) {
            EXPECT_GE(count, 3) << location->Id << " level " << level;
            EXPECT_LE(count, 6) << location->Id << " level " << level;
        }
        bool gated = false;
        for (const auto& slot : location->Slots) {
            for (const auto& rank : slot.BuildingInfo->Ranks) {
                EXPECT_LE(rank.LocationLevel, topLevel) << slot.Id << " rank " << rank.Rank;
                // One rank above level 0 anywhere in the village is enough; without any, levelling
                // up would unlock no rank.
                gated = gated || rank.LocationLevel > 0;
            }
        }
        EXPECT_TRUE(gated) << location->Id << ": later levels open higher ranks";
    }

    for (const auto& quest : B().Quests) {
        if (quest.Type != "rank" && quest.Type != "upgrade") continue;
        const LocationInfo* location = B().FindLocation(quest.LocationId);
        ASSERT_NE(location, nullptr) << quest.Id;
        const LocationSlotInfo* slot = Slot(*location, quest.Keys.at(0));
        ASSERT_NE(slot, nullptr) << quest.Id;
        const BuildingInfo& building = *slot->BuildingInfo;
        // For a "rank" quest the value is the wanted rank itself. For an "upgrade" quest it is a
        // level, and the rank has to be looked up from it below.
        int rankNeeded = static_cast<int>(quest.Value());
        if (quest.Type == "upgrade") {
            // The first key names the slot and the second the upgrade inside its building; at()
            // throws if a quest lacks one.
            const BuildingUpgradeInfo* upgrade = Upgrade(building, quest.Keys.at(1));
            ASSERT_NE(upgrade, nullptr) << quest.Id;
            // The level serves as an index on the next line, so it must be below the size of the
            // list.
            ASSERT_LT(quest.Value(), static_cast<float>(upgrade->Levels.size())) << quest.Id;
            rankNeeded = upgrade->Levels[static_cast<std::size_t>(quest.Value())].RankRequired;
        }
        const BuildingRankInfo* rank = Rank(building, rankNeeded);
        ASSERT_NE(rank, nullptr) << quest.Id;
        // If a quest wants level 3 of an upgrade and that level requires rank 2, then rank 2 must
        // open no later than the village level at which the quest appears.
        EXPECT_LE(rank->LocationLevel, quest.LocationLevel) << quest.Id;
    }
}

// Houses eat wheat from the second village on, and every village grows it.
TEST_F(ShippedBalanceTest, HousesEatWheatThatEveryVillageGrows) {
    for (const auto& location : B().Locations) {
        bool farm = false;
        bool house = false;
        for (const auto& slot : location->Slots) {
            const BuildingInfo& building = *slot.BuildingInfo;
            if (building.LogicId == "HouseBuildingLogic") {
                house = true;
                EXPECT_EQ(building.Variables.GetString("resource"), "wheat") << slot.Id;
                EXPECT_EQ(slot.Id.rfind("house_", 0), 0u) << slot.Id;
            }
            // Comparing with an optional makes a building without a resource count as no match.
            farm = farm || (building.LogicId == "ResourceBuildingLogic" &&
                            building.Variables.GetString("resource") == std::optional<std::string>("wheat"));
        }
        EXPECT_TRUE(farm && house) << location->Id;
    }
    const LocationSlotInfo* house = Slot(Village(1), "house_2");
    ASSERT_NE(house, nullptr);
    // The first village's house is the exception to eating wheat, so the second village must not
    // reuse that building.
    EXPECT_NE(house->BuildingInfo->Id(), "house_1_1") << "only the first house eats nothing";
}

TEST_F(ShippedBalanceTest, ConstructionsAreShortInTheFirstVillageAndLongerLater) {
    for (const auto& slot : Village(0).Slots) {
        for (const auto& rank : slot.BuildingInfo->Ranks) {
            const float time = rank.Price.Get("time");
            // A rank with an empty price has no construction time, and the lower limit of 5 would
            // wrongly reject it.
            if (rank.Price.Count() == 0) continue;
            EXPECT_GE(time, 5.0f) << slot.Id << " rank " << rank.Rank;
            EXPECT_LE(time, 30.0f) << slot.Id << " rank " << rank.Rank;
        }
    }
    // One long construction anywhere in the fifth village is enough, so only the maximum is kept.
    // At 600 it is twenty times the upper limit of the first village.
    float longest = 0.0f;
    for (const auto& slot : Village(4).Slots) {
        for (const auto& rank : slot.BuildingInfo->Ranks) longest = std::max(longest, rank.Price.Get("time"));
    }
    EXPECT_GE(longest, 600.0f);
}

TEST_F(ShippedBalanceTest, SecondVillageHoldsARequirementOnAnotherBuilding) {
    // One upgrade that depends on something is enough, whichever building of the village has it.
    bool hasRequirement = false;
    for (const auto& slot : Village(1).Slots) {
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
    } expected[] = {
        {"shovel", true, true, "AddShovel"}, {"pick", true, true, "AddPick"}, {"ads_x2", false, false, "ResetAdsX2"}};
    for (const auto& e : expected) {
        auto timer = B().FindTimer(e.id);
        ASSERT_NE(timer, nullptr) << e.id;
        EXPECT_EQ(timer->AutoCreate, e.autoCreate) << e.id;
        EXPECT_EQ(timer->IsRepeating, e.repeating) << e.id;
        // Compares the whole list, so a timer with a second callback fails as well.
        EXPECT_EQ(timer->Callback, std::vector<std::string>{e.callback}) << e.id;
    }
    EXPECT_FLOAT_EQ(B().FindTimer("ads_x2")->Duration, 3600.0f) << "the boost window counts one-hour steps";
    for (const char* key : {"offline/max", "shovel/max", "pick/max", "piggybank_ads_x", "looting_ads_x"}) {
        EXPECT_GT(B().Globals.Get(key), 0.0f) << key;
    }
}

}  // namespace
}  // namespace cv::test
