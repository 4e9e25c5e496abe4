// A player back after 30 days, started the way the game starts: the timers catch up first,
// then the village computes its away earnings, then one frame finishes what was built meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "simulation_fixture.h"

namespace cv::testing {
namespace {

constexpr std::int64_t day = 86400;
constexpr std::int64_t away = 30 * day;  // 2 592 000 s

class LongAbsence : public SimulationTest {
  protected:
    World world;
    Player& player = world.player;
    Balance& balance = world.balance;
    const std::int64_t leftAt = now - away;  // L = 1 697 408 000; now N = 1 700 000 000

    void SetUp() override {
        SimulationTest::SetUp();
        Load(world);
        balance.Globals = KeyValueList::Parse("offline/max=7200, shovel/max=10, pick/max=6");
        player.LastSaveTimestamp = leftAt;
    }

    std::shared_ptr<TimerInfo> AddTimer(const std::string& id, float duration, float maxOfflineTime,
                                        bool repeating, const char* callback) {
        auto info = std::make_shared<TimerInfo>();
        info->Id = id;
        info->Duration = duration;
        info->MaxOfflineTime = maxOfflineTime;
        info->IsRepeating = repeating;
        info->AutoCreate = repeating;
        info->Callback = {callback};
        balance.Timers.push_back(info);
        return info;
    }

    // A timer as the save holds it, with its own copy of the record.
    Timer& SavedTimer(const std::shared_ptr<TimerInfo>& info, float time, float durationScale = 1.0f) {
        auto timer = std::make_unique<Timer>();
        timer->Id = info->Id;
        timer->Time = time;
        timer->DurationScale = durationScale;
        timer->Info = std::make_shared<TimerInfo>(*info);
        player.Timers.push_back(std::move(timer));
        return *player.Timers.back();
    }

