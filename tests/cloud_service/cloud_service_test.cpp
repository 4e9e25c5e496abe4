// The reference service's answers, called directly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cloud_save_service/cloud_save_service.h"
#include "persistence/cloud/baas_save.h"
#include "persistence/cloud_test_support.h"
#include "persistence/test_folder.h"
#include "persistence/uuid.h"

namespace cv::cloud_service {
namespace {

using Json = nlohmann::json;

// GoogleTest builds a new fixture for each test, so users and slots saved in one test are not seen
// by another.
class CloudServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        std::string error;
        // A fatal failure in SetUp keeps the test body from running against a store that did not
        // open.
        ASSERT_TRUE(store.Open(folder / "cloud.sqlite3", error)) << error;
    }
    // A request signed as the game signs it.
    ServiceAnswer Put(const std::string& path, const std::string& body) {
        // The token is the SHA-256 of the salt followed by the body's exact bytes, so the body
        // must reach the service unchanged. The path is not part of it.
        return service.Handle(path, body, test::Sha256Hex(test::TestSalt + body));
    }
    // A bad status is reported without ending the test, as ASSERT cannot be used in a function
    // that returns a value. The parse does not throw on text that is not JSON but returns a
    // discarded value.
    Json Ok(const std::string& path, const std::string& body) {
        const ServiceAnswer answer = Put(path, body);
        EXPECT_EQ(answer.Status, 200) << path << " " << body << " -> " << answer.Body;
        return Json::parse(answer.Body, nullptr, false);
    }
    // The device id is fixed, so a second call in the same test would give the same user again.
    std::string NewUser() { return Ok("/auth", R"({"device_id":"d0"})")["user"]["uuid"]; }

    // The order matters: the service is built on the store, so the store comes first. Destruction
    // runs backwards, so the store is gone before the folder object is.
    test::TestFolder folder;
    CloudSaveStore store;
    CloudSaveService service{test::TestSalt, store};
};

TEST_F(CloudServiceTest, ANewUserGetsAUuidAndIsKnownAgainByTheirIds) {
    const Json first = Ok("/auth", R"({"device_id":"d1"})");
    const std::string uuid = first["user"]["uuid"];
    EXPECT_TRUE(IsUuidText(uuid)) << uuid;
    EXPECT_EQ(first["user"]["device_id"], "d1");
    EXPECT_EQ(first["user"]["google"], "");
    EXPECT_EQ(first["saves"], Json::array());
    EXPECT_EQ(Ok("/auth", R"({"device_id":"d1"})")["user"]["uuid"], uuid);

    // A uuid the client made itself is taken as given; later ids are merged into the user.
    EXPECT_EQ(Ok("/auth", R"({"uuid":"mine","google":"g"})")["user"]["uuid"], "mine");
    // This request leaves out the google id, so finding "g" still there shows that an absent id
    // does not clear a stored one.
    const Json merged = Ok("/auth", R"({"uuid":"mine","device_id":"d2"})")["user"];
    EXPECT_EQ(merged["google"], "g");
    EXPECT_EQ(merged["device_id"], "d2");
}

TEST_F(CloudServiceTest, StoredSlotsComeBackWhole) {
    const std::string uuid = NewUser();
    // Holds what escaping could damage: quotes, a two-byte UTF-8 letter, a backslash followed by
    // n, and a tab outside the braces. The service has to treat it as plain text and return the
    // same bytes.
    const std::string data = "{\"Guid\":\"\xC3\xA9\\n\"}\t";
    Ok("/save/save", Json({{"uuid", uuid}, {"slot", "player"}, {"data", data}, {"progress", 3.0}}).dump());
    Ok("/save/save", Json({{"uuid", uuid}, {"slot", "extra"}, {"data", "x"}, {"progress", 0.5}}).dump());
    // Saving a slot again replaces it.
    const Json replaced =
        Ok("/save/save", Json({{"uuid", uuid}, {"slot", "extra"}, {"data", "y"}, {"progress", 1}}).dump());
    // Two slots exist by now, yet the answer to a save lists just the one it wrote.
    ASSERT_EQ(replaced["saves"].size(), 1u);
    EXPECT_EQ(replaced["saves"][0]["data"], "y");

    const Json all = Ok("/save/load", Json({{"uuid", uuid}}).dump())["saves"];
    ASSERT_EQ(all.size(), 2u);
    // The player slot was saved first but comes second, so the list is ordered by slot name here,
    // not by time of saving.
    EXPECT_EQ(all[0]["slot"], "extra");
    EXPECT_EQ(all[1]["slot"], "player");
    EXPECT_EQ(all[1]["data"], data);
    EXPECT_EQ(all[1]["progress"], 3.0);
    // The client sent no time; the service adds it, in a form the game's own parser must accept.
    EXPECT_TRUE(Save::ParseTime(all[1]["save_time"].get<std::string>())) << all[1]["save_time"];

    const Json one = Ok("/save/load", Json({{"uuid", uuid}, {"slot", "player"}}).dump())["saves"];
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["slot"], "player");
    // The auth answer lists the slots too.
    EXPECT_EQ(Ok("/auth", Json({{"uuid", uuid}}).dump())["saves"].size(), 2u);
}

