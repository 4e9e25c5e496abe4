// The expedition as a player plays it, through the real input: from the village's loot button
// to the map, a drag that walks the hero onto a dig spot, a dig, a claim, and back.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/scene/screen.h"
#include "engine/ui/layout_rebuilder.h"
#include "loot_screen_support.h"

namespace cv::test {
namespace {

class LootExpeditionFlow : public LootScreen {
  protected:
    // A press and a release a frame apart, as a finger does.
    void Press(const Node* node) {
        // The village's bottom row is a layout group: placed as the input system will see it.
        LayoutRebuilder::RebuildAll(SceneManager::Main());
        const Vec2 at = WindowPointOf(node);
        InputSystem::Main().PointerDown(0, at);
        Step();
        InputSystem::Main().PointerUp(0, at);
        Step();
    }
};

TEST_F(LootExpeditionFlow, FromTheVillageToATreasureAndBack) {
    Enter("village_2");
    ASSERT_TRUE(player->IsLootOpened) << "the second village opens the expedition";
    Produce("sawmill_2", 1, 1);
    SetShovels(2.0f);
    SceneManager::Main().LoadScene(LocationSceneName);
    SceneManager::Main().LoadPendingNow();
    StepFor(2.5);
    ASSERT_TRUE(Shown("lootButton"));
    Press(Named("lootButton"));
    ASSERT_TRUE(StepUntil([this] { return ActiveSceneName() == LootSceneName && View() != nullptr && View()->Started(); },
                          5.0))
        << "in " << ActiveSceneName();
    StepFor(1.0);  // the curtain opens

    // Above the dig spot in the south-west, with open ground between.
    Hero()->Teleport({-5.0f, -4.6f});
    Step();
    InputSystem& input = InputSystem::Main();
    const Vec2 from = Screen::ScreenToWindow(Screen::Size() * 0.5f);
    input.PointerDown(0, from);
    Step();
    input.PointerMove(0, {from.x, from.y + 60.0f});
    Step();
    input.PointerMove(0, {from.x, from.y + 200.0f});
    ASSERT_TRUE(StepUntil([this] { return Window()->IsShown(); }, 5.0)) << "the hero walks onto the spot";
    input.PointerUp(0, {from.x, from.y + 200.0f});
    StepFor(0.6);

    const float statBefore = player->GetStat("Shovel");
    Tap(Named("lootButton"));
    StepFor(0.8);
    ASSERT_TRUE(Window()->Reward().has_value());
    const ResourceList reward = *Window()->Reward();
    EXPECT_FLOAT_EQ(player->Wallet.Get("shovel"), 1.0f);
    EXPECT_FLOAT_EQ(player->GetStat("Shovel"), statBefore + 1.0f);
    const ResourceList before = Holding(reward);
    Tap(Named("claimButton"));
    Step();
    EXPECT_FALSE(Window()->IsShown());
    for (const KeyValueItem& item : reward) {
        EXPECT_GT(item.Value, 0.0f);
        EXPECT_FLOAT_EQ(player->Wallet.Get(item.Type), before.Get(item.Type) + item.Value) << item.Type;
    }

    StepFor(1.0);
    Tap(Named("OnExitClick"));
    EXPECT_TRUE(StepUntil([this] { return ActiveSceneName() == LocationSceneName; }, 5.0));
    for (const KeyValueItem& item : reward) {
        EXPECT_FLOAT_EQ(player->Wallet.Get(item.Type), before.Get(item.Type) + item.Value) << item.Type;
    }
}

}  // namespace
}  // namespace cv::test
