/*
 * Checks buying ranks and upgrades through BuildingHelper: the price after multipliers, what
 * leaves the wallet, and what the building announces. A rank price with a time item starts a build
 * timer, one without raises the rank at once, and an upgrade raises its stored count immediately.
 * Refused purchases must leave wallet, rank, timer and counts as they were. The last test covers
 * how running timers use up the builders of the village the player is in.
 */
#include <gtest/gtest.h>

#include "building_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

// Rank 1 carries a time item and rank 2 does not, which selects between the two ways of rising.
// Rank 3 needs village level 4, so it stays hidden in the fixture's level 1 village. The upgrade's
// level 0 is the state with nothing bought; the first purchase leads to level 1.
BuildingInfo Mill() {
    BuildingInfo info;
    info.name = "sawmill_1_1";
    info.Ranks = {Rank(1, "Wood=60, wood=40, time=60"), Rank(2, "wood=200, gem=-10"), Rank(3, "gold=5", 4)};
    info.Upgrades = {Upgrade("speed", {"duration"}, {Level(1, "", {9}), Level(1, "wood=50, time=30", {8}),
                                                     Level(3, "wood=50", {7})})};
    return info;
}

class BuildingPurchase : public BuildingTest {
protected:
    // The target joins the building's id and "price"; the one multiplier acts on rank prices and
    // upgrade prices alike.
    void SetPriceMultiplier(float value) {
        Multipliers::Multiplier m;
        m.Source = "guild";
        m.Target = "sawmill_1_1/price";
        m.Value = value;
        player.Multipliers.SetMultiplier(m, false);
    }
};

TEST_F(BuildingPurchase, RankPricesAreScaledExceptTime) {
    const BuildingInfo info = Mill();
    SetPriceMultiplier(0.8f);
    // Rank 0 looks at the first rank: 60 + 40 = 100 wood, times 0.8 gives 80, while the 60 of time
    // stays whole.
    const auto first = BuildingHelper::GetUpgradeRankPrice(player, Place(info, 0), info);
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->Count(), 2u);  // equal keys summed
    EXPECT_FLOAT_EQ(first->Get("wood"), 80.0f);
    EXPECT_FLOAT_EQ(first->Get("time"), 60.0f);
    const auto second = BuildingHelper::GetUpgradeRankPrice(player, Place(info, 1), info);
    ASSERT_TRUE(second.has_value());
    EXPECT_FLOAT_EQ(second->Get("gem"), -8.0f);  // negative items are scaled too
    EXPECT_FALSE(BuildingHelper::GetUpgradeRankPrice(player, Place(info, 2), info).has_value());  // rank 3 hidden
    EXPECT_FALSE(BuildingHelper::GetUpgradeRankPrice(player, Place(info, 3), info).has_value());
    // The data record is left as it was.
    EXPECT_EQ(info.Ranks[0].Price.Get("wood"), 100.0f);
}

