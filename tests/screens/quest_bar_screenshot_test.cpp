// The quest bar on the village screen rendered headless, as a player sees it: quests under way
// and finished with their rewards, the level-up and next-village buttons, a quest paying five
// items, and the same on a small window. The PNGs land in build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/player.h"
#include "economy/quests_controller.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "shell/data_files.h"
#include "shell/game_scenes.h"
#include "shell/game_save_controller.h"
#include "game_data_shot_support.h"
#include "quest_bar_test_support.h"
#include "village/location_scene.h"
#include "village/location_view_controller.h"
#include "village/windows/quest_view_bar.h"
#include "village/windows/quest_view_bar_builder.h"
#include "village/windows/quest_view_button.h"

namespace cv::test {
namespace {

class QuestBarShot : public GameDataShot {
  protected:
    void SetUp() override {
        SceneShot::SetUp();
        SetUpGame(false);
        RegisterLocationWithQuestBar(balance, bar);
    }

    Player* ThePlayer() { return GameSaveController()->Player(); }

    void FinishLevel(const std::string& village, int level) { FinishQuestLevel(*ThePlayer(), *balance, village, level); }

    // Opens the village screen, lets `play` change the village as a player would have, and lets
    // the quests measure it and the camera settle.
    void Open(const std::string& id, const std::function<void(Player&)>& play, int width = 540, int height = 960) {
        OpenWindow(width, height);
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        ThePlayer()->CurrentLocationId = id;
        SceneManager::Main().LoadScene(LocationSceneName);
        SceneManager::Main().LoadPendingNow();
        Frames(2);
        if (play) play(*ThePlayer());
        if (QuestsController* quests = bar->Quests()) quests->UpdateCurrentQuests();
        FastForward(2.5);
    }

    QuestViewBar* bar = nullptr;
};

Building* At(Player& player, const std::string& slotId) {
    LocationSlot* slot = player.CurrentLocation() != nullptr ? player.CurrentLocation()->GetSlot(slotId) : nullptr;
    return slot != nullptr ? slot->Building.get() : nullptr;
}

TEST_F(QuestBarShot, QuestsUnderWayAndFinished) {
    Open("village_1", [](Player& player) {
        At(player, "sawmill_1")->SetRank(1);
        At(player, "farm_1")->Upgrades().Add("harvest", 1.0f);
    });
    Shoot("quest_bar_village_1");
    EXPECT_TRUE(Drew("Build Sawmill #1"));
    EXPECT_TRUE(Drew("Upgrade Farm #1"));
    EXPECT_TRUE(Drew("1/2"));
    EXPECT_TRUE(Drew("20")) << "the finished quest's reward";

    // The farm's quest leads to the farm: the camera glides there and its window opens over
    // the bottom of the screen.
    bar->OnQuestClick(bar->Wiring().buttons[2]->Quest(), bar->Wiring().buttons[2]->Progress(),
                      bar->Wiring().buttons[2]);
    FastForward(1.0);
    Shoot("quest_bar_leads_to_farm");
    EXPECT_TRUE(Drew("Farm"));
}

TEST_F(QuestBarShot, LevelUpAndNextVillage) {
    FinishLevel("village_1", 0);
    Open("village_1", nullptr);
    ASSERT_TRUE(bar->Wiring().levelUpButton->ActiveInHierarchy());
    Shoot("quest_bar_level_up");
    EXPECT_TRUE(Drew("Level up!"));

    app.Shutdown();
    SceneManager::Main().Reset();
    SetUp();
    FinishLevel("village_1", 2);
    Open("village_1", [](Player& player) { player.CurrentLocation()->Level = 2; });
    ASSERT_TRUE(bar->Wiring().goNextButton->ActiveInHierarchy());
    Shoot("quest_bar_next_village");
    EXPECT_TRUE(Drew("Next village"));
}

TEST_F(QuestBarShot, AQuestPayingFiveItemsOnASmallWindow) {
    // village_2 at level 4 with its first three quests played: the garden, paying five items, is
    // on offer and built.
    ThePlayer()->CurrentLocationId = "village_1";
    FinishLevel("village_2", 4);
    for (const char* played : {"v2_build_garden"}) {
        for (auto& progress : ThePlayer()->Quests) {
            if (progress.Id == played) progress.IsCompleted = progress.IsCollected = false;
        }
    }
    Open(
        "village_2",
        [](Player& player) {
            player.CurrentLocation()->Level = 4;
            At(player, "garden_2")->SetRank(1);
        },
        360, 640);
    Shoot("quest_bar_five_rewards_small");
    EXPECT_TRUE(Drew("Build Garden #2"));
}

}  // namespace
}  // namespace cv::test
