/*
 * Checks SaveController, the single owner of the running player, from first load to destruction.
 * Creating it runs the connector's Init, which delivers a player through a callback; Update then
 * advances the frame number and the play time, and Save stamps the player and hands it to the
 * connector. Most tests use a recording connector to count the saves, while others run the real
 * preferences file and read it back. The controller, the timers, the shared store and the current
 * player are process-wide state, so the fixture resets them around each test and replaces the
 * clock with a variable.
 */
#include "persistence/save_controller.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"
#include "economy/timer_controller.h"
#include "persistence/game_clock.h"
#include "persistence/install_id.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/test_folder.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

// What a stand-in connector saw; shared with the test because the controller owns the connector.
struct ConnectorLog {
    std::string userId;
    std::vector<std::int64_t> savedTimestamps;
    // Read by Init, which runs while the controller is being created, so this and loadedStamp must
    // be set before WithRecorder is called.
    bool deliver = true;
    bool saveSucceeds = true;
    std::int64_t loadedStamp = 0;  // LastSaveTimestamp of the player Init delivers
    // A copy of the controller's callback, kept so that a test can deliver another player later.
    SaveConnector::OnUpdated onUpdated;
};

// Delivers a small player during Init and notes the stamp of each save instead of storing
// anything. The flags in the log decide whether the load and the saves succeed.
class RecordingConnector : public SaveConnector {
  public:
    explicit RecordingConnector(ConnectorLog& log) : log(log) {}
    bool Init(const std::string& userId, OnUpdated onUpdated) override {
        log.userId = userId;
        log.onUpdated = onUpdated;
        if (!log.deliver) return false;
        auto p = std::make_unique<Player>();
        p->Guid = "recorded";
        p->LastSaveTimestamp = log.loadedStamp;
        // The player arrives before Init returns, so a controller made with this connector is
        // loaded as soon as it exists.
        onUpdated(std::move(p));
        return true;
    }
    bool Save(const Player& player) override {
        // Noted before the result is decided, so a save that reports failure is counted too.
        log.savedTimestamps.push_back(player.LastSaveTimestamp);
        return log.saveSucceeds;
    }

  private:
    // Belongs to the fixture, which outlives the connector: TearDown resets the controller that
    // owns it.
    ConnectorLog& log;
};

class SaveControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        GameContext::Reset();
        SaveController::ResetInstance();
        PrefsStore::SetShared(nullptr);
        // The clock reads the member through this, so a test moves time by assigning to now.
        SaveController::SetClock([this] { return now; });
    }
    void TearDown() override {
        TimerController::ResetInstance();
        SaveController::ResetInstance();
        // The clock function holds a pointer to this fixture and must be removed before the
        // fixture is destroyed.
        SaveController::SetClock({});
        PrefsStore::SetShared(nullptr);
        GameContext::Reset();
    }

    SaveController* WithRecorder(const std::string& userId = "u") {
        return SaveController::CreateInstance(std::make_unique<RecordingConnector>(log), userId);
    }
    std::filesystem::path PrefsFile() const { return folder / PrefsStore::FileName; }
    // Opens the file afresh, so it sees saved text alone; "<absent>" tells a missing key from an
    // empty value.
    std::string StoredText() const { return PrefsStore(PrefsFile()).GetString("player", "<absent>"); }
    // One frame of the app loop.
    void Frame(SaveController* c, float dt) { c->Update(dt, ++frame); }

    // Must stay above dataDir, whose initializer uses the folder's path; members are built in the
    // order they are declared.
    test::TestFolder folder;
    test::EnvGuard dataDir{"CAT_VILLAGE_DATA_DIR", folder.Path().string()};
    std::int64_t now = 1700000000;
    // Frame raises this before passing it on, so the first Update gets 1 and 0 means that the loop
    // has not run.
    std::uint64_t frame = 0;
    ConnectorLog log;
};

