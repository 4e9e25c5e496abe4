// The game's cloud connector against the reference service over HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include "cloud_save_service/cloud_save_service.h"
#include "engine/net/http_client.h"
#include "persistence/cloud/server_save_connector.h"
#include "persistence/cloud_test_support.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_store.h"
#include "persistence/sample_player.h"
#include "persistence/test_folder.h"
#include "support/local_http_server.h"

namespace cv {
namespace {

class CloudEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        std::string error;
        ASSERT_TRUE(store.Open(folder / "service.sqlite3", error)) << error;
        service.Mount(server.Raw());
        server.Start();
    }
    void TearDown() override { RoutineRunner::Main().Clear(); }

    static bool Idle() { return RoutineRunner::Main().RunningCount() == 0; }

    // A connector of a game install whose preferences are in `prefsFile`; players it receives go
    // to `delivered`.
    struct Game {
        Game(const std::filesystem::path& prefsFile, const CloudSettings& settings)
            : prefs(prefsFile), connector(prefs, settings) {}
        bool Init() {
            return connector.Init("device",
                                  [this](std::unique_ptr<Player> p) { delivered.push_back(std::move(p)); });
        }
        PrefsStore prefs;
        ServerSaveConnector connector;
        std::vector<std::unique_ptr<Player>> delivered;
    };

    test::TestFolder folder;
    cloud_service::CloudSaveStore store;
    cloud_service::CloudSaveService service{test::TestSalt, store};
    test::LocalHttpServer server;
};

TEST_F(CloudEndToEndTest, ASavedPlayerLoadsBackInAFreshConnectorWithTheSameUuid) {
    const auto player = test::MakeFullPlayer();
    const auto prefsFile = folder / PrefsStore::FileName;
    {
        Game first(prefsFile, test::SettingsFor(server.Url("")));
        ASSERT_TRUE(first.Init());
        ASSERT_TRUE(test::PumpUntil(Idle));
        // A new user has no slots, so it is given a new player.
        ASSERT_EQ(first.delivered.size(), 1u);
        EXPECT_EQ(first.delivered[0]->Guid.size(), 36u);
        ASSERT_TRUE(first.connector.Save(*player));
        ASSERT_TRUE(test::PumpUntil(Idle));
        // The service lists the stored slot in its answer, and the connector hands it over (the
        // save controller decides whether it is newer than what it runs).
        ASSERT_EQ(first.delivered.size(), 2u);
    }
    Game second(prefsFile, test::SettingsFor(server.Url("")));
    ASSERT_TRUE(second.Init());
    ASSERT_TRUE(test::PumpUntil(Idle));
    ASSERT_EQ(second.delivered.size(), 1u);
    EXPECT_EQ(EncodePlayer(*second.delivered[0]), EncodePlayer(*player));
    EXPECT_TRUE(Log::Contains("OnAuthSuccess uuid: " + second.connector.Manager()->User().Uuid().value()));
}

TEST_F(CloudEndToEndTest, AClientWithAnotherSaltIsRefusedAndTakesTheFailurePath) {
    Game game(folder / PrefsStore::FileName, test::SettingsFor(server.Url(""), "another-salt-16c"));
    ASSERT_TRUE(game.Init());
    ASSERT_TRUE(test::PumpUntil(Idle));
    const std::string uuid = game.connector.Manager()->User().Uuid().value();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "OnAuthFail uuid: " + uuid));
    EXPECT_TRUE(Log::Contains("status 403"));
    ASSERT_TRUE(game.connector.Save(*test::MakeFullPlayer()));
    ASSERT_TRUE(test::PumpUntil(Idle));
    EXPECT_TRUE(game.delivered.empty());
    // The service stored neither the user nor the slot.
    EXPECT_FALSE(store.FindUser(uuid));
    EXPECT_FALSE(test::LogMentions("another-salt-16c"));
    EXPECT_FALSE(test::LogMentions(test::TestSalt));
}

TEST_F(CloudEndToEndTest, OversizedBodiesAreRefusedOverHttp) {
    const std::string body(cloud_service::CloudSaveService::MaxBodyBytes + 1, ' ');
    const auto request = HttpRequest::Put(
        server.Url("/save/save"), body,
        {{"Content-Type", "application/json"}, {"token", test::Sha256Hex(test::TestSalt + body)}}, 10);
    ASSERT_TRUE(test::PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->Status(), 413);
}

}  // namespace
}  // namespace cv
