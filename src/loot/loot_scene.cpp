/*
 * Assembles the expedition screen and wires its pieces together. The HUD comes before the map
 * because the hero needs its joystick, and the window, map and camera come before SetParts, which
 * hands them all to LootGameView. Registering only stores the builder; the nodes are made when the
 * scene manager runs it.
 */
#include "loot/loot_scene.h"

#include "engine/camera/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "loot/loot_camera_view.h"
#include "loot/loot_game_view.h"
#include "loot/loot_hero_controller.h"
#include "loot/loot_hud.h"
#include "loot/loot_map.h"
#include "loot/loot_physics.h"
#include "loot/loot_window_view_builder.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resources_canvas.h"

namespace cv {
namespace {

constexpr int HudSortingOrder = 10;
// Above the HUD's 10, so an open window covers the bars and the stick.
constexpr int WindowsSortingOrder = 20;
// The village resources' bars sit at the very top here, as in the mine.
constexpr int ResourcesOffset = -12;
// The view is 14 units high and the meadow 22, so the camera has to follow the hero.
constexpr float ViewHalfHeight = 7.0f;
constexpr Color ForestEdge = Color::Rgb(0x4E8A3C);
// LootWindowView makes the offer when its draw is below this number.
constexpr float OfferChance = 0.25f;  // of the video offer after a loot

}  // namespace

void RegisterLootScene(SceneManager& scenes, const Balance* balance) {
    // The lambda keeps the plain pointer, so the balance must outlive the registration.
    scenes.Register(LootSceneName, [balance](Scene& scene) { BuildLootScene(scene, balance); });
}

void BuildLootScene(Scene& scene, const Balance* balance) {
    // Physics first: every body of the map goes into its world.
    auto* physics = scene.CreateNode("LootPhysics")->AddComponent<LootPhysics>();
    Node* hudCanvas = ui::MakeCanvas(scene, "HudCanvas", HudSortingOrder);
    const LootHud hud = BuildLootHud(hudCanvas);
    const LootMap map = BuildLootMap(scene.CreateNode("World"), physics, hud.joystick);

    Node* windows = ui::MakeCanvas(scene, "WindowsCanvas", WindowsSortingOrder);
    LootWindowView* window = BuildLootWindowView(windows);
    window->x8Chance = OfferChance;

    Node* controllerNode = scene.CreateNode("LootGameView");
    auto* view = controllerNode->AddComponent<LootGameView>();

    // After the controller: the camera eases once the frame's moves are done.
    Node* cameraNode = scene.CreateNode("Camera");
    // The same depth as the map's CameraTarget, ten units in front of the ground.
    cameraNode->SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->SetOrthographicSize(ViewHalfHeight);
    // Fills whatever the view shows beyond the meadow.
    camera->SetBackgroundColor(ForestEdge);
    auto* follow = cameraNode->AddComponent<LootCameraView>();
    follow->SetTarget(map.cameraTarget);

    LootGameView::Parts parts;
    parts.resourceViewBar = hud.shovelBar;
    parts.balance = balance;
    parts.lootWindow = window;
    parts.player = map.hero;
    parts.lootJoystick = hud.joystick;
    parts.startPoints = map.startPoints;
    parts.camera = follow;
    view->SetParts(parts);
    // The handler holds a plain pointer to the view; both belong to this scene.
    hud.exitButton->OnClick().Subscribe([view](HoldableButton&) { view->OnExitClick(); });

    // Ensure can return null, and the scene then goes without the bars' offset.
    if (ResourcesCanvas* bars = ResourcesCanvas::Ensure(balance)) bars->SetOffset(ResourcesOffset);
}

}  // namespace cv
