// The cloud save connector against a local server that plays the service.
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "persistence/cloud/server_save_connector.h"
#include "persistence/cloud_test_support.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_store.h"
#include "persistence/sample_player.h"
#include "persistence/test_folder.h"
#include "support/local_http_server.h"

namespace cv {
namespace {

using Ordered = nlohmann::ordered_json;

// Runs a ServerSaveConnector against a local HTTP server whose answers each test sets before the
// request goes out. The server's handler stores the body it got and replies with the text kept for
// that path. A test then pumps the main RoutineRunner until no routine is left, and only then
// looks at the players handed over, the log and the stored body. The answers and bodies are shared
// with the handler, so both go through the mutex. Init has to come before Save, because Save
// refuses to send without it.
std::string SavesJson(const std::vector<std::pair<std::string, std::string>>& slots) {
    Ordered saves = Ordered::array();
    for (const auto& [slot, data] : slots)
        saves.push_back(
            {{"save_time", "2024-05-01T10:00:00Z"}, {"progress", 1}, {"slot", slot}, {"data", data}});
    return saves.dump();
}

class CloudConnectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        // Both paths get the same handler, which looks up its reply by request path. A path no
        // test answered replies with an empty body, since operator[] creates the entry.
        for (const char* path : {"/auth", "/save/save"}) {
            server.Put(path, [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(mutex);
                bodies[request.path] = request.body;
                response.set_content(answers[request.path], "application/json");
            });
        }
        server.Start();
    }
    // The main runner is shared by all tests, so a routine left over here would go on into the
    // next one.
    void TearDown() override { RoutineRunner::Main().Clear(); }

    // Replaces the earlier answer for the path, which lets a table test give a new one for each
    // case.
    void Answer(const std::string& path, std::string body) {
        std::lock_guard lock(mutex);
        answers[path] = std::move(body);
    }
    // Returns a copy made under the lock. The text is empty when no request reached the path.
    std::string BodyOf(const std::string& path) {
        std::lock_guard lock(mutex);
        return bodies[path];
    }

    // Runs Init and pumps until the auth answer was handled; the players handed over.
    std::vector<std::unique_ptr<Player>> InitAndWait(ServerSaveConnector& connector, bool expectSent = true) {
        // The callback writes to this local vector, so it must not be called after the return. A
        // test whose later upload might hand over a player passes its own vector to Init instead.
        std::vector<std::unique_ptr<Player>> delivered;
        EXPECT_EQ(
            connector.Init("device-1", [&](std::unique_ptr<Player> p) { delivered.push_back(std::move(p)); }),
            expectSent);
        // Waiting for the runner to be idle, and not for a player, also works for answers that
        // hand over nothing.
        EXPECT_TRUE(test::PumpUntil([] { return RoutineRunner::Main().RunningCount() == 0; }));
        return delivered;
    }

    test::TestFolder folder;
    // The store's file lies in the folder, so the folder is declared first: it exists before the
    // store opens and is destroyed after it.
    PrefsStore prefs{folder / PrefsStore::FileName};
    test::LocalHttpServer server;
    std::mutex mutex;
    std::map<std::string, std::string> answers, bodies;
};

TEST_F(CloudConnectorTest, InitHandsOverOnlyThePlayerSlotDecoded) {
    const auto sample = test::MakeFullPlayer();
    const std::string encoded = EncodePlayer(*sample);
    // The "other" slot comes first and its data "x" is no player, so decoding every slot, or just
    // the first, would show up here.
    Answer("/auth",
           R"({"user":{"uuid":"u1"},"saves":)" + SavesJson({{"other", "x"}, {"player", encoded}}) + "}");
    ServerSaveConnector connector(prefs, test::SettingsFor(server.Url("")));
    const auto delivered = InitAndWait(connector);

    ASSERT_EQ(delivered.size(), 1u);
    test::ExpectSamePlayer(*sample, *delivered[0]);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "OnAuthSuccess uuid: u1"));
    EXPECT_TRUE(Log::Contains("OnSaveReceived for slot other"));
    EXPECT_TRUE(Log::Contains("OnSaveReceived for slot player"));
    // The device id sent is the save controller's user id.
    EXPECT_NE(BodyOf("/auth").find(R"("device_id": "device-1")"), std::string::npos) << BodyOf("/auth");
}