TEST_F(BuildingPurchase, RankWithTimeStartsAConstruction) {
    const BuildingInfo info = Mill();
    SetPriceMultiplier(0.8f);
    Building& building = Place(info, 0);
    // A leftover timer value shows that the purchase resets it, and the subscriber below shows
    // that this happens before the change is announced.
    building.BuildTimerValue = 7;
    player.Wallet.Add("wood", 100);
    int changes = 0;
    building.OnChange.Subscribe([&](Building& b) {
        ++changes;
        EXPECT_EQ(b.BuildTimerValue, 0.0f);
    });
    // The price is 100 * 0.8 = 80 wood, leaving 20. The wallet holds no time and needs none: that
    // item becomes the timer target, and the rank stays 0 while the construction runs.
    EXPECT_TRUE(BuildingHelper::UpgradeRank(player, building, info));
    EXPECT_FLOAT_EQ(player.Wallet.Get("wood"), 20.0f);
    EXPECT_EQ(player.Wallet.Get("time"), 0.0f);
    EXPECT_EQ(building.BuildTimerTarget(), 60.0f);  // the duration is not scaled
    EXPECT_EQ(building.BuildTimerValue, 0.0f);
    EXPECT_EQ(building.Rank(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(BuildingPurchase, RankWithoutTimeRisesAtOnce) {
    const BuildingInfo info = Mill();
    Building& building = Place(info, 1);
    player.Wallet.Add("wood", 250);
    player.Wallet.Add("gem", 0);  // a negative price item is held only against an existing entry
    int changes = 0;
    building.OnChange.Subscribe([&](Building&) { ++changes; });
    // No multiplier is set, so 250 - 200 leaves 50 wood, and 0 - (-10) leaves 10 gems.
    EXPECT_TRUE(BuildingHelper::UpgradeRank(player, building, info));
    EXPECT_EQ(building.Rank(), 2);
    EXPECT_EQ(building.BuildTimerTarget(), 0.0f);
    EXPECT_FLOAT_EQ(player.Wallet.Get("wood"), 50.0f);
    EXPECT_FLOAT_EQ(player.Wallet.Get("gem"), 10.0f);  // paying a negative amount adds it
    EXPECT_EQ(changes, 1);
}

TEST_F(BuildingPurchase, RankPurchasesThatCannotBeMadeChangeNothing) {
    const BuildingInfo info = Mill();
    player.Wallet.Add("gold", 100);
    struct Case {
        int rank;
        float wood;
    };
    // In turn: wood 0.1 short of the 100 needed, rank 3 hidden by the village level, and no rank
    // after the third. The 100 gold covers rank 3's price of 5, so money is not what stops the
    // second case.
    for (const Case c : {Case{0, 99.9f}, Case{2, 1000}, Case{3, 1000}}) {
        Building& building = Place(info, c.rank);
        // Emptying first makes the stock exactly the case's amount, since the wallet is shared by
        // all the rounds. The subscriptions come after this, or the stocking itself would be
        // counted.
        player.Wallet.Sub("wood", player.Wallet.Get("wood"));
        player.Wallet.Add("wood", c.wood);
        int events = 0;
        building.OnChange.Subscribe([&](Building&) { ++events; });
        const auto walletEvents = player.Wallet.OnChange.Subscribe([&](const std::string&, float, float) { ++events; });
        EXPECT_FALSE(BuildingHelper::UpgradeRank(player, building, info)) << c.rank;
        EXPECT_EQ(building.Rank(), c.rank);
        EXPECT_EQ(building.BuildTimerTarget(), 0.0f);
        EXPECT_EQ(player.Wallet.Get("wood"), c.wood);
        EXPECT_EQ(events, 0);
        // The handler refers to this round's counter and the wallet outlives the round, so it must
        // go before the counter does.
        player.Wallet.OnChange.Unsubscribe(walletEvents);
    }
}

TEST_F(BuildingPurchase, UpgradeTakesThePriceAndCountsTheLevel) {
    const BuildingInfo info = Mill();
    SetPriceMultiplier(2.0f);
    std::vector<std::pair<std::string, int>> counters;
    GameContext::SetAnalytics([&](const std::string& name, int value) { counters.emplace_back(name, value); });
    Building& building = Place(info, 1);
    player.Wallet.Add("wood", 150);
    // With no stored count the next level is index 1: 50 * 2 = 100 wood, and 30 of time left
    // unscaled. Buying it takes 100 of the 150 wood and sets no store by the time item.
    const ResourceList price = BuildingHelper::GetUpgradePrice(player, building, info, info.Upgrades[0]);
    EXPECT_FLOAT_EQ(price.Get("wood"), 100.0f);
    EXPECT_FLOAT_EQ(price.Get("time"), 30.0f);
    int listChanges = 0;
    building.Upgrades().OnChange.Subscribe([&](KeyValueList&) { ++listChanges; });
    EXPECT_TRUE(BuildingHelper::Upgrade(player, building, info, info.Upgrades[0]));
    EXPECT_EQ(building.Upgrades().Get("speed"), 1.0f);
    EXPECT_EQ(listChanges, 1);
    EXPECT_FLOAT_EQ(player.Wallet.Get("wood"), 50.0f);
    EXPECT_EQ(counters, (std::vector<std::pair<std::string, int>>{{"m_lvls_upgraded", 1}}));
    EXPECT_EQ(BuildingHelper::GetVariableValue(building, info, "duration", 0, true), 8.0f);  // at once, no waiting
    // The next level needs rank 3: held back, nothing taken, nothing counted.
    EXPECT_FALSE(BuildingHelper::Upgrade(player, building, info, info.Upgrades[0]));
    EXPECT_FLOAT_EQ(player.Wallet.Get("wood"), 50.0f);
    EXPECT_EQ(counters.size(), 1u);
}

TEST_F(BuildingPurchase, UpgradeWithoutBridgeCountsOnThePlayer) {
    const BuildingInfo info = Mill();
    Building& building = Place(info, 1);
    player.Wallet.Add("wood", 50);
    // With no analytics callback set here, the purchase is counted in the player's own stat under
    // the same name.
    EXPECT_TRUE(BuildingHelper::Upgrade(player, building, info, info.Upgrades[0]));
    EXPECT_EQ(player.GetStat("m_lvls_upgraded"), 1.0f);
}

TEST_F(BuildingPurchase, UpgradesThatCannotBeMadeChangeNothing) {
    const BuildingInfo info = Mill();
    // High enough to show rank 3, which needs level 4. Otherwise the rank 3 building would have no
    // current rank entry, and the last-level case would be refused for that instead.
    village->Level = 9;
    struct Case {
        int rank;
        const char* upgrades;
        float wood;
    };
    // In turn: one wood short of 50, next level needing rank 3, no level after the last, and a
    // building not yet built.
    for (const Case c : {Case{1, "", 49}, Case{1, "speed=1", 500}, Case{3, "speed=2", 500}, Case{0, "", 500}}) {
        Building& building = Place(info, c.rank, c.upgrades);
        player.Wallet.Sub("wood", player.Wallet.Get("wood"));
        player.Wallet.Add("wood", c.wood);
        const std::string before = building.Upgrades().ToString();
        EXPECT_FALSE(BuildingHelper::Upgrade(player, building, info, info.Upgrades[0])) << c.rank << c.upgrades;
        EXPECT_EQ(building.Upgrades().ToString(), before);
        EXPECT_EQ(player.Wallet.Get("wood"), c.wood);
    }
    EXPECT_EQ(player.GetStat("m_lvls_upgraded"), 0.0f);
    // At the last level there is no price to show.
    EXPECT_EQ(BuildingHelper::GetUpgradePrice(player, Place(info, 3, "speed=2"), info, info.Upgrades[0]).Count(), 0u);
}

TEST_F(BuildingPurchase, FreeBuildersCountStartedConstructionsOfTheCurrentVillage) {
    EXPECT_EQ(BuildingHelper::GetFreeBuilders(player), Player::MaxBuilders);
    std::vector<Building*> buildings;
    for (int i = 0; i < 6; ++i) buildings.push_back(&AddSlot(*village, "slot_" + std::to_string(i)));
    buildings[0]->SetBuildTimerTarget(30);  // bought this frame: its timer has not started
    EXPECT_EQ(BuildingHelper::GetFreeBuilders(player), 5);
    // A timer value above zero is what occupies a builder; a target alone does not. Five running
    // timers use up all five builders, and the sixth below would give -1 without the floor at
    // zero.
    for (int i = 0; i < 5; ++i) buildings[i]->BuildTimerValue = 0.5f;
    EXPECT_EQ(BuildingHelper::GetFreeBuilders(player), 0);
    buildings[5]->BuildTimerValue = 1;
    EXPECT_EQ(BuildingHelper::GetFreeBuilders(player), 0);  // never below zero
    Location& other = AddLocation("village_2");
    Enter(other);
    // The five are free again because only the village just entered is counted, and nothing is
    // being built there.
    EXPECT_EQ(BuildingHelper::GetFreeBuilders(player), 5);
}

}  // namespace
}  // namespace cv
