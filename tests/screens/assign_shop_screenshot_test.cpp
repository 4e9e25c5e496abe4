// The worker assignment window and the shop rendered headless over a stand-in village backdrop,
// on the shipped data with a player part-way through village 3. The PNGs land in
// build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/game_context.h"
#include "economy/location_controller.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "shell/data_files.h"
#include "shell/game_save_controller.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "shell_screenshot_support.h"
#include "village/widgets/resources_canvas.h"
#include "village/windows/assign_window.h"
#include "village/windows/assign_window_builder.h"
#include "village/windows/shop_window.h"
#include "village/windows/shop_window_builder.h"

namespace cv::test {
namespace {

// Fixture for pictures of one village in one known state. SetUp fills the player's village and
// opens the window. Each test then registers its own scene, loads it, starts the window under
// test, shows it and takes the shot.
class AssignShopShot : public SceneShot {
  protected:
    void SetUp() override {
        SceneShot::SetUp();
        // This result owns the balance. The raw pointer below, the game context and the controller
        // all refer to it, so it has to outlive them.
        loaded = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        ASSERT_TRUE(loaded.Ok());
        balance = loaded.Balance.get();
        GameContext::SetBalance(balance);
        SaveController* save = GameSaveController();
        ASSERT_NE(save, nullptr);
        player = save->Player();
        // Set before CurrentLocation() is asked for, since the location is found through this id.
        player->CurrentLocationId = "village_3";
        controller =
            std::make_unique<LocationController>(*balance, "village_3", [](const ResourceList&, std::int64_t) {});
        Location* village = player->CurrentLocation();
        ASSERT_NE(village, nullptr);
        village->Level = 3;
        // Five workers are assigned in all, 3 in the sawmill and 2 in the farm. The two houses
        // take none and provide the room that the free workers come from.
        const struct {
            const char* slot;
            int rank, workers;
        } built[] = {{"house_3", 2, 0},  {"house_4", 1, 0},     {"sawmill_3", 2, 3},    {"farm_3", 2, 2},
                     {"quarry_3", 1, 0}, {"plankmill_3", 1, 0}, {"brickworks_3", 1, 0}, {"bakery_3", 1, 0}};
        for (const auto& b : built) {
            // The slot ids must exist in the shipped village_3, because the lookup is used without
            // a check.
            Building* building = village->GetSlot(b.slot)->Building.get();
            building->SetRank(b.rank);
            building->SetWorkers(b.workers);
        }
        player->Wallet.Add("gem", 9.0f);
        player->Wallet.Add("coin", 320.0f);
        OpenWindow();
    }

    void TearDown() override {
        // The order matters: the controller was built on the balance and goes first, the scene
        // goes while the balance still exists, and the balance itself goes last.
        controller.reset();
        SceneShot::TearDown();
        loaded.Balance.reset();
    }

    // A stand-in for the village behind the windows: sky, meadow and a few buildings.
    static void Backdrop(Scene& scene) {
        // Sorting order 0 keeps the backdrop beneath the windows' canvas, which the tests create
        // at 20.
        Node* back = ui::MakeCanvas(scene, "Backdrop", 0);
        ui::MakeShape(back, "Sky", ShapeKind::VerticalGradient, palette::SkyTop);
        RectTransform* meadow = ui::MakeRect(back, "Meadow");
        meadow->SetAnchors({0.0f, 0.0f}, {1.0f, 0.62f});
        // With no size of its own beyond the anchors, the meadow fills them exactly: the full
        // width and 62% of the height.
        meadow->SetSizeDelta({0.0f, 0.0f});
        ui::MakeShape(meadow->node(), "Grass", ShapeKind::Box, Color::Rgb(0x8FD16A));
        const struct {
            const char* icon;
            Vec2 at;
        } things[] = {{"sawmill", {180, 1500}},
                      {"cottage", {520, 1620}},
                      {"farm", {860, 1480}},
                      {"tree", {320, 1760}},
                      {"quarry", {760, 1760}}};
        for (const auto& t : things) {
            Image* icon = ui::MakeIcon(back, t.icon, t.icon);
            ui::Place(icon->GetRectTransform(), {0.0f, 0.0f}, t.at, {200.0f, 200.0f});
        }
    }

