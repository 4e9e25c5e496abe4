#pragma once
// The mine screen loaded as the game loads it: the shipped data, a new player standing in the
// first village, the "Miner" scene from its registered builder, frames in the app loop's order.
#include <memory>
#include <string>
#include <vector>

#include "economy/player.h"
#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "location_screen_support.h"
#include "mine/mine_controller.h"
#include "mine/mine_scene.h"
#include "mine/ui_mine_cell.h"
#include "mine/ui_mine_row.h"
#include "mine/ui_mine_tool_button.h"
#include "mine_test_support.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_store.h"

namespace cv::test {

class MineScreen : public LocationScreen {
  protected:
    void SetUp() override {
        LocationScreen::SetUp();
        RegisterMineScene(SceneManager::Main(), balance);
        Enter("village_1");
    }

    // Opens the mine on the given field (a new player's first field when empty); `random`
    // feeds the rows drawn while the screen runs.
    void OpenMine(const std::vector<std::string>& field = {}, RandomSource* random = nullptr) {
        if (!field.empty()) player->RowInfos = FieldFromText(field);
        SceneManager::Main().LoadScene(MineSceneName);
        SceneManager::Main().LoadPendingNow();
        if (random != nullptr && Mine() != nullptr) Mine()->SetRandom(random);
        Step();
        Step();
    }

    MineController* Mine() const {
        Node* n = Named("MineController");
        return n != nullptr ? n->GetComponent<MineController>() : nullptr;
    }
    UIMineCell* Cell(int row, int column) const { return Mine()->CellAt({row, column}); }
    UIMineToolButton* Button(const std::string& tool) const {
        Node* n = Named("tool_" + tool);
        return n != nullptr ? n->GetComponent<UIMineToolButton>() : nullptr;
    }
    std::string TextOf(const std::string& name) const {
        Node* n = Named(name);
        const Text* text = n != nullptr ? n->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->GetText() : std::string("<none>");
    }

    void TapCell(int row, int column) {
        Tap(Cell(row, column)->node());
        Step();
    }

    // Presses the tool's icon, drags it over `over` (previewing) and releases there.
    void DragTool(const std::string& tool, Node* over, bool release = true) {
        InputSystem& input = InputSystem::Main();
        const Vec2 from = WindowPointOf(Button(tool)->DragDropObject()->node());
        const Vec2 to = WindowPointOf(over);
        input.PointerDown(0, from);
        Step();
        for (int i = 1; i <= 6; ++i) {
            input.PointerMove(0, from + (to - from) * (static_cast<float>(i) / 6.0f));
            Step();
        }
        if (release) {
            input.PointerUp(0, to);
            Step();
        }
    }

    int Highlighted() const {
        int n = 0;
        for (const UIMineRow* row : Mine()->RowList()) {
            for (const UIMineCell* cell : row->GetCells()) n += cell->IsHighlighted() ? 1 : 0;
        }
        return n;
    }

    // The player as the store holds it now.
    std::unique_ptr<Player> Saved() const {
        PlayerDecodeResult decoded = DecodePlayer(PrefsStore::Shared().GetString("player"));
        return std::move(decoded.Player);
    }

    float Picks() const { return player->Wallet.Get("pick"); }
};

}  // namespace cv::test
