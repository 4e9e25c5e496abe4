// The resource display rendered headless over a small village: the top bars, the gem and worker
// counters, a price with an amount the purse lacks, and the cards over two buildings. The PNG
// lands in build/<dir>/screenshots/resources_display.png.
#include <gtest/gtest.h>

#include <memory>

#include "economy/game_context.h"
#include "economy/location_controller.h"
#include "engine/camera/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/ui/text.h"
#include "shell/data_files.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "shell_screenshot_support.h"
#include "village/building_view_controller.h"
#include "village/widgets/building_info_panel.h"
#include "village/widgets/hard_indicator.h"
#include "village/widgets/resource_flyer.h"
#include "village/widgets/resource_view_bar.h"
#include "village/widgets/resources_canvas.h"
#include "village/widgets/resources_view.h"
#include "village/widgets/units_indicator.h"
#include "village/widgets/visible_resource_helper.h"

namespace cv::test {
namespace {

// Renders a small village with its resource widgets to a PNG and checks which texts were drawn.
// SetUp loads the shipped data and takes the player from the save controller; a test then sets
// buildings and purse, registers BuildScene and loads it, so the widgets start from that state.
// ResourcesCanvas::Ensure comes after the load, frames are run, and Shoot takes the picture before
// Drew is asked. The static registry of visible resources is reset before and after, as it
// outlives a test.
class ResourcesShot : public SceneShot {
  protected:
    void SetUp() override {
        SceneShot::SetUp();
        VisibleResourceHelper::Reset();
        loaded = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        ASSERT_TRUE(loaded.Ok());
        // GameContext gets a raw pointer, so loaded stays a member and keeps the balance alive for
        // the whole test.
        GameContext::SetBalance(loaded.Balance.get());
        SaveController* save = GameSaveController();
        ASSERT_NE(save, nullptr);
        player = save->Player();
        player->CurrentLocationId = "village_1";
        controller = std::make_unique<LocationController>(*loaded.Balance, "village_1",
                                                           [](const ResourceList&, std::int64_t) {});
    }
    void TearDown() override {
        // The controller was built on the balance and goes first, before the base class takes the
        // rest down.
        controller.reset();
        VisibleResourceHelper::Reset();
        SceneShot::TearDown();
    }

    static ResourceViewBar* RegisteredShovel() {
        // Searches the shared list of live bars, so call it after ResourcesCanvas::Ensure has made
        // the panel; with no shovel bar in the list the result is null.
        for (ResourceViewBar* bar : ResourceViewBar::Bars()) {
            if (bar->Type() == "shovel") return bar;
        }
        return nullptr;
    }

    // Looks in the player's current village, so the slot must exist there and already hold a
    // building.
    Building* At(const char* slot) { return player->CurrentLocation()->GetSlot(slot)->Building.get(); }

    // A building drawn in the world with its card on the notifications canvas.
    void PlaceBuilding(Scene& scene, Node* cards, const char* slot, const char* icon, Vec2 at) {
        Node* view = scene.CreateNode(slot);
        view->SetLocalPosition({at.x, at.y, 0.0f});
        auto* plot = view->AddComponent<SpriteRenderer>();
        plot->SetShape(SpriteShape::Ellipse);
        plot->SetColor(Color::Rgb(0x6FA84E));
        plot->SetSize({4.2f, 1.4f});
        Node* art = view->CreateChild("Art");
        art->SetLocalPosition({0.0f, -0.3f, 0.0f});
        auto* sprite = art->AddComponent<SpriteRenderer>();
        sprite->SetIcon(icon);
        sprite->SetSize({3.2f, 3.2f});
        // The bottom-centre pivot makes the art stand 0.3 below the view's origin, on the plot.
        // Its top is then at -0.3 + 3.2 = 2.9, just under the card's pivot at 3.1.
        sprite->SetPivot({0.5f, 0.0f});
        Node* pivot = view->CreateChild("NotificatorPivot0");
        pivot->SetLocalPosition({0.0f, 3.1f, 0.0f});
        auto* controllerView = view->AddComponent<BuildingViewController>();
        controllerView->SetSlotId(slot);
        controllerView->SetPivots({pivot}, {});
        Building* building = At(slot);
        // Init comes last, once the pivot is set, as the card takes its place from it.
        MakeBuildingInfoPanel(cards)->Init(controllerView, building, building->Info());
    }

