/*
 * Covers the player's movement between villages and the state around it: timers, quests, mine
 * rows, buildings and slots. Two lists matter for movement: the player's own Locations, holding
 * saved progress, and the Balance, which says which villages exist and in what order.
 * CurrentLocationId links them, and a village may be current by id before the player has a saved
 * Location for it. Moves and level-ups announce themselves through OnLocationChanged, and the
 * tests count those events to show that a refused move stays silent.
 */
#include <gtest/gtest.h>

#include "economy/player.h"
#include "economy_fixture.h"

namespace cv {
namespace {

using PlayerLocations = cv::testing::PlayerTest;

// The castle sits in its own field, outside the ordered Locations, so it can be visited but has no
// place in the sequence of villages.
std::unique_ptr<Balance> ThreeVillages() {
    auto balance = std::make_unique<Balance>();
    for (const char* id : {"village_1", "village_2", "village_3"}) {
        auto info = std::make_unique<LocationInfo>();
        info->Id = id;
        balance->Locations.push_back(std::move(info));
    }
    balance->Castle = std::make_unique<LocationInfo>();
    balance->Castle->Id = "castle";
    return balance;
}

TEST_F(PlayerLocations, NewPlayerStartsEmpty) {
    EXPECT_EQ(player.DeepAmount, 6);
    EXPECT_EQ(player.CurrentLocation(), nullptr);
    EXPECT_EQ(player.CurrentLocationId, "");
    EXPECT_FALSE(player.IsCastleOpened || player.IsMineOpened || player.IsLootOpened || player.AreTutorialsBypass);
    EXPECT_EQ(player.LastSaveTimestamp, 0);
    EXPECT_TRUE(player.CurrentLocationIsFirst());  // no village and no current id
    EXPECT_TRUE(player.CurrentLocationIsLast());
}

// Reading the current location can write: with a blank id it picks the first location and stores
// its id. A non-blank id that matches nothing is left alone and gives nullptr.
TEST_F(PlayerLocations, CurrentLocationAdoptsTheFirstWhenIdIsBlank) {
    Location& first = AddLocation("village_1");
    AddLocation("village_2");
    player.CurrentLocationId = "  ";
    EXPECT_EQ(player.CurrentLocation(), &first);
    EXPECT_EQ(player.CurrentLocationId, "village_1");
    player.CurrentLocationId = "Village_2";  // ids are exact
    EXPECT_EQ(player.CurrentLocation(), nullptr);
}

// With a castle at each end, the first and last villages are at indices 1 and 2, so a check that
// looked at the ends of the list would fail. A blank id is none of the three, which shows that
// these queries do not adopt a location as CurrentLocation does.
TEST_F(PlayerLocations, FirstLastAndCastleSkipTheCastle) {
    AddLocation("castle");
    AddLocation("village_1");
    AddLocation("village_2");
    AddLocation("castle");
    struct Case {
        const char* current;
        bool first, last, castle;
    };
    for (const Case c : {Case{"village_1", true, false, false}, Case{"village_2", false, true, false},
                         Case{"castle", false, false, true}, Case{"", false, false, false}}) {
        player.CurrentLocationId = c.current;
        EXPECT_EQ(player.CurrentLocationIsFirst(), c.first) << c.current;
        EXPECT_EQ(player.CurrentLocationIsLast(), c.last) << c.current;
        EXPECT_EQ(player.CurrentLocationIsCastle(), c.castle) << c.current;
    }
    EXPECT_EQ(player.GetLocation("village_2"), player.Locations[2].get());
    EXPECT_EQ(player.GetLocation("village_9"), nullptr);
}

// An id that the data does not know is refused without a change or an event, and the castle passes
// although it is not among the data's Locations. The player has no saved Location here, so the
// check rests on the data alone.
TEST_F(PlayerLocations, GoToLocationChecksTheGameData) {
    const auto balance = ThreeVillages();
    int fired = 0;
    player.OnLocationChanged.Subscribe([&] { ++fired; });
    player.GoToLocation("village_9", balance.get());
    EXPECT_EQ(player.CurrentLocationId, "");
    EXPECT_EQ(fired, 0);
    player.GoToLocation("village_2", balance.get());
    EXPECT_EQ(player.CurrentLocationId, "village_2");
    player.GoToLocation("castle", balance.get());
    EXPECT_EQ(player.CurrentLocationId, "castle");
    EXPECT_EQ(fired, 2);
    player.GoToLocation("anything", nullptr);  // no data: taken as it is
    EXPECT_EQ(player.CurrentLocationId, "anything");
    EXPECT_EQ(fired, 3);
}

// The player's own list decides: village_2 is the last saved village before the castle, even
// though the data goes on to village_3. With no saved locations the call does nothing.
TEST_F(PlayerLocations, GoToLastLocationLeavesTheCastle) {
    const auto balance = ThreeVillages();
    int fired = 0;
    player.OnLocationChanged.Subscribe([&] { ++fired; });
    player.GoToLastLocation(balance.get());
    EXPECT_EQ(fired, 0);
    AddLocation("village_1");
    AddLocation("village_2");
    AddLocation("castle");
    player.CurrentLocationId = "castle";
    player.GoToLastLocation(balance.get());
    EXPECT_EQ(player.CurrentLocationId, "village_2");
    EXPECT_EQ(fired, 1);
}

TEST_F(PlayerLocations, NextLocationWalksTheDataInOrder) {
    const auto balance = ThreeVillages();
    Location& first = AddLocation("village_1");
    player.CurrentLocationId = "village_1";
    ASSERT_NE(player.GetNextLocation(*balance), nullptr);
    // The next village comes from the data's order, so village_2 is found although the player has
    // no saved Location for it.
    EXPECT_EQ(player.GetNextLocation(*balance)->Id, "village_2");
    int fired = 0;
    player.OnLocationChanged.Subscribe([&] { ++fired; });
    // Marks the village being left as completed, then moves on and fires one event.
    player.GoNextLocation(*balance);
    EXPECT_TRUE(first.IsCompleted);
    EXPECT_EQ(player.CurrentLocationId, "village_2");
    EXPECT_EQ(fired, 1);

    Location& last = AddLocation("village_3");
    player.CurrentLocationId = "village_3";
    EXPECT_EQ(player.GetNextLocation(*balance), nullptr);
    // At the end of the data the village is still marked completed, but the id stays and no event
    // fires.
    player.GoNextLocation(*balance);
    EXPECT_TRUE(last.IsCompleted);
    EXPECT_EQ(player.CurrentLocationId, "village_3");
    EXPECT_EQ(fired, 1);
    // The castle is not in the ordered list, so it has no successor.
    player.CurrentLocationId = "castle";
    EXPECT_EQ(player.GetNextLocation(*balance), nullptr);
}

TEST_F(PlayerLocations, LevelUpRaisesTheCurrentVillage) {
    Location& village = AddLocation("village_1", 2);
    AddLocation("village_2", 0);
    int fired = 0;
    player.OnLocationChanged.Subscribe([&] { ++fired; });
    // No id was set, so the current village is the first one, which goes from 2 to 3 while
    // village_2 keeps 0.
    player.LocationLevelUp();
    EXPECT_EQ(village.Level, 3);
    EXPECT_EQ(player.Locations[1]->Level, 0);
    EXPECT_EQ(fired, 1);
    player.CurrentLocationId = "village_9";
    player.LocationLevelUp();  // no current village: nothing to raise, nothing to announce
    EXPECT_EQ(fired, 1);
}

// The second argument decides whether a missing timer is created; with false the list stays as it
// was. Asking again with true returns the same object, so ids do not repeat. Timer and quest ids
// match by exact case.
TEST_F(PlayerLocations, TimersAndQuestsAreFoundById) {
    EXPECT_EQ(player.GetTimer("shovel", false), nullptr);
    EXPECT_TRUE(player.Timers.empty());
    Timer* shovel = player.GetTimer("shovel", true);
    ASSERT_NE(shovel, nullptr);
    EXPECT_EQ(shovel->Id, "shovel");
    EXPECT_EQ(shovel->Time, 0.0f);
    EXPECT_EQ(shovel->DurationScale, 1.0f);
    EXPECT_EQ(shovel->Info, nullptr);
    EXPECT_EQ(player.GetTimer("shovel", true), shovel);
    EXPECT_EQ(player.GetTimer("Shovel", false), nullptr);
    EXPECT_EQ(player.Timers.size(), 1u);

    player.Quests.push_back({"q1", 1, 0, false, false});
    player.Quests.push_back({"q2", 2, 0, false, false});
    ASSERT_NE(player.GetQuest("q2"), nullptr);
    EXPECT_EQ(player.GetQuest("q2")->Base, 2.0f);
    EXPECT_EQ(player.GetQuest("Q2"), nullptr);
}

// A row's id and the row ids held in its cells must move together. The first row goes to -1 and
// stays in the list, so dropping rows is not part of this step, and columns are untouched.
TEST(MineRows, DowngradeMovesRowsAndTheirCellsUp) {
    Player player;
    for (int row = 0; row < 3; ++row) {
        RowInfo info;
        info.RowId = row;
        for (int column = 0; column < 2; ++column) info.CelIInfos.push_back(CellInfo{row, column});
        player.RowInfos.push_back(info);
    }
    player.DowngradeRowsIndex();
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(player.RowInfos[row].RowId, row - 1);
        for (int column = 0; column < 2; ++column) {
            EXPECT_EQ(player.RowInfos[row].CelIInfos[column].RowId, row - 1);
            EXPECT_EQ(player.RowInfos[row].CelIInfos[column].ColumnId, column);
        }
    }
}

TEST(BuildingState, SettersNotifyAndConstructionTakesItsRecord) {
    BuildingInfo info;
    info.name = "sawmill_1_1";
    KeyValueList upgrades = KeyValueList::Parse("speed=1");
    // The arguments after the record are rank, upgrades and workers; the building's id is taken
    // from the record's name.
    Building building(&info, 2, upgrades, 3);
    EXPECT_EQ(building.Id(), "sawmill_1_1");
    EXPECT_EQ(building.Info(), &info);
    EXPECT_EQ(building.Rank(), 2);
    EXPECT_EQ(building.Workers(), 3);
    EXPECT_EQ(building.Upgrades().Get("speed"), 1.0f);
    int fired = 0;
    building.OnChange.Subscribe([&](Building& b) {
        EXPECT_EQ(&b, &building);
        ++fired;
    });
    // Each of the three setters fires OnChange once and passes the building itself to the
    // subscriber.
    building.SetRank(3);
    building.SetWorkers(1);
    building.SetBuildTimerTarget(30);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(building.BuildTimerTarget(), 30.0f);
    building.TimerValue = 4;  // plain fields change without notice
    EXPECT_EQ(fired, 3);

    Building saved;
    saved.id = "old";
    // Init overwrites the saved id with the record's name, so "old" is gone afterwards.
    saved.Init(&info);
    EXPECT_EQ(saved.Id(), "sawmill_1_1");
    EXPECT_EQ(saved.Info(), &info);
}

// Slot ids are compared with their case, so House_1 does not reach house_1, and a miss gives
// nullptr.
TEST(LocationSlots, GetSlotIsExact) {
    Location location;
    for (const char* id : {"sawmill_1", "house_1"}) {
        location.Slots.push_back(std::make_unique<LocationSlot>());
        location.Slots.back()->Id = id;
    }
    EXPECT_EQ(location.GetSlot("house_1"), location.Slots[1].get());
    EXPECT_EQ(location.GetSlot("House_1"), nullptr);
    EXPECT_NE(location.Slots[0]->Building, nullptr);  // a slot made without data holds an empty building
}

}  // namespace
}  // namespace cv
