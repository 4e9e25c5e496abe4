// Every fuzz target starts from real seeds: fuzz/fuzz_<name>.cpp reads its seeds from
// fuzz/corpus_<name>, and a folder under another name is silently never read (the fuzzer then
// starts from nothing and stays near the first brace of the format).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cv {
namespace {

namespace fs = std::filesystem;

fs::path FuzzFolder() {
    return fs::path(CAT_VILLAGE_TEST_DIR).parent_path() / "fuzz";
}

TEST(FuzzSeedsTest, EveryTargetHasSeedsUnderItsOwnName) {
    std::vector<std::string> targets;
    for (const auto& entry : fs::directory_iterator(FuzzFolder())) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && file.rfind("fuzz_", 0) == 0 && entry.path().extension() == ".cpp")
            targets.push_back(entry.path().stem().string());
    }
    ASSERT_FALSE(targets.empty()) << "no fuzz targets in " << FuzzFolder();

    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const fs::path seeds = FuzzFolder() / ("corpus_" + target.substr(5));
        ASSERT_TRUE(fs::is_directory(seeds)) << seeds << " is missing";
        int usable = 0;
        for (const auto& seed : fs::directory_iterator(seeds)) {
            if (seed.is_regular_file() && seed.file_size() > 0) ++usable;
        }
        EXPECT_GE(usable, 2) << seeds << " needs a few non-empty seed files";
    }
}

// A seed folder that no target reads is a misnamed one.
TEST(FuzzSeedsTest, EverySeedFolderBelongsToATarget) {
    for (const auto& entry : fs::directory_iterator(FuzzFolder())) {
        const std::string folder = entry.path().filename().string();
        if (!entry.is_directory() || folder.rfind("corpus_", 0) != 0) continue;
        EXPECT_TRUE(fs::exists(FuzzFolder() / ("fuzz_" + folder.substr(7) + ".cpp")))
            << folder << " is read by no fuzz target";
    }
}

}  // namespace
}  // namespace cv