TEST_F(SaveControllerTest, FirstUseLoadsAtOnceFromTheDataFolder) {
    // Nothing has been created yet, so this call makes the controller with its default connector
    // and loads the player.
    SaveController* controller = SaveController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(SaveController::Instance(), controller);
    EXPECT_TRUE(controller->IsLoaded());
    ASSERT_NE(controller->Player(), nullptr);
    EXPECT_EQ(GameContext::CurrentPlayer(), controller->Player());
    EXPECT_TRUE(IsUuidText(controller->Player()->Guid));
    // The new player is on disk already, without a save time yet.
    const auto stored = DecodePlayer(StoredText());
    ASSERT_TRUE(stored.Ok()) << stored.Error;
    EXPECT_EQ(stored.Player->Guid, controller->Player()->Guid);
    EXPECT_EQ(stored.Player->LastSaveTimestamp, 0);
    EXPECT_TRUE(std::filesystem::exists(folder / InstallIdFileName));
}

TEST_F(SaveControllerTest, TheUserIdIsThePlayerGuidPreferenceOrTheInstallId) {
    // Creates the id in the data folder first, so the fallback cases have a known value to match.
    const std::string installId = InstallId(folder.Path());
    const struct {
        std::optional<std::string> preference;
        std::string expected;
    } cases[] = {
        {"cloud-user-7", "cloud-user-7"}, {" \t", installId}, {"", installId}, {std::nullopt, installId}};
    for (const auto& c : cases) {
        // A fresh store in each turn, made the shared one because DefaultUserId takes no argument
        // and looks the preference up there. Blank text counts as no preference.
        auto store = std::make_shared<PrefsStore>(PrefsFile());
        if (c.preference)
            store->SetString(SaveController::UserIdKey, *c.preference);
        else
            store->DeleteKey(SaveController::UserIdKey);
        PrefsStore::SetShared(store);
        EXPECT_EQ(SaveController::DefaultUserId(), c.expected) << c.preference.value_or("<absent>");
    }
    WithRecorder("given");
    EXPECT_EQ(log.userId, "given");
}

TEST_F(SaveControllerTest, SavesAtMostOncePerFrameAndNeverInFrameZero) {
    SaveController* c = WithRecorder();
    c->Save();  // frame 0: the loop has not run yet
    EXPECT_TRUE(log.savedTimestamps.empty());

    Frame(c, 0.016f);
    c->Save();
    c->Save();
    // Two calls in one frame gave one stamp. A later frame is needed before another save goes
    // through.
    EXPECT_EQ(log.savedTimestamps, (std::vector<std::int64_t>{now}));
    EXPECT_EQ(c->Player()->LastSaveTimestamp, now);

    now += 5;
    Frame(c, 0.016f);
    c->Save();
    c->OnApplicationFocus(false);  // same frame: no second write
    // The stamps are 1700000000 and 1700000005; losing focus in the same frame added no third.
    EXPECT_EQ(log.savedTimestamps, (std::vector<std::int64_t>{now - 5, now}));
    EXPECT_EQ(c->Player()->LastSaveTimestamp, now);
}

TEST_F(SaveControllerTest, RepeatsTheSaveEveryThirtySeconds) {
    SaveController* c = WithRecorder();
    const struct {
        float dt;
        std::size_t savesAfter;
    } steps[] = {{10, 0},
                 {10, 0},
                 {9.5f, 0},
                 {0.5f, 1},
                 {29, 1},
                 {1, 2},
                 // A stall over several periods saves once and keeps the schedule: next at 180 s.
                 {95, 3},
                 {24, 3},
                 {1, 4}};
    // The running time is 10, 20, 29.5, 30, 59, 60, 155, 179 and 180 s. The step to 155 passes the
    // marks at 90, 120 and 150 but saves once; had the schedule restarted there, the last save
    // would not come until 185.
    for (const auto& step : steps) {
        Frame(c, step.dt);
        EXPECT_EQ(log.savedTimestamps.size(), step.savesAfter) << "at frame " << frame;
    }
}

