// The village screen rendered headless in every village and the castle, with and without its
// windows open, on a phone, in landscape and on a small window. The PNGs land in
// build/<dir>/screenshots/ for people to look at; each must be a finished picture.
#include <gtest/gtest.h>

#include <string>

#include "economy/player.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "shell/data_files.h"
#include "shell/game_scenes.h"
#include "game_data_shot_support.h"
#include "village/building_view_controller.h"
#include "village/location_scene.h"
#include "village/location_view_controller.h"
#include "village/location_visual_controller.h"
#include "village/windows/assign_window.h"
#include "village/windows/shop_window.h"
#include "village/windows/upgrade_window.h"

namespace cv::test {
namespace {

class LocationShot : public GameDataShot {
  protected:
    // Opens the location's screen with its buildings built and staffed, as a player some way
    // into it sees it, and lets the camera settle.
    LocationViewController* Open(const std::string& id, int width = 540, int height = 960) {
        OpenWindow(width, height);
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        Player* player = GameSaveController()->Player();
        player->IsCastleOpened = true;
        player->CurrentLocationId = id;
        SceneManager::Main().LoadScene(LocationSceneName);
        SceneManager::Main().LoadPendingNow();
        Frames(2);
        if (Location* location = player->CurrentLocation()) {
            for (const auto& slot : location->Slots) {
                Building& b = *slot->Building;
                if (b.rank == 0) b.SetRank(1);
                if (b.info != nullptr) b.SetWorkers(b.info->WorkerRequired);
            }
        }
        FastForward(2.5);
        const Scene* scene = SceneManager::Main().ActiveScene();
        Node* n = scene != nullptr ? scene->Find("LocationViewController") : nullptr;
        return n != nullptr ? n->GetComponent<LocationViewController>() : nullptr;
    }

    // The first building view whose slot takes workers (a production building), or any.
    static BuildingViewController* Producer(LocationViewController* screen) {
        BuildingViewController* any = nullptr;
        for (BuildingViewController* view : screen->VisualController()->BuildingViewControllers()) {
            if (view->Building() == nullptr || view->BuildingInfo() == nullptr) continue;
            if (any == nullptr) any = view;
            if (view->BuildingInfo()->WorkerRequired > 0) return view;
        }
        return any;
    }

};

class EveryLocationShot : public LocationShot, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryLocationShot, ScreenAndUpgradeWindow) {
    const std::string id = GetParam();
    LocationViewController* screen = Open(id);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->VisualController(), nullptr) << id << " has a layout";
    Shoot("location_" + id);
    EXPECT_EQ(Drew("Workers"), id != "castle") << "the workers button outside the castle only";
    EXPECT_EQ(Drew("/day"), id == "castle") << "the castle's gold line";

    BuildingViewController* view = Producer(screen);
    ASSERT_NE(view, nullptr);
    PointerEventData tap;
    view->OnPointerClick(tap);  // as a finger does: the window opens and the camera glides there
    FastForward(1.0);
    ASSERT_TRUE(screen->Wiring().upgradeWindow->IsShown());
    Shoot("location_" + id + "_upgrade_" + view->SlotId());
    EXPECT_TRUE(Drew("Rank 1")) << "the window names the building's rank";
}

INSTANTIATE_TEST_SUITE_P(Locations, EveryLocationShot,
                         ::testing::Values("village_1", "village_2", "village_3", "village_4", "village_5", "castle"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LocationShot, AssignAndShopWindows) {
    LocationViewController* screen = Open("village_3");
    ASSERT_NE(screen, nullptr);
    screen->OnAssignClick();
    FastForward(1.0);
    ASSERT_TRUE(screen->Wiring().assignWindow->IsShown());
    Shoot("location_village_3_assign");
    EXPECT_TRUE(Drew("Sawmill")) << "a row for the sawmill";
    screen->OnGroundClick();
    screen->OnShopClick();
    FastForward(1.0);
    ASSERT_TRUE(screen->Wiring().shopWindow->IsShown());
    Shoot("location_village_3_shop");
}

TEST_F(LocationShot, LandscapeAndSmallWindowsStillFit) {
    LocationViewController* screen = Open("village_1", 960, 540);
    ASSERT_NE(screen, nullptr);
    PointerEventData tap;
    Producer(screen)->OnPointerClick(tap);
    FastForward(1.0);
    // The village is a portrait board: in landscape it stands centred in its sky.
    Shoot("location_village_1_landscape_upgrade", 0.75);
    app.Shutdown();
    SceneManager::Main().Reset();
    SetUp();
    screen = Open("village_1", 360, 640);
    ASSERT_NE(screen, nullptr);
    PointerEventData smallTap;
    Producer(screen)->OnPointerClick(smallTap);
    FastForward(1.0);
    Shoot("location_village_1_small_upgrade");
}

}  // namespace
}  // namespace cv::test
