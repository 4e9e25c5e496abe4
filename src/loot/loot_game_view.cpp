/*
 * Runs one expedition visit from arrival to the last save. Start checks that there is a player
 * with a location, prepares the wired parts and only then sets `started`, which Update and
 * OnDestroy require. In between, OnLoot opens the loot window for a place and Update keeps the
 * shovel bar's countdown text current.
 */
#include "loot/loot_game_view.h"

#include "economy/player.h"
#include "engine/device/random.h"
#include "engine/scene/node.h"
#include "loot/loot_camera_view.h"
#include "loot/loot_hero_controller.h"
#include "loot/loot_joystick.h"
#include "loot/loot_shovel_timer.h"
#include "loot/loot_window_view.h"
#include "persistence/save_controller.h"
#include "shell/scene_switcher.h"
#include "village/widgets/resource_view_bar.h"

namespace cv {

// The window is kept twice: the plain pointer serves during the visit, the Ref is for OnDestroy,
// when the window may already be gone.
void LootGameView::SetParts(const Parts& value) {
    parts = value;
    window = value.lootWindow;
}

void LootGameView::Start() {
    saveController = SaveController::Instance();
    Player* player = saveController != nullptr ? saveController->Player() : nullptr;
    if (player == nullptr || player->CurrentLocationId.empty()) {
        // Leaving here keeps `started` false, so this screen neither updates the bar nor saves
        // when it is destroyed.
        SceneSwitcher::Load("Initial", false);
        return;
    }
    if (parts.lootWindow != nullptr) parts.lootWindow->Hide();
    if (parts.player != nullptr) parts.player->Init(this);
    if (parts.resourceViewBar != nullptr) parts.resourceViewBar->Init(parts.balance, player);
    shovelTimer = player->GetTimer("shovel", false);

    Node* points = parts.startPoints;
    if (parts.player != nullptr && points != nullptr && points->ChildCount() > 0) {
        const Vec3 at = points->GetChild(Random::Range(0, points->ChildCount()))->Position();
        parts.player->Teleport({at.x, at.y});
    }
    // Has to follow the teleport, or the camera would start at the hero's old place and glide
    // across the map.
    if (parts.camera != nullptr) parts.camera->Jump();
    started = true;
}

void LootGameView::Update(float) {
    if (!started || parts.resourceViewBar == nullptr || parts.balance == nullptr || saveController == nullptr) return;
    const Player* player = saveController->Player();
    if (player == nullptr) return;
    if (std::optional<std::string> text = ShovelRefillText(*player, *parts.balance, shovelTimer)) {
        parts.resourceViewBar->ShowInfo(*text);
    }
}

void LootGameView::OnLoot(LootPlaceView* place) {
    // Putting the stick away also clears its direction, so the hero stands still while the window
    // is open.
    if (parts.lootJoystick != nullptr) parts.lootJoystick->node()->SetActive(false);
    if (parts.lootWindow == nullptr || saveController == nullptr) return;
    parts.lootWindow->Show(saveController->Player(), parts.balance, place);
}

void LootGameView::OnExitClick() { SceneSwitcher::Load("Location", true); }

void LootGameView::OnDestroy() {
    if (!started) return;
    // A reward still shown is paid before the screen's last save.
    if (LootWindowView* open = window.Get()) open->ClaimOnLeave();
    // Asks for the instance again instead of using the pointer stored in Start, and skips the save
    // when there is none.
    if (SaveController* save = SaveController::Instance()) save->Save();
}

}  // namespace cv
