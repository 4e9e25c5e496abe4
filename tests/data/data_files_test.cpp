// Finding the data folder and reading its files.
#include "shell/data_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace cv {
namespace {

namespace fs = std::filesystem;

// Checks how the data folder is chosen and how files in it are read, on a real temporary folder
// tree that is built anew for each test. SetUp makes one folder to pass explicitly, one that plays
// the compiled-in path and one beside an imagined executable; the tests hand these to
// FindDataDirectory in different combinations or write files into them for the readers. Error
// texts are compared in full, so a change of wording in the code under test has to be made here
// too.
class DataFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs that go on at the same time out of each
        // other's folders.
        root =
            fs::temp_directory_path() / ("cv_data_files_" + std::to_string(::getpid()) + "_" + info->name());
        // A run that ended before TearDown may have left a folder of the same name, and its files
        // would falsify this test.
        fs::remove_all(root);
        fs::create_directories(root / "bin" / "data");
        fs::create_directories(root / "source_data");
        fs::create_directories(root / "chosen");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string P(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
};

TEST_F(DataFilesTest, SearchOrder) {
    // This file is never created: the search needs only the path, to look for a data folder beside
    // it.
    const std::string exe = P("bin/cat-village");
    const struct {
        const char* name;
        std::string explicitDir;
        std::string compiledDir;
        std::string expected;
    } cases[] = {
        {"explicit wins", P("chosen"), P("source_data"), P("chosen")},
        {"compiled next", "", P("source_data"), P("source_data")},
        {"beside the binary when the compiled folder is gone", "", P("gone"), P("bin/data")},
        {"beside the binary without a compiled folder", "", "", P("bin/data")},
    };
    for (const auto& c : cases) {
        const DataDirectoryResult found = FindDataDirectory(c.explicitDir, exe, c.compiledDir);
        EXPECT_TRUE(found.Ok()) << c.name << ": " << found.Error;
        EXPECT_EQ(found.Path, c.expected) << c.name;
    }
}

TEST_F(DataFilesTest, ExplicitFolderThatDoesNotExistIsAnErrorNotAFallback) {
    // Both fallback folders exist here, so the error proves that they were passed over.
    const DataDirectoryResult found = FindDataDirectory(P("typo"), P("bin/cat-village"), P("source_data"));
    EXPECT_FALSE(found.Ok());
    EXPECT_EQ(found.Error, P("typo") + ": data directory not found (given with --data-dir)");
}

TEST_F(DataFilesTest, NoFolderAnywhere) {
    // SetUp made this folder, so it has to go before the last candidate can fail.
    fs::remove_all(root / "bin" / "data");
    const DataDirectoryResult found = FindDataDirectory("", P("bin/cat-village"), P("gone"));
    EXPECT_FALSE(found.Ok());
    EXPECT_EQ(found.Error, "no data directory found (looked in " + P("gone") + ", " + P("bin/data") +
                               "); pass one with --data-dir");
}

TEST_F(DataFilesTest, ReadTextFile) {
    {
        // The inner block closes the stream, which flushes the text before it is read back.
        std::ofstream out(root / "chosen" / "a.txt", std::ios::binary);
        out << "line one\nline two";
    }
    const TextFileResult read = ReadTextFile(P("chosen/a.txt"));
    ASSERT_TRUE(read.Text.has_value()) << read.Error;
    EXPECT_EQ(*read.Text, "line one\nline two");

    const TextFileResult missing = ReadTextFile(P("chosen/none.txt"));
    EXPECT_FALSE(missing.Text.has_value());
    EXPECT_EQ(missing.Error, "file not found");

    const TextFileResult folder = ReadTextFile(P("chosen"));
    EXPECT_FALSE(folder.Text.has_value());
    EXPECT_EQ(folder.Error, "is a directory, not a file");
}

TEST_F(DataFilesTest, LoadGameDataNamesTheFileInItsDiagnostics) {
    {
        std::ofstream out(root / "chosen" / "balance.json", std::ios::binary);
        out << "{ \"Locations\": [] }";
    }
    const BalanceLoadResult result = LoadGameData(P("chosen"));
    EXPECT_FALSE(result.Ok());
    const std::string file = P("chosen") + "/balance.json";
    EXPECT_EQ(
        result.Diagnostics.Lines(),
        (std::vector<std::string>{
            file + ": Locations: no villages; at least one is needed (a new player starts in the first)",
            file + ": Castle: required key is missing"}));

    // The folder exists but is empty, so only the file is reported.
    const BalanceLoadResult missing = LoadGameData(P("source_data"));
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Diagnostics.Lines(),
              (std::vector<std::string>{P("source_data") + "/balance.json: file not found"}));
}

}  // namespace
}  // namespace cv
