/*
 * Tests the bridge that adds to the player's statistics and reports them to an analytics service.
 * The fixture supplies the clock, a fake video service and a recorder, and Start hands over a
 * prepared player through the save controller before it installs the bridge. A session begins in
 * an Update once the video service is initialised and a player is loaded; from then on play time
 * is reported in steps of five seconds. Counters and spending are reported without waiting for a
 * session. The controllers are shared by the whole process, so they are reset both before and
 * after a test.
 */
#include "shell/analytics_controller.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"
#include "persistence/save_controller.h"
#include "persistence/test_folder.h"
#include "shell/ads_controller.h"
#include "shell/ads_test_doubles.h"
#include "shell/analytics_local_service.h"
#include "shell/singleton_utility.h"

namespace cv {
namespace {

using Calls = std::vector<std::string>;

// Hands the save controller a player prepared by the test.
class HandOverConnector : public SaveConnector {
  public:
    explicit HandOverConnector(std::unique_ptr<Player> player) : player(std::move(player)) {}
    // Delivers the player within the call, so no test has to wait for loading. The player is moved
    // out, which means a second Init would hand over null. A null player still returns true; one
    // test uses that for a save that could not be read.
    bool Init(const std::string&, OnUpdated onUpdated) override {
        onUpdated(std::move(player));
        return true;
    }
    bool Save(const Player&) override { return true; }

  private:
    std::unique_ptr<Player> player;
};

constexpr std::int64_t Day = 86400;

class AnalyticsControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        SingletonUtility::Reset();
        GameContext::Reset();
        SaveController::ResetInstance();
        AnalyticsController::ResetInstance();
        AdsController::ResetInstance();
        // The clock reads the fixture's now, so a test moves time by changing that field. It
        // captures this, which is why TearDown has to take it away again.
        SaveController::SetClock([this] { return now; });
        auto video = std::make_unique<test::FakeVideoService>();
        // Ownership goes to the AdsController below; this pointer is for steering the fake and is
        // good until that controller is reset. The fake starts uninitialised, so no session begins
        // until a test calls Initialise.
        ads = video.get();
        AdsController::Install(std::move(video));
    }
    void TearDown() override {
        AnalyticsController::ResetInstance();
        AdsController::ResetInstance();
        SaveController::ResetInstance();
        SaveController::SetClock({});
        GameContext::Reset();
        SingletonUtility::Reset();
    }

    // The save controller with the given player, and the analytics bridge on a recording service.
    AnalyticsController* Start(std::unique_ptr<Player> p) {
        // Taken before the move, since the save controller receives the player. Stays null when
        // the test starts without one.
        player = p.get();
        SaveController::CreateInstance(std::make_unique<HandOverConnector>(std::move(p)), "user");
        auto recorder = std::make_unique<test::FakeAnalyticsService>();
        service = recorder.get();
        return AnalyticsController::Install(std::move(recorder));
    }
    AnalyticsController* StartNew() { return Start(std::make_unique<Player>()); }

    test::TestFolder folder;
    // Declared after folder because it reads the folder's path; members are built in this order
    // and destroyed in reverse, so the guard is gone before the folder is.
    test::EnvGuard dataDir{"CAT_VILLAGE_DATA_DIR", folder.Path().string()};
    std::int64_t now = 1700000000;
    test::FakeVideoService* ads = nullptr;
    test::FakeAnalyticsService* service = nullptr;
    Player* player = nullptr;
};

