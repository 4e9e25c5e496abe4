#include "persistence/data_directory.h"

#include <gtest/gtest.h>

#include <optional>

#include "persistence/test_folder.h"

namespace cv {
namespace {

using test::EnvGuard;
using Env = std::optional<std::string>;

TEST(DataDirectory, ChosenFromTheEnvironmentInOrder) {
    const struct {
        Env own, xdg, home;
        std::string expected;
    } cases[] = {
        {"/games/cv", "/xdg", "/home/u", "/games/cv"},
        {"relative/dir", "/xdg", "/home/u", "relative/dir"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/cat-village"},
        {"", "/xdg", "/home/u", "/xdg/cat-village"},  // empty counts as unset
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/cat-village"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/cat-village"},
        {std::nullopt, "xdg/relative", "/home/u", "/home/u/.local/share/cat-village"},  // XDG wants absolute
    };
    for (const auto& c : cases) {
        EnvGuard own("CAT_VILLAGE_DATA_DIR", c.own);
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EnvGuard home("HOME", c.home);
        EXPECT_EQ(DataDirectory(), std::filesystem::path(c.expected))
            << c.own.value_or("<unset>") << " | " << c.xdg.value_or("<unset>");
    }
}

// Node has no accounts database; in a page the folder is the browser's (browser_storage_test).
#ifndef __EMSCRIPTEN__
TEST(DataDirectory, WithoutHomeTheAccountsFolderIsUsed) {
    EnvGuard own("CAT_VILLAGE_DATA_DIR", std::nullopt);
    EnvGuard xdg("XDG_DATA_HOME", std::nullopt);
    EnvGuard home("HOME", std::nullopt);
    const auto dir = DataDirectory();
    EXPECT_FALSE(dir.empty());
    EXPECT_EQ(dir.filename(), "cat-village");
}
#endif

TEST(EnsureDirectory, CreatesNestedFoldersOnce) {
    test::TestFolder folder;
    const auto nested = folder / "one" / "two";
    std::string error;
    ASSERT_TRUE(EnsureDirectory(nested, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(EnsureDirectory(nested, error));
}

TEST(EnsureDirectory, AFileInTheWayIsReportedByName) {
    test::TestFolder folder;
    test::WriteBytes(folder / "taken", "x");
    std::string error;
    EXPECT_FALSE(EnsureDirectory(folder / "taken", error));
    EXPECT_NE(error.find((folder / "taken").string()), std::string::npos) << error;
    EXPECT_FALSE(EnsureDirectory({}, error));
    EXPECT_NE(error.find("CAT_VILLAGE_DATA_DIR"), std::string::npos) << error;
}

}  // namespace
}  // namespace cv
