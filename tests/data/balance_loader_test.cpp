// Reading a valid balance: every record and field lands where the rules expect it.
#include "balance_test_support.h"

namespace cv::test {
namespace {

// Loads valid balances and checks the resulting objects field by field. The fixture tests share
// one small document, loaded afresh before each of them, and read it through a plain pointer into
// the load result. They cover the order of records, the links from slots to buildings, and values
// written both as objects and as one-line texts. The tests after them load altered documents to
// show which variations of the input make no difference.
class MinimalBalanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        result = LoadBalance(ReadFixture("minimal_balance.json"), TestFileName);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // pointer without checking it.
        ASSERT_TRUE(result.Ok());
        balance = result.Balance.get();
    }

    // Keeps the loaded balance alive; the pointer below is valid only as long as this member holds
    // it.
    BalanceLoadResult result;
    const Balance* balance = nullptr;
};

// Stricter than the Ok() check in SetUp: the list must be empty, and on failure its lines are
// printed.
TEST_F(MinimalBalanceTest, LoadsWithoutDiagnostics) {
    EXPECT_TRUE(result.Diagnostics.Empty()) << AllLines(result.Diagnostics);
}

// The castle is not counted among the two villages, yet FindLocation finds it by id and returns
// the very object held in Castle.
TEST_F(MinimalBalanceTest, VillagesKeepPlayOrderAndTheCastleStandsApart) {
    ASSERT_EQ(balance->Locations.size(), 2u);
    EXPECT_EQ(balance->Locations[0]->Id, "village_1");
    EXPECT_EQ(balance->Locations[1]->Id, "village_2");
    ASSERT_NE(balance->Castle, nullptr);
    EXPECT_EQ(balance->Castle->Id, "castle");
    EXPECT_EQ(balance->FindLocation("castle"), balance->Castle.get());
}

TEST_F(MinimalBalanceTest, LocationFieldsAndPurse) {
    const LocationInfo& village = *balance->Locations[0];
    EXPECT_EQ(village.GoldPerDay, 48);
    EXPECT_EQ(village.NewContentNames(), (std::vector<std::string>{"sawmill", "house"}));
    // A purse is a resource list: keys lower-cased; "time" kept (entering the village skips it).
    EXPECT_FLOAT_EQ(village.Resources.Get("wood"), 20.0f);
    EXPECT_TRUE(village.Resources.ContainsKey("wood"));
    EXPECT_FLOAT_EQ(village.Resources.Get("time"), 5.0f);
}

// Compares addresses, not contents: a slot must point at the same record that FindBuilding
// returns, so a copy would fail.
TEST_F(MinimalBalanceTest, SlotsPointAtTheirBuildingRecords) {
    const LocationInfo& village = *balance->Locations[0];
    ASSERT_EQ(village.Slots.size(), 2u);
    const LocationSlotInfo& sawmill = village.Slots[0];
    EXPECT_EQ(sawmill.Id, "sawmill_1");
    ASSERT_NE(sawmill.BuildingInfo, nullptr);
    EXPECT_EQ(sawmill.BuildingInfo, balance->FindBuilding("sawmill_1_1"));
    EXPECT_EQ(sawmill.Rank, 0);
    EXPECT_EQ(sawmill.Workers, 1);
    EXPECT_FLOAT_EQ(sawmill.Upgrades.Get("speed"), 1.0f);
    EXPECT_EQ(village.Slots[1].Rank, 1);
    EXPECT_EQ(village.Slots[1].BuildingInfo->Id(), "house_1_1");
}

// Covers both forms of a price: the first rank's and the second rank's, the latter written as a
// text, must read the same way through Get.
TEST_F(MinimalBalanceTest, BuildingRanksAndUpgrades) {
    const BuildingInfo* sawmill = balance->FindBuilding("sawmill_1_1");
    ASSERT_NE(sawmill, nullptr);
    EXPECT_EQ(sawmill->LogicId, "ResourceBuildingLogic");
    EXPECT_EQ(sawmill->WorkerRequired, 1);
    // One list holds texts and numbers side by side; GetString reads the former and Get the
    // latter.
    EXPECT_EQ(sawmill->Variables.GetString("resource"), "wood");
    EXPECT_FLOAT_EQ(sawmill->Variables.Get("duration"), 10.0f);

    ASSERT_EQ(sawmill->Ranks.size(), 2u);
    EXPECT_EQ(sawmill->Ranks[0].Rank, 1);
    EXPECT_EQ(sawmill->Ranks[0].MaxWorkers, 2);
    EXPECT_FLOAT_EQ(sawmill->Ranks[0].Price.Get("wood"), 10.0f);
    // The one-line text form of a price.
    const BuildingRankInfo& second = sawmill->Ranks[1];
    EXPECT_FLOAT_EQ(second.Price.Get("wood"), 40.0f);
    EXPECT_FLOAT_EQ(second.Price.Get("time"), 30.0f);
    EXPECT_EQ(second.LocationLevel, 1);
    EXPECT_EQ(second.Variables, (std::vector<std::string>{"production", "duration"}));
    EXPECT_EQ(second.Values, (std::vector<float>{3.0f, 9.0f}));

    ASSERT_EQ(sawmill->Upgrades.size(), 1u);
    const BuildingUpgradeInfo& speed = sawmill->Upgrades[0];
    EXPECT_EQ(speed.Id, "speed");
    EXPECT_TRUE(speed.IsMain);
    EXPECT_TRUE(speed.AbsoluteValue);  // the default when not written
    EXPECT_EQ(speed.Variable(), "duration");
    ASSERT_EQ(speed.Levels.size(), 2u);
    EXPECT_EQ(speed.Levels[1].RankRequired, 1);
    EXPECT_FLOAT_EQ(speed.Levels[1].Price.Get("wood"), 5.0f);
    EXPECT_FLOAT_EQ(speed.Levels[1].Value(), 9.0f);

    // The counterpart to "speed" above: here AbsoluteValue must come out false, so a loader that
    // kept the default would fail.
    const BuildingUpgradeInfo& relative = balance->FindBuilding("sawmill_2_1")->Upgrades[0];
    EXPECT_FALSE(relative.AbsoluteValue);
    ASSERT_EQ(relative.DependsOn.Count(), 2u);
    // Reading by index shows that requirements keep their order, and that the full path is stored
    // as the item's Type. The next line finds the other one by its path.
    EXPECT_EQ(relative.DependsOn[0].Type, "this/sawmill_2/rank");
    EXPECT_FLOAT_EQ(relative.DependsOn.Get("village_1/sawmill_1/speed"), 1.0f);
}

