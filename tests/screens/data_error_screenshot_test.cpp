// The screen a player meets when the game's data files are broken, rendered headless: it names
// the files and fields, the command that checks them, and lets the player close the game. The
// PNGs land in build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include "shell/data_error_scene.h"
#include "shell/startup_data_check.h"
#include "shell_screenshot_support.h"

namespace cv::test {
namespace {

class DataErrorShot : public SceneShot {
  protected:
    void Open(const DataProblemReport& report) {
        OpenWindow();
        DataErrorScene::Register(SceneManager::Main(), report);
        SceneManager::Main().LoadScene(DataErrorSceneName);
        SceneManager::Main().LoadPendingNow();
        Frames(5);
    }
};

TEST_F(DataErrorShot, OneBrokenFile) {
    DataProblemReport report;
    report.DataDir = "/home/player/cat-village/data";
    report.Errors = {"/home/player/cat-village/data/balance.json: line 147, column 27: syntax error while parsing "
                     "value - unexpected end of input; expected '[', '{', or a literal"};
    Open(report);
    Shoot("data_error_one");
    EXPECT_TRUE(Drew("The game data has errors"));
    EXPECT_TRUE(Drew("cat-village --validate-data --data-dir"));
    EXPECT_TRUE(Drew("/home/player/cat-village/data"));  // the command wraps before the folder
    EXPECT_TRUE(Drew("data/balance.json"));
    EXPECT_TRUE(Drew("line 147, column 27"));
    EXPECT_FALSE(Drew("more problem"));

    // Closing is the one thing to do here.
    ASSERT_FALSE(app.QuitRequested());
    const Node* close = SceneManager::Main().ActiveScene()->Find("DataErrorCanvas/Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    Tap(close);
    Frames(1);
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(DataErrorShot, MoreProblemsThanTheScreenHolds) {
    DataProblemReport report;
    report.DataDir = "data";
    for (const char* icon : {"wood", "stone", "plank", "wheat", "brick", "gem", "gold"}) {
        report.Errors.push_back(std::string("data/icons.json: ") + icon +
                                ": no icon for the resource used by data/balance.json Locations[0].Resources." +
                                icon + " (and 12 more places)");
    }
    report.Errors.push_back("data/Localization/general.tsv: row 85: column 3 is not valid UTF-8 (byte 4 of the "
                            "cell): save the file as UTF-8");
    Open(report);
    Shoot("data_error_many");
    EXPECT_TRUE(Drew("data/icons.json"));
    EXPECT_TRUE(Drew("wood: no icon for the resource"));
    // The screen shows what fits and counts the rest; the command lists them all.
    std::size_t shown = 0;
    const Scene* scene = SceneManager::Main().ActiveScene();
    while (scene->Find("DataErrorCanvas/Panel/Problem" + std::to_string(shown)) != nullptr) ++shown;
    EXPECT_GE(shown, 2u);
    EXPECT_LE(shown, DataErrorScene::MaxShown);
    EXPECT_TRUE(Drew("…and " + std::to_string(report.Errors.size() - shown) + " more problems"));
    EXPECT_FALSE(Drew("general.tsv"));
}

}  // namespace
}  // namespace cv::test
