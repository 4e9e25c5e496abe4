// The pacing report's aims, its Markdown and its chart, on recorded playthroughs made up here.
#include "playthrough/pacing_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/screenshot.h"
#include "playthrough/chart_png.h"

namespace cv::playthrough {
namespace {

LevelRecord Level(const char* village, int level, double startMinutes, double minutes, double waitMinutes = 1.0) {
    LevelRecord record;
    record.Village = village;
    record.Level = level;
    record.StartActive = startMinutes * 60.0;
    record.ActiveSeconds = minutes * 60.0;
    record.WallSeconds = minutes * 60.0;
    record.Completed = true;
    record.LongestWait = waitMinutes * 60.0;
    record.LongestWaitWhat = "wood for something";
    return record;
}

// Two villages: the first in two levels of the given minutes, the second in one.
PlaythroughResult Played(double first0, double first1, double second, double secondWait = 1.0) {
    PlaythroughResult result;
    result.ReachedEnd = true;
    result.Levels.push_back(Level("village_1", 0, 0.0, first0));
    result.Levels.push_back(Level("village_1", 1, first0, first1));
    result.Levels.push_back(Level("village_2", 0, first0 + first1, second, secondWait));
    return result;
}

std::vector<bool> Verdicts(const PlaythroughResult& result) {
    std::vector<bool> verdicts;
    for (const auto& check : CheckAims(result, PacingAims())) verdicts.push_back(check.Pass);
    return verdicts;
}

TEST(PacingAims, JudgeTheFirstVillageTheGrowthAndTheEarlyWaits) {
    // Order: no dead end, reached the end, first village 15-25 min, second longer, waits in both.
    EXPECT_EQ(Verdicts(Played(10.0, 10.0, 30.0)), (std::vector<bool>{true, true, true, true, true, true}));
    EXPECT_EQ(Verdicts(Played(5.0, 8.0, 30.0)), (std::vector<bool>{true, true, false, true, true, true}));
    EXPECT_EQ(Verdicts(Played(15.0, 11.0, 30.0)), (std::vector<bool>{true, true, false, true, true, true}));
    EXPECT_EQ(Verdicts(Played(10.0, 10.0, 19.0)), (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(Verdicts(Played(10.0, 10.0, 30.0, 3.5)), (std::vector<bool>{true, true, true, true, true, false}));

    PlaythroughResult dead = Played(10.0, 10.0, 30.0);
    dead.ReachedEnd = false;
    dead.Dead = DeadEnd{"stuck", "village_2", 0, "q_stone", "nothing makes stone"};
    dead.Levels.back().Completed = false;
    // An unfinished village is not compared with the one before it.
    EXPECT_EQ(Verdicts(dead), (std::vector<bool>{false, false, true, true, true}));
}

TEST(PacingReport, ListsLevelsTotalsAimsAndTheDeadEnd) {
    PlaythroughResult result = Played(10.0, 10.0, 30.0, 3.5);
    result.Dead = DeadEnd{"stuck", "village_2", 0, "q_stone", "nothing makes stone"};
    const std::string report = FormatReport(result, PacingAims(), ReportContext{"data", 5, "pacing.png"});

    EXPECT_NE(report.find("DEAD END (stuck) in village_2 level 0, quest q_stone: nothing makes stone"),
              std::string::npos);
    EXPECT_NE(report.find("- PASS village_1 takes 20.0 min of active play"), std::string::npos);
    EXPECT_NE(report.find("- FAIL village_2 longest wait with nothing to do 3.5 min"), std::string::npos);
    EXPECT_NE(report.find("| village_2 | 0 | 30.0 |"), std::string::npos);
    EXPECT_NE(report.find("| village_1 | 2 | 20.0 |"), std::string::npos);
    EXPECT_NE(report.find("![pacing chart](pacing.png)"), std::string::npos);
}

TEST(PacingChart, DrawsBarsInVillageColoursAndSavesAPng) {
    const PlaythroughResult result = Played(10.0, 10.0, 30.0, 5.0);
    const PixelImage chart = DrawPacingChart(result, 180.0, 5);
    // Flat colours: a handful of them, none covering the whole picture.
    EXPECT_TRUE(CheckFrameIsPicture(chart, 6, 0.95).Ok) << CheckFrameIsPicture(chart, 6, 0.95).Reason;

    // Bars stand on the axis at 540, three slots over the plot from x 120 to 1055; the last is
    // the tallest (50 cumulative minutes) and the second village's colour differs from the first's.
    const auto colourAbove = [&](int slot, int dy) {
        const int x = 120 + static_cast<int>((1055 - 120) / 3.0 * (slot + 0.5));
        return chart.At(x, 540 - dy);
    };
    EXPECT_EQ(colourAbove(0, 20), colourAbove(1, 20));
    EXPECT_NE(colourAbove(1, 20), colourAbove(2, 20));
    EXPECT_EQ(colourAbove(2, 400), colourAbove(2, 20)) << "50 of 50 minutes reach near the top";
    EXPECT_NE(colourAbove(0, 400), colourAbove(0, 20)) << "10 of 50 minutes stay low";

    const auto path = (std::filesystem::temp_directory_path() / "playthrough_chart_test.png").string();
    std::string error;
    ASSERT_TRUE(SavePacingChart(result, 180.0, 5, path, &error)) << error;
    PixelImage loaded;
    ASSERT_TRUE(LoadPng(path, loaded, &error)) << error;
    EXPECT_EQ(loaded.Width, chart.Width);
    EXPECT_EQ(loaded.Height, chart.Height);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace cv::playthrough
