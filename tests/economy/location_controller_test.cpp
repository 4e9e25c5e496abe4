/*
 * Drives a LocationController through a village's life: entering, running frames, finishing
 * constructions, earning while away and leaving. Visit makes the location current and builds the
 * controller, whose constructor merges the game data with the player's saved record, links the
 * purse and multipliers, creates the behaviours and reports the away earnings. After that, tests
 * call OnUpdate, OnUpdate25 or OnDestroy and compare the player's record with what the fixture
 * collected. The fixture gathers analytics, unlocks and reports through callbacks, so a test can
 * tell an event that happened once from one that happened twice. OnDestroy has to be called by
 * hand, as it is what stamps the leaving time.
 */
#include "economy/location_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "location_fixture.h"

namespace cv::testing {
namespace {

class LocationControllerTest : public LocationTest {
protected:
    // One away-earnings report, held as a copy so that it can be checked after the callback has
    // returned.
    struct Report {
        ResourceList Resources;
        std::int64_t Delta = 0;
    };

    std::map<std::string, int> counters;
    std::map<std::string, int> properties;
    std::vector<std::pair<std::string, std::string>> unlocks;
    std::vector<Report> reports;

    void SetUp() override {
        LocationTest::SetUp();
        // Counters add up over all calls, while a property keeps the last value set. A test can
        // therefore see a doubled count, but just the final state of a property.
        GameContext::SetAnalytics([this](const std::string& name, int value) { counters[name] += value; });
        GameContext::SetAnalyticsProperty([this](const std::string& name, int value) { properties[name] = value; });
        GameContext::SetFeatureUnlocked(
            [this](const std::string& type, const std::string& name) { unlocks.emplace_back(type, name); });
    }