TEST_F(SaveControllerTest, SavesWhenTheApplicationLosesFocusIsPausedOrDisabled) {
    SaveController* c = WithRecorder();
    const struct {
        const char* name;
        std::function<void(SaveController*)> notice;
        bool saves;
    } cases[] = {
        {"focus lost", [](SaveController* s) { s->OnApplicationFocus(false); }, true},
        {"focus gained", [](SaveController* s) { s->OnApplicationFocus(true); }, false},
        {"paused", [](SaveController* s) { s->OnApplicationPause(true); }, true},
        {"resumed", [](SaveController* s) { s->OnApplicationPause(false); }, false},
        {"disabled", [](SaveController* s) { s->OnDisable(); }, true},
    };
    for (const auto& notice : cases) {
        // Each notice needs a frame of its own, or the limit of one save per frame would swallow
        // it. The five frames add up to 0.08 s, far short of the repeating save.
        Frame(c, 0.016f);
        const auto before = log.savedTimestamps.size();
        notice.notice(c);
        EXPECT_EQ(log.savedTimestamps.size() - before, notice.saves ? 1u : 0u) << notice.name;
    }
}

TEST_F(SaveControllerTest, DestroySavesAndLeavesNoInstance) {
    SaveController* c = WithRecorder();
    // Without a frame the save in Destroy would be ignored, as in frame 0.
    Frame(c, 0.016f);
    SaveController::Destroy();
    EXPECT_EQ(log.savedTimestamps.size(), 1u);
    EXPECT_TRUE(SaveController::IsDestroyed());
    // After Destroy neither Instance nor CreateInstance makes a new controller; both give null
    // until ResetInstance clears the destroyed state.
    EXPECT_EQ(SaveController::Instance(), nullptr);
    EXPECT_EQ(SaveController::CreateInstance(std::make_unique<RecordingConnector>(log), "u"), nullptr);
    EXPECT_EQ(GameContext::CurrentPlayer(), nullptr);

    SaveController::ResetInstance();
    EXPECT_FALSE(SaveController::IsDestroyed());
    EXPECT_NE(WithRecorder(), nullptr);
}

TEST_F(SaveControllerTest, AnUnreadableSaveIsNeverWrittenOver) {
    // Valid JSON with text where a number belongs, so the failure comes from decoding and can name
    // the field, Locations[0].Level.
    const std::string broken = R"({"Guid":"mine","Locations":[{"Level":"three"}]})";
    {
        PrefsStore store(PrefsFile());
        store.SetString("player", broken);
        ASSERT_TRUE(store.Save());
    }
    SaveController* c = SaveController::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsLoaded());
    EXPECT_EQ(c->Player(), nullptr);
    EXPECT_EQ(GameContext::CurrentPlayer(), nullptr);
    // 100 s of play, past the repeat marks at 30, 60 and 90. The calls after it try the other ways
    // to trigger a save.
    for (int i = 0; i < 5; ++i) Frame(c, 20.0f);
    c->Save();
    c->OnApplicationFocus(false);
    c->OnApplicationPause(true);
    c->OnDisable();
    SaveController::Destroy();
    EXPECT_EQ(StoredText(), broken);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, PrefsFile().string()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "key \"player\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Locations[0].Level"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "It was left as it was."));
}

TEST_F(SaveControllerTest, APreferencesFileThatIsNotADatabaseIsNeverWrittenOver) {
    // Begins like a real SQLite header but departs from it at the version digit, so it is not a
    // database.
    const std::string bytes = "SQLite format 2? no: just text\n";
    test::WriteBytes(PrefsFile(), bytes);
    SaveController* c = SaveController::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsLoaded());
    // Goes past the first repeating save at 30 s; Destroy then tries the save on exit.
    Frame(c, 31.0f);
    SaveController::Destroy();
    EXPECT_EQ(test::ReadBytes(PrefsFile()), bytes);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, PrefsFile().string()));
}

TEST_F(SaveControllerTest, AConnectorThatCannotDeliverGetsNoRepeatingSave) {
    log.deliver = false;
    SaveController* c = WithRecorder();
    EXPECT_FALSE(c->IsLoaded());
    Frame(c, 60.0f);
    c->Save();
    EXPECT_TRUE(log.savedTimestamps.empty());
}