    const Timer* FindTimer(const char* id) const {
        for (const auto& timer : player.Timers) {
            if (timer && timer->Id == id) return timer.get();
        }
        return nullptr;
    }
};

TEST_F(LongAbsence, StartCatchesUpTimersThenPaysTheCappedAbsenceAndFinishesConstructions) {
    // Timers. The boost was switched on half an hour before the village was left, extended
    // twice (3 x 1800 s = 5400 s) and had run 1800 s: it ended 3600 s into the absence.
    const auto shovelInfo = AddTimer("shovel", 600.0f, 14000.0f, true, "AddShovel");
    const auto boostInfo = AddTimer("ads_x2", 1800.0f, 0.0f, false, "ResetAdsX2");
    AddTimer("pick", 1700.0f, 28800.0f, true, "AddPick");  // not in the save: made at start
    SavedTimer(shovelInfo, 250.0f);
    SavedTimer(boostInfo, 1800.0f, 3.0f);
    player.LastAdsX2TimerActivated = leftAt - 1800;  // A = 1 697 406 200
    player.LastAdsX2TimerTarget = leftAt + 3600;     // T = 1 697 411 600
    Multipliers::Multiplier boost;
    boost.Source = "ads_x2";
    boost.Target = "*";
    boost.Variable = "production";
    boost.Value = 2.0f;
    player.Multipliers.SetMultiplier(boost, false);
    player.Wallet.Add("shovel", 3.0f);
    player.Wallet.Add("pick", 2.0f);

    // The village as it was left, at level 2, 30 days ago.
    LocationInfo& info = AddVillage(balance, "village_1");
    AddSlotInfo(info, "sawmill_1",
                AddBuilding(balance, "sawmill_1_1", "ResourceBuildingLogic",
                            "resource=wood, duration=8, production=2", 1),
                1, 1);
    AddSlotInfo(info, "kiln_1",
                AddBuilding(balance, "kiln_1_1", "ConverterBuildingLogic",
                            "resource=brick, material=stone, duration=10, spend=5, production=2"),
                1);
    AddSlotInfo(info, "house_1",
                AddBuilding(balance, "house_1_2", "HouseBuildingLogic", "resource=wheat, workers=5"), 1);
    AddSlotInfo(info, "barn_1", AddBuilding(balance, "barn_1_1", "", "", 0, 2), 1);
    AddSlotInfo(info, "tower_1", AddBuilding(balance, "tower_1_1", "", "", 0, 1), 0);
    auto record = std::make_unique<Location>();
    record->Id = "village_1";
    record->Level = 2;
    record->LastSaveTime = leftAt;
    record->Wallet = ResourceList(KeyValueList::Parse("stone=300, wheat=1000"));
    Location& village = *record;
    player.Locations.push_back(std::move(record));
    AddSavedSlot(village, "sawmill_1", 1, 1);
    AddSavedSlot(village, "kiln_1", 1);
    AddSavedSlot(village, "house_1", 1);
    Building& barn = AddSavedSlot(village, "barn_1", 1);  // rank 1 -> 2 over 2 days, 1 h done
    barn.buildTimerTarget = 2.0f * day;
    barn.BuildTimerValue = 3600.0f;
    Building& tower = AddSavedSlot(village, "tower_1", 0);  // rank 0 -> 1 over 40 days, 1000 s done
    tower.buildTimerTarget = 40.0f * day;
    tower.BuildTimerValue = 1000.0f;

    // 1. The timer controller's start-up: catch-up credit N - L = 2 592 000 s, each timer up
    //    to its own limit.
    TimerController::Create(balance);

    // Shovel: credit min(2 592 000, 14 000) = 14 000 on 600-s runs from 250 s: 250 + 14 000 =
    // 14 250 = 23 x 600 + 450, so 23 refills and Time 450. Refills stop at "shovel/max" 10:
    // 3 + 7 = 10.
    const Timer* shovel = FindTimer("shovel");
    ASSERT_NE(shovel, nullptr);
    EXPECT_FLOAT_EQ(shovel->Time, 450.0f);
    EXPECT_EQ(player.Wallet.Get("shovel"), 10.0f);
    // Pick: made with Time 0, credit min(2 592 000, 28 800) = 28 800 on 1700-s runs:
    // 28 800 = 16 x 1700 + 1600, so 16 refills and Time 1600; "pick/max" 6 stops them at 2 + 4.
    const Timer* pick = FindTimer("pick");
    ASSERT_NE(pick, nullptr);
    EXPECT_FLOAT_EQ(pick->Time, 1600.0f);
    EXPECT_EQ(player.Wallet.Get("pick"), 6.0f);
    // Boost: 1800 + 5400 reaches its 5400-s length on the first step; ResetAdsX2 takes the x2
    // away and, not repeating, the timer is gone. Production is back to the plain rate.
    EXPECT_EQ(FindTimer("ads_x2"), nullptr);
    EXPECT_EQ(player.Timers.size(), 2u);
    EXPECT_EQ(player.Multipliers.GetMultiplierValueFor("sawmill_1_1/production"), 1.0f);

    // 2. The village screen's start: the away earnings of the visit.
    AwayReport report;
    auto controller = Enter(world, "village_1", report);

    // a = 2 592 000 s away, c = min(a, "offline/max" 7200) = 7200. The boost ran when the
    // village was left (A < L) and ended meanwhile (T < N): earn = c + (T - L) = 7200 + 3600 =
    // 10 800 s, and the consumers spend over c = 7200 s. earn / a = 0.0042 prints as 0.00.
    ASSERT_EQ(report.Calls, 1);
    EXPECT_EQ(report.Delta, away);  // the real absence, not the cap
    EXPECT_TRUE(
        Log::Contains("X2: 1697406200-1697411600, locSave=1697408000, now=1700000000, realDeltaX=0.00"));
    // Sawmill: 10 800 / 8 x 2 = 2700 wood (5400 had the x2 still been in force).
    EXPECT_FLOAT_EQ(report.Resources.Get("wood"), 2700.0f);
    // Kiln: 5 stone per 10 s = 0.5 a second; 300 stone last floor(300 / 0.5) = 600 s of the
    // 7200, so -0.5 x 600 = -300 stone, and it produces for trunc(10 800 x 600 / 7200) = 900 s:
    // 900 / 10 x 2 = 180 bricks.
    EXPECT_FLOAT_EQ(report.Resources.Get("stone"), -300.0f);
    EXPECT_FLOAT_EQ(report.Resources.Get("brick"), 180.0f);
    EXPECT_TRUE(Log::Contains("kiln_1_1: realSpendSeconds=600 / spendSeconds=7200 / earnSeconds=900"));
    // House: 5 beds x 2 x (level 2 + 1) = 30 wheat a minute over 7200 s: -30 x 120 = -3600,
    // more than the 1000 in stock; the stock is not tested.
    EXPECT_FLOAT_EQ(report.Resources.Get("wheat"), -3600.0f);
    EXPECT_EQ(report.Resources.Count(), 4u);
    // Nothing is added to the purse by the calculation; the window's claim does that.
    EXPECT_EQ(village.Wallet.Get("wood"), 0.0f);
    EXPECT_EQ(village.Wallet.Get("stone"), 300.0f);

    // Constructions take the whole absence, not the cap: the barn's 3600 + 2 592 000 reaches
    // its 172 800; the tower's 1000 + 2 592 000 = 2 593 000 stays short of 3 456 000.
    EXPECT_FLOAT_EQ(barn.BuildTimerValue, 172800.0f);
    EXPECT_FLOAT_EQ(tower.BuildTimerValue, 2593000.0f);
    EXPECT_EQ(barn.Rank(), 1);

    // 3. One frame: the barn's construction completes to rank 2; the tower's goes on.
    controller->OnUpdate(1.0f / 60.0f);
    EXPECT_EQ(barn.Rank(), 2);
    EXPECT_EQ(barn.BuildTimerTarget(), 0.0f);
    EXPECT_EQ(barn.BuildTimerValue, 0.0f);
    EXPECT_EQ(player.GetStat("m_ranks_upgraded"), 1.0f);
    EXPECT_EQ(tower.Rank(), 0);
    EXPECT_FLOAT_EQ(tower.BuildTimerTarget(), 40.0f * day);
    EXPECT_GE(tower.BuildTimerValue, 2593000.0f);
}

TEST_F(LongAbsence, ThronePaysThirtyDaysOfEveryCompletedVillageRegardlessOfTheCap) {
    AddVillage(balance, "village_1", "", 48);
    AddVillage(balance, "village_2", "", 96);
    balance.Castle = std::make_unique<LocationInfo>();
    balance.Castle->Id = std::string(Player::CastleId);
    AddSlotInfo(*balance.Castle, "throne_1",
                AddBuilding(balance, "throne_1_1", "CastleThroneLogic", "gold_production=24"), 1);

    auto completed = std::make_unique<Location>();
    completed->Id = "village_1";
    completed->IsCompleted = true;
    completed->LastGoldCollectedTime = leftAt;
    Location& village = *completed;
    player.Locations.push_back(std::move(completed));
    auto unfinished = std::make_unique<Location>();
    unfinished->Id = "village_2";
    unfinished->LastGoldCollectedTime = leftAt;
    player.Locations.push_back(std::move(unfinished));
    auto castle = std::make_unique<Location>();
    castle->Id = std::string(Player::CastleId);
    castle->LastSaveTime = leftAt;
    AddSavedSlot(*castle, "throne_1", 1);
    player.Locations.push_back(std::move(castle));
    player.LastGoldCollectedTime = leftAt;

    AwayReport report;
    Enter(world, std::string(Player::CastleId), report);

    // 30 days at village_1's 48 a day = 1440, and the throne's own 24 a day = 720: 2160 gold.
    // village_2 is not completed and pays nothing; the 7200-s cap would have allowed 6.
    ASSERT_EQ(report.Calls, 1);
    EXPECT_EQ(report.Delta, away);
    EXPECT_FLOAT_EQ(report.Resources.Get("gold"), 2160.0f);
    // Collected up to now, so the next visit starts from here.
    EXPECT_EQ(village.LastGoldCollectedTime, now);
    EXPECT_EQ(player.LastGoldCollectedTime, now);
    EXPECT_EQ(player.GetLocation("village_2")->LastGoldCollectedTime, leftAt);
}

}  // namespace
}  // namespace cv::testing
