/*
 * Checks the producing behaviour: a timer on the building runs up to the cycle length, then the
 * output goes to the purse and the player's statistics and the timer returns to zero. The cycle
 * length is kept in TimerTarget and refreshed by OnCreate, by OnUpdate25 and by changes of the
 * building, while OnUpdate only compares against it. The tests bind a building with a rank and
 * workers, feed it frame times, and compare with what GetResourcesDelta gives for an absence.
 */
#include <gtest/gtest.h>

#include "economy/logic/resource_building_logic.h"
#include "logic_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

class ResourceBuilding : public LogicTest {
protected:
    // duration 10, production 2, one worker required.
    BuildingInfo& sawmill =
        AddInfo("sawmill_1_1", "ResourceBuildingLogic", "resource=wood, duration=10, production=2", 1);
};

TEST_F(ResourceBuilding, ExtraWorkersAddFivePercentAndTheCycleEndsOnItsTwentiethHalfSecond) {
    // One worker is required and three are assigned, so two are extra: 2 x (1 + 0.05 x 2) = 2.2
    // wood a cycle.
    auto bound = Bind(sawmill, 1, 3);
    EXPECT_FLOAT_EQ(bound.building->TimerTarget, 10.0f);

    // 19 frames of half a second make 9.5 s, one frame short of the cycle.
    RunFrames(*bound.logic, 19, 0.5f);
    EXPECT_EQ(player.Wallet.Get("wood"), 0.0f);
    EXPECT_FLOAT_EQ(bound.building->TimerValue, 9.5f);

    bound.logic->OnUpdate(0.5f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wood"), 2.2f);  // wood is kept in the village's purse
    EXPECT_FLOAT_EQ(player.GetStat("wood"), 2.2f);
    EXPECT_EQ(bound.building->TimerValue, 0.0f);

    RunFrames(*bound.logic, 20, 0.5f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wood"), 4.4f);
}

TEST_F(ResourceBuilding, ALongFrameCompletesOneCycleAndDropsTheRest) {
    auto bound = Bind(sawmill, 1, 1);
    // 25 s would hold two and a half cycles, but one frame pays for at most one.
    bound.logic->OnUpdate(25.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wood"), 2.0f);
    EXPECT_EQ(bound.building->TimerValue, 0.0f);
    // 9 s stay under the 10 s cycle. If any second or more had been carried over from the long
    // frame, this one would have paid again.
    bound.logic->OnUpdate(9.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wood"), 2.0f);
}

TEST_F(ResourceBuilding, IdleBuildingsNeitherAdvanceNorProduce) {
    // This record requires no workers, so only the missing duration keeps it idle.
    BuildingInfo& noDuration = AddInfo("sawmill_1_2", "ResourceBuildingLogic", "resource=wood, production=2");
    struct Case {
        const char* name;
        const BuildingInfo* info;
        int rank;
        int workers;
    };
    for (const Case& c : {Case{"no workers", &sawmill, 1, 0}, Case{"unbuilt", &sawmill, 0, 3},
                          Case{"no duration", &noDuration, 1, 0}}) {
        SCOPED_TRACE(c.name);
        auto bound = Bind(*c.info, c.rank, c.workers);
        RunFrames(*bound.logic, 3, 25.0f);
        EXPECT_EQ(bound.building->TimerValue, 0.0f);
        EXPECT_EQ(village->Wallet.Get("wood"), 0.0f);
        // An idle building gives no value at all, even for an hour, and not a list with zero wood.
        auto delta = bound.logic->GetResourcesDelta(nullptr, 3600, 3600);
        EXPECT_FALSE(delta.has_value());
    }
}

TEST_F(ResourceBuilding, WithoutAResourceTheCycleRunsButYieldsNothing) {
    // No worker is required here, so the cycle runs with none assigned.
    BuildingInfo& bare = AddInfo("sawmill_1_2", "ResourceBuildingLogic", "duration=10, production=2");
    auto bound = Bind(bare, 1, 0);
    bound.logic->OnUpdate(10.0f);
    EXPECT_EQ(bound.building->TimerValue, 0.0f);
    EXPECT_TRUE(village->Wallet.IsZero());
    EXPECT_TRUE(player.Wallet.resources.IsZero());
    EXPECT_TRUE(player.Stats.empty());
}

TEST_F(ResourceBuilding, MultipliersScaleTheCycleAndTheOutput) {
    auto bound = Bind(sawmill, 1, 1);
    // One multiplier goes to the village's registry and the other to the player-wide one, and both
    // must reach the building: the cycle becomes 10 x 0.5 = 5 s and the output 2 x 3 = 6.
    Grant("sawmill_1_1/duration", 0.5f, true);
    Grant("sawmill_1_1/production", 3.0f, false);
    // The cycle length is not read every frame: the new one holds from the next quarter-second step.
    EXPECT_FLOAT_EQ(bound.building->TimerTarget, 10.0f);
    bound.logic->OnUpdate25();
    EXPECT_FLOAT_EQ(bound.building->TimerTarget, 5.0f);

    bound.logic->OnUpdate(5.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wood"), 6.0f);
}

TEST_F(ResourceBuilding, ABuildingChangeRecomputesTheCycleAtOnce) {
    sawmill.Ranks.push_back(Rank(2, "", 0, {"duration"}, {20}));
    auto bound = Bind(sawmill, 1, 1);
    // No OnUpdate25 follows, so the new length of 20 s comes from the change event alone.
    bound.building->SetRank(2);
    EXPECT_FLOAT_EQ(bound.building->TimerTarget, 20.0f);
}

TEST_F(ResourceBuilding, OfflineDeltaCountsCyclesFractionally) {
    auto bound = Bind(sawmill, 1, 3);
    // The large stock shows that what the player already has does not limit or change the output.
    const ResourceList has(KeyValueList::Parse("wood=1000"));
    // The producer takes its span from the middle argument: 25 s are 2.5 cycles of 10 s, so 5.5
    // wood, and the 999 plays no part. The same 25 s in one frame on screen would pay a single
    // cycle.
    auto delta = bound.logic->GetResourcesDelta(&has, 25, 999);
    ASSERT_TRUE(delta.has_value());
    EXPECT_FLOAT_EQ(delta->Get("wood"), 2.5f * 2.2f);
    EXPECT_EQ(delta->Count(), 1u);
}

TEST_F(ResourceBuilding, EnteringAgainStartsAFreshCycleWithoutDoublingTheOutput) {
    auto bound = Bind(sawmill, 1, 1);
    bound.logic->OnUpdate(7.0f);
    bound.logic->OnDestroy();
    bound.logic->OnCreate();
    // The second OnCreate stands for entering twice without leaving.
    bound.logic->OnCreate();
    EXPECT_EQ(bound.building->TimerValue, 0.0f);
    // 7 s after the fresh start pay nothing, though 7 + 7 would have passed the cycle. The 3 s
    // that follow complete it and pay 2 wood once, not twice.
    bound.logic->OnUpdate(7.0f);
    EXPECT_EQ(village->Wallet.Get("wood"), 0.0f);
    bound.logic->OnUpdate(3.0f);
    EXPECT_FLOAT_EQ(village->Wallet.Get("wood"), 2.0f);
}

}  // namespace
}  // namespace cv