TEST_F(SaveControllerTest, AFailedWriteIsReportedAsFailed) {
    log.saveSucceeds = false;
    SaveController* c = WithRecorder();
    Frame(c, 0.016f);
    c->Save();
    EXPECT_TRUE(c->LastSaveFailed());
    // A new frame, so that the save in Destroy is not skipped as a second one in the same frame.
    Frame(c, 0.016f);
    SaveController::Destroy();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "latest progress unsaved"));
}

// A connector may hand over more players after the first (a cloud service answers every upload
// with what it holds). Only one saved later than the running player is taken, into the same
// object, so nothing played since is lost and nobody's pointer goes stale.
TEST_F(SaveControllerTest, ALaterDeliveryIsTakenIntoTheSamePlayerOnlyWhenItWasSavedLater) {
    const struct {
        const char* name;
        std::int64_t savedAt;  // the running player was saved at 5000
        bool taken;
    } cases[] = {{"an echo of the running save", 5000, false},
                 {"an older copy", 4000, false},
                 {"a blank new player", 0, false},
                 {"a copy saved later", 6000, true}};
    for (const auto& c : cases) {
        SaveController::ResetInstance();
        // A new controller for each case. Its Init also replaces log.onUpdated, so the delivery
        // below reaches this controller and not the previous one.
        SaveController* controller = WithRecorder();
        Player* running = controller->Player();
        running->LastSaveTimestamp = 5000;
        running->Wallet.Add("coin", 60.0f);  // played since the last save
        running->Locations.push_back(std::make_unique<Location>());
        running->Locations.back()->Id = "village_1";
        // A plain pointer kept across the delivery, as other code might hold one. It is read again
        // below, which is valid only while the replaced village is kept alive.
        Location* heldByAScreen = running->Locations.back().get();
        int reloads = 0;
        running->OnLocationChanged.Subscribe([&] { ++reloads; });

        auto copy = std::make_unique<Player>();
        copy->Guid = "copy";
        copy->LastSaveTimestamp = c.savedAt;
        copy->Wallet.Add("coin", 5.0f);
        copy->Locations.push_back(std::make_unique<Location>());
        copy->Locations.back()->Id = "village_2";
        // A second delivery, made outside Init. A stamp of 5000 equals the running one and is
        // refused; 6000 is later and is taken.
        log.onUpdated(std::move(copy));

        EXPECT_EQ(controller->Player(), running) << c.name;
        EXPECT_EQ(GameContext::CurrentPlayer(), running) << c.name;
        EXPECT_EQ(running->Guid, c.taken ? "copy" : "recorded") << c.name;
        EXPECT_FLOAT_EQ(running->Wallet.Get("coin"), c.taken ? 5.0f : 60.0f) << c.name;
        // One village in either case: a taken copy replaces the list instead of adding to it.
        ASSERT_EQ(running->Locations.size(), 1u);
        EXPECT_EQ(running->Locations[0]->Id, c.taken ? "village_2" : "village_1") << c.name;
        EXPECT_EQ(heldByAScreen->Id, "village_1") << "the old village stays alive for whoever holds it";
        EXPECT_EQ(reloads, c.taken ? 1 : 0) << "the screens rebuild onto the new records: " << c.name;
    }
}

