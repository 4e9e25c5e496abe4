// The cloud client against a real HTTP server on 127.0.0.1 that answers what each test says.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "persistence/cloud/baas_manager.h"
#include "persistence/cloud/baas_requester.h"
#include "persistence/cloud_test_support.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"
#include "support/local_http_server.h"

namespace cv {
namespace {

using Type = User::UserIdType;

// Sends a BaasManager's requests over real HTTP and checks both ends: what the server received and
// which callbacks the client made. The handlers record each request and answer with the status and
// body set for its path, sharing both with the test under one mutex. The recorder turns callbacks
// into texts such as "success:u1", "fail:" with a uuid, "save:a" or "save:none", so one comparison
// covers their kind, order and number. Answers arrive only while frames are pumped, and the test
// must hold the manager until then, because an answer for a destroyed manager is dropped.
const std::string SlotA = R"({"save_time":"2024-05-01T10:00:00Z","progress":1,"slot":"a","data":"A"})";

// A copy of the parts the tests compare, since the handler's request is only a reference that ends
// with the call.
struct Received {
    std::string Path, Body, Token, ContentType;
};

class CloudManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        for (const char* path : {"/auth", "/save/load", "/save/save"}) {
            server.Put(path, [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(mutex);
                received.push_back({request.path, request.body, request.get_header_value("token"),
                                    request.get_header_value("Content-Type")});
                // Refers into the map, so the lock must be held until the body is copied into the
                // response. A path without an answer gives status 0 and an empty body.
                const auto& [status, body] = answers[request.path];
                response.status = status;
                response.set_content(body, "application/json");
            });
        }
        server.Start();
    }
    // Drops requests still under way, so their routines do not run on in the next test's frames.
    void TearDown() override { RoutineRunner::Main().Clear(); }

    void Answer(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex);
        answers[path] = {status, std::move(body)};
    }
    std::vector<Received> Requests() {
        std::lock_guard lock(mutex);
        return received;
    }

    // With nullopt the manager is still built, but refuses every request. The recorder is attached
    // before Build, so no callback can be missed.
    std::shared_ptr<BaasManager> Manager(std::optional<CloudSettings> settings) {
        BaasManagerBuilder builder(std::move(settings), prefs, "device-1");
        return recorder.Attach(builder).Build();
    }
    std::shared_ptr<BaasManager> Manager() { return Manager(test::SettingsFor(server.Url(""))); }

    // Pumps until `count` events were recorded, then a few frames more so extra ones would show.
    bool WaitForEvents(std::size_t count) {
        const bool reached = test::PumpUntil([&] { return recorder.Events.size() >= count; });
        test::PumpFrames(5);
        return reached;
    }

    test::TestFolder folder;
    PrefsStore prefs{folder / PrefsStore::FileName};
    test::LocalHttpServer server;
    test::CallbackRecorder recorder;
    std::mutex mutex;
    std::map<std::string, std::pair<int, std::string>> answers;
    std::vector<Received> received;
};

TEST_F(CloudManagerTest, TheServerCanRecomputeTheTokenFromExactlyTheBodySent) {
    Answer("/auth", 200, R"({"user":{"uuid":"u1"}})");
    const auto manager = Manager();
    // Taken before Connect, because the answer replaces the user's ids with "u1" and a body built
    // afterwards would differ from the one sent.
    const std::string expectedBody = AuthRequest::Body(manager->User());
    ASSERT_TRUE(manager->Connect());
    // Two events, as an auth answer without slots reports its success and then "save:none".
    ASSERT_TRUE(WaitForEvents(2));

    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Path, "/auth");
    EXPECT_EQ(requests[0].ContentType, "application/json");
    EXPECT_EQ(requests[0].Body, expectedBody);
    // Hashes the salt followed by the bytes as they arrived. Any reformatting of the body between
    // hashing and sending would break this match.
    EXPECT_EQ(requests[0].Token, test::Sha256Hex(test::TestSalt + requests[0].Body));
}

