/*
 * Assembles the village screen in code: a camera, an empty world node, three canvases, the HUD,
 * the windows and finally the controller that runs them. The builder only creates and connects; no
 * layout is loaded here, because the controller does that under the world node when it starts.
 * Widgets reach the controller as one bundle of raw pointers, while button taps reach it through
 * subscriptions to its handlers. The game data is passed along by pointer and is not owned here.
 */
#include "village/location_scene.h"

#include <algorithm>

#include "economy/game_data.h"
#include "engine/camera/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/game_scenes.h"
#include "shell/shell_ui.h"
#include "village/camera_controller.h"
#include "village/location_hud.h"
#include "village/location_notificators_canvas.h"
#include "village/location_view_controller.h"
#include "village/widgets/holdable_button.h"
#include "village/windows/assign_window.h"
#include "village/windows/assign_window_builder.h"
#include "village/windows/shop_window.h"
#include "village/windows/shop_window_builder.h"
#include "village/windows/upgrade_window.h"
#include "village/windows/location_intro_view.h"
#include "village/windows/piggy_bank_view_builder.h"
#include "village/windows/quest_view_bar_builder.h"
#include "village/windows/upgrade_window_builder.h"
#include "village/windows/x2_window_view_builder.h"

namespace cv {
namespace {

// The values rise from the building panels to the HUD to the windows. Keep that order when
// changing them; a new canvas in between can take a value from the gaps.
constexpr int NotificatorsSortingOrder = 0;
constexpr int HudSortingOrder = 10;
constexpr int WindowsSortingOrder = 20;

// The most buildings that take workers in any one location: the assign window's rows.
int AssignRowsNeeded(const Balance& balance) {
    // A building counts once if at least one of its ranks takes workers, so one with limits 0, 0,
    // 2 is included from the start and has its row ready when it reaches the third rank. Slots
    // without building data are skipped.
    auto count = [](const LocationInfo& location) {
        int n = 0;
        for (const LocationSlotInfo& slot : location.Slots) {
            if (slot.BuildingInfo == nullptr) continue;
            const auto& ranks = slot.BuildingInfo->Ranks;
            if (std::any_of(ranks.begin(), ranks.end(), [](const BuildingRankInfo& r) { return r.MaxWorkers > 0; })) {
                ++n;
            }
        }
        return n;
    };
    // Takes the largest count and not the sum, since the window serves one location at a time:
    // villages with 4 and 6 such buildings and a castle with 1 give 6 rows.
    int rows = 0;
    for (const auto& location : balance.Locations) rows = std::max(rows, count(*location));
    if (balance.Castle) rows = std::max(rows, count(*balance.Castle));
    return rows;
}

// Subscribes a screen method to a button and ignores a button the HUD did not make. The lambda
// holds the raw screen pointer, so the screen must still exist whenever the button can be tapped.
void OnClick(HoldableButton* button, LocationViewController* screen, void (LocationViewController::*handler)()) {
    if (button == nullptr) return;
    button->OnClick().Subscribe([screen, handler](HoldableButton&) { (screen->*handler)(); });
}

}  // namespace

// The lambda keeps the pointer and not a copy, so the game data must stay alive for as long as the
// scene can be built.
void RegisterLocationScene(SceneManager& scenes, const Balance* balance) {
    scenes.Register(LocationSceneName, [balance](Scene& scene) { BuildLocationScene(scene, balance); });
}

void BuildLocationScene(Scene& scene, const Balance* balance) {
    Node* cameraNode = scene.CreateNode("Camera");
    cameraNode->SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->SetOrthographicSize(CameraController::DefaultZoomMax);
    auto* cameraController = cameraNode->AddComponent<CameraController>();
    cameraController->SetCamera(camera);

    Node* world = scene.CreateNode("World");
    Node* notificators = ui::MakeCanvas(scene, "NotificatorsCanvas", NotificatorsSortingOrder);
    auto* notificatorsCanvas = notificators->AddComponent<LocationNotificatorsCanvas>();
    Node* hudCanvas = ui::MakeCanvas(scene, "HudCanvas", HudSortingOrder);
    const LocationHud hud = BuildLocationHud(hudCanvas);
    QuestViewBar* questViewBar = BuildQuestViewBar(hudCanvas);
    Node* windows = ui::MakeCanvas(scene, "WindowsCanvas", WindowsSortingOrder);

    // Built before the upgrade window, which is given a pointer to it. Without game data it is
    // asked for zero rows.
    AssignWindow* assignWindow = BuildAssignWindow(windows, balance != nullptr ? AssignRowsNeeded(*balance) : 0);
    UpgradeWindow* upgradeWindow = BuildUpgradeWindow(windows, balance);
    upgradeWindow->SetAssignWindow(assignWindow);
    ShopWindow* shopWindow = BuildShopWindow(windows, ShippedShopCatalogue());
    X2WindowView* x2Window = BuildX2WindowView(windows);
    LocationIntroView* intro = BuildLocationIntroView(windows);
    PiggyBankView* piggyBank = BuildPiggyBankView(windows);

    Node* controllerNode = scene.CreateNode("LocationViewController");
    auto* screen = controllerNode->AddComponent<LocationViewController>();
    // The controller reads these parts in Start, so they must be set before it runs. The map, gem
    // shop and x2 buttons are left out because the controller does not show, hide or disable them;
    // they are only wired for taps below.
    LocationViewController::Parts parts;
    parts.balance = balance;
    parts.cameraController = cameraController;
    parts.unitsBar = hud.unitsBar;
    parts.goldBar = hud.goldBar;
    parts.x2AdsButtonText = hud.x2AdsButtonText;
    parts.upgradeWindow = upgradeWindow;
    parts.assignWindow = assignWindow;
    parts.shopWindow = shopWindow;
    parts.lootButton = hud.lootButton;
    parts.minerButton = hud.minerButton;
    parts.castleButton = hud.castleButton;
    parts.villageButton = hud.villageButton;
    parts.workersButton = hud.workersButton;
    parts.shopButton = hud.shopButton;
    parts.questViewBar = questViewBar;
    parts.x2WindowView = x2Window;
    parts.locationIntroView = intro;
    parts.piggyBankView = piggyBank;
    parts.layoutParent = world;
    parts.notificatorsCanvas = notificatorsCanvas;
    screen->SetParts(parts);

    OnClick(hud.castleButton, screen, &LocationViewController::OnCastleClick);
    OnClick(hud.villageButton, screen, &LocationViewController::OnVillageClick);
    OnClick(hud.lootButton, screen, &LocationViewController::OnLootClick);
    OnClick(hud.minerButton, screen, &LocationViewController::OnMinerClick);
    OnClick(hud.workersButton, screen, &LocationViewController::OnAssignClick);
    OnClick(hud.shopButton, screen, &LocationViewController::OnShopClick);
    OnClick(hud.gemShopButton, screen, &LocationViewController::OnShopClick);
    OnClick(hud.x2Button, screen, &LocationViewController::OnX2Click);
    OnClick(hud.mapButton, screen, &LocationViewController::OnMapClick);
}

}  // namespace cv
