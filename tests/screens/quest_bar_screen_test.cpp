// The quest bar on the real village screen, wired in the way the screen's start does it: tapping
// an unfinished quest goes where it is done (the building's upgrade window, the assign window,
// the mine or the expedition), collecting flies the reward to its bar, the level-up reloads the
// screen with the next level's quests, and the next-village button opens the map that travels on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/quests_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "location_screen_support.h"
#include "quest_bar_test_support.h"
#include "village/widgets/resource_flyer.h"
#include "village/widgets/resource_view_bar.h"
#include "village/windows/assign_window.h"
#include "village/windows/map_view_controller.h"
#include "village/windows/new_location_view.h"
#include "village/windows/quest_view_bar.h"
#include "village/windows/quest_view_bar_builder.h"
#include "village/windows/quest_view_button.h"
#include "village/windows/upgrade_window.h"

namespace cv::test {
namespace {

class QuestBarScreenTest : public LocationScreen {
  protected:
    void SetUp() override {
        LocationScreen::SetUp();
        RegisterLocationWithQuestBar(balance, bar);
        for (const char* other : {"Miner", "Looting"}) {
            SceneManager::Main().Register(other, [](Scene& scene) { scene.CreateNode("Elsewhere"); });
        }
    }

    void FinishLevel(int level) { FinishQuestLevel(*player, *balance, "village_1", level); }

    Node* Row(const std::string& questId) const {
        for (QuestViewButton* button : bar->Wiring().buttons) {
            Node* content = button->Wiring().content;
            if (button->node()->ActiveInHierarchy() && content->Name() == questId) return content;
        }
        return nullptr;
    }

    void TapRow(const std::string& questId) {
        Node* row = Row(questId);
        ASSERT_NE(row, nullptr) << questId << " is on offer";
        TapNow(row);
    }

    // A tap where the node stands now, with no drawn frame in between to lay the screen out:
    // the bar keeps its column laid out itself.
    void TapNow(Node* node) {
        Tap(node);
        Step();
    }

    UpgradeWindow* Upgrade() const { return ViewController()->Wiring().upgradeWindow; }
    AssignWindow* Assign() const { return ViewController()->Wiring().assignWindow; }

    static ResourceViewBar* BarOf(const std::string& type) {
        for (ResourceViewBar* resourceBar : ResourceViewBar::Bars()) {
            if (resourceBar->Type() == type) return resourceBar;
        }
        return nullptr;
    }

