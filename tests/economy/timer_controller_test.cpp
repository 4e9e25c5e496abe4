/*
 * Runs the timer controller against a fixture player, a small balance and a clock that moves when
 * a test moves it, then reads the outcome from the purse, the timer list and the multipliers. A
 * test adds records and saved timers, calls Start to create the controller with some time away,
 * and then plays frames with Update or reports a return with OnApplicationFocus. The controller is
 * a single shared instance, so it has to be reset before a new Start can take effect. Much of the
 * checking concerns time being credited once, whether it arrives through the save timestamp, the
 * frames or the focus notice.
 */
#include "economy/timer_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/tools.h"
#include "economy_fixture.h"

namespace cv {
namespace {

// Completions are counted through the purse: the records refill "shovel" or "pick" with a
// limit far above anything a test reaches, unless a test sets its own.
class TimerControllerTest : public cv::testing::PlayerTest {
protected:
    // The game context receives this object's address, so a test can still replace Globals or add
    // Timers after SetUp.
    Balance balance;
    // Seconds, read through the clock lambda at the moment of the call; changing it is how a test
    // lets time pass without frames.
    std::int64_t now = 100000;

    // The reset matters because Create hands back an existing controller, which would ignore this
    // test's balance and start nothing.
    void SetUp() override {
        PlayerTest::SetUp();
        TimerController::ResetInstance();
        balance.Globals = KeyValueList::Parse("shovel/max=100000, pick/max=100000");
        GameContext::SetBalance(&balance);
        GameContext::SetClock([this] { return now; });
    }
    void TearDown() override {
        TimerController::ResetInstance();
        PlayerTest::TearDown();
    }

    // Adds the record to the balance and returns the same pointer, so a test can check by identity
    // that a timer is bound to it. A maxOffline of 0 means no limit. An autoCreate record has to
    // be added before Start if its timer is to exist from the beginning.
    std::shared_ptr<TimerInfo> AddInfo(const std::string& id, float duration, bool repeating,
                                       std::vector<std::string> callback, float maxOffline = 0.0f,
                                       bool autoCreate = false) {
        auto info = std::make_shared<TimerInfo>();
        info->Id = id;
        info->Duration = duration;
        info->IsRepeating = repeating;
        info->Callback = std::move(callback);
        info->MaxOfflineTime = maxOffline;
        info->AutoCreate = autoCreate;
        balance.Timers.push_back(info);
        return info;
    }

    // A timer as a loaded save holds it: with its own copy of a record.
    Timer& SavedTimer(const std::string& id, float time, std::shared_ptr<const TimerInfo> copy,
                      float durationScale = 1.0f) {
        // The list holds pointers, so the returned reference survives later additions, but it
        // dangles once the controller removes the timer.
        Timer& timer = *player.GetTimer(id, true);
        timer.Time = time;
        timer.DurationScale = durationScale;
        timer.Info = std::move(copy);
        return timer;
    }

    // Sets the save time first because Create already credits the absence. An absence equal to the
    // current clock value would give timestamp 0, which stands for a player who was never saved.
    TimerController& Start(std::int64_t secondsAway) {
        player.LastSaveTimestamp = now - secondsAway;
        return *TimerController::Create(balance);
    }

    // The wildcard target lets HasBoost ask about one concrete building. Completion of the ads_x2
    // timer is expected to take this multiplier away through its ResetAdsX2 callback.
    void SetBoost() {
        Multipliers::Multiplier boost;
        boost.Source = "ads_x2";
        boost.Target = "*";
        boost.Variable = "production";
        boost.Value = 2.0f;
        player.Multipliers.SetMultiplier(boost, false);
    }
    bool HasBoost() const { return player.Multipliers.GetMultiplierValueFor("farm_1_1/production") == 2.0f; }

    // Scales the length of the named timer's run, not its elapsed time: 0.5 turns 3600 s into 1800
    // s.
    void SetTimerFactor(const std::string& timerId, float value) {
        Multipliers::Multiplier m;
        m.Source = "test";
        m.Target = timerId + "/timer";
        m.Value = value;
        player.Multipliers.SetMultiplier(m, false);
    }

