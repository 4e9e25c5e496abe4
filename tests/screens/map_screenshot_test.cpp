// The world map and the location title card rendered headless over the village screen, as a
// player some way into the game sees them. The PNGs land in build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/location_controller.h"
#include "economy/player.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "shell/data_files.h"
#include "shell/game_scenes.h"
#include "game_data_shot_support.h"
#include "village/game_scroll_rect.h"
#include "village/location_scene.h"
#include "village/windows/location_intro_view.h"
#include "village/windows/map_location_pin.h"
#include "village/windows/map_view_controller.h"

namespace cv::test {
namespace {

// Renders the map and the title card with the real village scene behind them and saves a picture
// of each situation. Open prepares the saved player, loads the location scene and lets it settle;
// a test then shows the map or the card, runs some time and calls Shoot. Most tests go on to check
// with Drew which texts were drawn. The player's progress has to be in place before the scene
// loads, which is why Open sets it first.
class MapShot : public GameDataShot {
  protected:
    // The player has finished the first `done` villages and stands in the next one.
    Player* Open(int done, int width = 540, int height = 960) {
        OpenWindow(width, height);
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        Player* player = GameSaveController()->Player();
        // Runs to done inclusive: Open(2) finishes Locations[0] and [1] and leaves [2] unfinished
        // as the current village. The balance therefore needs more than `done` locations.
        for (int i = 0; i <= done; ++i) {
            const std::string id = balance->Locations[i]->Id;
            // Built before the record is touched, because the next line uses GetLocation(id)
            // without a null check. The callback ignores the resources it is handed.
            LocationController record(*balance, id, [](const ResourceList&, std::int64_t) {});
            player->GetLocation(id)->IsCompleted = i < done;
        }
        // From the third village on the castle counts as open, so the map shows it that way.
        player->IsCastleOpened = done >= 2;
        player->CurrentLocationId = balance->Locations[done]->Id;
        SceneManager::Main().LoadScene(LocationSceneName);
        // Carries out the requested load right away, so the time run below already belongs to the
        // village scene.
        SceneManager::Main().LoadPendingNow();
        FastForward(2.5);
        return player;
    }

};

TEST_F(MapShot, MapOpenedToLook) {
    Player* player = Open(2);
    MapViewController::Show(player, nullptr);
    FastForward(0.5);
    Shoot("map_look_village_3");
    EXPECT_TRUE(Drew("World map"));
    EXPECT_TRUE(Drew("You are here"));
    EXPECT_TRUE(Drew("30/day")) << "Whisker Meadow is done and sends its gold";
}

TEST_F(MapShot, MapOfANewPlayer) {
    Player* player = Open(0);
    MapViewController::Show(player, nullptr);
    FastForward(0.5);
    Shoot("map_look_village_1");
    EXPECT_TRUE(Drew("Whisker Meadow"));
    EXPECT_FALSE(Drew("/day")) << "nothing is completed yet";
}

TEST_F(MapShot, MapOpenedToMoveOn) {
    Player* player = Open(0);
    // A location as second argument opens the map to move on. The balance keeps ownership; the map
    // gets a plain pointer.
    MapViewController::Show(player, balance->Locations[1].get());
    FastForward(0.5);
    Shoot("map_go_next_village_2");
    EXPECT_TRUE(Drew("Tap to travel"));
    EXPECT_TRUE(Drew("Mossy Hollow"));
    EXPECT_FALSE(Drew("World map")) << "no close, no name plate: the panel is the way on";
}

TEST_F(MapShot, MapZoomedInAtTheTop) {
    Player* player = Open(4);
    MapViewController::Show(player, nullptr);
    MapViewController* map = MapViewController::Instance();
    ASSERT_NE(map, nullptr);
    map->Wiring().scrollView->Zoom(1.6f);
    // Centred after zooming, so the position is worked out for the enlarged map.
    map->CenterOn(map->FindPin("village_5"));
    FastForward(0.5);
    Shoot("map_zoomed_village_5");
}

TEST_F(MapShot, LockedHint) {
    Player* player = Open(0);
    MapViewController::Show(player, nullptr);
    MapViewController* map = MapViewController::Instance();
    ASSERT_NE(map, nullptr);
    map->CenterOn(map->FindPin("village_2"));
    FastForward(0.3);
    PointerEventData tap;
    // With no village finished, village_2 is locked, and tapping it should name the village to
    // finish first. The handler is called directly, without going through pointer input.
    map->FindPin("village_2")->OnPointerClick(tap);
    FastForward(0.5);
    Shoot("map_locked_hint");
    EXPECT_TRUE(Drew("Finish Whisker Meadow to travel here"));
}

TEST_F(MapShot, TitleCardOverTheVillage) {
    Player* player = Open(1);
    Scene* scene = SceneManager::Main().ActiveScene();
    ASSERT_NE(scene, nullptr);
    Node* windows = scene->Find("WindowsCanvas");
    ASSERT_NE(windows, nullptr);
    LocationIntroView* intro = BuildLocationIntroView(windows);
    // The card needs something to call when it is done; nothing has to follow here, so the
    // callback is empty.
    intro->Show(player->CurrentLocation(), [] {});
    // A few frames are enough to lay out and draw the card, and the shot is taken while it is
    // still up.
    Frames(3);
    Shoot("location_intro_village_2");
    EXPECT_TRUE(Drew("Mossy Hollow"));
}

TEST_F(MapShot, MapInLandscape) {
    // Width and height are swapped against the default, so the same map is laid out in a wide
    // window. The result is judged by the picture; no text is checked.
    Player* player = Open(1, 960, 540);
    MapViewController::Show(player, nullptr);
    FastForward(0.5);
    Shoot("map_landscape", 0.75);
}

}  // namespace
}  // namespace cv::test
