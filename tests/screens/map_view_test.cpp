// The world map over the village screen: opened to look (closable, no new-village panel) and
// opened to move on (the panel, no way back), the panel's icons, travelling by the panel, the
// map's life with its screen, where it opens, and dragging and zooming it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "location_screen_support.h"
#include "village/game_scroll_rect.h"
#include "village/widgets/tooltip_view_controller.h"
#include "village/windows/map_location_pin.h"
#include "village/windows/map_view_builder.h"
#include "village/windows/map_view_controller.h"
#include "village/windows/new_location_view.h"

namespace cv::test {
namespace {

// Drives the map window through its two ways of opening: with a null location to look around, and
// with a next location to move on. Tests bring the player to a village with Open or Reach, show
// the map with ShowMap, then act on it through taps, drags or the wheel. Travel changes the
// player's data at once while the village screen reloads over later frames, so tests check the
// data right after the tap and then wait with ReloadedInto. Positions are compared in screen
// points, whereas pointer input takes window points.
class MapWindowTest : public LocationScreen {
  protected:
    // The player has entered the first `done` + 1 villages, finished the first `done`, and the
    // screen of the last one is open.
    void Reach(int done) {
        // Reach(2) enters village_1, village_2 and village_3, finishes the first two and opens
        // village_3.
        for (int i = 0; i <= done; ++i) {
            Enter(balance->Locations[i]->Id);
            // Works on the village entered on the line above, so the two lines have to stay in
            // this order.
            player->CurrentLocation()->IsCompleted = i < done;
        }
        controller.reset();
        Open(balance->Locations[done]->Id);
    }

    // A null `next` means opened to look. The check in here does not stop the test, so callers
    // assert on the result again before using it.
    MapViewController* ShowMap(const LocationInfo* next) {
        MapViewController::Show(player, next);
        Step();
        MapViewController* map = MapViewController::Instance();
        EXPECT_NE(map, nullptr);
        return map;
    }

    static bool ShownNode(const Node* n) { return n != nullptr && n->ActiveInHierarchy(); }

    // Counts the location changes the player announces from now on.
    std::shared_ptr<int> CountReloads() {
        // Shared with the subscription, so the callback can still count safely after the test has
        // dropped its own copy.
        auto count = std::make_shared<int>(0);
        player->OnLocationChanged.Subscribe([count] { ++*count; });
        return count;
    }

    // Frames until the village screen has come back for the location, without the old map.
    bool ReloadedInto(const std::string& id) {
        // The location id changes at the tap, so it cannot tell whether the reload has happened.
        // The old map's absence does that, together with the village controller being there. Gives
        // false if this takes longer than ten seconds.
        return StepUntil(
            [&] {
                return ActiveSceneName() == "Location" && ViewController() != nullptr &&
                       player->CurrentLocationId == id && player->GetLocation(id) != nullptr &&
                       MapViewController::Instance() == nullptr;
            },
            10.0);
    }

