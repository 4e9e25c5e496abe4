#pragma once
// Headless renders of the game's own screens: the shipped game data loaded and the start-up,
// error and village scenes registered as the game registers them.
#include <gtest/gtest.h>

#include "economy/game_context.h"
#include "economy/game_data.h"
#include "shell/data_files.h"
#include "shell/game_scenes.h"
#include "shell_screenshot_support.h"
#include "village/location_scene.h"

namespace cv::test {

class GameDataShot : public SceneShot {
  protected:
    // With villageScreen false the test registers its own "Location".
    void SetUpGame(bool villageScreen = true) {
        loaded = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        ASSERT_TRUE(loaded.Ok());
        balance = loaded.Balance.get();
        GameContext::SetBalance(balance);
        GameStartOptions options;
        options.GameData = balance;
        RegisterGameScenes(SceneManager::Main(), options);
        if (villageScreen) RegisterLocationScene(SceneManager::Main(), balance);
    }
    void SetUp() override {
        SceneShot::SetUp();
        SetUpGame();
    }
    void TearDown() override {
        SceneShot::TearDown();
        loaded.Balance.reset();
    }

    BalanceLoadResult loaded;
    const Balance* balance = nullptr;
};

}  // namespace cv::test