// What the "auth" answer's slots give the game: a readable "player" slot is the player; a user
// with none (a new one, or only an empty slot) gets one new player; a slot that cannot be read
// hands over nothing at all, so a new game never overwrites it at the next upload.
TEST_F(CloudConnectorTest, TheAuthAnswerGivesThePlayerANewPlayerOrNothing) {
    Player stored;
    stored.Guid = "g-cloud";
    stored.LastSaveTimestamp = 77;
    // One row per answer. The word "new" in expectGuid is a marker and not a guid, and a problem
    // of nullopt means that the connector must report none.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> slots;
        const char* expectGuid;  // none: nothing handed over
        std::optional<SaveProblemKind> problem;
    } cases[] = {
        {"a new user", {}, "new", std::nullopt},
        {"only other slots", {{"settings", "{}"}}, "new", std::nullopt},
        {"an empty player slot", {{"player", ""}}, "new", std::nullopt},
        {"a readable player slot", {{"player", EncodePlayer(stored)}}, "g-cloud", std::nullopt},
        {"an empty slot and a readable one", {{"player", ""}, {"player", EncodePlayer(stored)}}, "g-cloud", std::nullopt},
        {"an unreadable player slot", {{"player", "{broken"}}, nullptr, SaveProblemKind::PlayerUnreadable},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the log check after the loop sees the last case alone. The
        // unreadable slot therefore has to stay the last row.
        Log::ClearHistory();
        Answer("/auth", R"({"user":{"uuid":"u1"},"saves":)" + SavesJson(c.slots) + "}");
        // A connector of its own for each case, so no problem reported by an earlier row can be
        // mistaken for this one's.
        ServerSaveConnector connector(prefs, test::SettingsFor(server.Url("")));
        const auto delivered = InitAndWait(connector);
        // Tested before the comparison below, because building a std::string from a null pointer
        // is undefined.
        if (c.expectGuid == nullptr) {
            EXPECT_TRUE(delivered.empty()) << c.name;
        } else {
            ASSERT_EQ(delivered.size(), 1u) << c.name;
            if (std::string(c.expectGuid) == "new") {
                // A new player's guid is not known in advance, so only its length is checked: 32
                // hex digits and 4 hyphens make 36.
                EXPECT_EQ(delivered[0]->Guid.size(), 36u) << c.name;
                EXPECT_FLOAT_EQ(delivered[0]->Wallet.Get("shovel"), 10.0f) << "a new player's starting purse";
            } else {
                EXPECT_EQ(delivered[0]->Guid, c.expectGuid) << c.name;
            }
        }
        // Compares presence first. The kinds are compared only when both sides hold one, so a
        // mismatch fails here without reading an empty optional.
        EXPECT_EQ(connector.Problem().has_value(), c.problem.has_value()) << c.name;
        if (c.problem && connector.Problem()) {
            EXPECT_EQ(connector.Problem()->Kind, *c.problem) << c.name;
        }
    }
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"player\" slot cannot be read"));
}

// After the start, an upload's answer listing an empty "player" slot is no reason to replace what
// is being played.
TEST_F(CloudConnectorTest, AnEmptySlotInAnUploadsAnswerIsNotHandedOver) {
    // With no slots at the start the connector hands over one new player, which is the single
    // delivery counted below. The upload's answer then lists the same kind of empty slot that
    // would have given a new player at the start.
    Answer("/auth", R"({"user":{"uuid":"u1"},"saves":[]})");
    Answer("/save/save", R"({"saves":)" + SavesJson({{"player", ""}}) + "}");
    ServerSaveConnector connector(prefs, test::SettingsFor(server.Url("")));
    std::vector<std::unique_ptr<Player>> delivered;
    ASSERT_TRUE(connector.Init("device-1", [&](std::unique_ptr<Player> p) { delivered.push_back(std::move(p)); }));
    ASSERT_TRUE(test::PumpUntil([] { return RoutineRunner::Main().RunningCount() == 0; }));
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_TRUE(connector.Save(*delivered[0]));
    ASSERT_TRUE(test::PumpUntil([] { return RoutineRunner::Main().RunningCount() == 0; }));
    // Still the one from the start: a second entry would mean the upload's answer had replaced the
    // running game.
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"player\" slot is empty"));
}