    BalanceLoadResult loaded;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    std::unique_ptr<LocationController> controller;
};

TEST_F(AssignShopShot, TheAssignWindowOverTheVillage) {
    // Stays null until the scene is built. The lambda fills it in during LoadPendingNow, so the
    // window may be used only after that call.
    AssignWindow* window = nullptr;
    SceneManager::Main().Register("Shot", [&](Scene& scene) {
        Backdrop(scene);
        window = BuildAssignWindow(ui::MakeCanvas(scene, "WindowsCanvas", 20), 6);
    });
    SceneManager::Main().LoadScene("Shot");
    SceneManager::Main().LoadPendingNow();
    ResourcesCanvas::Ensure(balance);
    window->Init();
    Frames(2);
    window->Show(balance, player);
    // A second of game time lets the entrance finish, so the picture shows the window at rest.
    FastForward(1.0);
    Shoot("assign_window");
    EXPECT_TRUE(Drew("Workers"));
    // The sawmill was given 3 workers in SetUp and its rank 2 holds 3, so its label reads full.
    EXPECT_TRUE(Drew("3/3")) << "the sawmill's row";
    EXPECT_TRUE(Drew("Free workers"));
    // Keeps this picture distinct from the one with nobody free: the houses must have room for
    // more than the five assigned.
    EXPECT_GT(AssignWindow::GetFreeWorkers(balance, player), 0);
}

TEST_F(AssignShopShot, TheAssignWindowWithNoWorkerFree) {
    AssignWindow* window = nullptr;
    SceneManager::Main().Register("Shot", [&](Scene& scene) {
        Backdrop(scene);
        window = BuildAssignWindow(ui::MakeCanvas(scene, "WindowsCanvas", 20), 6);
    });
    SceneManager::Main().LoadScene("Shot");
    SceneManager::Main().LoadPendingNow();
    // Two more here and two in the bakery raise the assigned from 5 to 9, which uses up the
    // houses' room. This is done before Show, which fills the rows from the player's state.
    player->CurrentLocation()->GetSlot("plankmill_3")->Building->SetWorkers(2);
    player->CurrentLocation()->GetSlot("bakery_3")->Building->SetWorkers(2);
    window->Init();
    Frames(2);
    window->Show(balance, player);
    FastForward(1.0);
    Shoot("assign_window_none_free");
    EXPECT_TRUE(Drew("No free workers"));
}

TEST_F(AssignShopShot, TheAssignWindowShrinksToAFewRows) {
    AssignWindow* window = nullptr;
    SceneManager::Main().Register("Shot", [&](Scene& scene) {
        Backdrop(scene);
        window = BuildAssignWindow(ui::MakeCanvas(scene, "WindowsCanvas", 20), 6);
    });
    SceneManager::Main().LoadScene("Shot");
    SceneManager::Main().LoadPendingNow();
    // Rank 0 means unbuilt, so these four lose their rows. Of the six panels built only the
    // sawmill's and the farm's stay in use.
    for (const char* slot : {"quarry_3", "plankmill_3", "brickworks_3", "bakery_3"})
        player->CurrentLocation()->GetSlot(slot)->Building->SetRank(0);
    window->Init();
    Frames(2);
    window->Show(balance, player);
    FastForward(1.0);
    Shoot("assign_window_two_rows");
    EXPECT_EQ(window->ShownRows(), 2);
}

TEST_F(AssignShopShot, TheShopWithSomeLotsWithinReach) {
    ShopWindow* shop = nullptr;
    // The scene's lambda holds this by reference, so it has to live in the test's own scope until
    // the scene has loaded.
    const ShopCatalogue catalogue = ShippedShopCatalogue();
    ASSERT_FALSE(catalogue.Lots.empty());
    SceneManager::Main().Register("Shot", [&](Scene& scene) {
        Backdrop(scene);
        shop = BuildShopWindow(ui::MakeCanvas(scene, "WindowsCanvas", 20), catalogue);
    });
    SceneManager::Main().LoadScene("Shot");
    SceneManager::Main().LoadPendingNow();
    ResourcesCanvas::Ensure(balance);
    shop->Init();
    Frames(2);
    shop->Show(true);
    FastForward(1.0);
    Shoot("shop_window");
    EXPECT_TRUE(Drew("Shop"));
    EXPECT_TRUE(Drew("Crate of wood"));

    // The last lots, scrolled into view.
    auto* scroll = shop->node()->Find("Lots")->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Position 0 is the end of the list and 1 its start.
    scroll->SetVerticalNormalizedPosition(0.0f);
    FastForward(0.5);
    Shoot("shop_window_scrolled");
    // One of the last lots, so it is looked for only after the scroll.
    EXPECT_TRUE(Drew("Purse of gems"));
}

}  // namespace
}  // namespace cv::test