TEST_F(CloudManagerTest, AuthStatus500FailsThenReportsNoSave) {
    // The body alone would be a good answer, so only the status can cause the failure. Neither
    // "u1" nor slot "a" may get through.
    Answer("/auth", 500, R"({"user":{"uuid":"u1"},"saves":[)" + SlotA + "]}");
    const auto manager = Manager();
    const std::string uuid = manager->User().Uuid().value_or("");
    manager->Connect();
    ASSERT_TRUE(WaitForEvents(2));
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"fail:" + uuid, "save:none"}));
}

TEST_F(CloudManagerTest, TheServicesUserReplacesTheIdsAndItsSlotsFollowInOrder) {
    Answer("/auth", 200,
           R"({"user":{"uuid":"u1","google":"g1","provider2":"p2"},"saves":[)" + SlotA + ",null]}");
    const auto manager = Manager();
    manager->Connect();
    ASSERT_TRUE(WaitForEvents(3));
    // The null entry is reported as "save:none" in its place in the list, but adds nothing to
    // recorder.Saves, which holds one save.
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"success:u1", "save:a", "save:none"}));
    const User::IdList expected = {{Type::Uuid, "u1"}, {Type::Google, "g1"}, {Type::Provider2, "p2"}};
    EXPECT_EQ(manager->User().UserIds, expected);
    ASSERT_EQ(recorder.Saves.size(), 1u);
    EXPECT_EQ(recorder.Saves[0].Data, "A");

    // The device id is no longer sent.
    manager->Connect();
    // The recorder was not cleared, so the second Connect's three events bring the total to 6.
    ASSERT_TRUE(WaitForEvents(6));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Body, R"({"uuid": "u1","google": "g1","provider2": "p2"})");
}

TEST_F(CloudManagerTest, AnEmptySavesListIsReportedAsNoSaveOnce) {
    Answer("/save/load", 200, R"({"saves":[]})");
    const auto manager = Manager();
    ASSERT_TRUE(manager->LoadFromCloud("player"));
    ASSERT_TRUE(WaitForEvents(1));
    // WaitForEvents pumps on after the first event, so a second "save:none" for the same answer
    // would be seen here.
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"save:none"}));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Body, SaveRequest::LoadBody(manager->User().Uuid().value_or(""), "player"));
}

TEST_F(CloudManagerTest, UploadsAreSentAsSaveSaveAndTheirAnswerIsReported) {
    Answer("/save/save", 200, R"({"saves":[)" + SlotA + "]}");
    const auto manager = Manager();
    ASSERT_TRUE(manager->SaveToCloud("a", "A", 2.0));
    ASSERT_TRUE(WaitForEvents(1));
    // The slot in an upload's answer goes through the same callback as one that was asked for.
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"save:a"}));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Body, SaveRequest::SaveBody({manager->User().Uuid().value_or(""), "a", "A", 2.0}));
}

TEST_F(CloudManagerTest, MalformedAnswersTakeTheFailurePath) {
    // In turn: no JSON, a uuid that is a number, "saves" as text, and a slot without data or
    // progress. For the load request the second one fails because it has no "saves" at all.
    const std::string bodies[] = {"not json at all", R"({"user":{"uuid":5}})", R"({"saves":"a"})",
                                  R"({"saves":[{"slot":"a"}]})"};
    for (const std::string& body : bodies) {
        // The counts below start from zero for each body.
        recorder.Events.clear();
        Answer("/auth", 200, body);
        Answer("/save/load", 200, body);
        const auto manager = Manager();
        const std::string uuid = manager->User().Uuid().value_or("");
        manager->Connect();
        // The load is sent only after both auth events are in. Sent together, the two answers
        // could arrive in either order and the comparison would not be stable.
        ASSERT_TRUE(WaitForEvents(2)) << body;
        manager->LoadFromCloud("");
        ASSERT_TRUE(WaitForEvents(3)) << body;
        EXPECT_EQ(recorder.Events, (std::vector<std::string>{"fail:" + uuid, "save:none", "save:none"}))
            << body;
    }
}

