/*
 * Checks gold pay worked out from time stamps, and a mine flag that follows a building's rank. The
 * throne tests set the clock and the stamps by hand, bind the behaviour, then collect and compare
 * both the gold and the moved stamps. Every collection changes those stamps, so the order of the
 * calls within a test matters. The excavation test changes the rank of a bound building and reads
 * the flag on the player, before and after the behaviour is destroyed and created again.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "economy/logic/castle_throne_logic.h"
#include "economy/logic/excavation_building_logic.h"
#include "logic_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

constexpr std::int64_t hour = 3600;

class Throne : public LogicTest {
protected:
    std::int64_t now = 1'700'000'000;
    // 24 gold a day is 1 an hour, so the throne's expected pay equals the hours passed.
    BuildingInfo& throne = AddInfo("throne_1", "CastleThroneLogic", "gold_production=24");

    void SetUp() override {
        LogicTest::SetUp();
        GameContext::SetClock([this] { return now; });
    }

    // Collects for real: the stamps move, so a second call at the same time yields 0. The spans
    // passed are 0 because the pay comes from the clock. The -1 keeps an empty answer from being
    // read and matches no expected amount.
    float Collect(BuildingLogic& logic) {
        auto delta = logic.GetResourcesDelta(nullptr, 0, 0);
        EXPECT_TRUE(delta.has_value());
        if (!delta) return -1.0f;
        EXPECT_EQ(delta->Count(), 1u);
        EXPECT_TRUE(delta->ContainsKey("gold"));
        return delta->Get("gold");
    }

    // Adds only the player's side of a village; it pays only if AddLocationInfo was also called
    // for the id.
    Location& Completed(const std::string& id, std::int64_t lastCollected) {
        Location& location = AddLocation(id, 3);
        location.IsCompleted = true;
        location.LastGoldCollectedTime = lastCollected;
        return location;
    }
};

TEST_F(Throne, TheFirstCollectionStartsTheClock) {
    auto bound = Bind(throne, 1);
    EXPECT_EQ(Collect(*bound.logic), 0.0f);
    EXPECT_EQ(player.LastGoldCollectedTime, now);
    now += 6 * hour;
    EXPECT_FLOAT_EQ(Collect(*bound.logic), 6.0f);
    EXPECT_EQ(player.LastGoldCollectedTime, now);
    EXPECT_EQ(Collect(*bound.logic), 0.0f);  // the same span is paid once
}

TEST_F(Throne, AStampBefore1970OnlyStartsTheClock) {
    // Only a damaged save holds one; paying from it would overflow or hand out a fortune.
    auto bound = Bind(throne, 1);
    player.LastGoldCollectedTime = INT64_MIN + 5;
    EXPECT_EQ(Collect(*bound.logic), 0.0f);
    EXPECT_EQ(player.LastGoldCollectedTime, now);
}

TEST_F(Throne, CompletedVillagesPayTheirGoldPerDay) {
    AddLocationInfo("village_2", 48);
    AddLocationInfo("village_3", 48);
    player.LastGoldCollectedTime = now;
    Location& paying = Completed("village_2", now - 12 * hour);
    Location& open = Completed("village_3", now - 12 * hour);
    open.IsCompleted = false;
    Location& unknown = Completed("village_9", now - 12 * hour);
    auto bound = Bind(throne, 1);

    // The throne's stamp is already now, so it adds 0; village_2 gives 48 * 12 / 24 = 24.
    EXPECT_FLOAT_EQ(Collect(*bound.logic), 24.0f);
    EXPECT_EQ(paying.LastGoldCollectedTime, now);
    EXPECT_EQ(open.LastGoldCollectedTime, now - 12 * hour);
    EXPECT_EQ(unknown.LastGoldCollectedTime, now - 12 * hour);  // kept until the data knows it

    // The village's own gold multiplier scales its pay.
    Grant("village_2/gold_production", 1.5f, false);
    now += 12 * hour;
    // Half a day again: 12 from the throne and 24 * 1.5 = 36 from village_2.
    EXPECT_FLOAT_EQ(Collect(*bound.logic), 12.0f + 36.0f);
}

TEST_F(Throne, AClockSetBackPaysNothingAndNothingTwice) {
    AddLocationInfo("village_2", 48);
    player.LastGoldCollectedTime = now;
    Location& village2 = Completed("village_2", now);
    auto bound = Bind(throne, 1);
    const std::int64_t paidUpTo = now;

    now -= 6 * hour;
    EXPECT_EQ(Collect(*bound.logic), 0.0f);
    EXPECT_EQ(player.LastGoldCollectedTime, paidUpTo);
    EXPECT_EQ(village2.LastGoldCollectedTime, paidUpTo);

    // Back past the stamp: only the time after it pays.
    now = paidUpTo + 1 * hour;
    // One hour gives 1 from the throne and 48 / 24 = 2 from the village. Had the stamps followed
    // the clock back, seven hours would be paid.
    EXPECT_FLOAT_EQ(Collect(*bound.logic), 1.0f + 2.0f);
    EXPECT_EQ(player.LastGoldCollectedTime, now);
}

TEST_F(Throne, AnUnbuiltThroneEarnsNothingButTheVillagesStillPay) {
    AddLocationInfo("village_2", 48);
    player.LastGoldCollectedTime = now - 24 * hour;
    Completed("village_2", now - 24 * hour);
    auto bound = Bind(throne, 0);
    EXPECT_FLOAT_EQ(Collect(*bound.logic), 48.0f);
}

class Excavation : public LogicTest {
protected:
    BuildingInfo& excavation = AddInfo("excavation_1", "ExcavationBuildingLogic", "");
};

TEST_F(Excavation, TheMineIsOpenExactlyWhileItIsBuilt) {
    // Starts out true, so binding at rank 0 has to clear it.
    player.IsMineOpened = true;
    auto bound = Bind(excavation, 0);
    EXPECT_FALSE(player.IsMineOpened);
    bound.building->SetRank(1);
    EXPECT_TRUE(player.IsMineOpened);
    bound.building->SetRank(0);
    EXPECT_FALSE(player.IsMineOpened);

    bound.building->SetRank(2);
    bound.logic->OnDestroy();
    bound.building->SetRank(0);
    EXPECT_TRUE(player.IsMineOpened);  // no longer followed once the village is left
    // Creating it again reads the current rank, 0, and so catches up with the change it missed.
    bound.logic->OnCreate();
    EXPECT_FALSE(player.IsMineOpened);
}

}  // namespace
}  // namespace cv
