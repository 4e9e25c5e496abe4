/*
 * Checks that a house takes food from the village's purse once a minute: its capacity times a
 * ration that grows with the village's level. The House tests drive a bound behaviour through
 * OnUpdate and watch the building's timer and the purse. The HouseOffline cases ask
 * GetResourcesDelta for ten minutes at once, then play the same ten minutes through OnUpdate, and
 * both ways must give the same negative amount.
 */
#include <gtest/gtest.h>

#include "economy/logic/house_building_logic.h"
#include "logic_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

class House : public LogicTest {
protected:
    BuildingInfo& house = AddInfo("house_1_2", "HouseBuildingLogic", "resource=wheat, workers=5");

    void SetUp() override {
        LogicTest::SetUp();
        village->Level = 2;  // a ration of 2 * (2 + 1) = 6 a worker
    }
};

TEST_F(House, EatsEveryMinuteEvenWhenThePurseIsShort) {
    auto bound = Bind(house, 1);  // no workers assigned: the capacity counts
    EXPECT_EQ(bound.building->TimerTarget, 60.0f);
    village->Wallet.Add("wheat", 10.0f);

    // 119 frames of half a second make 59.5 s, just short of the meal. The next frame reaches 60 s
    // and takes 5 x 6 = 30 from a purse of 10, which goes down to -20 and is not held at zero.
    RunFrames(*bound.logic, 119, 0.5f);
    EXPECT_EQ(village->Wallet.Get("wheat"), 10.0f);
    bound.logic->OnUpdate(0.5f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wheat"), 10.0f - 30.0f);
    EXPECT_EQ(bound.building->TimerValue, 0.0f);
    EXPECT_TRUE(player.Stats.empty());  // eating is not production
}

TEST_F(House, AnUnbuiltHouseEatsNothing) {
    auto bound = Bind(house, 0);
    // Two full minutes pass at rank 0, and the timer does not even advance.
    RunFrames(*bound.logic, 2, 60.0f);
    EXPECT_EQ(village->Wallet.Get("wheat"), 0.0f);
    EXPECT_EQ(bound.building->TimerValue, 0.0f);
}

TEST_F(House, EnteringAgainStartsAFreshMinute) {
    auto bound = Bind(house, 1);
    // The timer is 50 s in and its target is wiped, so the 60 expected below can only come from
    // OnCreate setting it again.
    bound.logic->OnUpdate(50.0f);
    bound.building->TimerTarget = 0.0f;
    bound.logic->OnDestroy();
    bound.logic->OnCreate();
    EXPECT_EQ(bound.building->TimerTarget, 60.0f);
    EXPECT_EQ(bound.building->TimerValue, 0.0f);
    // 50 fresh seconds bring no meal. Had the earlier 50 been kept, the total of 100 would have
    // passed the minute.
    bound.logic->OnUpdate(50.0f);
    EXPECT_EQ(village->Wallet.Get("wheat"), 0.0f);
}

// The expected amount is a signed change to the purse, so eating is negative.
struct MealCase {
    const char* name;
    const char* building;
    const char* variables;
    int villageLevel;
    float eatenIn600s;
};

class HouseOffline : public LogicTest, public ::testing::WithParamInterface<MealCase> {};

TEST_P(HouseOffline, EatsCapacityTimesRationPerMinute) {
    const MealCase& c = GetParam();
    village->Level = c.villageLevel;
    auto bound = Bind(AddInfo(c.building, "HouseBuildingLogic", c.variables), 1);
    const ResourceList has;  // the stock is not tested
    // The house takes its span from the last argument: 600 s are ten meals, while the 99 before it
    // plays no part. A producer counts by the other one.
    auto delta = bound.logic->GetResourcesDelta(&has, 99, 600);
    ASSERT_TRUE(delta.has_value());
    // The entry is present even when the amount is zero, as for the first house or one without
    // capacity.
    EXPECT_TRUE(delta->ContainsKey("wheat"));
    EXPECT_FLOAT_EQ(delta->Get("wheat"), c.eatenIn600s);

    // The same meal on screen, one minute at a time.
    village->Wallet = ResourceList();
    RunFrames(*bound.logic, 10, 60.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wheat"), c.eatenIn600s);
}

// LevelTwo is 5 x 6 x 10 = 300 eaten; at level 0 the ration is 2, which gives 100.
// FirstHouseEatsNothing has the variables and level of LevelTwo, so the record's name alone
// exempts it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseOffline,
    ::testing::Values(MealCase{"LevelTwo", "house_2_1", "resource=wheat, workers=5", 2, -5 * 6 * 10},
                      MealCase{"FirstHouseEatsNothing", "house_1_1", "resource=wheat, workers=5", 2, 0},
                      MealCase{"LevelZero", "house_2_1", "resource=wheat, workers=5", 0, -5 * 2 * 10},
                      // capacity is rounded halves to even: 2.5 houses 2, 3.5 houses 4
                      MealCase{"HalfRoundsDown", "house_2_1", "resource=wheat, workers=2.5", 2, -2 * 6 * 10},
                      MealCase{"HalfRoundsUp", "house_2_1", "resource=wheat, workers=3.5", 2, -4 * 6 * 10},
                      MealCase{"NoCapacity", "house_2_1", "resource=wheat", 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cv
