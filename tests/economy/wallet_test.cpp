/*
 * Exercises the player's wallet, which sends the five village resources to the purse of the
 * village last entered and keeps other resources in its own. Callers use one interface for both,
 * and a subscriber records each reported change so that tests can check amounts and notifications
 * together. Village resources need an entered village; without one they are dropped.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "economy/player.h"
#include "economy_fixture.h"

namespace cv {
namespace {

class WalletTest : public cv::testing::PlayerTest {
protected:
    using Change = std::tuple<std::string, float, float>;
    // Key, amount before and amount after, in the order the wallet reported them.
    std::vector<Change> changes;

    void SetUp() override {
        PlayerTest::SetUp();
        player.Wallet.OnChange.Subscribe(
            [this](const std::string& r, float before, float after) { changes.emplace_back(r, before, after); });
    }
};

TEST(WalletKeys, LocationResourcesAreTheFiveVillageKeys) {
    // Letter case is ignored but spaces are not trimmed, so "wood " below is no village key.
    for (const char* key : {"wood", "Stone", "PLANK", "wheat", "brick"}) EXPECT_TRUE(Wallet::IsResourceLocation(key));
    for (const char* key : {"gold", "gem", "shovel", "pick", "time", "", "wood "}) {
        EXPECT_FALSE(Wallet::IsResourceLocation(key)) << key;
    }
}

TEST_F(WalletTest, VillageResourcesGoToTheCurrentVillage) {
    Location& village = AddLocation("village_1");
    Enter(village);
    player.Wallet.Add("Wood", 5);
    EXPECT_EQ(village.Wallet.Get("wood"), 5.0f);
    // The purse stores the key in lower case, while the change report below keeps the caller's
    // spelling.
    EXPECT_EQ(village.Wallet[0].Type, "wood");
    EXPECT_FALSE(player.Wallet.resources.ContainsKey("wood"));
    player.Wallet.Add("Wood", 5);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], Change("Wood", 0.0f, 5.0f));
    EXPECT_EQ(changes[1], Change("Wood", 5.0f, 10.0f));
    // Gold stays with the player even while a village is entered.
    player.Wallet.Add("gold", 5);
    EXPECT_EQ(player.Wallet.resources.Get("gold"), 5.0f);
    EXPECT_EQ(village.Wallet.Get("gold"), 0.0f);
}

TEST_F(WalletTest, WithoutVillageResourcesAreDroppedSilently) {
    player.Wallet.Add("wood", 5);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(player.Wallet.Get("wood"), 0.0f);
    EXPECT_FALSE(player.Wallet.Has("wood", 0));  // no village: never held, not even nothing
    player.Wallet.Add("gold", 2);
    EXPECT_EQ(player.Wallet.Get(ResourceId::Gold), 2.0f);
    EXPECT_EQ(changes.size(), 1u);
    player.Wallet.Add("  ", 2);  // no purse has a blank entry: nothing changes, nothing is reported
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(WalletTest, SwitchingVillagesSwitchesOnlyVillageAmounts) {
    Location& a = AddLocation("village_1");
    Location& b = AddLocation("village_2");
    // Filled directly, before either village is entered, so the amounts read later can only come
    // from the purse that is current.
    a.Wallet.Add("wood", 3);
    a.Wallet.Add("brick", 1);
    b.Wallet.Add("wood", 8);
    player.Wallet.Add(ResourceId::Gem, 4);
    Enter(a);
    EXPECT_EQ(player.Wallet.Get("wood"), 3.0f);
    EXPECT_EQ(player.Wallet.Get("brick"), 1.0f);
    EXPECT_EQ(player.Wallet.Get("gem"), 4.0f);
    Enter(b);
    EXPECT_EQ(player.Wallet.Get("wood"), 8.0f);
    EXPECT_EQ(player.Wallet.Get("brick"), 0.0f);
    EXPECT_EQ(player.Wallet.Get("gem"), 4.0f);
    EXPECT_EQ(player.Wallet.CurrentLocation(), &b);
}

TEST_F(WalletTest, ListsArePaidWithoutTheExcludedTime) {
    Location& village = AddLocation("village_1");
    Enter(village);
    // The second argument names a key to leave out, so the 60 never reach a purse.
    player.Wallet.Add(KeyValueList::Parse("wood=100, gold=10, time=60"), "time");
    EXPECT_EQ(player.Wallet.Get("time"), 0.0f);
    EXPECT_FALSE(player.Wallet.resources.ContainsKey("time"));
    const KeyValueList price = KeyValueList::Parse("Wood=80, gold=10, time=999");
    // The excluded key matches in any case. Holding exactly the price is enough: 10 gold covers
    // 10.
    EXPECT_TRUE(player.Wallet.Has(price, "TIME"));
    EXPECT_FALSE(player.Wallet.Has(price, ""));
    // Drops the reports from the payment above, so the count of two below covers Sub alone.
    changes.clear();
    player.Wallet.Sub(price, "time");
    EXPECT_EQ(player.Wallet.Get("wood"), 20.0f);
    EXPECT_EQ(player.Wallet.Get("gold"), 0.0f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], Change("wood", 100.0f, 20.0f));  // the list's lower-cased key
    EXPECT_FALSE(player.Wallet.Has(price, "time"));
    player.Wallet.Sub("gold", 5);  // a purse may go below zero; callers test first
    EXPECT_EQ(player.Wallet.Get("gold"), -5.0f);
}

TEST_F(WalletTest, AddingAPurseToItselfIsSafe) {
    player.Wallet.Add("gem", 2);
    player.Wallet.Add("gold", 3);
    // Source and target are the same purse here, so it is read while being written. Each amount
    // must double exactly once: 2 becomes 4 and 3 becomes 6.
    player.Wallet.Add(player.Wallet.resources, "");
    EXPECT_EQ(player.Wallet.Get("gem"), 4.0f);
    EXPECT_EQ(player.Wallet.Get("gold"), 6.0f);
}

}  // namespace
}  // namespace cv