TEST_F(CloudServiceTest, RequestsThatAreNotSignedOrNotReadableAreRefused) {
    const std::string uuid = NewUser();
    // A complete, valid save, so in the 403 cases that use it the token is the only thing wrong.
    const std::string save =
        Json({{"uuid", uuid}, {"slot", "player"}, {"data", "d"}, {"progress", 1}}).dump();
    std::string upper = test::Sha256Hex(test::TestSalt + save);
    // The same digest in capitals, to show that the comparison respects case. The cast to unsigned
    // char is needed because toupper is undefined for negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        const char* name;
        std::string path, body, token;
        int status;
    };
    const auto signedBy = [](const std::string& salt, const std::string& body) {
        return test::Sha256Hex(salt + body);
    };
    // Only the 403 rows fill in a token. OtherBody is signed for the body plus one space, so a
    // single extra byte is enough to be refused, and TooLarge is one byte over the limit.
    const Case cases[] = {
        {"OtherSalt", "/save/save", save, signedBy("0123456789abcdef", save), 403},
        {"OtherBody", "/save/save", save, signedBy(test::TestSalt, save + " "), 403},
        {"NoToken", "/save/save", save, "", 403},
        {"UpperCaseToken", "/save/save", save, upper, 403},
        {"NotJson", "/auth", "hello", "", 400},
        {"ArrayBody", "/auth", "[]", "", 400},
        {"IdIsNumber", "/auth", R"({"device_id":5})", "", 400},
        {"InvalidUtf8", "/auth", "{\"device_id\":\"\xFF\"}", "", 400},
        {"LoadWithoutUuid", "/save/load", R"({"slot":"player"})", "", 400},
        {"SaveWithoutData", "/save/save", Json({{"uuid", uuid}, {"slot", "p"}, {"progress", 1}}).dump(), "",
         400},
        {"ProgressIsText", "/save/save",
         Json({{"uuid", uuid}, {"slot", "p"}, {"data", ""}, {"progress", "1"}}).dump(), "", 400},
        {"UnknownUserLoad", "/save/load", R"({"uuid":"nobody"})", "", 404},
        {"UnknownUserSave", "/save/save", R"({"uuid":"nobody","slot":"p","data":"","progress":1})", "", 404},
        {"UnknownPath", "/save/delete", R"({"uuid":"x"})", "", 404},
        {"TooLarge", "/save/save", std::string(CloudSaveService::MaxBodyBytes + 1, ' '), "", 413},
    };
    for (const Case& c : cases) {
        // The other rows get a correct signature for their own body, so their refusal must come
        // from the path or the content and not from the token.
        const std::string token = c.status == 403 ? c.token : signedBy(test::TestSalt, c.body);
        const ServiceAnswer answer = service.Handle(c.path, c.body, token);
        EXPECT_EQ(answer.Status, c.status) << c.name << ": " << answer.Body;
        // Does not throw, so an answer that is not JSON fails the check below with the case's
        // name.
        const Json error = Json::parse(answer.Body, nullptr, false);
        EXPECT_TRUE(error.contains("error")) << c.name << ": " << answer.Body;
    }
    // None of the refused saves was stored.
    EXPECT_EQ(Ok("/save/load", Json({{"uuid", uuid}}).dump())["saves"], Json::array());
}

}  // namespace
}  // namespace cv::cloud_service
