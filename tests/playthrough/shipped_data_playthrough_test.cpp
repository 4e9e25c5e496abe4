// The whole shipped game played by the bot from a new player to beyond the last village: any
// dead end fails with the village, level and quest where it stopped.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "playthrough/bot.h"
#include "playthrough/game_files.h"
#include "playthrough/pacing_report.h"

namespace cv::playthrough {
namespace {

TEST(ShippedDataPlaythrough, ANewPlayerReachesTheEndWithoutADeadEnd) {
    auto files = LoadGameFiles(CAT_VILLAGE_SOURCE_DATA_DIR);
    for (const auto& line : files.Errors) ADD_FAILURE() << line;
    ASSERT_TRUE(files.Balance) << "the shipped game data does not load";

    // The levels every village must pass through: 0 up to its highest quest level.
    std::map<std::string, int> lastLevel;
    for (const auto& quest : files.Balance->Quests) {
        lastLevel[quest.LocationId] = std::max(lastLevel[quest.LocationId], quest.LocationLevel);
    }
    std::vector<std::pair<std::string, int>> expected;
    for (const auto& village : files.Balance->Locations) {
        for (int level = 0; level <= lastLevel[village->Id]; ++level) expected.emplace_back(village->Id, level);
    }

    BotOptions options;
    options.Seed = 1;
    Bot bot(std::move(files.Balance), std::move(files.Mine), options);
    const PlaythroughResult result = bot.Run();

    ASSERT_FALSE(result.Dead) << result.Dead->ToString();
    EXPECT_TRUE(result.ReachedEnd);
    ASSERT_EQ(result.Levels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.Levels[i].Village, expected[i].first) << "level record " << i;
        EXPECT_EQ(result.Levels[i].Level, expected[i].second) << "level record " << i;
        EXPECT_TRUE(result.Levels[i].Completed) << expected[i].first << " level " << expected[i].second;
    }
    for (const auto& finding : result.Notes) ADD_FAILURE() << finding;
    // The aims are design goals the report judges; here they are only printed.
    for (const auto& check : CheckAims(result, PacingAims())) {
        std::printf("%s %s\n", check.Pass ? "PASS" : "FAIL", check.Text.c_str());
    }
}

}  // namespace
}  // namespace cv::playthrough