// Rewards are read by index, since a lookup by name would pass in whatever order they were stored.
TEST_F(MinimalBalanceTest, QuestsKeepOrderAndRewardOrder) {
    ASSERT_EQ(balance->Quests.size(), 4u);
    const QuestInfo& build = balance->Quests[0];
    EXPECT_EQ(build.Id, "q_build");
    EXPECT_EQ(build.Type, "build");
    EXPECT_EQ(build.Keys, (std::vector<std::string>{"sawmill_1"}));
    // The first reward item is the one shown flying, so the written order must survive.
    ASSERT_EQ(build.Reward.Count(), 2u);
    EXPECT_EQ(build.Reward[0].Type, "wood");
    EXPECT_EQ(build.Reward[1].Type, "gem");
    EXPECT_EQ(balance->Quests[1].Keys, (std::vector<std::string>{"sawmill_1", "speed"}));
    EXPECT_FLOAT_EQ(balance->Quests[2].Value(), 50.0f);
    EXPECT_EQ(balance->Quests[3].LocationLevel, 1);
}

TEST_F(MinimalBalanceTest, TimersAndGlobals) {
    auto shovel = balance->FindTimer("shovel");
    ASSERT_NE(shovel, nullptr);
    EXPECT_FLOAT_EQ(shovel->Duration, 600.0f);
    EXPECT_FLOAT_EQ(shovel->MaxOfflineTime, 6000.0f);
    EXPECT_TRUE(shovel->AutoCreate);
    EXPECT_TRUE(shovel->IsRepeating);
    EXPECT_EQ(shovel->Callback, (std::vector<std::string>{"AddShovel"}));
    // Both flags are true for shovel and false here, so a loader that ignored either of them fails
    // on one of the two timers.
    auto boost = balance->FindTimer("ads_x2");
    ASSERT_NE(boost, nullptr);
    EXPECT_FALSE(boost->AutoCreate);
    EXPECT_FALSE(boost->IsRepeating);

    // The slash is part of a single flat key; it does not lead into a nested object.
    EXPECT_FLOAT_EQ(balance->Globals.Get("offline/max"), 3600.0f);
    EXPECT_EQ(balance->Globals.GetString("greeting"), "hello");
}

TEST(BalanceLoader, MemberOrderOfRecordsDoesNotMatter) {
    // Slots name buildings defined later in the file, and the top-level members come in reverse.
    Json original = MinimalBalance();
    Json reversed = Json::object();
    std::vector<std::string> keys;
    for (const auto& [key, value] : original.items()) keys.push_back(key);
    // Walks the collected keys from last to first. The reversal relies on Json keeping members in
    // the order they were added.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) reversed[*it] = original[*it];
    const BalanceLoadResult result = LoadBalance(reversed.dump(), TestFileName);
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(result.Diagnostics.Empty());
    // The link must resolve whichever of the villages and the buildings comes first in the text.
    EXPECT_EQ(result.Balance->Locations[0]->Slots[0].BuildingInfo->Id(), "sawmill_1_1");
}

TEST(BalanceLoader, ValueListsAcceptTheTextForm) {
    const std::string text = EditedBalance([](Json& b) {
        // Written as Shovel/Max and read below as shovel/max, so keys are lower-cased in the text
        // form too.
        b["Globals"] = "offline/max=100, Shovel/Max=12";
        // Both keys become "wood" once lower-cased, so the purse holds one item of 3 + 4 = 7.
        b["Locations"][0]["Resources"] = "Wood=3, wood=4";
        // Variables may hold words, so "wheat" is kept as text; in a price a word such as "lots"
        // is an error.
        b["Buildings"]["house_1_1"]["Variables"] = "resource=wheat, workers=5";
    });
    const BalanceLoadResult result = LoadBalance(text, TestFileName);
    ASSERT_TRUE(result.Ok()) << AllLines(result.Diagnostics);
    EXPECT_FLOAT_EQ(result.Balance->Globals.Get("shovel/max"), 12.0f);
    // Equal keys of a purse are summed into one item.
    EXPECT_EQ(result.Balance->Locations[0]->Resources.Count(), 1u);
    EXPECT_FLOAT_EQ(result.Balance->Locations[0]->Resources.Get("wood"), 7.0f);
    EXPECT_EQ(result.Balance->FindBuilding("house_1_1")->Variables.GetString("resource"), "wheat");
}

// 12.0 is dumped with its fraction part and still read as 12, because nothing is lost. A value
// such as 1.5 is refused, as FractionWhereAWholeNumberBelongs shows.
TEST(BalanceLoader, WholeNumbersWrittenWithAFractionPartAreAccepted) {
    const BalanceLoadResult result =
        LoadBalance(EditedBalance([](Json& b) { b["Locations"][0]["GoldPerDay"] = 12.0; }), TestFileName);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.Balance->Locations[0]->GoldPerDay, 12);
}

}  // namespace
}  // namespace cv::test
