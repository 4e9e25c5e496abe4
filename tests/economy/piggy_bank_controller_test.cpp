/*
 * Works out what a village earned while the player was away and checks the report that Calculate
 * hands to its callback. A call compares the leave time with the fixture's clock and derives two
 * spans: spend seconds, the absence limited by offline/max, and earn seconds, the same span
 * adjusted for a timed boost. Saved slots that the data knows are asked for a resource delta in
 * saved order, each seeing the wallet plus the deltas before it. Construction timers advance by
 * the uncapped absence. The wallet itself is left to whoever receives the report.
 */
#include "economy/piggy_bank_controller.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <optional>
#include <ostream>

#include "location_fixture.h"

namespace cv::testing {
namespace {

class PiggyBankTest : public LocationTest {
protected:
    // Delta starts at -1, a value no test expects, so a callback that did not run cannot pass for
    // a report of 0.
    struct Report {
        ResourceList Resources;
        std::int64_t Delta = -1;
    };

    PiggyBankController controller;
    Location* village = nullptr;
    LocationInfo* villageInfo = nullptr;

    // The data record and the saved village share an id but are separate objects, and Calculate is
    // given both.
    void SetUp() override {
        LocationTest::SetUp();
        villageInfo = &AddVillageInfo("village_1");
        village = &AddLocation("village_1", 1);
        Enter(*village);
    }

    void SetCap(float seconds) { balance.Globals.Add("offline/max", seconds); }

    // A slot in the data and in the save, with a recording behaviour on its building record.
    std::shared_ptr<RecordingLogic> AddProducer(const std::string& slotId, const char* delta) {
        // Each slot id gets its own building record, such as sawmill_1_1 for sawmill_1, so the
        // logic attached to that record notes the calls for this slot alone.
        const BuildingInfo& info = AddBuilding(slotId + "_1", "ResourceBuildingLogic");
        AddSlotInfo(*villageInfo, slotId, &info);
        AddSlot(*village, slotId, &info, 1);
        auto logic = Attach(info);
        // With a null delta the behaviour keeps its default answer, which adds nothing to the
        // report.
        if (delta) logic->Delta = Resources(delta);
        return logic;
    }