// The clock set three days back for ten minutes of play, then restored: the stamps the game writes
// never move back, so the next start measures an absence of half a minute, not three days.
TEST_F(SaveControllerTest, AClockSetBackAndRestoredPaysForNoAbsenceThatDidNotHappen) {
    Balance balance;
    auto info = std::make_shared<TimerInfo>();
    info->Id = "shovel";
    info->AutoCreate = true;
    info->IsRepeating = true;
    // A million seconds is more than eleven days, so the timer does not run out even if three days
    // were wrongly added, and Time shows exactly what was counted.
    info->Duration = 1.0e6f;  // long: its elapsed time is the whole story
    balance.Timers.push_back(info);
    const std::int64_t start = now;

    SaveController* first = SaveController::Instance();
    ASSERT_TRUE(first->IsLoaded());
    first->Player()->CurrentLocationId = "village_1";
    first->Player()->Locations.push_back(std::make_unique<Location>());
    first->Player()->Locations.back()->Id = "village_1";
    TimerController::Create(balance);
    Frame(first, 1.0f);
    first->Save();

    // 259200 s back. A stamp taken straight from the device clock would now lie far before the
    // save just made.
    now = start - 3 * 86400;
    // The device clock stands still here, so the play time passed to Update is what moves the game
    // clock: 1 + 600 frames of one second lead to about start + 601.
    for (int second = 0; second < 600; ++second) {
        Frame(first, 1.0f);
        TimerController::Instance()->Update(1.0f);
    }
    // Leaving the village stamps it with the game clock.
    first->Player()->Locations.back()->LastSaveTime = GameContext::GetTimestamp();
    SaveController::Destroy();
    TimerController::ResetInstance();
    {
        const auto stored = DecodePlayer(StoredText());
        ASSERT_TRUE(stored.Ok()) << stored.Error;
        EXPECT_NEAR(static_cast<double>(stored.Player->LastSaveTimestamp), static_cast<double>(start + 601), 1.0);
        EXPECT_NEAR(static_cast<double>(stored.Player->Locations[0]->LastSaveTime), static_cast<double>(start + 601),
                    1.0);
    }

    // The clock is right again, and the player is back 30 s after quitting.
    now = start + 631;
    // Stands for a restart of the program: the next Instance call loads the player from the file.
    SaveController::ResetInstance();
    SaveController* second = SaveController::Instance();
    ASSERT_TRUE(second->IsLoaded());
    const Player& player = *second->Player();
    // start + 631 minus the stamped start + 601 leaves 30. Stamped with the device clock, the
    // village would have been away for three days.
    EXPECT_NEAR(static_cast<double>(SaveController::GetTimestamp() - player.Locations[0]->LastSaveTime), 30.0, 1.0)
        << "the village's absence";
    TimerController::Create(balance);
    // An empty list becomes null, so a missing timer fails the ASSERT instead of being indexed.
    const Timer* shovel = second->Player()->Timers.empty() ? nullptr : second->Player()->Timers[0].get();
    ASSERT_NE(shovel, nullptr);
    // About 601 s played plus 30 s away make 631; counting the clock change would add some 259200.
    EXPECT_NEAR(shovel->Time, 601.0f + 30.0f, 2.0f) << "the timers caught up with 30 s, not three days";
    TimerController::ResetInstance();
}

TEST_F(SaveControllerTest, WhileTheDeviceClockIsBehindTheGameClockGoesOnWithThePlay) {
    log.loadedStamp = now + 1000;  // saved while the clock was ahead
    SaveController* c = WithRecorder();
    EXPECT_EQ(SaveController::GetTimestamp(), now + 1000);
    // Ten half seconds make five whole ones. A clock that cut each step down to whole seconds
    // would stay at now + 1000.
    for (int i = 0; i < 10; ++i) Frame(c, 0.5f);
    EXPECT_EQ(SaveController::GetTimestamp(), now + 1005);
    c->Save();
    EXPECT_EQ(log.savedTimestamps.back(), now + 1005);
    // Once the device clock passes it, the device clock leads again.
    now += 2000;
    Frame(c, 0.5f);
    // now has moved on by 2000 and so lies ahead of the game clock, which had reached 1005 past
    // the old value.
    EXPECT_EQ(SaveController::GetTimestamp(), now);
}

TEST_F(SaveControllerTest, TheClockIsInjectable) {
    // No controller exists here, so the timestamp is the injected clock as it stands and may even
    // drop to 42.
    EXPECT_EQ(SaveController::GetTimestamp(), now);
    now = 42;
    EXPECT_EQ(SaveController::GetTimestamp(), 42);
    SaveController::SetClock({});
    const std::int64_t device = DeviceTimestamp();
    // The two readings may fall on either side of a second's end, hence the tolerance of one.
    EXPECT_LE(std::llabs(SaveController::GetTimestamp() - device), 1);
}

}  // namespace
}  // namespace cv
