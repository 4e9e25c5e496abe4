// The pins of the world map: what each shows for the player's progress (the current village,
// the gold per day of a finished one, the locked look of a place not reached), how they follow
// the player while the map is open, and what a tap on each does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/log.h"
#include "economy/tools.h"
#include "engine/ui/text.h"
#include "location_screen_support.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/tooltip_view_controller.h"
#include "village/windows/map_location_pin.h"
#include "village/windows/map_view_controller.h"

namespace cv::test {
namespace {

// Checks the map's pins against a player who has finished village_1 and stands in village_2. SetUp
// builds that state through the shared player and controller of LocationScreen. A test then opens
// the map with ShowMap, finds pins by place id and compares their wired parts with the player's
// records. Other tests change the player, the balance or a pin's type first, or tap a pin and
// watch CurrentLocationId. State that should show as soon as the map opens has to be set before
// ShowMap; later changes wait for the pins' own refresh or an UpdatePin call.
class MapPinsTest : public LocationScreen {
  protected:
    // Whisker Meadow finished, the player in Mossy Hollow, the map open to look.
    void SetUp() override {
        LocationScreen::SetUp();
        Enter("village_1");
        // Must come between the two villages: CurrentLocation() is village_1 here and would be
        // village_2 after the Open below.
        player->CurrentLocation()->IsCompleted = true;
        // The controller from village_1 is let go before village_2 is opened in its place.
        controller.reset();
        Open("village_2");
    }

    // The null second argument opens the map to look, with no new village on offer. A frame runs
    // before the instance is fetched, and the result can be null, so callers assert on it before
    // use.
    MapViewController* ShowMap() {
        MapViewController::Show(player, nullptr);
        Step();
        return MapViewController::Instance();
    }

    // Asks for the state in the hierarchy, so a part that is switched on under a hidden parent
    // counts as not shown. A null part counts as not shown too.
    static bool ShownNode(const Node* n) { return n != nullptr && n->ActiveInHierarchy(); }