    void BuildScene(Scene& scene) {
        Node* cameraNode = scene.CreateNode("Camera");
        cameraNode->SetLocalPosition({0.0f, 0.0f, -10.0f});
        auto* camera = cameraNode->AddComponent<Camera>();
        camera->SetOrthographicSize(8.0f);
        camera->SetBackgroundColor(Color::Rgb(0x9BD06E));

        Node* cards = ui::MakeCanvas(scene, "NotificatorsCanvas", 0);
        PlaceBuilding(scene, cards, "sawmill_1", "sawmill", {-2.4f, -0.4f});
        PlaceBuilding(scene, cards, "farm_1", "farm", {2.4f, 0.9f});
        PlaceBuilding(scene, cards, "house_1", "house", {2.0f, -3.6f});
        PlaceBuilding(scene, cards, "plankmill_1", "plankmill", {-2.5f, -4.0f});

        Node* hud = ui::MakeCanvas(scene, "HudCanvas", 10);
        MakeUnitsIndicator(hud, {0.0f, 1.0f}, {190.0f, -70.0f});
        MakeHardIndicator(hud, {1.0f, 1.0f}, {-190.0f, -70.0f});

        // A window with a price the purse cannot meet in stone, and a gem reward.
        Node* windows = ui::MakeCanvas(scene, "WindowsCanvas", 20);
        RectTransform* window = ui::MakePanel(windows, "UpgradeWindow", {0.5f, 0.0f}, {0.0f, 260.0f},
                                              {960.0f, 400.0f}, palette::Paper, 44.0f);
        Text* title = ui::MakeLabel(window->node(), "Title", "Sawmill: rank 2", 46.0f, palette::Cocoa,
                                    TextAnchor::MiddleCenter, true);
        ui::Place(title->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -56.0f}, {800.0f, 60.0f});
        Text* priceCaption = ui::MakeLabel(window->node(), "PriceCaption", "Price", 36.0f, palette::Bark,
                                           TextAnchor::MiddleLeft);
        ui::Place(priceCaption->GetRectTransform(), {0.0f, 1.0f}, {60.0f, -150.0f}, {200.0f, 50.0f}, {0.0f, 0.5f});
        ResourcesView* price = MakeResourcesView(window->node(), "Price", {0.5f, 1.0f}, {90.0f, -150.0f},
                                                 {620.0f, 80.0f});
        // Set before Show, so the marking is already on when the amounts arrive. The reward below
        // leaves it off, since it is received and not paid.
        price->SetMarkUnaffordable(true);
        // The order of this list is the order of the labels checked later: wood 0, stone 1, time
        // 2.
        price->Show(ResourceList(KeyValueList::Parse("wood=25, stone=40, time=10")));
        Text* rewardCaption = ui::MakeLabel(window->node(), "RewardCaption", "Reward", 36.0f, palette::Bark,
                                            TextAnchor::MiddleLeft);
        ui::Place(rewardCaption->GetRectTransform(), {0.0f, 1.0f}, {60.0f, -250.0f}, {200.0f, 50.0f}, {0.0f, 0.5f});
        ResourcesView* reward = MakeResourcesView(window->node(), "Reward", {0.5f, 1.0f}, {90.0f, -250.0f},
                                                  {620.0f, 80.0f});
        reward->Show(ResourceList(KeyValueList::Parse("gem=5")));
    }