TEST_F(CloudConnectorTest, AFailedAuthIsLoggedAndHandsOverNothing) {
    Answer("/auth", "not json");
    ServerSaveConnector connector(prefs, test::SettingsFor(server.Url("")));
    // Init still returns true here, as the request does go out; the failure shows only once the
    // answer is read.
    EXPECT_TRUE(InitAndWait(connector).empty());
    // The manager outlives the failed auth and keeps the uuid it had before, which is the one the
    // log line must name.
    ASSERT_NE(connector.Manager(), nullptr);
    EXPECT_TRUE(
        Log::Contains(LogLevel::Warning, "OnAuthFail uuid: " + connector.Manager()->User().Uuid().value()));
}

TEST_F(CloudConnectorTest, SaveUploadsThePlayerSlotWithTheQuestCountAsProgress) {
    // The auth answer gives the uuid "u1", which the upload has to use in place of the one made
    // locally.
    Answer("/auth", R"({"user":{"uuid":"u1"}})");
    Answer("/save/save", R"({"saves":[]})");
    ServerSaveConnector connector(prefs, test::SettingsFor(server.Url("")));
    InitAndWait(connector);

    const auto player = test::MakeFullPlayer();
    ASSERT_TRUE(connector.Save(*player));
    ASSERT_TRUE(test::PumpUntil([] { return RoutineRunner::Main().RunningCount() == 0; }));
    const Ordered sent = Ordered::parse(BodyOf("/save/save"));
    EXPECT_EQ(sent.at("uuid"), "u1");  // the uuid the service gave back
    EXPECT_EQ(sent.at("slot"), "player");
    EXPECT_EQ(sent.at("data"), EncodePlayer(*player));
    EXPECT_EQ(sent.at("progress").get<double>(), static_cast<double>(player->Quests.size()));
    // Makes the progress check mean something: with no quests, a progress that was never filled in
    // would also compare equal at 0.
    ASSERT_GT(player->Quests.size(), 0u);
}

TEST_F(CloudConnectorTest, WithoutSettingsOneErrorIsLoggedAndNothingIsSent) {
    // The data folder is the test's own, so nothing in the real one can change the result.
    test::EnvGuard dataDir("CAT_VILLAGE_DATA_DIR", folder.Path().string());
    test::EnvGuard url(CloudSettings::UrlVariable, server.Url(""));
    test::EnvGuard salt(CloudSettings::SaltVariable, std::nullopt);
    test::EnvGuard key(CloudSettings::UuidKeyVariable, test::TestUuidKey);

    // Given no settings, the connector looks for them itself. The address and the uuid key are set
    // and the salt is removed, so exactly one is missing.
    ServerSaveConnector connector(prefs);
    EXPECT_TRUE(InitAndWait(connector, false).empty());
    EXPECT_FALSE(connector.Save(*test::MakeFullPlayer()));
    EXPECT_EQ(server.Requests(), 0);

    // Init and Save have both been refused by now, yet the whole history may hold just one error:
    // the second refusal must not log it again.
    int errors = 0;
    for (const LogLine& line : Log::History()) errors += line.Level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, CloudSettings::SaltVariable));
    EXPECT_TRUE(Log::Contains("OnAuthFail uuid: "));
}

TEST_F(CloudConnectorTest, InvalidSettingsAreNeverUsedAndTheirSaltNeverLogged) {
    // 15 characters, one short of the 16 the settings require, so the length alone makes them
    // invalid.
    const std::string badSalt = "only-fifteen-ch";
    ServerSaveConnector connector(prefs, test::SettingsFor(server.Url(""), badSalt));
    EXPECT_TRUE(InitAndWait(connector, false).empty());
    EXPECT_FALSE(connector.Save(*test::MakeFullPlayer()));
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "exactly 16 characters"));
    // The error has to explain the rule without quoting the value that broke it.
    EXPECT_FALSE(test::LogMentions(badSalt));
}

TEST_F(CloudConnectorTest, SaveBeforeInitSendsNothing) {
    // These settings are valid, so the missing Init is the only reason left for Save to refuse.
    ServerSaveConnector connector(prefs, test::SettingsFor(server.Url("")));
    EXPECT_FALSE(connector.Save(*test::MakeFullPlayer()));
    EXPECT_EQ(server.Requests(), 0);
}

}  // namespace
}  // namespace cv