    QuestViewBar* bar = nullptr;
};

TEST_F(QuestBarScreenTest, TheScreenHandsTheBarItsQuests) {
    Open("village_1");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->node()->ActiveInHierarchy());
    EXPECT_EQ(bar->Quests(), ViewController()->QuestsController());
    EXPECT_NE(Row("v1_build_sawmill"), nullptr);
}

TEST_F(QuestBarScreenTest, AnUnfinishedQuestLeadsToWhereItIsDone) {
    const struct {
        const char* type;
        std::vector<std::string> keys;
        float value;
        bool mineOpened, lootOpened;
        const char* upgradeSlot;  // the slot whose upgrade window opens; "" for none
        bool assign;
        const char* scene;
    } cases[] = {
        {"build", {"sawmill_1"}, 0.0f, false, false, "sawmill_1", false, "Location"},
        {"rank", {"house_1"}, 3.0f, false, false, "house_1", false, "Location"},
        {"upgrade", {"farm_1", "harvest"}, 2.0f, false, false, "farm_1", false, "Location"},
        {"collect", {"wood"}, 100.0f, false, false, "sawmill_1", false, "Location"},
        // The house keeps wheat too, but the farm is the first slot that produces it.
        {"collect", {"Wheat"}, 80.0f, false, false, "farm_1", false, "Location"},
        {"collect", {"brick"}, 10.0f, false, false, "", false, "Location"},  // nothing here makes bricks
        {"workerstotal", {}, 5.0f, false, false, "house_1", false, "Location"},
        {"workersassigned", {}, 3.0f, false, false, "", true, "Location"},
        {"build", {"castleThrone"}, 0.0f, false, false, "", false, "Location"},  // no view for it here
        {"dig", {"Cell"}, 8.0f, false, false, "", false, "Location"},            // the mine is not open yet
        {"collect", {"GemGreen"}, 2.0f, false, false, "", false, "Location"},
        {"use", {"Shovel"}, 2.0f, false, false, "", false, "Location"},
        {"dig", {"Cell"}, 8.0f, true, false, "", false, "Miner"},
        {"collect", {"GemGreen"}, 2.0f, true, false, "", false, "Miner"},
        {"use", {"Shovel"}, 2.0f, false, true, "", false, "Looting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + (c.keys.empty() ? "" : c.keys[0]));
        QuestInfo& first = loaded.Balance->Quests.front();
        first.Type = c.type;
        first.Keys = c.keys;
        first.Values = {c.value};
        player->IsMineOpened = c.mineOpened;
        player->IsLootOpened = c.lootOpened;
        Open("village_1", 0.5);
        ASSERT_FALSE(player->GetQuest(first.Id)->IsCompleted);
        TapRow(first.Id);
        StepFor(2.5);  // the camera's glide, or the curtain and the next scene
        EXPECT_EQ(ActiveSceneName(), c.scene);
        if (ActiveSceneName() != "Location") continue;
        EXPECT_EQ(Upgrade()->IsShown(), c.upgradeSlot[0] != '\0');
        if (Upgrade()->IsShown()) EXPECT_EQ(Upgrade()->SlotId(), c.upgradeSlot);
        EXPECT_EQ(Assign()->IsShown(), c.assign);
    }
}

TEST_F(QuestBarScreenTest, CollectingFliesTheRewardToItsBar) {
    Open("village_1");
    BuildingAt("sawmill_1")->SetRank(1);
    Step();
    Step();
    const float wood = player->Wallet.Get("wood");
    ResourceViewBar* woodBar = BarOf("wood");
    ASSERT_NE(woodBar, nullptr);
    TapRow("v1_build_sawmill");
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood + 20.0f) << "the purse is paid at once";
    EXPECT_FLOAT_EQ(woodBar->Holding(), 20.0f) << "the bar counts it up as it lands";
    int flying = 0;
    for (Image* particle : ResourceFlyer::Instance()->Stack()) flying += particle->node()->ActiveSelf() ? 1 : 0;
    EXPECT_GT(flying, 0);
    StepFor(2.5);
    EXPECT_FLOAT_EQ(woodBar->Holding(), 0.0f);
    EXPECT_EQ(Row("v1_build_sawmill"), nullptr);
    EXPECT_NE(Row("v1_assign_workers"), nullptr);
}

TEST_F(QuestBarScreenTest, LevellingUpReloadsTheScreenWithTheNextLevelsQuests) {
    FinishLevel(0);
    Open("village_1");
    Node* levelUp = bar->Wiring().levelUpButton;
    ASSERT_TRUE(levelUp->ActiveInHierarchy());
    StepFor(0.5);  // faded in
    TapNow(levelUp);
    EXPECT_EQ(player->CurrentLocation()->Level, 1);
    ASSERT_TRUE(StepUntil([this] { return Row("v1_build_plankmill") != nullptr; }, 5.0))
        << "the reloaded screen offers level 1";
    EXPECT_FALSE(bar->Wiring().levelUpButton->ActiveInHierarchy());
}

TEST_F(QuestBarScreenTest, TheNextVillageButtonOpensTheMapThatTravelsOn) {
    Enter("village_1");
    player->CurrentLocation()->Level = 2;
    controller.reset();
    FinishLevel(2);
    Open("village_1");
    Node* goNext = bar->Wiring().goNextButton;
    ASSERT_TRUE(goNext->ActiveInHierarchy());
    StepFor(0.5);
    TapNow(goNext);
    EXPECT_FALSE(goNext->ActiveInHierarchy());
    MapViewController* map = MapViewController::Instance();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsShown());
    NewLocationView* card = map->Wiring().newLocationView;
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->GetLocationInfo(), nullptr);
    EXPECT_EQ(card->GetLocationInfo()->Id, "village_2");

    StepFor(1.0);
    card->OnClick();
    ASSERT_TRUE(StepUntil([this] { return Row("v2_build_sawmill") != nullptr; }, 8.0)) << "arrived in village_2";
    EXPECT_EQ(player->CurrentLocationId, "village_2");
    EXPECT_TRUE(player->GetLocation("village_1")->IsCompleted);
}

}  // namespace
}  // namespace cv::test
