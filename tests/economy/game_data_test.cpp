/*
 * Exercises the game data records, the lookups by id, the callbacks that run when a timer
 * completes, and reads of global values by path. The record tests stand alone. The timer and path
 * tests build on PlayerTest, because the static functions under test look up the player through
 * GameContext instead of taking one as an argument. Each such case prepares the player's wallet or
 * multipliers, calls the function, and reads the outcome from the same player or from the returned
 * number. The limit of a refill joins both halves: it is a global value scaled by the player's
 * multipliers.
 */
#include <gtest/gtest.h>

#include "common/log.h"
#include "economy/game_data.h"
#include "economy/key_value_list_extensions.h"
#include "economy_fixture.h"

namespace cv {
namespace {

// Variable() and Value() read the first element of their array. On an empty array they answer with
// no value or with 0, so a freshly made record can be queried before it is filled.
TEST(GameDataRecords, DerivedValuesOfEmptyArrays) {
    BuildingUpgradeInfo upgrade;
    EXPECT_FALSE(upgrade.Variable().has_value());
    EXPECT_TRUE(upgrade.AbsoluteValue);
    upgrade.Variables = {"production", "duration"};
    EXPECT_EQ(upgrade.Variable(), "production");
    BuildingUpgradeInfoLevel level;
    EXPECT_EQ(level.Value(), 0.0f);
    level.Values = {4, 5};
    EXPECT_EQ(level.Value(), 4.0f);
    QuestInfo quest;
    EXPECT_EQ(quest.Value(), 0.0f);
}

// The text is cut at commas, each piece is trimmed, and blank pieces are dropped: " wood ,
// ,stone,, loot_map " has five pieces and yields three names in their original order.
TEST(GameDataRecords, NewContentNamesAreTrimmedWithoutEmpties) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    for (const auto& c : {Case{"", {}}, Case{"a", {"a"}}, Case{" wood , ,stone,, loot_map ", {"wood", "stone", "loot_map"}},
                          Case{" , ", {}}}) {
        LocationInfo info;
        info.NewContent = c.text;
        EXPECT_EQ(info.NewContentNames(), c.names) << c.text;
    }
}

TEST(GameDataRecords, BalanceFindsRecordsByExactId) {
    Balance balance;
    for (const char* id : {"village_1", "village_2"}) {
        balance.Locations.push_back(std::make_unique<LocationInfo>());
        balance.Locations.back()->Id = id;
    }
    EXPECT_EQ(balance.FindLocation("castle"), nullptr);  // no castle loaded
    balance.Castle = std::make_unique<LocationInfo>();
    balance.Castle->Id = "castle";
    balance.Buildings.push_back(std::make_unique<BuildingInfo>());
    balance.Buildings.back()->name = "sawmill_1_1";
    auto timer = std::make_shared<TimerInfo>();
    timer->Id = "shovel";
    balance.Timers.push_back(timer);

    EXPECT_EQ(balance.FindLocation("village_2"), balance.Locations[1].get());
    // The castle is held apart from the Locations list, so FindLocation has to look in both
    // places; before the castle was set, the same call gave null.
    EXPECT_EQ(balance.FindLocation("castle"), balance.Castle.get());
    EXPECT_EQ(balance.FindLocation("Village_2"), nullptr);
    EXPECT_EQ(balance.FindBuilding("sawmill_1_1"), balance.Buildings[0].get());
    EXPECT_EQ(balance.FindBuilding("sawmill_1"), nullptr);
    // Timers are handed out as shared pointers, and equality here means the very same record, not
    // a copy with an equal id.
    EXPECT_EQ(balance.FindTimer("shovel"), timer);
    EXPECT_EQ(balance.FindTimer("pick"), nullptr);
}

class TimerCompletions : public cv::testing::PlayerTest {
protected:
    Balance balance;
    // The base setup resets GameContext, so the balance is registered after it; in the other order
    // the reset would come last and the callbacks would run without these globals.
    void SetUp() override {
        PlayerTest::SetUp();
        GameContext::SetBalance(&balance);
    }
    // The timer id is the same in every test: what happens on completion is chosen by the callback
    // names alone.
    static TimerInfo Info(std::vector<std::string> callbacks) {
        TimerInfo info;
        info.Id = "refill";
        info.Callback = std::move(callbacks);
        return info;
    }
};

TEST_F(TimerCompletions, RefillsStopAtTheScaledLimit) {
    struct Case {
        const char* key;
        const char* callback;
        const char* globals;
        float multiplier;
        float held;
        float expected;
    };
    // The limit is the global "<key>/max", or 10 if there is none, times the multiplier. With
    // shovel/max=4 and a factor of 2 it is 8, so 7 held becomes 8. With no global and a factor of
    // 1.5 it is 15, so 14 becomes 15. A purse already at its limit stays as it is.
    for (const Case c : {Case{"shovel", "AddShovel", "", 1, 9, 10}, Case{"shovel", "AddShovel", "", 1, 10, 10},
                         Case{"pick", "AddPick", "pick/max=3", 1, 2, 3}, Case{"pick", "AddPick", "pick/max=3", 1, 3, 3},
                         Case{"shovel", "AddShovel", "shovel/max=4", 2, 7, 8},
                         Case{"pick", "AddPick", "", 1.5f, 14, 15}}) {
        // All rows share one player, so the purse and the multipliers are emptied first; otherwise
        // what an earlier row held or scaled would shift the limit or the count.
        player.Wallet.resources = ResourceList();
        player.Wallet.Add(c.key, c.held);
        balance.Globals = KeyValueList::Parse(c.globals);
        player.Multipliers.List.clear();
        Multipliers::Multiplier m;
        m.Source = "test";
        m.Target = std::string(c.key) + "/max";
        m.Value = c.multiplier;
        player.Multipliers.SetMultiplier(m, false);
        Balance::RunTimerCallback(Info({c.callback}), nullptr);
        EXPECT_EQ(player.Wallet.Get(c.key), c.expected) << c.callback << " " << c.globals << " held " << c.held;
    }
}

TEST_F(TimerCompletions, ResetAdsX2RemovesOnlyTheBoost) {
    Multipliers::Multiplier boost;
    boost.Source = "ads_x2";
    boost.Target = "*";
    boost.Variable = "production";
    boost.Value = 2;
    player.Multipliers.SetMultiplier(boost, false);
    // The copy differs from the boost in its source alone, so the removal has to go by source.
    // Together the two give 2 * 2 = 4 for a production path, since the target "*" matches the
    // building.
    Multipliers::Multiplier other = boost;
    other.Source = "mill";
    player.Multipliers.SetMultiplier(other, false);
    EXPECT_FLOAT_EQ(player.Multipliers.GetMultiplierValueFor("farm_1_1/production"), 4.0f);
    Balance::RunTimerCallback(Info({"ResetAdsX2"}), nullptr);
    ASSERT_EQ(player.Multipliers.List.size(), 1u);
    EXPECT_EQ(player.Multipliers.List[0].Source, "mill");
}

// Callbacks run one by one, and a repeated name runs again: AddShovel is listed twice and gives
// two shovels. The unknown name between them is logged and does not stop the ones after it.
TEST_F(TimerCompletions, RunsEveryNamedCallbackAndWarnsOfUnknownOnes) {
    Balance::RunTimerCallback(Info({"AddShovel", "Explode", "AddPick", "AddShovel"}), nullptr);
    EXPECT_EQ(player.Wallet.Get("shovel"), 2.0f);
    EXPECT_EQ(player.Wallet.Get("pick"), 1.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Explode"));
}

TEST_F(TimerCompletions, WithoutPlayerNothingHappens) {
    // With no player to act on, the callbacks return without effect; the purse does not even gain
    // a zero entry.
    GameContext::SetPlayerSource(nullptr);
    Balance::AddShovel(nullptr);
    Balance::AddPick(nullptr);
    Balance::ResetAdsX2(nullptr);
    EXPECT_TRUE(player.Wallet.resources.items.empty());
}

// Without a balance there is no global to read, so the limit falls back to 10: the first call
// takes 9 to 10 and the second changes nothing.
TEST_F(TimerCompletions, WithoutGameDataTheDefaultLimitApplies) {
    GameContext::SetBalance(nullptr);
    player.Wallet.Add("shovel", 9);
    Balance::AddShovel(nullptr);
    Balance::AddShovel(nullptr);
    EXPECT_EQ(player.Wallet.Get("shovel"), 10.0f);
}

class PathValues : public cv::testing::PlayerTest {};

TEST_F(PathValues, ExtensionGetBuildsThePathAndScales) {
    const KeyValueList globals = KeyValueList::Parse("offline/max=3600, Shovel/Max=12, piggybank_ads_x=3");
    Multipliers::Multiplier m;
    m.Source = "castle";
    m.Target = "shovel/max";
    m.Value = 1.5f;
    player.Multipliers.SetMultiplier(m, false);
    struct Case {
        std::string name;
        std::string suffix;
        float defaultValue;
        bool withMultipliers;
        float expected;
    };
    // Name and suffix are joined as "name/suffix". For the shovel 12 is found and scaled to 12 *
    // 1.5 = 18, or left at 12 when multipliers are switched off. The pick has no entry, so its
    // default of 10 comes back.
    for (const Case& c : {Case{"offline", "max", 0, true, 3600}, Case{"shovel", "max", 10, true, 18},
                          Case{"shovel", "max", 10, false, 12}, Case{"piggybank_ads_x", "", 2, true, 3},
                          Case{"pick", "max", 10, true, 10}, Case{"missing", "", 7, false, 7}}) {
        EXPECT_FLOAT_EQ(KeyValueListExtensions::Get(globals, c.name, c.suffix, c.defaultValue, c.withMultipliers),
                        c.expected)
            << c.name << "/" << c.suffix;
    }
}

TEST_F(PathValues, ResourceIdOverloadScalesTheDefaultToo) {
    Multipliers::Multiplier m;
    m.Source = "castle";
    m.Target = "shovel/max";
    m.Value = 2.0f;
    player.Multipliers.SetMultiplier(m, false);
    const KeyValueList empty;
    // The multiplier applies to whatever the lookup gives, the default included: 10 * 2 = 20 for
    // the shovel, while the pick has no multiplier and stays at 10.
    EXPECT_FLOAT_EQ(KeyValueListExtensions::Get(empty, ResourceId::Shovel, "max", 10, true), 20.0f);
    EXPECT_FLOAT_EQ(KeyValueListExtensions::Get(empty, ResourceId::Pick, "max", 10, true), 10.0f);
    GameContext::SetPlayerSource(nullptr);  // no save loaded: unscaled
    EXPECT_FLOAT_EQ(KeyValueListExtensions::Get(empty, ResourceId::Shovel, "max", 10, true), 10.0f);
}

TEST_F(PathValues, OnlyThePlayersOwnRegistryAndItsVillageScale) {
    Location& village = AddLocation("village_1");
    // The village is linked before the multiplier is set, because this one is set with true where
    // the other tests pass false. It must still reach the global value: 100 * 2 = 200.
    Enter(village);
    Multipliers::Multiplier m;
    m.Source = "well";
    m.Target = "offline/max";
    m.Value = 2.0f;
    player.Multipliers.SetMultiplier(m, true);
    const KeyValueList globals = KeyValueList::Parse("offline/max=100");
    EXPECT_FLOAT_EQ(KeyValueListExtensions::Get(globals, "offline", "max", 0, true), 200.0f);
}

}  // namespace
}  // namespace cv
