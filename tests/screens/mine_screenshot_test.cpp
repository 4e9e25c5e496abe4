// The mine screen rendered headless: a fresh first field, and a field mid-dig with cracks, found
// bonuses, a blocked corner and the drill's preview held over a column. The PNGs land in
// build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include "economy/player.h"
#include "economy/timer.h"
#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game_data_shot_support.h"
#include "mine/mine_controller.h"
#include "mine/mine_scene.h"
#include "mine/ui_mine_cell.h"
#include "mine/ui_mine_tool_button.h"
#include "mine_test_support.h"

namespace cv::test {
namespace {

class MineShot : public GameDataShot {
  protected:
    void SetUp() override {
        GameDataShot::SetUp();
        RegisterMineScene(SceneManager::Main(), balance);
        OpenWindow();
        player = GameSaveController()->Player();
        player->CurrentLocationId = "village_1";
    }

    void OpenMine() {
        SceneManager::Main().LoadScene(MineSceneName);
        SceneManager::Main().LoadPendingNow();
        Frames(2);
        FastForward(0.5);
    }

    MineController* Mine() const {
        const Scene* scene = SceneManager::Main().ActiveScene();
        Node* n = scene != nullptr ? scene->Find("MineController") : nullptr;
        return n != nullptr ? n->GetComponent<MineController>() : nullptr;
    }

    Player* player = nullptr;
};

TEST_F(MineShot, FirstField) {
    OpenMine();
    ASSERT_NE(Mine(), nullptr);
    Shoot("mine_first_field");
    EXPECT_TRUE(Drew("6m"));
    EXPECT_TRUE(Drew("Depth"));
    EXPECT_TRUE(Drew("Village"));
    EXPECT_TRUE(Drew("10"));
}

TEST_F(MineShot, MidDigWithTheDrillPreview) {
    player->DeepAmount = 23;
    // Three picks short of a full stock: the bar counts down to the next one.
    player->Wallet.Add("pick", -3.0f);
    if (Timer* timer = player->GetTimer("pick", true)) {
        if (timer->Info == nullptr) timer->Info = balance->FindTimer("pick");
        timer->Time = 14.0f;
    }
    player->RowInfos = FieldFromText({"gs.ugg", "g..sgs", "gg.ggu", "s..g.g", "ggs.gg", "ugg.sg", "gsgg.g"});
    player->RowInfos[0].CelIInfos[1].Damage = 1;
    player->RowInfos[2].CelIInfos[3].CellBonusType = CellBonusType::GemRed;
    player->RowInfos[4].CelIInfos[4].CellBonusType = CellBonusType::ResourcesBox;
    player->RowInfos[5].CelIInfos[1].CellBonusType = CellBonusType::Explosives;
    player->RowInfos[6].CelIInfos[2].CellBonusType = CellBonusType::GemGreen;
    OpenMine();
    MineController* mine = Mine();
    ASSERT_NE(mine, nullptr);
    // Hold the drill's icon over column 1: its preview and the icon under the finger.
    Node* icon = nullptr;
    for (UIMineToolButton* button : mine->Wiring().toolButtons) {
        if (button->Type() == MineToolType::Drill) icon = button->DragDropObject()->node();
    }
    ASSERT_NE(icon, nullptr);
    InputSystem& input = InputSystem::Main();
    const Vec2 from = WindowPointOf(icon);
    const Vec2 to = WindowPointOf(mine->CellAt({3, 1})->node());
    input.PointerDown(0, from);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
        input.PointerMove(0, from + (to - from) * (static_cast<float>(i) / 8.0f));
        Frames(1);
    }
    Shoot("mine_drill_preview");
    EXPECT_TRUE(Drew("23m"));
    EXPECT_TRUE(Drew("01m 1")) << "the refill countdown under the pick count";
    EXPECT_TRUE(mine->CellAt({6, 2})->IsHighlighted());
    input.PointerUp(0, WindowPointOf(icon));
    Frames(1);
}

}  // namespace
}  // namespace cv::test