    // Declared before the controller, so it is destroyed after it: members go in reverse order.
    BalanceLoadResult loaded;
    Player* player = nullptr;
    std::unique_ptr<LocationController> controller;
};

TEST_F(ResourcesShot, TheVillagesResourceDisplay) {
    // A sawmill at work, a farm being built, a house that could rank up.
    Building* sawmill = At("sawmill_1");
    // Rank 1 with one worker gives 20 a minute, the text looked for below; 3.6 of 6 seconds puts
    // the cycle bar at 0.6.
    sawmill->SetRank(1);
    sawmill->SetWorkers(1);
    sawmill->TimerTarget = 6.0f;
    sawmill->TimerValue = 3.6f;
    At("plankmill_1")->SetRank(1);  // built, but nobody works there yet
    Building* farm = At("farm_1");
    // Of 8 s, 5.5 are left, which rounds up to the 6s checked below.
    farm->SetBuildTimerTarget(8.0f);
    farm->BuildTimerValue = 2.5f;
    // Add takes a difference, so subtracting the present amount fixes the total at 128 whatever a
    // new player starts with.
    player->Wallet.Add("wood", 128.0f - player->Wallet.Get("wood"));
    player->Wallet.Add("wheat", 36.0f);
    player->Wallet.Add("plank", 4.0f);
    player->Wallet.Add("gem", 250.0f - player->Wallet.Get("gem"));
    player->Wallet.Add("shovel", 3.0f - player->Wallet.Get("shovel"));

    // Registering stores the builder, and LoadPendingNow makes the requested scene be built
    // without waiting for a frame. The cards read buildings and purse from then on, so both are
    // set above this line.
    SceneManager::Main().Register("ResourcesShot", [this](Scene& scene) { BuildScene(scene); });
    OpenWindow();
    SceneManager::Main().LoadScene("ResourcesShot");
    SceneManager::Main().LoadPendingNow();
    ResourcesCanvas* panel = ResourcesCanvas::Ensure(loaded.Balance.get());
    ASSERT_NE(panel, nullptr);
    panel->SetOffset(-138);
    // Shovels are in neither the price nor the reward, so their bar is asked for by hand; it can
    // be found once the panel exists.
    RegisteredShovel()->Show();
    Frames(40);

    const PixelImage image = Shoot("resources_display");
    EXPECT_TRUE(Drew("20/min"));
    EXPECT_TRUE(Drew("6s")) << "the farm's construction countdown";
    EXPECT_TRUE(Drew("3/5")) << "shovels with their capacity";
    // One house at its first workers level holds 2 of the 6 its last level would.
    EXPECT_TRUE(Drew("2/6")) << "the worker counter";
    EXPECT_TRUE(Drew("250")) << "the gem counter";
    EXPECT_TRUE(Drew("128"));
    EXPECT_TRUE(Drew("No workers")) << "the plankmill";

    ResourcesView* price = SceneManager::Main().Find("WindowsCanvas")->Find("Price")->GetComponent<ResourcesView>();
    ASSERT_EQ(price->Labels().size(), 3u);
    EXPECT_EQ(price->Labels()[0]->GetColor(), palette::Cocoa) << "128 wood pays 25";
    EXPECT_EQ(price->Labels()[1]->GetColor(), palette::Terracotta) << "no stone for 40";
    EXPECT_EQ(price->Labels()[2]->GetColor(), palette::Cocoa) << "time is never paid";
    // The price in stone and the gem reward brought their bars up.
    for (const char* type : {"stone", "gem"}) {
        EXPECT_TRUE(panel->ResourcesBars()->node()->FindPath(type)->ActiveSelf()) << type;
    }
}

TEST_F(ResourcesShot, ACrowdedTopPanelWrapsOntoASecondRow) {
    // A later village makes six goods, and the purse runs into millions.
    for (const char* type : {"wood", "stone", "plank", "wheat", "brick"}) player->Wallet.Add(type, 1234567.0f);
    // 98765 / 1000 = 98.765, shown as 98.77K.
    player->Wallet.Add("coin", 98765.0f);
    player->Wallet.Add("pick", 7.0f - player->Wallet.Get("pick"));

    SceneManager::Main().Register("ResourcesShot", [this](Scene& scene) { BuildScene(scene); });
    OpenWindow();
    SceneManager::Main().LoadScene("ResourcesShot");
    SceneManager::Main().LoadPendingNow();
    // Changed after the load, because BuildScene looks its slots up in the current village and
    // needs those of village_1.
    player->CurrentLocationId = "village_3";  // the kept panel follows on the next frame
    ResourcesCanvas* panel = ResourcesCanvas::Ensure(loaded.Balance.get());
    ASSERT_NE(panel, nullptr);
    panel->SetOffset(-138);
    // Frames first, so the panel has switched village before the flight looks for the bar of
    // picks.
    Frames(10);
    // A flight of picks on its way to its bar.
    ResourceFlyer::Fly(Vec2{270.0f, 300.0f}, "pick", 6.0f, nullptr, nullptr, 1.5f);
    // Stops while picks may still be in the air, so the check below takes the capacity and not how
    // many have landed.
    Frames(30);

    Shoot("resources_crowded");
    EXPECT_TRUE(Drew("1.23M"));
    EXPECT_TRUE(Drew("98.77K"));
    EXPECT_TRUE(Drew("/10")) << "picks and their capacity, counting up as they land";
}

}  // namespace
}  // namespace cv::test
