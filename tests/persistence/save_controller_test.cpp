#include "persistence/save_controller.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"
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
    bool deliver = true;
    bool saveSucceeds = true;
    SaveConnector::OnUpdated onUpdated;
};

class RecordingConnector : public SaveConnector {
  public:
    explicit RecordingConnector(ConnectorLog& log) : log(log) {}
    bool Init(const std::string& userId, OnUpdated onUpdated) override {
        log.userId = userId;
        log.onUpdated = onUpdated;
        if (!log.deliver) return false;
        auto p = std::make_unique<Player>();
        p->Guid = "recorded";
        onUpdated(std::move(p));
        return true;
    }
    bool Save(const Player& player) override {
        log.savedTimestamps.push_back(player.LastSaveTimestamp);
        return log.saveSucceeds;
    }

  private:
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
        SaveController::SetClock([this] { return now; });
    }
    void TearDown() override {
        SaveController::ResetInstance();
        SaveController::SetClock({});
        PrefsStore::SetShared(nullptr);
        GameContext::Reset();
    }

    SaveController* WithRecorder(const std::string& userId = "u") {
        return SaveController::CreateInstance(std::make_unique<RecordingConnector>(log), userId);
    }
    std::filesystem::path PrefsFile() const { return folder / PrefsStore::FileName; }
    std::string StoredText() const { return PrefsStore(PrefsFile()).GetString("player", "<absent>"); }
    // One frame of the app loop.
    void Frame(SaveController* c, float dt) { c->Update(dt, ++frame); }

    test::TestFolder folder;
    test::EnvGuard dataDir{"CAT_VILLAGE_DATA_DIR", folder.Path().string()};
    std::int64_t now = 1700000000;
    std::uint64_t frame = 0;
    ConnectorLog log;
};

TEST_F(SaveControllerTest, FirstUseLoadsAtOnceFromTheDataFolder) {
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
    const std::string installId = InstallId(folder.Path());
    const struct {
        std::optional<std::string> preference;
        std::string expected;
    } cases[] = {
        {"cloud-user-7", "cloud-user-7"}, {" \t", installId}, {"", installId}, {std::nullopt, installId}};
    for (const auto& c : cases) {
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
    EXPECT_EQ(log.savedTimestamps, (std::vector<std::int64_t>{now}));
    EXPECT_EQ(c->Player()->LastSaveTimestamp, now);

    now += 5;
    Frame(c, 0.016f);
    c->Save();
    c->OnApplicationFocus(false);  // same frame: no second write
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
        Frame(c, 0.016f);
        const auto before = log.savedTimestamps.size();
        notice.notice(c);
        EXPECT_EQ(log.savedTimestamps.size() - before, notice.saves ? 1u : 0u) << notice.name;
    }
}

TEST_F(SaveControllerTest, DestroySavesAndLeavesNoInstance) {
    SaveController* c = WithRecorder();
    Frame(c, 0.016f);
    SaveController::Destroy();
    EXPECT_EQ(log.savedTimestamps.size(), 1u);
    EXPECT_TRUE(SaveController::IsDestroyed());
    EXPECT_EQ(SaveController::Instance(), nullptr);
    EXPECT_EQ(SaveController::CreateInstance(std::make_unique<RecordingConnector>(log), "u"), nullptr);
    EXPECT_EQ(GameContext::CurrentPlayer(), nullptr);

    SaveController::ResetInstance();
    EXPECT_FALSE(SaveController::IsDestroyed());
    EXPECT_NE(WithRecorder(), nullptr);
}

TEST_F(SaveControllerTest, AnUnreadableSaveIsNeverWrittenOver) {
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
    const std::string bytes = "SQLite format 2? no: just text\n";
    test::WriteBytes(PrefsFile(), bytes);
    SaveController* c = SaveController::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsLoaded());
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
    Frame(c, 0.016f);
    SaveController::Destroy();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "latest progress unsaved"));
}

TEST_F(SaveControllerTest, APlayerReplacedByALaterDeliveryStaysValid) {
    SaveController* c = WithRecorder();
    Player* first = c->Player();
    auto second = std::make_unique<Player>();
    second->Guid = "second";
    log.onUpdated(std::move(second));
    EXPECT_EQ(c->Player()->Guid, "second");
    EXPECT_EQ(GameContext::CurrentPlayer(), c->Player());
    EXPECT_EQ(first->Guid, "recorded");  // still alive for whoever holds it
}

TEST_F(SaveControllerTest, TheClockIsInjectable) {
    EXPECT_EQ(SaveController::GetTimestamp(), now);
    now = 42;
    EXPECT_EQ(SaveController::GetTimestamp(), 42);
    SaveController::SetClock({});
    const std::int64_t device = DeviceTimestamp();
    EXPECT_LE(std::llabs(SaveController::GetTimestamp() - device), 1);
}

}  // namespace
}  // namespace cv
