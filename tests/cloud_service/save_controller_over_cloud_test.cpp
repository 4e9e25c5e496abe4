// The save controller running on the cloud connector against the reference service over HTTP on
// 127.0.0.1: a new user gets a player, uploads never take back what was played while they were
// under way, and a stored copy that cannot be read is never overwritten by a new game.
#include <gtest/gtest.h>

#include "cloud_save_service/cloud_save_service.h"
#include "economy/game_context.h"
#include "economy/player.h"
#include "persistence/cloud/server_save_connector.h"
#include "persistence/cloud_test_support.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_store.h"
#include "persistence/save_controller.h"
#include "persistence/test_folder.h"
#include "support/local_http_server.h"

namespace cv {
namespace {

class SaveControllerOverCloudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        std::string error;
        ASSERT_TRUE(store.Open(folder / "service.sqlite3", error)) << error;
        service.Mount(server.Raw());
        server.Start();
        SaveController::ResetInstance();
        GameContext::Reset();
        SaveController::SetClock([this] { return now; });
    }
    void TearDown() override {
        SaveController::ResetInstance();
        SaveController::SetClock({});
        GameContext::Reset();
        RoutineRunner::Main().Clear();
    }

    static bool Idle() { return RoutineRunner::Main().RunningCount() == 0; }

    SaveController* Start() {
        SaveController* controller = SaveController::CreateInstance(
            std::make_unique<ServerSaveConnector>(prefs, test::SettingsFor(server.Url(""))), "device-1");
        EXPECT_TRUE(test::PumpUntil(Idle));
        return controller;
    }
    std::string Uuid(SaveController* controller) const {
        const auto& connector = dynamic_cast<const ServerSaveConnector&>(controller->Connector());
        return connector.Manager()->User().Uuid().value_or("");
    }
    void Frame(SaveController* controller) { controller->Update(1.0f / 60.0f, ++frame); }

    test::TestFolder folder;
    PrefsStore prefs{folder / PrefsStore::FileName};
    cloud_service::CloudSaveStore store;
    cloud_service::CloudSaveService service{test::TestSalt, store};
    test::LocalHttpServer server;
    std::int64_t now = 1'700'000'000;
    std::uint64_t frame = 0;
};

TEST_F(SaveControllerOverCloudTest, ANewCloudUserIsGivenAPlayer) {
    SaveController* controller = Start();
    ASSERT_TRUE(controller->IsLoaded());
    ASSERT_NE(controller->Player(), nullptr);
    EXPECT_EQ(controller->Player()->Guid.size(), 36u);
    EXPECT_FLOAT_EQ(controller->Player()->Wallet.Get("shovel"), 10.0f);
}

// Coins earned while an upload is under way, sixty times over: the answer to each upload is an
// echo of what was sent, never newer than the running player, so not one coin goes back.
TEST_F(SaveControllerOverCloudTest, UploadsNeverTakeBackWhatWasPlayedMeanwhile) {
    SaveController* controller = Start();
    ASSERT_TRUE(controller->IsLoaded());
    Player* running = controller->Player();
    for (int upload = 0; upload < 60; ++upload) {
        now += 30;
        Frame(controller);
        controller->Save();
        running->Wallet.Add("coin", 1.0f);  // while the answer is on its way
        ASSERT_TRUE(test::PumpUntil(Idle)) << "upload " << upload;
    }
    EXPECT_EQ(controller->Player(), running);
    EXPECT_FLOAT_EQ(running->Wallet.Get("coin"), 60.0f);
    // The service holds the last upload (59 coins: the 60th came after it).
    const auto slots = store.Slots(Uuid(controller), std::string("player"));
    ASSERT_EQ(slots.size(), 1u);
    const PlayerDecodeResult stored = DecodePlayer(slots[0].Data);
    ASSERT_TRUE(stored.Ok()) << stored.Error;
    EXPECT_FLOAT_EQ(stored.Player->Wallet.Get("coin"), 59.0f);
    EXPECT_EQ(stored.Player->LastSaveTimestamp, now);
}

TEST_F(SaveControllerOverCloudTest, AStoredCopyThatCannotBeReadIsNeverOverwrittenByANewGame) {
    std::string uuid;
    {
        SaveController* first = Start();
        ASSERT_TRUE(first->IsLoaded());
        uuid = Uuid(first);
        Frame(first);
        first->Save();
        ASSERT_TRUE(test::PumpUntil(Idle));
        SaveController::ResetInstance();
    }
    ASSERT_TRUE(store.PutSlot(uuid, cloud_service::SlotRecord{"player", "{\"Guid\": broken", 1.0, "2024-05-01T10:00:00Z"}));

    SaveController* second = Start();
    EXPECT_FALSE(second->IsLoaded());
    ASSERT_TRUE(second->Problem().has_value());
    EXPECT_EQ(second->Problem()->Kind, SaveProblemKind::PlayerUnreadable);
    for (int i = 0; i < 120; ++i) {
        now += 30;
        Frame(second);
        second->Save();
    }
    ASSERT_TRUE(test::PumpUntil(Idle));
    const auto slots = store.Slots(uuid, std::string("player"));
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].Data, "{\"Guid\": broken");
}

}  // namespace
}  // namespace cv
