#pragma once
// The village screen itself, loaded as the game loads it: the shipped game data and layouts, a
// fresh player standing in a location, the "Location" scene built by its registered builder,
// and frames stepped in the app loop's order.
#include <string>

#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/input/world_collider.h"
#include "engine/scene/scene.h"
#include "shell/game_scenes.h"
#include "village/building_view_controller.h"
#include "village/location_scene.h"
#include "village/location_view_controller.h"
#include "village/location_visual_controller.h"
#include "village_test_support.h"

namespace cv::test {

class LocationScreen : public VillageWorld {
  protected:
    void SetUp() override {
        VillageWorld::SetUp();
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        GameStartOptions options;
        options.GameData = balance;
        RegisterGameScenes(SceneManager::Main(), options);
        RegisterLocationScene(SceneManager::Main(), balance);
    }

    // Opens the screen of the location and lets its start run (and the camera settle).
    void Open(const std::string& locationId, double settleSeconds = 2.2) {
        player->CurrentLocationId = locationId;
        SceneManager::Main().LoadScene(LocationSceneName);
        SceneManager::Main().LoadPendingNow();
        Step();
        StepFor(settleSeconds);
    }

    LocationViewController* ViewController() const {
        const Scene* scene = SceneManager::Main().ActiveScene();
        Node* n = scene != nullptr ? scene->Find("LocationViewController") : nullptr;
        return n != nullptr ? n->GetComponent<LocationViewController>() : nullptr;
    }

    // A node of the active scene by name (depth first), or null.
    Node* Named(const std::string& name) const {
        const Scene* scene = SceneManager::Main().ActiveScene();
        if (scene == nullptr) return nullptr;
        for (Node* root : scene->Roots()) {
            if (root->Name() == name) return root;
            if (Node* found = root->Find(name)) return found;
        }
        return nullptr;
    }

    bool Shown(const std::string& name) const {
        const Node* n = Named(name);
        return n != nullptr && n->ActiveInHierarchy();
    }

    static bool Logged(const std::string& text) {
        for (const LogLine& line : Log::History()) {
            if (line.Text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    BuildingViewController* View(const std::string& slotId) const {
        LocationViewController* screen = ViewController();
        LocationVisualController* visual = screen != nullptr ? screen->VisualController() : nullptr;
        return visual != nullptr ? visual->FindView(slotId) : nullptr;
    }

    // Window pixels of a building view's tap area.
    static Vec2 WindowPointOfView(const BuildingViewController* view) {
        const auto* collider = view->GetComponent<WorldCollider>();
        Vec3 world = view->node()->Position();
        if (collider != nullptr) world = world + Vec3{collider->Offset().x, collider->Offset().y, 0.0f};
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
        return Screen::ScreenToWindow({screen.x, screen.y});
    }

    void TapView(const BuildingViewController* view) {
        const Vec2 at = WindowPointOfView(view);
        InputSystem::Main().PointerDown(0, at);
        Step();
        InputSystem::Main().PointerUp(0, at);
        Step();
    }
};

}  // namespace cv::test