TEST_F(CloudManagerTest, NoServiceAtTheAddressTakesTheFailurePath) {
    // The fixture's server runs on another port, so nothing answers here and the request ends
    // without any status.
    const auto manager =
        Manager(test::SettingsFor("http://127.0.0.1:" + std::to_string(test::UnusedLocalPort())));
    const std::string uuid = manager->User().Uuid().value_or("");
    manager->Connect();
    ASSERT_TRUE(WaitForEvents(2));
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"fail:" + uuid, "save:none"}));
}

TEST_F(CloudManagerTest, WithoutSettingsNothingIsSentAndEveryRequestFailsAtOnce) {
    const auto manager = Manager(std::nullopt);
    EXPECT_FALSE(manager->User().Uuid());
    EXPECT_FALSE(prefs.HasKey(test::TestUuidKey));  // no settings: the preferences are left alone
    EXPECT_FALSE(manager->Connect());
    EXPECT_FALSE(manager->LoadFromCloud("player"));
    EXPECT_FALSE(manager->SaveToCloud("player", "{}", 1.0));
    // No frame was pumped, so the callbacks ran inside the calls themselves. Connect gives two
    // events and the other two calls one each, 4 in all; "fail:" ends at the colon because there
    // is no uuid.
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"fail:", "save:none", "save:none", "save:none"}));
}

TEST_F(CloudManagerTest, AllRequestsRunOnOneKeptRequester) {
    Answer("/auth", 200, R"({"user":{"uuid":"u1"}})");
    const auto manager = Manager();
    manager->Connect();
    // Sent while the auth request may still be running, so a requester made for each request would
    // show as a second node. Auth gives two events and the load one, hence 3.
    manager->LoadFromCloud("");
    ASSERT_TRUE(WaitForEvents(3));
    Scene& kept = SceneManager::Main().KeptScene();
    int requesters = 0;
    // Goes through all roots of the kept scene, which other tests may have used before; even then
    // there must be exactly one.
    for (Node* root : kept.Roots()) requesters += root->Name() == BaasRequester::NodeName ? 1 : 0;
    EXPECT_EQ(requesters, 1);
}

TEST_F(CloudManagerTest, AnAnswerForAManagerThatIsGoneIsDropped) {
    Answer("/auth", 200, R"({"user":{"uuid":"u1"}})");
    auto manager = Manager();
    manager->Connect();
    // No frame runs between Connect and this reset, so the answer cannot have been handed over
    // yet.
    manager.reset();
    // Waits for the routine to end instead of for events, as none are expected.
    ASSERT_TRUE(test::PumpUntil([&] { return RoutineRunner::Main().RunningCount() == 0; }));
    EXPECT_TRUE(recorder.Events.empty());
}

TEST_F(CloudManagerTest, AnswersAreLoggedCutShortAndTheSaltNeverIs) {
    // The answer is valid and auth succeeds; only its 50000-character id makes it too long to log
    // whole.
    const std::string flood(50000, 'z');
    Answer("/auth", 200, R"({"user":{"uuid":"u1","google":")" + flood + R"("}})");
    const auto manager = Manager();
    manager->Connect();
    ASSERT_TRUE(WaitForEvents(2));
    bool logged = false;
    for (const LogLine& line : Log::History()) {
        if (line.Text.find("zzzz") == std::string::npos) continue;
        logged = true;
        // The 200 characters on top leave room for the words the log line puts around the cut
        // answer.
        EXPECT_LT(line.Text.size(), BaseRequest::MaxLoggedAnswer + 200);
    }
    // Without this the loop would also pass if the answer had not been logged at all.
    EXPECT_TRUE(logged);
    EXPECT_FALSE(test::LogMentions(test::TestSalt));
    EXPECT_FALSE(test::LogMentions(Requests().at(0).Token));
}

}  // namespace
}  // namespace cv
