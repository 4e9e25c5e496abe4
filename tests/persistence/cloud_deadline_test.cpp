// The cloud client against a service that trickles its answers a byte at a time: every request takes its
// failure path at its deadline, and what reaches the log names neither the host nor its port.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <string>

#include "engine/net/http_client.h"
#include "persistence/cloud/baas_manager.h"
#include "persistence/cloud_test_support.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"
#include "support/slow_http_server.h"

namespace cv {
namespace {

using namespace std::chrono_literals;

class CloudDeadlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        // The client's own 30 s deadline, shortened so the test does not sit it out.
        HttpRequest::SetTimeoutLimitForTesting(1);
    }
    void TearDown() override {
        HttpRequest::SetTimeoutLimitForTesting(0);
        RoutineRunner::Main().Clear();
    }

    test::TestFolder folder;
    PrefsStore prefs{folder / PrefsStore::FileName};
    // A byte every quarter second: well inside any per-read time-out, so only the deadline ends it.
    test::SlowHttpServer server{R"({"user":{"uuid":"u1"},"saves":[]})", 250ms, "application/json"};
    test::CallbackRecorder recorder;
};

TEST_F(CloudDeadlineTest, EveryRequestFailsAtItsDeadlineAndTheLogNamesNoAddress) {
    BaasManagerBuilder builder(test::SettingsFor(server.Url("")), prefs, "device-1");
    const auto manager = recorder.Attach(builder).Build();
    const std::string uuid = manager->User().Uuid().value_or("");
    ASSERT_TRUE(manager->Connect());
    ASSERT_TRUE(manager->LoadFromCloud("player"));
    ASSERT_TRUE(manager->SaveToCloud("player", "{}", 1.0));

    ASSERT_TRUE(test::PumpUntil([&] { return recorder.Events.size() >= 4; }));
    test::PumpFrames(5);
    // Auth fails and reports no save; each save request reports none (in whichever order the
    // three deadlines are seen).
    std::vector<std::string> events = recorder.Events;
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"fail:" + uuid, "save:none", "save:none", "save:none"}));
    EXPECT_EQ(server.Connections(), 3);
    EXPECT_TRUE(server.WaitAllClosed(15s));

    for (const char* request : {"auth", "save/load", "save/save"}) {
        EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                                  std::string("Cloud ") + request + ": no answer (No complete answer within 1 s)"))
            << request;
    }
    EXPECT_FALSE(test::LogMentions("127.0.0.1"));
    EXPECT_FALSE(test::LogMentions(":" + std::to_string(server.Port())));
}

}  // namespace
}  // namespace cv
