#include <gtest/gtest.h>

#include "persistence/cloud/user.h"
#include "persistence/cloud_test_support.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

using Type = User::UserIdType;

class CloudUserTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }
    test::TestFolder folder;
};

TEST_F(CloudUserTest, FirstStartMakesAUuidStoresItAndTheNextStartSendsTheSame) {
    std::string first;
    {
        PrefsStore prefs(File());
        const User user(prefs, test::TestUuidKey, "device-1");
        ASSERT_EQ(user.UserIds.size(), 2u);
        EXPECT_EQ(user.UserIds[0].first, Type::Uuid);
        EXPECT_EQ(user.UserIds[1], std::make_pair(Type::Device_id, std::string("device-1")));
        first = user.Uuid().value_or("");
        EXPECT_TRUE(IsUuidText(first)) << first;
    }
    // A fresh store reads the file: the uuid reached storage, not only memory.
    EXPECT_EQ(PrefsStore(File()).GetString(test::TestUuidKey), first);
    PrefsStore prefs(File());
    EXPECT_EQ(User(prefs, test::TestUuidKey, "device-1").Uuid(), first);
}

TEST_F(CloudUserTest, AStoredUuidIsKeptWhateverItsForm) {
    PrefsStore prefs(File());
    prefs.SetString(test::TestUuidKey, "legacy-id");
    EXPECT_EQ(User(prefs, test::TestUuidKey, "d").Uuid(), "legacy-id");
}

TEST_F(CloudUserTest, SetIdReplacesInPlaceOrAppends) {
    PrefsStore prefs(File());
    User user(prefs, test::TestUuidKey, "old-device");
    user.SetId(Type::Device_id, "new-device");
    user.SetId(Type::Google, "g");
    ASSERT_EQ(user.UserIds.size(), 3u);
    EXPECT_EQ(user.UserIds[1], std::make_pair(Type::Device_id, std::string("new-device")));
    EXPECT_EQ(user.UserIds[2], std::make_pair(Type::Google, std::string("g")));
}

TEST(CloudUserUpdate, AnAnswerWithoutAUsableUuidChangesNothing) {
    User::UserJson noUuid;
    noUuid.google = "g1";
    User::UserJson emptyUuid;
    emptyUuid.uuid = "";
    for (const std::optional<User::UserJson>& json :
         {std::optional<User::UserJson>(), std::optional(noUuid), std::optional(emptyUuid)}) {
        User user;
        user.SetId(Type::Uuid, "mine");
        user.SetId(Type::Device_id, "d");
        const User::IdList before = user.UserIds;
        EXPECT_FALSE(user.UpdateFromJson(json));
        EXPECT_EQ(user.UserIds, before);
    }
}

TEST(CloudUserUpdate, TheIdsBecomeExactlyTheServicesInTheFixedOrder) {
    User user;
    user.SetId(Type::Uuid, "mine");
    user.SetId(Type::Device_id, "d");

    User::UserJson json;
    json.uuid = "u1";
    json.provider2 = "p2";
    json.google = "g1";
    json.icloud = "";  // empty ids are not kept
    ASSERT_TRUE(user.UpdateFromJson(json));
    const User::IdList expected = {{Type::Uuid, "u1"}, {Type::Google, "g1"}, {Type::Provider2, "p2"}};
    EXPECT_EQ(user.UserIds, expected);  // the device id is no longer sent

    User::UserJson all{"u", "d", "ga", "id", "go", "ic", "p1", "p2"};
    ASSERT_TRUE(user.UpdateFromJson(all));
    std::vector<std::string> keys;
    for (const auto& [type, id] : user.UserIds) keys.emplace_back(User::KeyOf(type));
    EXPECT_EQ(keys, (std::vector<std::string>{"uuid", "device_id", "gaid", "idfa", "google", "icloud",
                                              "provider1", "provider2"}));
}

}  // namespace
}  // namespace cv
