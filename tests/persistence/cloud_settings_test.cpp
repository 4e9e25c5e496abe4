#include "persistence/cloud/cloud_settings.h"

#include <gtest/gtest.h>

#include "persistence/cloud_test_support.h"
#include "persistence/test_folder.h"

namespace cv {
namespace {

const std::string GoodUrl = "https://saves.example.org/api";

class CloudSettingsTest : public ::testing::Test {
  protected:
    void WriteFile(const std::string& text) { test::WriteBytes(folder / CloudSettings::FileName, text); }

    test::TestFolder folder;
    test::EnvGuard url{CloudSettings::UrlVariable, std::nullopt};
    test::EnvGuard salt{CloudSettings::SaltVariable, std::nullopt};
    test::EnvGuard key{CloudSettings::UuidKeyVariable, std::nullopt};
};

TEST_F(CloudSettingsTest, EnvironmentWinsAndTheFileFillsInTheRest) {
    setenv(CloudSettings::UrlVariable, "http://127.0.0.1:8787/", 1);
    WriteFile(R"({"url": "https://ignored.example.org", "salt": "0123456789abcdef", "uuid_key": ")" +
              std::string(test::TestUuidKey) + R"("})");
    std::string error;
    const auto settings = CloudSettings::Load(folder.Path(), error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->BaseUrl, "http://127.0.0.1:8787");  // the trailing "/" is the request's own
    EXPECT_EQ(settings->Salt, "0123456789abcdef");
    EXPECT_EQ(settings->UuidKey, test::TestUuidKey);
}

TEST_F(CloudSettingsTest, MissingSettingsNameWhatIsMissingAndWhere) {
    setenv(CloudSettings::SaltVariable, test::TestSalt, 1);
    std::string error;
    EXPECT_FALSE(CloudSettings::Load(folder.Path(), error));
    EXPECT_NE(error.find(CloudSettings::UrlVariable), std::string::npos) << error;
    EXPECT_NE(error.find(CloudSettings::UuidKeyVariable), std::string::npos) << error;
    EXPECT_EQ(error.find(CloudSettings::SaltVariable), std::string::npos) << error;
    EXPECT_NE(error.find((folder / CloudSettings::FileName).string()), std::string::npos) << error;
    EXPECT_EQ(error.find(test::TestSalt), std::string::npos);
}

TEST_F(CloudSettingsTest, UnreadableFilesAreRefusedWithTheirName) {
    for (const std::string text : {"not json", "[1, 2]", R"({"salt": 12})"}) {
        WriteFile(text);
        std::string error;
        EXPECT_FALSE(CloudSettings::Load(folder.Path(), error)) << text;
        EXPECT_NE(error.find(CloudSettings::FileName), std::string::npos) << error;
    }
}

struct ValueCase {
    const char* name;
    std::string url;
    std::string salt;
    std::string uuidKey;
    bool ok;
};

class CloudSettingsValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CloudSettingsValueTest, OnlyUsableValuesPassAndTheSaltIsNeverQuoted) {
    const ValueCase& c = GetParam();
    std::string error;
    const auto settings = CloudSettings::Make(c.url, c.salt, c.uuidKey, error);
    EXPECT_EQ(settings.has_value(), c.ok) << error;
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (!c.salt.empty()) {
        EXPECT_EQ(error.find(c.salt), std::string::npos) << error;
    }
}

const std::string Key = test::TestUuidKey;
const std::string Salt = test::TestSalt;

INSTANTIATE_TEST_SUITE_P(
    Values, CloudSettingsValueTest,
    ::testing::Values(ValueCase{"Https", GoodUrl, Salt, Key, true},
                      ValueCase{"HttpLoopback", "http://127.0.0.1:9000", Salt, Key, true},
                      ValueCase{"HttpLocalhost", "http://LocalHost:9000/x", Salt, Key, true},
                      ValueCase{"HttpElsewhere", "http://saves.example.org", Salt, Key, false},
                      ValueCase{"HttpLookalikeHost", "http://127.0.0.1.example.org", Salt, Key, false},
                      ValueCase{"OtherScheme", "ftp://127.0.0.1", Salt, Key, false},
                      ValueCase{"Query", GoodUrl + "?a=1", Salt, Key, false},
                      ValueCase{"NoUrl", "", Salt, Key, false},
                      ValueCase{"Salt15", GoodUrl, Salt.substr(1), Key, false},
                      ValueCase{"Salt17", GoodUrl, Salt + "x", Key, false},
                      // Sixteen characters, more bytes: the count is of characters.
                      ValueCase{"SaltNonAscii16", GoodUrl, "\xC3\xA9" + Salt.substr(1), Key, true},
                      ValueCase{"SaltNotUtf8", GoodUrl, "\xFF" + Salt.substr(1), Key, false},
                      ValueCase{"NoSalt", GoodUrl, "", Key, false},
                      ValueCase{"Key33", GoodUrl, Salt, Key.substr(1), false},
                      ValueCase{"Key35", GoodUrl, Salt, Key + "C", false},
                      ValueCase{"KeyWithHyphen", GoodUrl, Salt, "-" + Key.substr(1), false},
                      ValueCase{"NoKey", GoodUrl, Salt, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cv
