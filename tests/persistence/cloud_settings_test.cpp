#include "persistence/cloud/cloud_settings.h"

#include <gtest/gtest.h>

#include <ostream>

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
    const char* refused;  // the setting the error names; none when the values are usable
};

// The case's name, not its bytes, in the test's listing.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

class CloudSettingsValueTest : public ::testing::TestWithParam<ValueCase> {};

// The error goes to the log: it names the setting at fault and quotes no value, since the salt
// is a secret, an address may carry a password and the key is the player's.
TEST_P(CloudSettingsValueTest, OnlyUsableValuesPassAndNoValueIsQuoted) {
    const ValueCase& c = GetParam();
    std::string error;
    const auto settings = CloudSettings::Make(c.url, c.salt, c.uuidKey, error);
    EXPECT_EQ(settings.has_value(), c.refused == nullptr) << error;
    if (c.refused == nullptr) {
        EXPECT_EQ(error, "");
        return;
    }
    EXPECT_NE(error.find(c.refused), std::string::npos) << error;
    for (const std::string& value : {c.url, c.salt, c.uuidKey}) {
        if (!value.empty()) {
            EXPECT_EQ(error.find(value), std::string::npos) << error;
        }
    }
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    EXPECT_EQ(error.find("example.org"), std::string::npos) << error;
}

const std::string Key = test::TestUuidKey;
const std::string Salt = test::TestSalt;
const char* const UrlSetting = CloudSettings::UrlVariable;
const char* const SaltSetting = CloudSettings::SaltVariable;
const char* const KeySetting = CloudSettings::UuidKeyVariable;

INSTANTIATE_TEST_SUITE_P(
    Values, CloudSettingsValueTest,
    ::testing::Values(ValueCase{"Https", GoodUrl, Salt, Key, nullptr},
                      ValueCase{"HttpLoopback", "http://127.0.0.1:9000", Salt, Key, nullptr},
                      ValueCase{"HttpLocalhost", "http://LocalHost:9000/x", Salt, Key, nullptr},
                      ValueCase{"HttpElsewhere", "http://saves.example.org", Salt, Key, UrlSetting},
                      ValueCase{"HttpLookalikeHost", "http://127.0.0.1.example.org", Salt, Key, UrlSetting},
                      ValueCase{"OtherScheme", "ftp://127.0.0.1", Salt, Key, UrlSetting},
                      ValueCase{"Query", GoodUrl + "?token=s3cret", Salt, Key, UrlSetting},
                      ValueCase{"Password", "https://player:s3cret@saves.example.org/api", Salt, Key, UrlSetting},
                      ValueCase{"NoUrl", "", Salt, Key, UrlSetting},
                      ValueCase{"Salt15", GoodUrl, Salt.substr(1), Key, SaltSetting},
                      ValueCase{"Salt17", GoodUrl, Salt + "x", Key, SaltSetting},
                      // Sixteen characters, more bytes: the count is of characters.
                      ValueCase{"SaltNonAscii16", GoodUrl, "\xC3\xA9" + Salt.substr(1), Key, nullptr},
                      ValueCase{"SaltNotUtf8", GoodUrl, "\xFF" + Salt.substr(1), Key, SaltSetting},
                      ValueCase{"NoSalt", GoodUrl, "", Key, SaltSetting},
                      ValueCase{"Key33", GoodUrl, Salt, Key.substr(1), KeySetting},
                      ValueCase{"Key35", GoodUrl, Salt, Key + "C", KeySetting},
                      ValueCase{"KeyWithHyphen", GoodUrl, Salt, "-" + Key.substr(1), KeySetting},
                      ValueCase{"NoKey", GoodUrl, Salt, "", KeySetting}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cv