    // Where a map pin's badge is on the screen (screen points).
    static Vec2 ScreenPointOf(const MapLocationPin* pin) {
        return pin->node()->GetRectTransform()->GetScreenRect().Center();
    }
    static Vec2 ViewCentre(const MapViewController* map) {
        return map->Wiring().scrollView->node()->GetRectTransform()->GetScreenRect().Center();
    }
};

TEST_F(MapWindowTest, OpenedToLookItClosesAndHasNoPanel) {
    Open("village_1");
    MapViewController* map = ShowMap(nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsShown());
    EXPECT_TRUE(ShownNode(map->Wiring().closeButton));
    EXPECT_FALSE(map->Wiring().newLocationView->IsShown());
    EXPECT_EQ(map->node()->GetScene(), SceneManager::Main().ActiveScene()) << "the map belongs to its screen";

    Tap(map->Wiring().closeButton);
    Step();
    EXPECT_FALSE(map->IsShown());
    EXPECT_EQ(player->CurrentLocationId, "village_1");

    // Opened again it is the same map.
    EXPECT_EQ(ShowMap(nullptr), map);
    EXPECT_TRUE(map->IsShown());
}

TEST_F(MapWindowTest, OpenedToMoveOnItPresentsTheNewVillageAndCannotBeClosed) {
    Open("village_1");
    MapViewController* map = ShowMap(balance->FindLocation("village_2"));
    ASSERT_NE(map, nullptr);
    NewLocationView* panel = map->Wiring().newLocationView;
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(ShownNode(map->Wiring().closeButton)) << "the only way on is the panel";
    EXPECT_EQ(panel->Title()->GetText(), "Mossy Hollow");
    // Compares the whole list, so order matters and an extra icon would fail as well.
    EXPECT_EQ(panel->ShownIcons(),
              (std::vector<std::string>{"quarry", "stone", "brickworks", "brick", "mine", "loot"}));
    EXPECT_TRUE(map->FindPin("village_2")->IsUpcoming());

    // The same map opened to look again forgets the offer.
    ShowMap(nullptr);
    // The offer belongs to one opening: a null location clears the panel, brings the close button
    // back and takes the mark off the pin.
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(ShownNode(map->Wiring().closeButton));
    EXPECT_FALSE(map->FindPin("village_2")->IsUpcoming());
}

TEST_F(MapWindowTest, TheNewContentFillsTheIconSlotsInItsOrder) {
    Open("village_1");
    struct Case {
        const char* content;
        std::vector<std::string> icons;
    };
    // Entries are split at commas and trimmed. The first case has four entries; the blank one and
    // the unknown name drop out, which leaves sawmill and farm in the first two slots without a
    // gap.
    const Case cases[] = {
        // Blank entries and names without an icon take no slot.
        {"sawmill, farm, , nosuchicon", {"sawmill", "farm"}},
        {"  farm ,sawmill,", {"farm", "sawmill"}},
        {"", {}},
        // More than the slots hold: the first ones, in order.
        {"wood,stone,plank,wheat,brick,gold,gem,shovel", {"wood", "stone", "plank", "wheat", "brick", "gold"}},
    };
    for (const Case& c : cases) {
        // A location made by hand, so the content text can be varied without touching the balance.
        LocationInfo next;
        next.Id = "village_2";
        next.NewContent = c.content;
        MapViewController* map = ShowMap(&next);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->Wiring().newLocationView->ShownIcons(), c.icons) << c.content;
    }
    // Ties the last case to the slot count: of its eight names the first six are shown, while gem
    // and shovel are left out. If the number of slots changes, that row has to change too.
    ASSERT_EQ(NewLocationSlots, 6);
}

TEST_F(MapWindowTest, TappingThePanelCompletesTheVillageAndTravelsOnce) {
    Open("village_1");
    MapViewController* map = ShowMap(balance->FindLocation("village_2"));
    ASSERT_NE(map, nullptr);
    // Subscribed after the map is open, so the count holds just what the taps cause.
    const std::shared_ptr<int> reloads = CountReloads();
    Node* panel = map->Wiring().newLocationView->node();

    Tap(panel);
    // Travelling on finishes the village being left and moves the player, both before the reload
    // has taken place.
    EXPECT_TRUE(player->GetLocation("village_1")->IsCompleted);
    EXPECT_EQ(player->CurrentLocationId, "village_2");
    EXPECT_EQ(*reloads, 1);
    EXPECT_TRUE(map->IsTravelling());

    // While the screen reloads, further taps on the panel or a pin go nowhere.
    Step();
    Tap(panel);
    PointerEventData tap;
    // village_1 has been entered and would normally be a valid goal, so it is the travel already
    // under way that has to stop this tap.
    map->FindPin("village_1")->OnPointerClick(tap);
    EXPECT_EQ(*reloads, 1);
    EXPECT_EQ(player->CurrentLocationId, "village_2");

    ASSERT_TRUE(ReloadedInto("village_2"));
    EXPECT_EQ(player->CurrentLocationId, "village_2");
    EXPECT_TRUE(player->GetLocation("village_1")->IsCompleted);
    // Arriving must not finish the new village; that belongs to the one left behind.
    EXPECT_FALSE(player->GetLocation("village_2")->IsCompleted);
}

TEST_F(MapWindowTest, TheNewVillagesPinTravelsLikeThePanel) {
    Open("village_1");
    MapViewController* map = ShowMap(balance->FindLocation("village_2"));
    ASSERT_NE(map, nullptr);
    MapLocationPin* pin = map->FindPin("village_2");
    // The offer takes precedence over the lock: village_2 has no visit yet but shows the upcoming
    // mark instead of the locked one.
    EXPECT_TRUE(ShownNode(pin->Wiring().upcomingMark));
    EXPECT_FALSE(ShownNode(pin->Wiring().lockedMark)) << "not entered yet, but on offer";

    Tap(pin->node());
    EXPECT_TRUE(player->GetLocation("village_1")->IsCompleted);
    ASSERT_TRUE(ReloadedInto("village_2"));
}

TEST_F(MapWindowTest, TheMapGoesWithItsScreenAndTheNextScreenMakesItsOwn) {
    Reach(1);
    MapViewController* map = ShowMap(nullptr);
    ASSERT_NE(map, nullptr);
    Tap(map->FindPin("village_1")->node());
    ASSERT_TRUE(ReloadedInto("village_1"));

    MapViewController* again = ShowMap(nullptr);
    ASSERT_NE(again, nullptr);
    // The old pointer is not used after the reload. A new map could even sit at the same address,
    // so its scene is compared rather than the pointers.
    EXPECT_EQ(again->node()->GetScene(), SceneManager::Main().ActiveScene());
    EXPECT_TRUE(again->FindPin("village_1")->IsCurrent());
}

TEST_F(MapWindowTest, TheMapOpensOnTheCurrentVillageOrAboveThePanelOnTheNewOne) {
    Reach(2);
    MapViewController* map = ShowMap(nullptr);
    ASSERT_NE(map, nullptr);
    // Turns screen points into canvas units, the unit of PanelShift. With a scale factor of 2, a
    // gap of 100 points is 50 units.
    const float unitsPerPoint = 1.0f / map->Wiring().scrollView->node()->GetRectTransform()->GetCanvas()->ScaleFactor();
    EXPECT_NEAR(ScreenPointOf(map->FindPin("village_3")).y, ViewCentre(map).y, 2.0f);

    // Leaves the map enlarged on purpose, to show that the next opening goes back to scale 1.
    map->Wiring().scrollView->Zoom(1.7f);
    MapViewController* again = ShowMap(balance->FindLocation("village_4"));
    ASSERT_EQ(again, map);
    EXPECT_FLOAT_EQ(map->Wiring().scrollView->Scale(), 1.0f) << "each opening starts unzoomed";
    // Screen y grows upwards, so a pin above the middle of the view gives a positive distance.
    const float above = (ScreenPointOf(map->FindPin("village_4")).y - ViewCentre(map).y) * unitsPerPoint;
    EXPECT_NEAR(above, MapViewController::PanelShift, 4.0f) << "the new village shows above the panel";
}

TEST_F(MapWindowTest, DraggingTheMapScrollsItAndTapsNothing) {
    Reach(1);
    MapViewController* map = ShowMap(nullptr);
    ASSERT_NE(map, nullptr);
    MapLocationPin* pin = map->FindPin("village_1");
    const Vec2 before = ScreenPointOf(pin);
    InputSystem& input = InputSystem::Main();
    Vec2 at = WindowPointOf(pin->node());
    input.PointerDown(0, at);
    Step();
    for (int i = 0; i < 10; ++i) {
        // Ten moves of 12 make 120 in all, with a frame after each so that the scroll view sees a
        // drag and not one jump.
        at = at + Vec2{0.0f, 12.0f};  // down the window: the map follows the finger
        input.PointerMove(0, at);
        Step();
    }
    input.PointerUp(0, at);
    StepFor(0.5);
    // Window y grows downwards and screen y upwards, so dragging down lowers the pin's y. Asking
    // for 50 of the 120 leaves room for the part of the drag that does not scroll.
    EXPECT_LT(ScreenPointOf(pin).y, before.y - 50.0f);
    EXPECT_EQ(player->CurrentLocationId, "village_2") << "a drag that starts on a pin does not travel";
    EXPECT_TRUE(map->IsShown());
}

TEST_F(MapWindowTest, TheWheelZoomsTheMapWithinItsLimits) {
    Open("village_1");
    MapViewController* map = ShowMap(nullptr);
    ASSERT_NE(map, nullptr);
    GameScrollRect* scroll = map->Wiring().scrollView;
    // The wheel takes a window point while ViewCentre gives a screen point, so it is converted
    // first.
    const Vec2 at = Screen::ScreenToWindow(ViewCentre(map));
    for (int i = 0; i < 20; ++i) {
        InputSystem::Main().Wheel(at, 1.0f);
        Step();
    }
    // Twenty notches are meant to run well into the limit, so the scale has to equal it exactly.
    // In ZoomLimits, y is the upper bound and x the lower one.
    EXPECT_FLOAT_EQ(scroll->Scale(), scroll->ZoomLimits().y);
    EXPECT_GT(scroll->Scale(), 1.0f);
    for (int i = 0; i < 20; ++i) {
        InputSystem::Main().Wheel(at, -1.0f);
        Step();
    }
    EXPECT_FLOAT_EQ(scroll->Scale(), scroll->ZoomLimits().x);
}

}  // namespace
}  // namespace cv::test