    float Shovels() const { return player.Wallet.Get("shovel"); }
    float Picks() const { return player.Wallet.Get("pick"); }
};

TEST_F(TimerControllerTest, CatchUpCompletesOncePerElapsedRunUpToTheOfflineLimit) {
    struct Case {
        float maxOffline;
        float callbacks;
        float time;
    };
    // The absence is 1500 s and a run is 600 s. Without a limit that is two runs and 300 s over; a
    // 900 s limit leaves one run and 300 s; 400 s completes nothing; 2000 s exceeds the absence
    // and changes nothing.
    for (const Case c : {Case{0, 2, 300}, Case{900, 1, 300}, Case{400, 0, 400}, Case{2000, 2, 300}}) {
        // SetUp runs once for the whole test, so each case clears the controller, records, timers
        // and purse itself.
        TimerController::ResetInstance();
        balance.Timers.clear();
        player.Timers.clear();
        player.Wallet.resources = ResourceList();
        AddInfo("shovel", 600, true, {"AddShovel"}, c.maxOffline, true);
        Start(1500);
        ASSERT_EQ(player.Timers.size(), 1u);
        EXPECT_EQ(Shovels(), c.callbacks) << "limit " << c.maxOffline;
        EXPECT_FLOAT_EQ(player.Timers[0]->Time, c.time) << "limit " << c.maxOffline;
    }
}

TEST_F(TimerControllerTest, FramesAreNotHeldToTheOfflineLimit) {
    AddInfo("shovel", 600, true, {"AddShovel"}, 100, true);
    TimerController& controller = Start(0);
    // 1500 s in one frame is two runs and 300 s, although the record's offline limit is 100 s.
    controller.Update(1500.0f);
    EXPECT_EQ(Shovels(), 2.0f);
    EXPECT_FLOAT_EQ(player.Timers[0]->Time, 300.0f);
}

TEST_F(TimerControllerTest, BoostEndsOnceAndLeavesWhileCreditRemains) {
    const auto boost = AddInfo("ads_x2", 3600, false, {"ResetAdsX2", "AddPick"});
    const auto shovel = AddInfo("shovel", 600, true, {"AddShovel"}, 0, true);
    // The scale of 2 makes the run 7200 s, so 200 of the 500 s away finish it and 300 s remain.
    // The pick counts completions, which the vanished boost alone could not show.
    SavedTimer("ads_x2", 7000, boost, 2.0f);
    SetBoost();
    Start(500);
    EXPECT_FALSE(HasBoost());
    EXPECT_EQ(Picks(), 1.0f);
    EXPECT_EQ(player.GetTimer("ads_x2", false), nullptr);
    ASSERT_EQ(player.Timers.size(), 1u);  // the shovel timer, created at start, is kept
    EXPECT_FLOAT_EQ(player.Timers[0]->Time, 500.0f);
}

TEST_F(TimerControllerTest, RefillAtTheLimitLeavesThePurseAndKeepsRunning) {
    balance.Globals = KeyValueList::Parse("shovel/max=10");
    AddInfo("shovel", 600, true, {"AddShovel"}, 0, true);
    player.Wallet.Add("shovel", 10);
    TimerController& controller = Start(1500);
    EXPECT_EQ(Shovels(), 10.0f);
    // The catch-up left 300 s on the timer; 600 more make 900, one further completion and 300 s
    // again. A full purse therefore doesn't stall the timer.
    controller.Update(600.0f);
    EXPECT_EQ(Shovels(), 10.0f);
    ASSERT_NE(player.GetTimer("shovel", false), nullptr);
    EXPECT_FLOAT_EQ(player.GetTimer("shovel", false)->Time, 300.0f);
}

TEST_F(TimerControllerTest, TimerFactorShortensTheBoostAndItEndsOnTheNextFrame) {
    const auto boost = AddInfo("ads_x2", 3600, false, {"ResetAdsX2", "AddPick"});
    TimerController& controller = Start(0);
    // Added after Start, so the timer meets the controller for the first time in the Update below,
    // already 200 s past its shortened end.
    Timer& timer = SavedTimer("ads_x2", 2000, boost);
    SetBoost();
    SetTimerFactor("ads_x2", 0.5f);
    EXPECT_FLOAT_EQ(Tools::GetDuration(player, timer, true), 1800.0f);
    EXPECT_TRUE(Tools::IsTimerCompleted(player, timer, true));
    controller.Update(0.016f);
    // Found already past its end: it still ends properly, exactly once.
    EXPECT_FALSE(HasBoost());
    EXPECT_EQ(Picks(), 1.0f);
    EXPECT_TRUE(player.Timers.empty());
}

TEST_F(TimerControllerTest, RepeatingTimerFoundPastItsEndCompletesOnceAndRunsOn) {
    struct Case {
        float time;      // elapsed before the run was shortened to 150 s
        float expected;  // after one completion and a 10 s frame
    };
    // The factor cuts 600 s to 150 s. From 200 s one completion leaves 50, and the 10 s frame
    // makes 60. From 500 s one completion would leave 350, still past the end, so the remainder is
    // dropped and the frame counts from 0.
    for (const Case c : {Case{200, 60}, Case{500, 10}}) {
        TimerController::ResetInstance();
        balance.Timers.clear();
        player.Timers.clear();
        // A factor left by the previous case would otherwise already shorten the run when Start is
        // called.
        player.Multipliers.List.clear();
        player.Wallet.resources = ResourceList();
        const auto shovel = AddInfo("shovel", 600, true, {"AddShovel"});
        TimerController& controller = Start(0);
        SavedTimer("shovel", c.time, shovel);
        SetTimerFactor("shovel", 0.25f);
        controller.Update(10.0f);
        EXPECT_EQ(Shovels(), 1.0f) << c.time;
        ASSERT_EQ(player.Timers.size(), 1u);
        EXPECT_FLOAT_EQ(player.Timers[0]->Time, c.expected) << c.time;
    }
}

TEST_F(TimerControllerTest, TimerMadeDuringPlayIsBoundOnOneFrameAndAdvancesFromTheNext) {
    const auto boost = AddInfo("ads_x2", 3600, false, {"ResetAdsX2"});
    TimerController& controller = Start(0);
    Timer& timer = *player.GetTimer("ads_x2", true);
    Timer& unknown = *player.GetTimer("mystery", true);
    // The new timer has no record yet, so this frame finds one by id and adds no time.
    controller.Update(1.0f);
    EXPECT_EQ(timer.Info, boost);
    EXPECT_EQ(timer.Time, 0.0f);
    controller.Update(1.0f);
    EXPECT_FLOAT_EQ(timer.Time, 1.0f);
    EXPECT_EQ(unknown.Info, nullptr);  // no record: left as it is
    EXPECT_EQ(unknown.Time, 0.0f);
    EXPECT_EQ(player.Timers.size(), 2u);
}

TEST_F(TimerControllerTest, GameDataRecordDecidesTheCallbackNotTheSavedCopy) {
    const auto pick = AddInfo("pick", 600, true, {"AddPick"});
    // A separate copy, so changing its callback leaves the record in the balance as it was.
    auto oldPick = std::make_shared<TimerInfo>(*pick);
    oldPick->Callback = {"AddShovel"};
    auto retired = std::make_shared<TimerInfo>();
    retired->Id = "retired";
    retired->Duration = 100;
    retired->Callback = {"AddShovel"};
    Timer& pickTimer = SavedTimer("pick", 0, oldPick);
    // 50 s elapsed plus 600 s away passes its 100 s length, so it ends and is removed during the
    // catch-up.
    SavedTimer("retired", 50, retired);
    Start(600);
    EXPECT_EQ(pickTimer.Info, pick);  // rebound at start
    EXPECT_EQ(Picks(), 1.0f);
    // The retired timer still ran out with its copy, but nothing in the game data answers it.
    EXPECT_EQ(Shovels(), 0.0f);
    EXPECT_EQ(player.GetTimer("retired", false), nullptr);
}

TEST_F(TimerControllerTest, NeverSavedPlayerGetsNoCatchUp) {
    AddInfo("shovel", 600, true, {"AddShovel"}, 0, true);
    // Set directly, without Start, because 0 has to reach Create. The later focus notice must not
    // take the 5000 s since then as an absence either.
    player.LastSaveTimestamp = 0;
    TimerController& controller = *TimerController::Create(balance);
    now += 5000;
    controller.OnApplicationFocus(true);
    EXPECT_EQ(Shovels(), 0.0f);
    EXPECT_EQ(player.Timers[0]->Time, 0.0f);
}

TEST_F(TimerControllerTest, AwayTimeIsCreditedOnce) {
    AddInfo("shovel", 600, true, {"AddShovel"}, 0, true);
    TimerController& controller = Start(1500);
    Timer& timer = *player.Timers[0];
    ASSERT_FLOAT_EQ(timer.Time, 300.0f);

    controller.OnApplicationFocus(true);  // the focus notice that follows the start
    EXPECT_FLOAT_EQ(timer.Time, 300.0f);

    // Focus lost while frames kept running: the frames counted the time already.
    controller.OnApplicationFocus(false);
    // Twenty half-second frames match the 10 s the clock moves, so the focus notice finds nothing
    // left to credit.
    for (int i = 0; i < 20; ++i) controller.Update(0.5f);
    now += 10;
    controller.OnApplicationFocus(true);
    EXPECT_FLOAT_EQ(timer.Time, 310.0f);

    // Away with no frames: only the time beyond what was credited counts.
    now += 100;
    // The first notice credits the 100 s and moves the mark up to now; the second finds no gap.
    controller.OnApplicationFocus(true);
    controller.OnApplicationFocus(true);
    EXPECT_FLOAT_EQ(timer.Time, 410.0f);
    EXPECT_EQ(Shovels(), 2.0f);

    // A frame that runs before the focus notice takes only its own length from the absence.
    now += 200;
    // The frame takes 410 to 410.25 and the notice adds the other 199.75, giving 610: one
    // completion and 10 s over.
    controller.Update(0.25f);
    controller.OnApplicationFocus(true);
    EXPECT_FLOAT_EQ(timer.Time, 10.0f);
    EXPECT_EQ(Shovels(), 3.0f);
}

TEST_F(TimerControllerTest, ClockSetBackCreditsNothingAndDoesNotLowerTheMark) {
    AddInfo("shovel", 600, true, {"AddShovel"}, 0, true);
    TimerController& controller = Start(100);
    Timer& timer = *player.Timers[0];
    const std::int64_t started = now;
    now = started - 1000;
    controller.OnApplicationFocus(true);
    EXPECT_FLOAT_EQ(timer.Time, 100.0f);
    // The mark still stands at the start time, so 50 s are credited. Had it followed the clock
    // back, 1050 s would count and the timer would complete a run.
    now = started + 50;
    controller.OnApplicationFocus(true);
    EXPECT_FLOAT_EQ(timer.Time, 150.0f);
}

TEST_F(TimerControllerTest, RunWithoutLengthIsSkippedUntilItHasOne) {
    const auto broken = AddInfo("broken", 0, true, {"AddPick"}, 0, true);
    const auto boost = AddInfo("ads_x2", 3600, false, {"ResetAdsX2", "AddShovel"});
    // Subtracting 1e-30 from thousands of seconds leaves a float unchanged, so completing such
    // runs one by one would not finish.
    const auto tiny = AddInfo("tiny", 1e-30f, true, {}, 0, true);
    SavedTimer("ads_x2", 10, boost);
    SetBoost();
    // A zero factor gives the boost a run of no length, which must not count as completed although
    // 10 s have elapsed.
    SetTimerFactor("ads_x2", 0.0f);
    TimerController& controller = Start(365 * 24 * 3600);
    EXPECT_EQ(Picks(), 0.0f);
    EXPECT_EQ(Shovels(), 0.0f);
    EXPECT_TRUE(HasBoost());
    EXPECT_EQ(player.Timers.size(), 3u);
    EXPECT_FALSE(Tools::IsTimerCompleted(player, *player.GetTimer("ads_x2", false), true));

    // With the factor gone the run is 3600 s again, and the next frame takes the timer past it.
    player.Multipliers.RemoveMultiplier("test", "ads_x2/timer", "", false);
    controller.Update(3600.0f);
    EXPECT_FALSE(HasBoost());
    EXPECT_EQ(Shovels(), 1.0f);
    EXPECT_EQ(player.GetTimer("ads_x2", false), nullptr);
    EXPECT_NE(player.GetTimer("broken", false), nullptr);
}

TEST_F(TimerControllerTest, CleanUpRemovesFinishedAndMissingEntriesOnly) {
    const auto once = AddInfo("once", 100, false, {"AddPick"});
    const auto twice = AddInfo("twice", 50, false, {"AddPick"});
    AddInfo("shovel", 60, true, {"AddShovel"}, 0, true);
    TimerController& controller = Start(0);
    SavedTimer("once", 0, once);
    // The empty entry sits between two timers that finish in the same frame, so removal is tried
    // on neighbouring entries.
    player.Timers.push_back(nullptr);
    SavedTimer("twice", 0, twice);
    SavedTimer("later", 0, AddInfo("later", 1000, false, {"AddPick"}));
    // The frame leaves 20 s over for "once" and 70 s for "twice", enough for another 50 s run that
    // must not happen. The repeating shovel fits exactly two runs, and "later" stays far from its
    // end.
    controller.Update(120.0f);
    EXPECT_EQ(Picks(), 2.0f);  // each one-shot timer completed once, though credit remained
    EXPECT_EQ(Shovels(), 2.0f);
    std::vector<std::string> left;
    for (const auto& timer : player.Timers) left.push_back(timer ? timer->Id : "(missing)");
    EXPECT_EQ(left, (std::vector<std::string>{"shovel", "later"}));
}

TEST_F(TimerControllerTest, StartBindsSavedTimersAndCreatesOnlyMissingAutoTimers) {
    const auto shovel = AddInfo("shovel", 600, true, {"AddShovel"}, 0, true);
    const auto pick = AddInfo("pick", 600, true, {"AddPick"}, 0, true);
    const auto boost = AddInfo("ads_x2", 3600, false, {"ResetAdsX2"});
    // Saved without a record, so the binding at start has to come from the game data.
    Timer& saved = SavedTimer("pick", 120, nullptr);
    player.LastSaveTimestamp = 0;
    TimerController* controller = TimerController::Create(balance);
    ASSERT_EQ(TimerController::Instance(), controller);
    // The saved timer keeps its place and the created one is appended, although the shovel record
    // comes first in the balance.
    ASSERT_EQ(player.Timers.size(), 2u);
    EXPECT_EQ(&saved, player.Timers[0].get());
    EXPECT_EQ(saved.Info, pick);
    EXPECT_EQ(saved.Time, 120.0f);
    EXPECT_EQ(player.Timers[1]->Id, "shovel");
    EXPECT_EQ(player.Timers[1]->Info, shovel);
    EXPECT_EQ(player.Timers[1]->Time, 0.0f);
    EXPECT_EQ(player.Timers[1]->DurationScale, 1.0f);
    EXPECT_EQ(player.GetTimer("ads_x2", false), nullptr);

    // A second controller is never made: the first is returned and starts nothing again.
    Balance other;
    // A repeated start-up would now see 600 s away and complete a shovel run, so an unchanged
    // purse shows that none took place.
    player.LastSaveTimestamp = now - 600;
    EXPECT_EQ(TimerController::Create(other), controller);
    EXPECT_EQ(Shovels(), 0.0f);
    EXPECT_EQ(player.Timers.size(), 2u);
    TimerController::ResetInstance();
    EXPECT_EQ(TimerController::Instance(), nullptr);
}

TEST_F(TimerControllerTest, StartUpWaitsForThePlayer) {
    AddInfo("shovel", 600, true, {"AddShovel"}, 0, true);
    GameContext::SetPlayerSource(nullptr);
    TimerController& controller = Start(1500);
    // Without a player these 1000 s are lost, not stored: crediting them later as well would make
    // 2500 s, four shovels and 100 s over.
    controller.Update(1000.0f);
    controller.OnApplicationFocus(true);
    EXPECT_TRUE(player.Timers.empty());
    EXPECT_EQ(Shovels(), 0.0f);

    GameContext::SetPlayerSource([this] { return &player; });
    // The first notice with a player does the delayed start-up from its save time, 1500 s ago; the
    // second adds nothing.
    controller.OnApplicationFocus(true);
    controller.OnApplicationFocus(true);
    ASSERT_EQ(player.Timers.size(), 1u);
    EXPECT_EQ(Shovels(), 2.0f);
    EXPECT_FLOAT_EQ(player.Timers[0]->Time, 300.0f);
}

}  // namespace
}  // namespace cv

namespace cv {
namespace {

TEST_F(TimerControllerTest, APlayerHandedOverDuringTheRunGetsItsTimers) {
    AddInfo("shovel", 600.0f, true, {"AddShovel"}, 0.0f, true);
    // The controller first settles on the fixture's player, so the change of player happens in the
    // middle of its run.
    TimerController& timers = Start(0);
    ASSERT_NE(player.GetTimer("shovel", false), nullptr);

    // "Start over" after a broken save: a fresh player, last saved a minute ago elsewhere.
    Player fresh;
    fresh.LastSaveTimestamp = now - 60;
    GameContext::SetPlayerSource([&fresh] { return &fresh; });
    timers.Update(0.5f);
    Timer* shovel = fresh.GetTimer("shovel", false);
    ASSERT_NE(shovel, nullptr) << "the AutoCreate timer is made for the new player too";
    EXPECT_NEAR(shovel->Time, 60.5f, 1e-3f) << "its own closed time, then the frame";

    // The lambda holds a reference to the local player, which is gone when TearDown runs, so the
    // source goes back to the fixture's player first.
    GameContext::SetPlayerSource([this] { return &player; });
}

}  // namespace
}  // namespace cv