    // Enters the location the way the village screen does: it is the current one already.
    std::unique_ptr<LocationController> Visit(const std::string& id) {
        // The id is set before the controller is built, because entering an unknown location
        // changes it again. The report callback runs inside the constructor, so reports is already
        // filled when this returns.
        player.CurrentLocationId = id;
        return std::make_unique<LocationController>(
            balance, id, [this](const ResourceList& resources, std::int64_t delta) {
                reports.push_back({resources, delta});
            });
    }
};

TEST_F(LocationControllerTest, FirstVisitCreatesTheRecordOnlyOnce) {
    LocationInfo& info = AddVillageInfo("village_1", "wood=10, time=30, gold=2");
    const BuildingInfo& sawmill = AddBuilding("sawmill_1_1");
    const BuildingInfo& house = AddBuilding("house_1_1");
    AddSlotInfo(info, "sawmill_1", &sawmill, 1, "speed=2", 3);
    AddSlotInfo(info, "house_1", &house);
    AddLocation("village_0");  // an earlier record stays first

    auto controller = Visit("village_1");

    ASSERT_EQ(player.Locations.size(), 2u);
    Location& record = *player.Locations.back();
    EXPECT_EQ(record.Id, "village_1");
    EXPECT_EQ(record.Level, 0);
    EXPECT_EQ(record.LastSaveTime, 0);
    // The opening resources fill the new purse without their time entry, which is a duration and
    // not something a purse can hold.
    EXPECT_EQ(record.Wallet.ToString(), ResourceList(KeyValueList::Parse("wood=10, gold=2")).ToString());
    EXPECT_EQ(controller->Location(), &record);
    EXPECT_EQ(controller->LocationInfo(), &info);
    // The player's purse and multipliers must point at the same record the controller uses;
    // otherwise spending and bonuses would go to another village.
    EXPECT_EQ(player.Wallet.CurrentLocation(), &record);
    EXPECT_EQ(player.Multipliers.LinkedLocation(), &record);
    ASSERT_EQ(record.Slots.size(), 2u);
    const Building& built = *record.Slots[0]->Building;
    EXPECT_EQ(record.Slots[0]->Id, "sawmill_1");
    EXPECT_EQ(built.Id(), "sawmill_1_1");
    EXPECT_EQ(built.Info(), &sawmill);
    // Rank, workers and upgrades of a new slot start from the slot's data: rank 1, three workers
    // and speed 2.
    EXPECT_EQ(built.Rank(), 1);
    EXPECT_EQ(built.Workers(), 3);
    EXPECT_FLOAT_EQ(built.Upgrades().Get("speed"), 2.0f);
    EXPECT_EQ(record.Slots[1]->Id, "house_1");
    EXPECT_EQ(record.Slots[1]->Building->Info(), &house);
    // The saved upgrades are a copy: raising them leaves the game data alone.
    record.Slots[0]->Building->Upgrades().Add("speed", 1.0f);
    EXPECT_FLOAT_EQ(info.Slots[0].Upgrades.Get("speed"), 2.0f);
    EXPECT_EQ(unlocks, (std::vector<std::pair<std::string, std::string>>{{"location", "village_1"}}));
    // A never-left location has nothing to offer, but the report still comes.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Delta, 0);
    EXPECT_EQ(reports[0].Resources.Count(), 0u);

    // OnDestroy comes first because Visit builds the new controller before the assignment deletes
    // the old one.
    controller->OnDestroy();
    controller = Visit("village_1");

    EXPECT_EQ(player.Locations.size(), 2u);
    EXPECT_EQ(controller->Location(), &record);
    EXPECT_EQ(record.Slots.size(), 2u);
    // The second visit finds the record and does not pay the opening resources again: wood is
    // still 10, not 20. Nor is the unlock announced a second time.
    EXPECT_FLOAT_EQ(record.Wallet.Get("wood"), 10.0f);
    EXPECT_EQ(unlocks.size(), 1u);
}

TEST_F(LocationControllerTest, NewDataSlotsJoinAfterTheSavedOnes) {
    LocationInfo& info = AddVillageInfo("village_1");
    const BuildingInfo& sawmill = AddBuilding("sawmill_1_1");
    const BuildingInfo& farm = AddBuilding("farm_1_1");
    AddSlotInfo(info, "farm_1", &farm, 1);
    // The data gives this slot rank 0, speed 1 and one worker. The saved slot has rank 3, speed 4
    // and two workers, and the saved values must win.
    AddSlotInfo(info, "sawmill_1", &sawmill, 0, "speed=1", 1);
    Location& record = AddLocation("village_1", 2);
    // As the save reads back: state, but no game data attached yet.
    Building& saved = AddSlot(record, "sawmill_1", nullptr, 3);
    saved.workers = 2;
    saved.Upgrades() = KeyValueList::Parse("speed=4");
    AddSlot(record, "old_mill", nullptr, 5);

    // The references to record and saved stay valid while the visit appends slots, as both lists
    // hold their elements by pointer.
    auto controller = Visit("village_1");

    ASSERT_EQ(record.Slots.size(), 3u);
    // Saved slots keep their places and the slot known from data alone goes to the end, although
    // the data lists farm_1 first.
    EXPECT_EQ(record.Slots[0]->Id, "sawmill_1");
    EXPECT_EQ(record.Slots[1]->Id, "old_mill");
    EXPECT_EQ(record.Slots[2]->Id, "farm_1");
    EXPECT_EQ(saved.Info(), &sawmill);
    EXPECT_EQ(saved.Id(), "sawmill_1_1");
    EXPECT_EQ(saved.Rank(), 3);
    EXPECT_EQ(saved.Workers(), 2);
    EXPECT_EQ(saved.Upgrades().ToString(), "speed=4");
    // A saved slot that the data no longer knows is kept with its rank of 5 but without game data,
    // so code that walks the slots must expect a null Info().
    EXPECT_EQ(record.Slots[1]->Building->Info(), nullptr);
    EXPECT_EQ(record.Slots[1]->Building->Rank(), 5);
    EXPECT_EQ(record.Slots[2]->Building->Rank(), 1);
    // The village's record already existed, so nothing counts as newly unlocked, not even with a
    // slot added.
    EXPECT_TRUE(unlocks.empty());

    // The lookup has three outcomes: slot and data, a slot whose data is null, or two nulls for an
    // unknown id. The slot's presence therefore says nothing about its data.
    const auto [slot, slotInfo] = controller->GetLocationSlot("farm_1");
    EXPECT_EQ(slot, record.Slots[2].get());
    EXPECT_EQ(slotInfo, &info.Slots[0]);
    const auto [orphan, orphanInfo] = controller->GetLocationSlot("old_mill");
    EXPECT_EQ(orphan, record.Slots[1].get());
    EXPECT_EQ(orphanInfo, nullptr);
    const auto [missing, missingInfo] = controller->GetLocationSlot("Farm_1");  // ids are exact
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(missingInfo, nullptr);
}

struct SpecialVillageCase {
    const char* name;
    const char* id;
    int level;
    bool castleOpened;
    bool lootOpened;
    bool castleRecord;
};

// GoogleTest finds this function through the parameter's namespace and prints the case name in
// place of the raw bytes, so it must stay beside the struct.
void PrintTo(const SpecialVillageCase& c, std::ostream* os) { *os << c.name; }

// Entering village_3 opens the castle at every level listed, but the castle's record is made at
// level 1 alone, not at 0 or 2. Entering village_2 opens the loot.
const SpecialVillageCase specialVillageCases[] = {
    {"FirstVillage", "village_1", 1, false, false, false},
    {"SecondVillageOpensLoot", "village_2", 0, false, true, false},
    {"ThirdVillageAtLevelZeroOpensCastleOnly", "village_3", 0, true, false, false},
    {"ThirdVillageAtLevelOneMakesCastleRecord", "village_3", 1, true, false, true},
    {"ThirdVillageAtLevelTwoMakesNoRecord", "village_3", 2, true, false, false},
};

class LocationSpecialVillages : public LocationControllerTest,
                                public ::testing::WithParamInterface<SpecialVillageCase> {};

TEST_P(LocationSpecialVillages, OpenFeaturesAndTheCastleRecord) {
    const SpecialVillageCase& c = GetParam();
    for (const char* id : {"village_1", "village_2", "village_3"}) AddVillageInfo(id);
    LocationInfo& castle = SetCastleInfo("gold=7, time=5");
    AddSlotInfo(castle, "castleThrone", &AddBuilding("castle_throne_1"), 1);
    Location& record = AddLocation(c.id, c.level);

    // The second visit checks that the castle's record and its unlock are not made again.
    for (int visit = 0; visit < 2; ++visit) {
        auto controller = Visit(c.id);
        EXPECT_EQ(controller->Location(), &record);
        EXPECT_EQ(controller->LocationInfo()->Id, c.id);
        EXPECT_EQ(player.Wallet.CurrentLocation(), &record);
        controller->OnDestroy();
    }

    // Making the castle's record is a side effect of the visit: the player stays in the village,
    // and purse and controller keep pointing there.
    EXPECT_EQ(player.CurrentLocationId, c.id);
    EXPECT_EQ(player.IsCastleOpened, c.castleOpened);
    EXPECT_EQ(player.IsLootOpened, c.lootOpened);
    const Location* castleRecord = player.GetLocation("castle");
    if (!c.castleRecord) {
        EXPECT_EQ(castleRecord, nullptr);
        // The visited village had a record from the start, so a case without a castle record
        // reports no unlock at all.
        EXPECT_TRUE(unlocks.empty());
        return;
    }
    ASSERT_NE(castleRecord, nullptr);
    // The two records are the visited village and the castle. The castle's is filled like any new
    // one: the purse gets the gold without the time, and the slot starts at rank 1.
    EXPECT_EQ(player.Locations.size(), 2u);
    EXPECT_FLOAT_EQ(castleRecord->Wallet.Get("gold"), 7.0f);
    EXPECT_FALSE(castleRecord->Wallet.ContainsKey("time"));
    ASSERT_EQ(castleRecord->Slots.size(), 1u);
    EXPECT_EQ(castleRecord->Slots[0]->Building->Rank(), 1);
    EXPECT_EQ(unlocks, (std::vector<std::pair<std::string, std::string>>{{"location", "castle"}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LocationSpecialVillages, ::testing::ValuesIn(specialVillageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationControllerTest, UnknownIdSendsThePlayerToTheFirstVillageAndStaysInert) {
    // The second village is missing from the data: entering it must not open the loot either.
    LocationInfo& first = AddVillageInfo("village_1");
    const BuildingInfo& sawmill = AddBuilding("sawmill_1_1", "ResourceBuildingLogic");
    AddSlotInfo(first, "sawmill_1", &sawmill);
    auto logic = Attach(sawmill);
    Location& previous = AddLocation("village_1");
    AddSlot(previous, "sawmill_1", &sawmill);
    // The earlier village is entered first, so that the purse has a link that the failed visit
    // could wrongly change.
    Enter(previous);
    int changes = 0;
    player.OnLocationChanged.Subscribe([&changes] { ++changes; });

    auto controller = Visit("village_2");

    EXPECT_TRUE(Log::Contains(LogLevel::Error, "No location info!"));
    // The fallback is the first village of the game data, and the change is announced once. The
    // controller itself does not load that village: it stays without a location.
    EXPECT_EQ(player.CurrentLocationId, "village_1");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller->Location(), nullptr);
    EXPECT_EQ(controller->LocationInfo(), nullptr);
    EXPECT_EQ(player.Locations.size(), 1u);
    EXPECT_FALSE(player.IsLootOpened);
    EXPECT_EQ(player.Wallet.CurrentLocation(), &previous);  // left for the next visit to bind
    EXPECT_TRUE(unlocks.empty());
    // The report callback runs even here, with no time and no resources, so every construction of
    // a controller gives exactly one report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Delta, 0);
    EXPECT_EQ(reports[0].Resources.Count(), 0u);

    // The clock is moved far ahead so that a wrongly stamped time or a wrongly computed earning
    // would show. Each of the calls below must tolerate a controller without a location.
    now = 99999;
    controller->OnUpdate(1.0f);
    controller->OnUpdate25();
    controller->ReCalculatePiggyBank();
    controller->OnDestroy();
    EXPECT_EQ(controller->GetLocationSlot("sawmill_1"), (std::pair<LocationSlot*, const LocationSlotInfo*>{}));
    EXPECT_EQ(controller->GetLocationSlotInfo("sawmill_1"), nullptr);
    // One sum covers all the behaviour's call counts, so a single stray call makes it differ from
    // 0.
    EXPECT_EQ(logic->Creates + logic->Updates25 + logic->Destroys + static_cast<int>(logic->UpdateTimes.size()), 0);
    EXPECT_EQ(previous.LastSaveTime, 0);
    EXPECT_EQ(reports.size(), 1u);
}

// The castle does not serve as a fallback. With no village in the data the current id stays as it
// was and no change is announced, yet the error is logged and the report still comes.
TEST_F(LocationControllerTest, UnknownIdWithoutVillagesInTheDataLeavesTheCurrentLocation) {
    SetCastleInfo();
    int changes = 0;
    player.OnLocationChanged.Subscribe([&changes] { ++changes; });

    auto controller = Visit("village_1");

    EXPECT_TRUE(Log::Contains(LogLevel::Error, "No location info!"));
    EXPECT_EQ(player.CurrentLocationId, "village_1");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(controller->Location(), nullptr);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LocationControllerTest, BehavioursRunInSlotOrderAndSkipSlotsWithoutData) {
    LocationInfo& info = AddVillageInfo("village_1");
    const BuildingInfo& farm = AddBuilding("farm_1_1", "ResourceBuildingLogic");
    const BuildingInfo& house = AddBuilding("house_1_1", "HouseBuildingLogic");
    const BuildingInfo& statue = AddBuilding("statue_1_1", " ");  // no behaviour wanted
    const BuildingInfo& gone = AddBuilding("gone_1_1", "ResourceBuildingLogic");
    // The data lists the house first while the saved record below starts with the farm; the
    // journal shows that behaviours follow the record's order.
    AddSlotInfo(info, "house_1", &house);
    AddSlotInfo(info, "farm_1", &farm);
    AddSlotInfo(info, "statue_1", &statue);
    Location& record = AddLocation("village_1");
    AddSlot(record, "farm_1");
    AddSlot(record, "gone_1");  // no longer in the data
    AddSlot(record, "house_1");
    // All behaviours write to one journal, since separate ones could not show the order between
    // them. The behaviour for gone_1 writes there too, so its absence proves that a slot without
    // data is skipped.
    std::vector<std::string> journal;
    auto farmLogic = Attach(farm, "farm");
    auto houseLogic = Attach(house, "house");
    auto goneLogic = Attach(gone, "gone");
    for (auto* logic : {farmLogic.get(), houseLogic.get(), goneLogic.get()}) logic->Journal = &journal;

    auto controller = Visit("village_1");
    controller->OnUpdate(0.5f);
    controller->OnUpdate25();
    controller->OnDestroy();

    EXPECT_EQ(journal, (std::vector<std::string>{"farm.OnCreate", "house.OnCreate", "farm.OnUpdate", "house.OnUpdate",
                                                 "farm.OnUpdate25", "house.OnUpdate25", "farm.OnDestroy",
                                                 "house.OnDestroy"}));
    EXPECT_EQ(farmLogic->UpdateTimes, std::vector<float>{0.5f});
    EXPECT_EQ(record.Slots.size(), 4u);  // the statue's slot was added
}

// Each slot's data is looked up once and kept: the kept answers must follow slots that change
// place or join the list, and data that gains slots, and a repeated id still answers the first.
TEST_F(LocationControllerTest, SlotsMovedOrAddedAfterTheFirstFrameRunTheirOwnBehaviours) {
    LocationInfo& info = AddVillageInfo("village_1");
    const BuildingInfo& farm = AddBuilding("farm_1_1");
    // This building stands behind a second data entry for farm_1. Its behaviour writes to the
    // journal as well, so it would show up if the later entry were ever chosen over the first.
    const BuildingInfo& copy = AddBuilding("farm_1_2");
    const BuildingInfo& house = AddBuilding("house_1_1");
    const BuildingInfo& mill = AddBuilding("mill_1_1");
    const BuildingInfo& well = AddBuilding("well_1_1");
    AddSlotInfo(info, "farm_1", &farm);
    AddSlotInfo(info, "house_1", &house);
    AddSlotInfo(info, "farm_1", &copy);
    Location& record = AddLocation("village_1");
    AddSlot(record, "house_1");
    AddSlot(record, "farm_1");
    AddSlot(record, "mill_1");  // not in the data yet
    std::vector<std::string> journal;
    for (const BuildingInfo* each : {&farm, &copy, &house, &mill, &well}) Attach(*each)->Journal = &journal;
    auto controller = Visit("village_1");
    // Runs one frame and returns what that frame wrote. Clearing first removes the creation
    // entries of the visit and the calls of earlier frames.
    const auto frame = [&] {
        journal.clear();
        controller->OnUpdate(0.1f);
        return journal;
    };
    using Journal = std::vector<std::string>;

    EXPECT_EQ(frame(), (Journal{"house_1_1.OnUpdate", "farm_1_1.OnUpdate"}));
    EXPECT_EQ(controller->GetLocationSlotInfo("farm_1"), &info.Slots[0]);

    // The slots trade places while the data stays as it is. An answer kept by position alone would
    // now run the house's behaviour for the farm's slot.
    std::swap(record.Slots[0], record.Slots[1]);
    EXPECT_EQ(frame(), (Journal{"farm_1_1.OnUpdate", "house_1_1.OnUpdate"}));

    // Data arrives for a slot that was already looked up without success, so a kept "no data"
    // answer must not last. The well gains both its data and its slot.
    AddSlotInfo(info, "mill_1", &mill);
    AddSlotInfo(info, "well_1", &well);
    AddSlot(record, "well_1");
    EXPECT_EQ(frame(), (Journal{"farm_1_1.OnUpdate", "house_1_1.OnUpdate", "mill_1_1.OnUpdate", "well_1_1.OnUpdate"}));
    // The expected addresses are taken from the list after it has grown, so the answers must point
    // into the list as it stands now.
    EXPECT_EQ(controller->GetLocationSlotInfo("farm_1"), &info.Slots[0]);
    EXPECT_EQ(controller->GetLocationSlotInfo("well_1"), &info.Slots.back());
    EXPECT_EQ(controller->GetLocationSlotInfo("none"), nullptr);

    journal.clear();
    // The slower update goes through the same kept answers and has to see the moved and added
    // slots too.
    controller->OnUpdate25();
    EXPECT_EQ(journal, (Journal{"farm_1_1.OnUpdate25", "house_1_1.OnUpdate25", "mill_1_1.OnUpdate25",
                                "well_1_1.OnUpdate25"}));
}

TEST_F(LocationControllerTest, BehaviourIsMadeAndBoundOncePerRun) {
    LocationInfo& info = AddVillageInfo("village_1");
    const BuildingInfo& statue = AddBuilding("statue_1_1", "SomeDecoration");
    AddSlotInfo(info, "statue_1", &statue);

    auto controller = Visit("village_1");
    // No behaviour was attached beforehand, so the controller made this one itself and stored it
    // in the building's data, bound to the slot and building of this player.
    ASSERT_NE(statue.Logic, nullptr);
    const LocationSlot* slot = controller->Location()->Slots[0].get();
    EXPECT_EQ(statue.Logic->BoundSlot(), slot);
    EXPECT_EQ(statue.Logic->BoundBuilding(), slot->Building.get());
    const BuildingLogic* made = statue.Logic.get();
    controller->OnDestroy();

    controller = Visit("village_1");
    // The behaviour belongs to the game data and outlives the controller: the second visit finds
    // it there and keeps it.
    EXPECT_EQ(statue.Logic.get(), made);
}

TEST_F(LocationControllerTest, APlayerHandedOverDuringTheRunGetsItsOwnBehaviours) {
    LocationInfo& info = AddVillageInfo("village_1");
    const BuildingInfo& statue = AddBuilding("statue_1_1", "SomeDecoration");
    AddSlotInfo(info, "statue_1", &statue);
    auto controller = Visit("village_1");
    controller->OnDestroy();

    // A cloud save arrives: the save controller now holds a different player.
    Player arrived;
    GameContext::SetPlayerSource([&arrived] { return &arrived; });
    controller = Visit("village_1");
    ASSERT_NE(statue.Logic, nullptr);
    // The new player starts without records, so this visit makes the village and its slot. The
    // behaviour left over from the first player must now be bound to the new building, or it would
    // act on the old player's.
    EXPECT_EQ(statue.Logic->BoundBuilding(), arrived.Locations.at(0)->Slots.at(0)->Building.get());
    controller->OnDestroy();
    // The arrived player is declared after the controller and would be destroyed before it, so the
    // controller is released by hand. The source is then set back, as it refers to a local that is
    // about to end.
    controller.reset();
    GameContext::SetPlayerSource([this] { return &player; });
}

// A village at level 1 that already has a record, so the visits here neither pay opening resources
// nor announce an unlock. The level matters because ranks can require one.
class ConstructionTest : public LocationControllerTest {
protected:
    LocationInfo* info = nullptr;
    Location* record = nullptr;

    void SetUp() override {
        LocationControllerTest::SetUp();
        info = &AddVillageInfo("village_1");
        record = &AddLocation("village_1", 1);
    }

    // A slot of the village whose building is under construction towards the next rank.
    Building& Site(const BuildingInfo& building, int rank, float target) {
        // The same id goes into the data and into the saved record; that match lets the controller
        // connect the two and advance the timer.
        AddSlotInfo(*info, building.Id() + "_slot", &building);
        Building& site = AddSlot(*record, building.Id() + "_slot", &building, rank);
        site.buildTimerTarget = target;
        return site;
    }
};

TEST_F(ConstructionTest, FinishesOnTheFrameThatReachesTheTargetAfterTheBehaviour) {
    const BuildingInfo& sawmill =
        AddBuilding("sawmill_1_1", "ResourceBuildingLogic", {Rank(0, ""), Rank(1, "wood=5"), Rank(2, "wood=9")});
    Building& site = Site(sawmill, 0, 10.0f);
    auto logic = Attach(sawmill);
    logic->Watched = &site;
    // A second built building elsewhere and one still unbuilt: both count towards "m_buildings".
    Location& other = AddLocation("village_0", 3);
    AddSlot(other, "farm_1", nullptr, 2);
    AddSlot(other, "farm_2", nullptr, 0);
    std::vector<std::pair<float, float>> notices;  // (timer target, timer value) at each notice
    site.OnChange.Subscribe([&](Building& b) { notices.emplace_back(b.BuildTimerTarget(), b.BuildTimerValue); });
    auto controller = Visit("village_1");

    // Three frames of 4 s bring the timer to 4, 8 and 12 against a target of 10, so the third one
    // finishes the rank.
    controller->OnUpdate(4.0f);
    controller->OnUpdate(4.0f);
    EXPECT_FLOAT_EQ(site.BuildTimerValue, 8.0f);
    EXPECT_EQ(site.Rank(), 0);
    controller->OnUpdate(4.0f);

    // The behaviour sees 0, 4 and 8, the values from before each frame's time is added. It runs
    // ahead of the timer, so on the finishing frame it still finds the building under
    // construction.
    EXPECT_EQ(logic->WatchedTimerAtUpdate, (std::vector<float>{0.0f, 4.0f, 8.0f}));
    EXPECT_FLOAT_EQ(site.BuildTimerTarget(), 0.0f);
    EXPECT_FLOAT_EQ(site.BuildTimerValue, 0.0f);
    EXPECT_EQ(site.Rank(), 1);
    // Both notices arrive after target and value were cleared, so a listener does not see a
    // finished building with a running timer.
    EXPECT_EQ(notices, (std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {0.0f, 0.0f}}));
    EXPECT_EQ(counters["m_ranks_upgraded"], 1);
    // The two are the site, now at rank 1, and farm_1 at rank 2 in the other village; farm_2 at
    // rank 0 adds nothing. The count covers all of the player's locations.
    EXPECT_EQ(properties, (std::map<std::string, int>{{"m_buildings", 2}}));

    // A target of 0 means that nothing is being built, so a further frame must not raise the rank
    // again.
    controller->OnUpdate(4.0f);
    EXPECT_EQ(site.Rank(), 1);
    EXPECT_EQ(counters["m_ranks_upgraded"], 1);
}

TEST_F(ConstructionTest, DaysIntoALongConstructionFramesStillCount) {
    // At 600000 s a float steps by 1/16 s, more than half a 60 fps frame: summed naively the
    // timer would not move at all on screen.
    const BuildingInfo& palace = AddBuilding("palace_1_1", "", {Rank(0, ""), Rank(1, "")});
    Building& site = Site(palace, 0, 700000.0f);
    site.BuildTimerValue = 600000.0f;
    auto controller = Visit("village_1");

    // One frame adds about 0.0167 s, less than half a float step of 0.0625 s here, so a plain sum
    // would round back to 600000 every time. The small parts have to be carried over: 600 frames
    // make 10 s, checked to within one step.
    for (int frame = 0; frame < 600; ++frame) controller->OnUpdate(1.0f / 60.0f);

    EXPECT_NEAR(site.BuildTimerValue, 600010.0f, 0.0625f);
    EXPECT_EQ(site.Rank(), 0);
}

TEST_F(ConstructionTest, HigherRankCountsOnlyTheRankUpAndNeedsNoBehaviour) {
    const BuildingInfo& sawmill = AddBuilding("sawmill_1_1", "", {Rank(0, ""), Rank(1, ""), Rank(2, "wood=9")});
    Building& site = Site(sawmill, 1, 3.0f);
    auto controller = Visit("village_1");

    controller->OnUpdate(5.0f);

    EXPECT_EQ(site.Rank(), 2);
    EXPECT_EQ(counters["m_ranks_upgraded"], 1);
    // The number of buildings is reported when one goes from rank 0 to 1. This one was already
    // built, so moving from 1 to 2 leaves the property unset.
    EXPECT_TRUE(properties.empty());
}

TEST_F(ConstructionTest, NoNextRankOnlyClearsTheTimer) {
    // Rank 1 waits for village level 2; the village is at level 1.
    const BuildingInfo& sawmill = AddBuilding("sawmill_1_1", "", {Rank(0, ""), Rank(1, "", 2)},
                                              {Upgrade("speed", {"speed"}, {Level(0, ""), Level(0, "")})});
    Building& site = Site(sawmill, 0, 3.0f);
    auto controller = Visit("village_1");

    // The timer runs out, but the rank it was meant for is not available at this village level.
    // The timer is cleared all the same, so the site does not try again on each frame.
    controller->OnUpdate(5.0f);

    EXPECT_FLOAT_EQ(site.BuildTimerTarget(), 0.0f);
    EXPECT_FLOAT_EQ(site.BuildTimerValue, 0.0f);
    EXPECT_EQ(site.Rank(), 0);
    // Free levels belong to gaining a rank: with the rank unchanged, neither an upgrade level nor
    // any counter may move.
    EXPECT_FALSE(site.Upgrades().ContainsKey("speed"));
    EXPECT_TRUE(counters.empty());
}

TEST_F(ConstructionTest, FreeUpgradeLevelsComeWithTheNewRank) {
    const BuildingInfo& other = AddBuilding("farm_1_1");
    AddSlotInfo(*info, "farm_1", &other);
    // The farm at rank 0 and the well at rank 1 serve the conditions further down:
    // "this/farm_1/rank=1" is unmet and "this/well_1/rank=1" is met.
    AddSlot(*record, "farm_1", &other, 0);
    const BuildingInfo& built = AddBuilding("well_1_1");
    AddSlotInfo(*info, "well_1", &built);
    AddSlot(*record, "well_1", &built, 1);
    // What counts is the level after the current one, at index 1, so the wood=3 at index 0 of
    // "free" does not matter. "zero" asks for nothing above 0 and is given. "paid" asks for one
    // stone and is not, although the purse holds two: being able to pay is not the same as free.
    // "maxed" has no further level.
    const BuildingInfo& sawmill = AddBuilding(
        "sawmill_1_1", "", {Rank(0, ""), Rank(1, "")},
        {
            Upgrade("free", {"speed"}, {Level(0, "wood=3"), Level(0, ""), Level(0, "")}),
            Upgrade("zero", {"speed"}, {Level(0, ""), Level(0, "wood=0, stone=-1")}),
            Upgrade("paid", {"speed"}, {Level(0, ""), Level(0, "wood=0, stone=1")}),
            Upgrade("blocked", {"speed"}, {Level(0, ""), Level(0, "")}, true, "this/farm_1/rank=1"),
            Upgrade("unblocked", {"speed"}, {Level(0, ""), Level(0, "")}, true, "this/well_1/rank=1"),
            Upgrade("maxed", {"speed"}, {Level(0, "")}),
        });
    Building& site = Site(sawmill, 0, 1.0f);
    record->Wallet.Add("stone", 2.0f);  // a purse only "has" a negative amount of what it holds
    auto controller = Visit("village_1");

    // The frame is exactly as long as the target, so reaching it is enough; it need not be
    // exceeded.
    controller->OnUpdate(1.0f);

    ASSERT_EQ(site.Rank(), 1);
    EXPECT_FLOAT_EQ(site.Upgrades().Get("free"), 1.0f);  // one level, though the next is free too
    EXPECT_FLOAT_EQ(site.Upgrades().Get("zero"), 1.0f);
    EXPECT_FALSE(site.Upgrades().ContainsKey("paid"));
    EXPECT_FALSE(site.Upgrades().ContainsKey("blocked"));
    EXPECT_FLOAT_EQ(site.Upgrades().Get("unblocked"), 1.0f);
    EXPECT_FALSE(site.Upgrades().ContainsKey("maxed"));
    // The three levels are those of "free", "zero" and "unblocked".
    EXPECT_EQ(counters["m_lvls_upgraded"], 3);
}

TEST_F(LocationControllerTest, AwayEarningsAreComputedOncePerVisit) {
    balance.Globals.Add("offline/max", 3600.0f);
    LocationInfo& info = AddVillageInfo("village_1");
    const BuildingInfo& farm = AddBuilding("farm_1_1", "ResourceBuildingLogic");
    AddSlotInfo(info, "farm_1", &farm);
    Location& record = AddLocation("village_1");
    AddSlot(record, "farm_1", &farm, 1);
    // A stamp other than 0 marks the village as left before; with 0 there would be no time away to
    // pay for.
    record.LastSaveTime = 1000;
    auto logic = Attach(farm);
    logic->Delta = Resources("wheat=4");
    now = 5000;

    auto controller = Visit("village_1");

    ASSERT_EQ(reports.size(), 1u);  // before the constructor returned
    // The report gives the full absence, 5000 - 1000 = 4000 s, while the behaviour is asked to
    // earn for no more than offline/max, 3600 s.
    EXPECT_EQ(reports[0].Delta, 4000);
    EXPECT_FLOAT_EQ(reports[0].Resources.Get("wheat"), 4.0f);
    ASSERT_EQ(logic->DeltaCalls.size(), 1u);
    EXPECT_EQ(logic->DeltaCalls[0].EarnSeconds, 3600);

    // The clock moves on so that a second calculation would give a different result. The earnings
    // of this visit are settled already, so both calls ask no behaviour and send no report.
    now = 900000;
    controller->ReCalculatePiggyBank();
    controller->ReCalculatePiggyBank();

    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(logic->DeltaCalls.size(), 1u);
}

TEST_F(LocationControllerTest, EveryLeaveStampsTheTime) {
    AddVillageInfo("village_1");
    auto controller = Visit("village_1");
    Location& record = *controller->Location();

    now = 100;
    controller->OnDestroy();
    now = 250;
    // Leaving twice is allowed, and the later time replaces the earlier one: the stamp goes from
    // 100 to 250, with a log line for each.
    controller->OnDestroy();

    EXPECT_EQ(record.LastSaveTime, 250);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Location village_1 -> 100"));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Location village_1 -> 250"));
}

}  // namespace
}  // namespace cv::testing