    // Compares whole lines, so a longer line that merely contains the text is not counted.
    static int LoggedLines(const std::string& text) {
        int n = 0;
        for (const LogLine& line : Log::History()) n += line.Text == text ? 1 : 0;
        return n;
    }
};

TEST_F(MapPinsTest, EachPinShowsThePlayersProgress) {
    MapViewController* map = ShowMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* id;
        const char* title;
        bool current;
        bool locked;
        const char* perDay;  // null: no gold line
    };
    const Case cases[] = {
        {"village_1", "Whisker Meadow", false, false, "30/day"},
        {"village_2", "Mossy Hollow", true, false, nullptr},
        {"village_3", "Purrbrook", false, true, nullptr},
        {"village_5", "Frostpaw Peak", false, true, nullptr},
        {"castle", "Purrington Castle", false, true, nullptr},
    };
    for (const Case& c : cases) {
        MapLocationPin* pin = map->FindPin(c.id);
        ASSERT_NE(pin, nullptr) << c.id;
        const MapLocationPin::Parts& parts = pin->Wiring();
        EXPECT_TRUE(pin->node()->ActiveInHierarchy()) << c.id;
        EXPECT_EQ(parts.title->GetText(), c.title) << c.id;
        EXPECT_EQ(pin->IsCurrent(), c.current) << c.id;
        EXPECT_EQ(ShownNode(parts.currentPin), c.current) << c.id;
        EXPECT_EQ(ShownNode(parts.lockedMark), c.locked) << c.id;
        EXPECT_EQ(pin->IsOpen(), !c.locked) << c.id;
        EXPECT_EQ(ShownNode(parts.perDayGo), c.perDay != nullptr) << c.id;
        // The amount is read just for pins that should show a gold line; for the others the check
        // above that the line is hidden is enough.
        if (c.perDay != nullptr) EXPECT_EQ(parts.perDayValue->GetText(), c.perDay) << c.id;
    }
}

TEST_F(MapPinsTest, TheGoldLineCountsThePlayersMultipliers) {
    Multipliers::Multiplier treasury;
    treasury.Source = "test";
    // The place id stands before the slash, which ties the multiplier to the gold of village_1.
    treasury.Target = "village_1/gold_production";
    treasury.Value = 2.5f;
    player->Multipliers.SetMultiplier(treasury, false);
    MapViewController* map = ShowMap();
    ASSERT_NE(map, nullptr);
    const float gold = Tools::GetGoldPerDay(*player, *balance->FindLocation("village_1"), true);
    // The plain rate is 30 a day, so 30 × 2.5 = 75. Pinning the number here keeps the next check
    // from passing merely because pin and test share a wrong result.
    ASSERT_FLOAT_EQ(gold, 75.0f);
    EXPECT_EQ(map->FindPin("village_1")->Wiring().perDayValue->GetText(), NumberFormatter::ToValue(gold) + "/day");
}

TEST_F(MapPinsTest, OpenPinsFollowThePlayerEverySecond) {
    MapViewController* map = ShowMap();
    ASSERT_NE(map, nullptr);
    MapLocationPin* meadow = map->FindPin("village_1");
    MapLocationPin* hollow = map->FindPin("village_2");
    // Logged once when the map opened, since village_2 was not completed then. This is the
    // baseline for the counts at the end.
    EXPECT_EQ(LoggedLines("village_2 -> False"), 1);

    // The record changes under the open map (no screen reload): the next refresh shows it.
    player->GetLocation("village_2")->IsCompleted = true;
    // Both changes are written straight into the player's data, so the open map has to pick them
    // up by its own refresh.
    player->CurrentLocationId = "village_1";
    // Just over one second, enough for one refresh to fall inside the wait.
    StepFor(1.1);
    EXPECT_TRUE(ShownNode(meadow->Wiring().currentPin));
    EXPECT_FALSE(ShownNode(hollow->Wiring().currentPin));
    EXPECT_TRUE(ShownNode(hollow->Wiring().perDayGo));
    EXPECT_EQ(hollow->Wiring().perDayValue->GetText(), "50/day");

    // One log line per change, not one a second.
    StepFor(3.0);
    EXPECT_EQ(LoggedLines("village_2 -> True"), 1);
    // village_1 was finished in SetUp, so its line is expected once as well, although the village
    // became the current one meanwhile.
    EXPECT_EQ(LoggedLines("village_1 -> True"), 1);
}

TEST_F(MapPinsTest, APinOfAPlaceNotReachedExplainsItselfAndGoesNowhere) {
    MapViewController* map = ShowMap();
    ASSERT_NE(map, nullptr);
    // The subscription keeps its own share of the counter, so the callback stays valid even if the
    // player announces a change after the test body has ended.
    auto reloads = std::make_shared<int>(0);
    player->OnLocationChanged.Subscribe([reloads] { ++*reloads; });
    struct Case {
        const char* id;
        const char* hint;  // null: no hint
    };
    const Case cases[] = {
        {"village_3", "Finish Mossy Hollow to travel here"},
        {"village_5", "Finish Tabby Terraces to travel here"},
        {"castle", "Opens with Purrbrook"},
        {"village_2", nullptr},  // here already
    };
    for (const Case& c : cases) {
        // Clears the hint of the previous case; otherwise its text could still be showing when
        // village_2 is expected to give none.
        TooltipViewController::HideHint();
        PointerEventData tap;
        // The handler is called directly, so the pin does not have to lie in the visible part of
        // the map.
        map->FindPin(c.id)->OnPointerClick(tap);
        Step();
        TooltipViewController* tooltip = TooltipViewController::Instance(false);
        // No tooltip object at all counts as an empty hint.
        const std::string shown = tooltip != nullptr ? tooltip->ShownText() : std::string();
        if (c.hint != nullptr) {
            EXPECT_NE(shown.find(c.hint), std::string::npos) << c.id << ": " << shown;
        } else {
            EXPECT_EQ(shown, "") << c.id;
        }
        EXPECT_EQ(player->CurrentLocationId, "village_2") << c.id;
    }
    EXPECT_EQ(*reloads, 0);
}

TEST_F(MapPinsTest, AnEnteredVillagesPinTravelsThere) {
    MapViewController* map = ShowMap();
    ASSERT_NE(map, nullptr);
    Tap(map->FindPin("village_1")->node());
    EXPECT_EQ(player->CurrentLocationId, "village_1");
    // The id has already changed at the tap, so the wait is for the screen: the old map gone and a
    // village controller back, within ten seconds.
    ASSERT_TRUE(StepUntil([&] { return MapViewController::Instance() == nullptr && ViewController() != nullptr; },
                          10.0));
    EXPECT_FALSE(player->GetLocation("village_2")->IsCompleted) << "going back completes nothing";
}

TEST_F(MapPinsTest, TheOpenCastleTakesThePlayerInBeforeTheirFirstVisit) {
    player->IsCastleOpened = true;
    MapViewController* map = ShowMap();
    ASSERT_NE(map, nullptr);
    MapLocationPin* castle = map->FindPin("castle");
    EXPECT_FALSE(ShownNode(castle->Wiring().lockedMark));
    // The precondition of the test: the player has no record of the castle, so IsCastleOpened
    // alone has to unlock the pin.
    ASSERT_EQ(player->GetLocation("castle"), nullptr);
    Tap(castle->node());
    EXPECT_EQ(player->CurrentLocationId, "castle");
}

TEST_F(MapPinsTest, PlacesTheGameDataLacksHaveNoPin) {
    // Owned by this test while the map gets a bare pointer to it, which is why the full balance is
    // put back at the end, before this one is destroyed.
    const std::unique_ptr<Balance> small = TwoVillages();
    MapViewController* map = ShowMap();
    ASSERT_NE(map, nullptr);
    map->SetBalance(small.get());
    // Shown a second time so that the pins are set up again from the smaller balance.
    ShowMap();
    for (const char* id : {"village_3", "village_4", "village_5"}) {
        // FindPin still returns the pin of a missing place; the pin is switched off, not removed.
        // ActiveSelf looks at the pin's own switch, whatever its parents do.
        EXPECT_FALSE(map->FindPin(id)->node()->ActiveSelf()) << id;
        EXPECT_EQ(map->FindPin(id)->GetState(), MapLocationPin::State::Hidden) << id;
    }
    for (const char* id : {"village_1", "village_2", "castle"}) EXPECT_TRUE(map->FindPin(id)->node()->ActiveSelf()) << id;
    map->SetBalance(balance);
}

TEST_F(MapPinsTest, AnAdventurePinIsNeverTheCurrentVillage) {
    MapViewController* map = ShowMap();
    ASSERT_NE(map, nullptr);
    MapLocationPin* hollow = map->FindPin("village_2");
    // village_2 is where the player stands, so the type alone must make the difference here.
    hollow->SetType(MapLocationPin::MapPinType::Adventure);
    // Refreshes the pin at once instead of waiting for the next timed update.
    hollow->UpdatePin();
    EXPECT_FALSE(hollow->IsCurrent());
    EXPECT_FALSE(ShownNode(hollow->Wiring().currentPin));
    hollow->SetType(MapLocationPin::MapPinType::Location);
}

}  // namespace
}  // namespace cv::test
