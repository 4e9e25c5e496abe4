#include "persistence/install_id.h"

#include <gtest/gtest.h>

#include <set>

#include "common/log.h"
#include "persistence/test_folder.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

TEST(Uuid, NewIdsHaveTheTextFormAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const std::string id = NewUuid();
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(IsUuidText(id)) << id;
        EXPECT_EQ(id[14], '4') << id;  // version 4
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST(Uuid, TextFormCheck) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9", true},
        {"0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9", false},  // upper case
        {"0f1e2d3c4b5a-4978-8695-a4b3c2d1e0f9-", false},  // hyphens misplaced
        {"0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f", false},   // short
        {"0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0fg", false},  // not hex
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUuidText(c.text), c.ok) << c.text;
}

TEST(InstallId, MadeOnFirstUseAndKept) {
    test::TestFolder folder;
    const auto dir = folder / "data";  // not there yet
    const std::string first = InstallId(dir);
    EXPECT_TRUE(IsUuidText(first)) << first;
    EXPECT_NE(test::ReadBytes(dir / InstallIdFileName).find(first), std::string::npos);
    EXPECT_EQ(InstallId(dir), first);
}

TEST(InstallId, AFileWithoutAnIdIsReplaced) {
    Log::SetEcho(false);
    test::TestFolder folder;
    test::WriteBytes(folder / InstallIdFileName, "garbage\n");
    const std::string id = InstallId(folder.Path());
    EXPECT_TRUE(IsUuidText(id));
    EXPECT_EQ(InstallId(folder.Path()), id);
}

TEST(InstallId, SurroundingBlanksAreIgnored) {
    test::TestFolder folder;
    test::WriteBytes(folder / InstallIdFileName, "  0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9\r\n");
    EXPECT_EQ(InstallId(folder.Path()), "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9");
}

TEST(InstallId, AnUnwritableFolderStillGivesAnIdForTheRun) {
    Log::SetEcho(false);
    Log::ClearHistory();
    test::TestFolder folder;
    test::WriteBytes(folder / "blocker", "x");
    const std::string id = InstallId(folder / "blocker");
    EXPECT_TRUE(IsUuidText(id));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "cannot be written"));
}

}  // namespace
}  // namespace cv