TEST_F(AnalyticsControllerTest, FirstRunStartsSessionOneOnceTheAdsServiceIsReady) {
    AnalyticsController* analytics = StartNew();
    // Three seconds without a ready service leave no trace, not even the first save time.
    for (int i = 0; i < 3; ++i) analytics->Update(1.0f);
    EXPECT_FALSE(analytics->IsStarted());
    EXPECT_TRUE(service->calls.empty());
    EXPECT_EQ(player->FirstSaveTimestamp, 0);

    ads->Initialise();
    analytics->Update(0.016f);
    EXPECT_TRUE(analytics->IsStarted());
    EXPECT_EQ(player->FirstSaveTimestamp, now);
    // The first report comes with the start itself and not five seconds later: the lifetime goes
    // from 0 to 5. The day count is 0 because the first save time has just been set to now.
    EXPECT_EQ(service->calls,
              (Calls{"property session = 1 (int)", "game_start", "property player_lifetime = 5 (float)",
                     "property playing_days = 0 (int)"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Session #1 is started"));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "session = 1 is not logged actually"));
    EXPECT_EQ(player->GetStat("session"), 1.0f);

    analytics->Update(0.016f);
    EXPECT_EQ(player->GetStat("session"), 1.0f);  // once per run
}

TEST_F(AnalyticsControllerTest, ALaterSessionCountsOnAndMeasuresWholeDays) {
    auto p = std::make_unique<Player>();
    // Three and a half days ago, to show that part of a day is dropped: playing_days is 3. The
    // session goes from 3 to 4 and the lifetime from 600 to 605.
    p->FirstSaveTimestamp = now - 3 * Day - Day / 2;
    p->Stat("session", 3);
    p->Stat("player_lifetime", 600);
    ads->Initialise();  // ready before the bridge listens: it still learns of it
    AnalyticsController* analytics = Start(std::move(p));
    analytics->Update(0.016f);
    // A first save time that is already there must be kept, or the day count would start again
    // with every session.
    EXPECT_EQ(player->FirstSaveTimestamp, now - 3 * Day - Day / 2);
    EXPECT_EQ(service->calls,
              (Calls{"property session = 4 (int)", "game_start", "property player_lifetime = 605 (float)",
                     "property playing_days = 3 (int)"}));
    EXPECT_TRUE(Log::Contains("Session #4 is started"));
}

TEST_F(AnalyticsControllerTest, ThePlayTimeIsReportedEveryFiveSeconds) {
    ads->Initialise();
    AnalyticsController* analytics = StartNew();
    analytics->Update(0.016f);
    // Drops the lines sent at the start, but the statistic keeps its first 5, from which the table
    // goes on.
    service->calls.clear();
    const struct {
        float dt;
        float lifetime;  // the statistic afterwards
    } steps[] = {{2, 5}, {2, 5}, {1, 10}, {4.9f, 10}, {0.1f, 15}, {12, 20}, {2.9f, 20}, {0.1f, 25}};
    for (const auto& step : steps) {
        // The cast drops the fraction, so 4.9 moves the clock by 4 s. That does no harm here, as
        // the clock serves the day count and the play time comes from the step.
        now += static_cast<std::int64_t>(step.dt);
        analytics->Update(step.dt);
        EXPECT_FLOAT_EQ(player->GetStat("player_lifetime"), step.lifetime) << "after " << step.dt;
    }
    EXPECT_EQ(service->calls.size(), 2u * 4u);  // lifetime and days, four times
}

TEST_F(AnalyticsControllerTest, ANeverReadyServiceMeansNoSession) {
    AnalyticsController* analytics = StartNew();
    // Long enough for twenty reports, had a session begun.
    for (int i = 0; i < 100; ++i) analytics->Update(1.0f);
    EXPECT_FALSE(analytics->IsStarted());
    EXPECT_TRUE(service->calls.empty());
    EXPECT_EQ(player->GetStat("session"), 0.0f);
    EXPECT_EQ(player->FirstSaveTimestamp, 0);
}

TEST_F(AnalyticsControllerTest, SpendHardCountsTheItemTheSpendAndTheBalance) {
    auto p = std::make_unique<Player>();
    p->Stat("player_money_hard_spend", 20);
    // The balance goes out as an int with its fraction cut off, so 77.9 is reported as 77 and not
    // 78.
    p->Wallet.Add("gem", 77.9f);
    AnalyticsController* analytics = Start(std::move(p));
    for (int i = 0; i < 3; ++i) analytics->SpendHard(50, "shop");
    EXPECT_EQ(player->GetStat("m_shop_count"), 3.0f);
    EXPECT_EQ(player->GetStat("m_shop_spend"), 150.0f);
    EXPECT_EQ(player->GetStat("player_money_hard_spend"), 170.0f);
    // Four lines for each of the three spends: the item's count, the item's spend, the total spend
    // and the balance. The total goes on from the saved 20, so 20 + 3 * 50 = 170.
    EXPECT_EQ(service->calls.size(), 12u);
    // The balance is still 77 after 150 was spent: SpendHard reports the wallet and does not take
    // the price from it.
    EXPECT_EQ((Calls(service->calls.end() - 4, service->calls.end())),
              (Calls{"property m_shop_count = 3 (float)", "property m_shop_spend = 150 (float)",
                     "property player_money_hard_spend = 170 (float)", "hard 77"}));
}

TEST_F(AnalyticsControllerTest, AddRaisesTheStatisticAndReportsItsTotal) {
    AnalyticsController* analytics = StartNew();
    analytics->Add("m_lvls_upgraded", 1);
    analytics->Add("M_Lvls_Upgraded", 2);   // one counter, whatever the letter case
    analytics->Add("m_lvls_upgraded", -4);  // counters only grow
    // 1 + 2 + 4 = 7: the minus sign is dropped, the amount is not. The service is sent the name in
    // the caller's spelling, while the statistic is found whatever the case.
    EXPECT_EQ(player->GetStat("m_lvls_upgraded"), 7.0f);
    EXPECT_EQ(service->calls,
              (Calls{"property m_lvls_upgraded = 1 (float)", "property M_Lvls_Upgraded = 3 (float)",
                     "property m_lvls_upgraded = 7 (float)"}));
    EXPECT_TRUE(Log::Contains("m_lvls_upgraded = 7 is not logged actually"));
}

TEST_F(AnalyticsControllerTest, TheEconomysCountersGoThroughTheBridge) {
    StartNew();
    GameContext::AnalyticsCounter("m_quest_complete", 1);
    EXPECT_EQ(service->calls, (Calls{"property m_quest_complete = 1 (float)"}));
    EXPECT_EQ(player->GetStat("m_quest_complete"), 1.0f);

    // Resetting the bridge also ends its hold on GameContext's counter. The service pointer is not
    // used after this, because the recorder belonged to the bridge.
    AnalyticsController::ResetInstance();
    GameContext::AnalyticsCounter("m_quest_complete", 1);  // without the bridge: counted only
    EXPECT_EQ(player->GetStat("m_quest_complete"), 2.0f);
}

TEST_F(AnalyticsControllerTest, PropertiesAndLogLines) {
    AnalyticsController* analytics = StartNew();
    analytics->SetProperty("player_location", std::string("village_1"));
    analytics->SetProperty("m_buildings", 12);
    // Goes to the log alone, so the service still has just the two property lines.
    analytics->Log("hello");
    EXPECT_EQ(service->calls,
              (Calls{"property player_location = village_1 (text)", "property m_buildings = 12 (int)"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "player_location = village_1 is not logged actually"));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "AnalyticsController: hello"));
}

TEST_F(AnalyticsControllerTest, WithoutALoadedPlayerNothingIsCounted) {
    AnalyticsController* analytics = Start(nullptr);  // the save could not be read
    ads->Initialise();
    // The video service is ready and time passes, so the missing player is the one thing that
    // holds the session back.
    analytics->Update(1.0f);
    analytics->Add("m_lvls_upgraded", 1);
    analytics->SpendHard(5, "shop");
    EXPECT_FALSE(analytics->IsStarted());
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(AnalyticsControllerTest, MadeFromScratchWithTheLocalRecorderButNotWhileQuitting) {
    // Start is not used here because it would install a recorder; Instance has to find no bridge
    // and build one itself.
    SaveController::CreateInstance(std::make_unique<HandOverConnector>(std::make_unique<Player>()), "user");
    AnalyticsController* made = AnalyticsController::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(AnalyticsController::Instance(), made);
    auto* local = dynamic_cast<LocalAnalyticsService*>(&made->Service());
    ASSERT_NE(local, nullptr);
    // The default file lies in the data folder, which the fixture's environment variable has
    // turned to the test folder.
    EXPECT_EQ(local->File(), folder / LocalAnalyticsService::FileName);
    EXPECT_TRUE(Log::Contains("AnalyticsController instanced from scratch."));

    // The bridge made above has to go first, so that the last check is about making a new one
    // after the quit mark.
    AnalyticsController::ResetInstance();
    SingletonUtility::MarkApplicationQuit();
    EXPECT_EQ(AnalyticsController::Instance(), nullptr);
}

}  // namespace
}  // namespace cv
