/*
 * Checks how command-line arguments turn into service options and which source the service's salt
 * is taken from. ParseOptions and ReadSalt report failure the same way, by a result that tests
 * false and a message in the caller's string, so the failing cases look at one or both.
 */
#include "cloud_save_service/service_options.h"

#include <gtest/gtest.h>

#include "persistence/test_folder.h"

namespace cv::cloud_service {
namespace {

TEST(CloudServiceOptions, FlagsAndDefaults) {
    std::string error;
    const auto defaults = ParseOptions({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->Port, 8787);
    EXPECT_FALSE(defaults->SaltFile);

    const auto given =
        ParseOptions({"--port", "9000", "--db", "x.sqlite3", "--salt-file", "salt.txt"}, error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->Port, 9000);
    EXPECT_EQ(given->Database, "x.sqlite3");
    EXPECT_EQ(given->SaltFile, std::filesystem::path("salt.txt"));
    EXPECT_TRUE(ParseOptions({"--help"}, error)->Help);

    const std::vector<std::vector<std::string>> bad = {
        {"--port", "0"}, {"--port", "65536"}, {"--port", "80x"}, {"--port"}, {"--db", ""}, {"--verbose"}};
    for (const auto& args : bad) {
        // Emptied for each case, or the message of the case before would satisfy the check below.
        error.clear();
        EXPECT_FALSE(ParseOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CloudServiceOptions, TheSaltComesFromTheFileElseTheEnvironmentAndIsNeverQuoted) {
    test::TestFolder folder;
    test::EnvGuard env(ServiceOptions::SaltVariable, "env-salt-16-char");
    ServiceOptions options;
    std::string error;
    EXPECT_EQ(ReadSalt(options, error), "env-salt-16-char");

    options.SaltFile = folder / "salt";
    // The first line is exactly 16 characters; its CR LF and the second line are not part of the
    // salt.
    test::WriteBytes(*options.SaltFile, "file-salt-16-chr\r\nignored\n");
    EXPECT_EQ(ReadSalt(options, error), "file-salt-16-chr");

    test::WriteBytes(*options.SaltFile, "too-short-salt\n");
    EXPECT_FALSE(ReadSalt(options, error));
    EXPECT_NE(error.find("16"), std::string::npos) << error;
    EXPECT_EQ(error.find("too-short-salt"), std::string::npos) << error;

    // The environment still holds a usable salt here, so a named file that is missing must fail
    // and not fall back to it.
    options.SaltFile = folder / "missing";
    EXPECT_FALSE(ReadSalt(options, error));

    test::EnvGuard unset(ServiceOptions::SaltVariable, std::nullopt);
    EXPECT_FALSE(ReadSalt(ServiceOptions{}, error));
}

}  // namespace
}  // namespace cv::cloud_service