    // Runs one calculation from the given leave time; it must report exactly once.
    Report Calculate(std::int64_t leftAt) {
        int calls = 0;
        Report report;
        // The callback writes to locals by reference, so it has to run before Calculate returns.
        // Counting the calls catches a report that is missing or sent twice.
        controller.Calculate(balance, player, village, villageInfo, leftAt,
                             [&](const ResourceList& resources, std::int64_t delta) {
                                 ++calls;
                                 report.Resources = resources;
                                 report.Delta = delta;
                             });
        EXPECT_EQ(calls, 1);
        return report;
    }
};

// Times are in seconds, and activated and target are the start and end stamps of the boost.
// spendSeconds is the capped absence; earnSeconds restates it at the rate in force at now, which
// is why the two can differ.
struct EarnCase {
    const char* name;
    std::int64_t leftAt;
    std::int64_t now;
    std::optional<float> cap;  // "offline/max"; none leaves it out of the data
    std::int64_t activated;
    std::int64_t target;
    bool earns;  // false: nothing to offer, no behaviour asked, no construction moved
    std::int64_t earnSeconds;
    std::int64_t spendSeconds;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of raw bytes.
void PrintTo(const EarnCase& c, std::ostream* os) { *os << c.name; }

// A boost that ended while away adds its overlap with the absence: 1000 to 2000 gives 3000 + 1000
// = 4000. One still running makes the unboosted start count half: the 1000 seconds before
// activation at 2000 take off 500, leaving 2500. The adjustment follows the cap and is floored at
// zero: 3600 - (9000 - 1000) / 2 = -400 becomes 0. Without a cap entry the limit is 0, which
// leaves just the boosted span of 1000.
const EarnCase earnCases[] = {
    {"NeverLeft", 0, 5000, 3600.0f, 0, 0, false, 0, 0},
    {"TenSecondsAway", 1000, 1010, 3600.0f, 0, 0, false, 0, 0},
    {"FourteenSecondsAway", 1000, 1014, 3600.0f, 0, 0, false, 0, 0},
    {"ClockSetBack", 1000, 900, 3600.0f, 0, 0, false, 0, 0},
    {"FifteenSecondsAway", 1000, 1015, 3600.0f, 0, 0, true, 15, 15},
    {"LongAbsenceIsCapped", 1000, 10000, 3600.0f, 0, 0, true, 3600, 3600},
    {"CapCutToWholeSeconds", 1000, 10000, 3600.9f, 0, 0, true, 3600, 3600},
    {"BoostRunningBeforeAndNow", 1000, 4000, 7200.0f, 500, 5000, true, 3000, 3000},
    {"BoostEndedDuringAbsence", 1000, 4000, 7200.0f, 500, 2000, true, 4000, 3000},
    {"BoostStartedDuringAbsence", 1000, 4000, 7200.0f, 2000, 9000, true, 2500, 3000},
    {"BoostStartedAndEndedDuringAbsence", 1000, 4000, 7200.0f, 2000, 2500, true, 3500, 3000},
    {"BoostEndingAtLeaveTimeIsNoBoost", 1000, 4000, 7200.0f, 500, 1000, true, 3000, 3000},
    {"BoostEndingNowStillRuns", 1000, 4000, 7200.0f, 2000, 4000, true, 2500, 3000},
    {"BoostNeverActivatedIsNoBoost", 1000, 4000, 7200.0f, 0, 9000, true, 3000, 3000},
    {"NoCapOnlyTheBoostedSpanEarns", 1000, 4000, std::nullopt, 500, 2000, true, 1000, 0},
    {"NoCapNoBoostEarnsNothing", 1000, 4000, std::nullopt, 0, 0, true, 0, 0},
    // The boost's late start outweighs a capped absence: production never runs backwards.
    {"CappedLateBoostDoesNotGoNegative", 1000, 10000, 3600.0f, 9000, 20000, true, 0, 3600},
    // A clock set back while the boost ran left it ending before it began.
    {"BoostEndingBeforeItBeganDoesNotGoNegative", 1000, 4000, 100.0f, 3000, 2000, true, 0, 100},
    // Only a damaged save holds a stamp before 1970; the absence must not overflow.
    {"StampBefore1970IsNeverLeft", INT64_MIN + 5, 4000, 3600.0f, 0, 0, false, 0, 0},
};

class PiggyBankEarnSeconds : public PiggyBankTest, public ::testing::WithParamInterface<EarnCase> {};

TEST_P(PiggyBankEarnSeconds, AsksEachBehaviourForTheBoostAwareSpan) {
    const EarnCase& c = GetParam();
    if (c.cap) SetCap(*c.cap);
    player.LastAdsX2TimerActivated = c.activated;
    player.LastAdsX2TimerTarget = c.target;
    auto producer = AddProducer("sawmill_1", "wood=5");
    // AddProducer has just appended its slot, so back() is the sawmill's building.
    Building& site = *village->Slots.back()->Building;
    // The target lies far beyond the longest absence that earns, 9000 seconds, so the timer is not
    // stopped at it and shows the full time added.
    site.buildTimerTarget = 1.0e6f;
    site.BuildTimerValue = 10.0f;
    now = c.now;

    const Report report = Calculate(c.leftAt);

    if (!c.earns) {
        EXPECT_EQ(report.Delta, 0);
        EXPECT_EQ(report.Resources.Count(), 0u);
        EXPECT_TRUE(producer->DeltaCalls.empty());
        EXPECT_FLOAT_EQ(site.BuildTimerValue, 10.0f);
        return;
    }
    // Must stay below the early return: for the stamp near INT64_MIN this subtraction would
    // overflow a signed integer.
    const std::int64_t away = c.now - c.leftAt;
    // Stops the test before the indexing below if the behaviour was not asked.
    ASSERT_EQ(producer->DeltaCalls.size(), 1u);
    EXPECT_EQ(producer->DeltaCalls[0].EarnSeconds, c.earnSeconds);
    EXPECT_EQ(producer->DeltaCalls[0].SpendSeconds, c.spendSeconds);
    // The report carries the real absence and constructions take all of it, whatever the cap.
    EXPECT_EQ(report.Delta, away);
    EXPECT_FLOAT_EQ(site.BuildTimerValue, 10.0f + static_cast<float>(away));
    EXPECT_FLOAT_EQ(report.Resources.Get("wood"), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PiggyBankEarnSeconds, ::testing::ValuesIn(earnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 3600 * 1.5 = 5400. The absence of 19000 seconds is longer, so the scaled cap decides, and
// without a boost both spans equal it.
TEST_F(PiggyBankTest, CapIsScaledByThePlayersOfflineMultiplier) {
    SetCap(3600.0f);
    Multipliers::Multiplier longer;
    longer.Target = "offline/max";
    longer.Source = "shop";
    longer.Value = 1.5f;
    player.Multipliers.SetMultiplier(longer, false);
    auto producer = AddProducer("sawmill_1", nullptr);
    now = 20000;

    Calculate(1000);

    ASSERT_EQ(producer->DeltaCalls.size(), 1u);
    EXPECT_EQ(producer->DeltaCalls[0].SpendSeconds, 5400);
    EXPECT_EQ(producer->DeltaCalls[0].EarnSeconds, 5400);
}

// The boost ran from before the leave time until 2000, so earn seconds are 3000 + 1000 = 4000, and
// realDeltaX is 4000 / 3000, shown as 1.33. The village has no slots here, so the log line does
// not depend on one.
TEST_F(PiggyBankTest, LogsTheBoostFigures) {
    SetCap(7200.0f);
    player.LastAdsX2TimerActivated = 500;
    player.LastAdsX2TimerTarget = 2000;
    now = 4000;

    Calculate(1000);

    EXPECT_TRUE(Log::Contains(LogLevel::Info, "X2: 500-2000, locSave=1000, now=4000, realDeltaX=1.33"));
}

// After 1000 seconds away nearly_done would reach 1100 but stops at its target of 600, while
// long_job gets the whole 1000. idle has no target set, and its stray 7 is reset to 0.
TEST_F(PiggyBankTest, ConstructionsAdvanceToTheirTargetWithoutChangeNotice) {
    SetCap(100.0f);  // far below the absence: constructions are not capped
    AddProducer("nearly_done", nullptr);
    Building& nearlyDone = *village->Slots.back()->Building;
    nearlyDone.buildTimerTarget = 600.0f;
    nearlyDone.BuildTimerValue = 100.0f;
    AddProducer("long_job", nullptr);
    Building& longJob = *village->Slots.back()->Building;
    longJob.buildTimerTarget = 5000.0f;
    longJob.BuildTimerValue = 100.0f;
    AddProducer("idle", nullptr);
    Building& idle = *village->Slots.back()->Building;
    idle.BuildTimerValue = 7.0f;  // stray value without a construction
    // A saved slot the data no longer has is left alone, construction included.
    Building& orphan = AddSlot(*village, "demolished", nullptr, 1);
    orphan.buildTimerTarget = 600.0f;
    orphan.BuildTimerValue = 100.0f;
    int notices = 0;
    // Subscribed after the setup above, so any notice counted comes from Calculate.
    for (auto* building : {&nearlyDone, &longJob, &idle, &orphan}) {
        building->OnChange.Subscribe([&notices](Building&) { ++notices; });
    }
    now = 2000;

    Calculate(1000);

    EXPECT_FLOAT_EQ(nearlyDone.BuildTimerValue, 600.0f);
    EXPECT_FLOAT_EQ(nearlyDone.BuildTimerTarget(), 600.0f);  // finishing is the next frame's job
    EXPECT_FLOAT_EQ(longJob.BuildTimerValue, 1100.0f);
    EXPECT_FLOAT_EQ(idle.BuildTimerValue, 0.0f);
    EXPECT_FLOAT_EQ(orphan.BuildTimerValue, 100.0f);
    EXPECT_EQ(notices, 0);
}

// The wallet holds 1 plank and plank_a offers 10, so plank_b sees 11 and the brickworks 16. The
// brickworks' -12 brings the reported total to 10 + 5 - 12 = 3. time is dropped both from what
// later slots see and from the report.
TEST_F(PiggyBankTest, LaterSlotsSeeEarlierDeltasInSavedOrder) {
    SetCap(3600.0f);
    village->Wallet.Add("plank", 1.0f);
    std::vector<std::string> journal;
    auto first = AddProducer("plank_a", "plank=10, time=60");
    auto quiet = AddProducer("house", nullptr);  // takes no part
    auto second = AddProducer("plank_b", "plank=5");
    auto converter = AddProducer("brickworks", "plank=-12, brick=6");
    // One shared journal records the order of calls across the slots, which the separate
    // DeltaCalls lists could not show.
    for (auto* logic : {first.get(), quiet.get(), second.get(), converter.get()}) logic->Journal = &journal;
    // The data lists the slots the other way round; the save's order decides.
    std::reverse(villageInfo->Slots.begin(), villageInfo->Slots.end());
    now = 5000;

    const Report report = Calculate(1000);

    // house_1 appears although it yields nothing: a behaviour has to be asked before it can
    // decline.
    EXPECT_EQ(journal, (std::vector<std::string>{"plank_a_1.GetResourcesDelta", "house_1.GetResourcesDelta",
                                                 "plank_b_1.GetResourcesDelta", "brickworks_1.GetResourcesDelta"}));
    ASSERT_TRUE(second->DeltaCalls[0].Has.has_value());
    EXPECT_FLOAT_EQ(second->DeltaCalls[0].Has->Get("plank"), 11.0f);
    ASSERT_TRUE(converter->DeltaCalls[0].Has.has_value());
    EXPECT_FLOAT_EQ(converter->DeltaCalls[0].Has->Get("plank"), 16.0f);
    EXPECT_FALSE(converter->DeltaCalls[0].Has->ContainsKey("time"));
    EXPECT_FLOAT_EQ(report.Resources.Get("plank"), 3.0f);
    EXPECT_FLOAT_EQ(report.Resources.Get("brick"), 6.0f);
    EXPECT_FALSE(report.Resources.ContainsKey("time"));
    // Only the receiver of the report adds anything to the purse.
    EXPECT_FLOAT_EQ(village->Wallet.Get("plank"), 1.0f);
    EXPECT_FALSE(village->Wallet.ContainsKey("brick"));
}

// A null location or data record still produces a report with the true absence of 4000 seconds,
// but no slot is visited and the resources stay empty.
TEST_F(PiggyBankTest, MissingLocationOrDataCountsAsNoSlots) {
    SetCap(3600.0f);
    auto producer = AddProducer("sawmill_1", "wood=5");
    now = 5000;
    Report report;
    // Calculate is called directly with this callback because the fixture's helper passes its own
    // village and data pointers.
    const auto keep = [&report](const ResourceList& resources, std::int64_t delta) {
        report.Resources = resources;
        report.Delta = delta;
    };

    controller.Calculate(balance, player, nullptr, villageInfo, 1000, keep);
    EXPECT_EQ(report.Delta, 4000);
    EXPECT_EQ(report.Resources.Count(), 0u);

    controller.Calculate(balance, player, village, nullptr, 1000, keep);
    EXPECT_EQ(report.Delta, 4000);
    EXPECT_EQ(report.Resources.Count(), 0u);
    EXPECT_TRUE(producer->DeltaCalls.empty());
}

}  // namespace
}  // namespace cv::testing
