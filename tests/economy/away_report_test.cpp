// The itemised account of the away earnings: filled by the calculation that makes the offer, its
// items add up to the offer exactly, and it tells which buildings stopped and why: no workers,
// a converter out of (or waiting for) its material, a house that ate more than the village had.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "economy/away_earnings_report.h"
#include "economy/data/balance_loader.h"
#include "simulation_fixture.h"

namespace cv::testing {
namespace {

// Must agree with the "offline/max=1000" that the tests write into Globals as text. The absence is
// five times as long, so the cap decides what is earned: 1000 s, not 5000.
constexpr std::int64_t capSeconds = 1000;
constexpr std::int64_t awaySeconds = 5000;

// Equal on every key either list has (an absent key reads 0), with no rounding allowed.
::testing::AssertionResult SameAmounts(const ResourceList& a, const ResourceList& b) {
    // The keys of both lists are needed: with those of the first alone, wood=5 against wood=5,
    // plank=1 would pass.
    std::set<std::string> keys;
    for (const KeyValueItem& item : a) keys.insert(item.Type);
    for (const KeyValueItem& item : b) keys.insert(item.Type);
    for (const std::string& key : keys) {
        if (a.Get(key) != b.Get(key)) {
            return ::testing::AssertionFailure() << key << ": " << a.Get(key) << " vs " << b.Get(key) << " (" << a.ToString()
                                                 << " | " << b.ToString() << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class AwayAccountTest : public SimulationTest {
  protected:
    // The two sides that the tests compare: the account filled through the pointer, and what the
    // callback was handed.
    struct Visit {
        AwayEarningsReport Account;
        AwayReport Paid;
    };

    // A first visit makes the record and leaves; `change` then sets the village up as the test
    // needs; the player comes back after awaySeconds and the calculation fills the account.
    template <typename Change>
    Visit Return(World& world, const std::string& id, Change&& change, bool withAccount = true) {
        Load(world);
        world.player.CurrentLocationId = id;
        {
            // The change runs while the first controller is alive, since that visit makes the
            // location record, and before OnDestroy, so the village is left in the state the test
            // wants. The block ends this controller before the clock moves.
            LocationController first(world.balance, id, {});
            change(*world.player.GetLocation(id));
            first.OnDestroy();
        }
        // The clock stays moved after the call; a test that makes a second visit from the same
        // moment has to turn it back.
        now += awaySeconds;
        Visit visit;
        visit.Account.Items.push_back({});  // left over from an earlier calculation
        // The callback and the account pointer both refer to visit, which is declared first and so
        // outlives this controller.
        LocationController back(
            world.balance, id,
            [&visit](const ResourceList& resources, std::int64_t delta) {
                visit.Paid.Resources = resources;
                visit.Paid.Delta = delta;
                // Counted so that a test can tell one offer from none or from several.
                ++visit.Paid.Calls;
            },
            withAccount ? &visit.Account : nullptr);
        back.OnDestroy();
        return visit;
    }

    // The village the account tests play in, slots in this order:
    //   sawmill: 2 wood / 10 s with its worker          -> +200 wood over the 1000 s earned
    //   plankmill: 1 wood / s into planks               -> the purse's 100 + 200 last 300 s
    //   brickworks: stone into bricks, no stone at all  -> waits the whole time
    //   farm: needs a worker and has none               -> makes nothing
    //   house: 2 beds x 2 wheat a minute, no wheat      -> eats the purse below zero
    //   quarry: not built                               -> no row
    static void BuildVillage(World& world) {
        // The slots are added in the order the account is expected to list them, so moving one
        // changes the result of the order check.
        Balance& balance = world.balance;
        balance.Globals = KeyValueList::Parse("offline/max=1000");
        LocationInfo& village = AddVillage(balance, "village_1", "wood=100");
        AddSlotInfo(village, "sawmill_1",
                    AddBuilding(balance, "sawmill_1_1", "ResourceBuildingLogic", "resource=wood, production=2, duration=10", 1),
                    1, 1);
        // It spends 10 wood in 10 s, so the full 1000 s would take 1000 wood. It gets 300, which
        // makes 300 / 10 = 30 planks.
        AddSlotInfo(village, "plankmill_1",
                    AddBuilding(balance, "plankmill_1_1", "ConverterBuildingLogic",
                                "material=wood, resource=plank, spend=10, production=1, duration=10", 1),
                    1, 1);
        // Nothing else supplies stone, as the quarry is unbuilt, so this converter never starts.
        // That makes it waiting for its material rather than out of it.
        AddSlotInfo(village, "brickworks_1",
                    AddBuilding(balance, "brickworks_1_1", "ConverterBuildingLogic",
                                "material=stone, resource=brick, spend=2, production=1, duration=10", 1),
                    1, 1);
        // Built, but with 0 workers where 1 is needed. As the only source of wheat, it also leaves
        // the house without food.
        AddSlotInfo(village, "farm_1",
                    AddBuilding(balance, "farm_1_1", "ResourceBuildingLogic", "resource=wheat, production=3, duration=8", 1),
                    1, 0);
        AddSlotInfo(village, "house_1",
                    AddBuilding(balance, "house_9_1", "HouseBuildingLogic", "resource=wheat, workers=2"), 1);
        AddSlotInfo(village, "quarry_1",
                    AddBuilding(balance, "quarry_1_1", "ResourceBuildingLogic", "resource=stone, production=3, duration=8", 1),
                    0);
    }
};

TEST_F(AwayAccountTest, ItemsAreThePaidAmountsAndTellWhoStoppedAndWhy) {
    World world;
    BuildVillage(world);
    const Visit visit = Return(world, "village_1", [](Location&) {});

    // Stops here if no offer was made, since the amounts below would then be compared with an
    // empty list.
    ASSERT_EQ(visit.Paid.Calls, 1);
    const AwayEarningsReport& account = visit.Account;
    // Total is a stored field and Sum() comes from the items, so each is held against the offer on
    // its own.
    EXPECT_TRUE(SameAmounts(account.Total, visit.Paid.Resources));
    EXPECT_TRUE(SameAmounts(account.Sum(), visit.Paid.Resources));
    // The account keeps the real absence, 5000 s, beside the 1000 s that count after the cap.
    EXPECT_EQ(account.AwaySeconds, awaySeconds);
    EXPECT_EQ(account.EarnSeconds, capSeconds);
    EXPECT_EQ(account.SpendSeconds, capSeconds);

    std::vector<std::string> order;
    for (const AwayEarningsItem& item : account.Items) order.push_back(item.SlotId);
    EXPECT_EQ(order, (std::vector<std::string>{"sawmill_1", "plankmill_1", "brickworks_1", "farm_1", "house_1"}))
        << "slot order, the unbuilt quarry left out";

    // The key is the text key made from the reason and, where there is one, its resource:
    // OutOfMaterial with wood gives away_out_of_wood.
    struct Expected {
        const char* slot;
        AwayStopReason reason;
        const char* resource;
        const char* key;
        const char* amounts;
    };
    // Amounts for 1000 s: the sawmill makes 2 x 100 = 200 wood; the plankmill uses 300 wood for 30
    // planks; the house eats 4 wheat a minute, 4 x 1000 / 60 = 66.67.
    const Expected expected[] = {
        {"sawmill_1", AwayStopReason::None, "", "", "wood=200"},
        {"plankmill_1", AwayStopReason::OutOfMaterial, "wood", "away_out_of_wood", "wood=-300, plank=30"},
        {"brickworks_1", AwayStopReason::WaitingForMaterial, "stone", "away_waiting_for_stone", ""},
        {"farm_1", AwayStopReason::NoWorkers, "", "away_no_workers", ""},
        {"house_1", AwayStopReason::ShortOfFood, "wheat", "away_short_of_wheat", "wheat=-66.666664"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.slot);
        const AwayEarningsItem* item = account.Find(e.slot);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Reason, e.reason);
        EXPECT_EQ(item->ReasonResource, e.resource);
        EXPECT_EQ(AwayStopReasonKey(*item), e.key);
        const ResourceList amounts(KeyValueList::Parse(e.amounts));
        // Goes through the expected resources only; the HasAmounts check below covers the rows
        // that expect none. The tolerance allows for float rounding in these hand-worked figures,
        // where SameAmounts allows none.
        for (const KeyValueItem& want : amounts) EXPECT_NEAR(item->Delta.Get(want.Type), want.Value, 1e-3f) << want.Type;
        EXPECT_EQ(item->HasAmounts(), amounts.Count() > 0);
    }
    // Having a reason is not the same as having stopped: the plankmill ran dry and counts as
    // stopped, while the house has a reason too and doesn't.
    EXPECT_TRUE(account.Find("plankmill_1")->Stopped());
    EXPECT_FALSE(account.Find("house_1")->Stopped()) << "a hungry house still ate";
}

TEST_F(AwayAccountTest, KeepingTheAccountChangesNothingThatIsPaid) {
    // Two equal worlds, because a visit changes the village and a second run in the same one would
    // start from other stock.
    World with;
    World without;
    BuildVillage(with);
    BuildVillage(without);
    const Visit kept = Return(with, "village_1", [](Location&) {});
    // The first visit moved the clock on by awaySeconds. Turning it back lets both visits start
    // and end at the same times, so the account is the only difference.
    now -= awaySeconds;
    const Visit plain = Return(without, "village_1", [](Location&) {}, false);

    EXPECT_TRUE(SameAmounts(kept.Paid.Resources, plain.Paid.Resources));
    EXPECT_EQ(kept.Paid.Delta, plain.Paid.Delta);
    // The one item is the empty one that Return puts in beforehand. A calculation that had used
    // this account would have replaced it.
    ASSERT_EQ(plain.Account.Items.size(), 1u) << "no account given: the caller's is not touched";
}

struct StockCase {
    const char* name;
    // The converter burns 1 wood a second, so this is also the number of seconds it can work out
    // of the 1000 that count.
    float wood;  // in the purse, the converter's only source
    AwayStopReason reason;
};

// The base is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ConverterStock : public AwayAccountTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(ConverterStock, OutOfOrWaitingForItsMaterialOnlyWhenItFellShort) {
    const StockCase& c = GetParam();
    World world;
    world.balance.Globals = KeyValueList::Parse("offline/max=1000");
    // No starting purse is given here, so the wood of the case is all there is.
    LocationInfo& village = AddVillage(world.balance, "village_1");
    AddSlotInfo(village, "plankmill_1",
                AddBuilding(world.balance, "plankmill_1_1", "ConverterBuildingLogic",
                            "material=wood, resource=plank, spend=10, production=1, duration=10", 1),
                1, 1);
    // The wood goes in during the first visit, once the location has its wallet.
    const Visit visit = Return(world, "village_1", [&c](Location& location) { location.Wallet.Add("wood", c.wood); });

    const AwayEarningsItem* item = visit.Account.Find("plankmill_1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Reason, c.reason);
    // The resource is named only together with a reason; a converter that never fell short leaves
    // it blank.
    EXPECT_EQ(item->ReasonResource, c.reason == AwayStopReason::None ? "" : "wood");
    EXPECT_TRUE(SameAmounts(visit.Account.Sum(), visit.Paid.Resources));
}

// The cases sit around two limits. Below one second of work (0.5 wood) the converter counts as
// never started, so it is waiting; 300 wood lasts 300 s and then it is out. Exactly 1000 covers
// the whole time and must give no reason.
const StockCase stockCases[] = {
    {"NoStock", 0.0f, AwayStopReason::WaitingForMaterial},
    {"LessThanOneSecondOfWork", 0.5f, AwayStopReason::WaitingForMaterial},
    {"RanOutPartWay", 300.0f, AwayStopReason::OutOfMaterial},
    {"ExactlyEnough", 1000.0f, AwayStopReason::None},
    {"Plenty", 5000.0f, AwayStopReason::None},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConverterStock, ::testing::ValuesIn(stockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AwayAccountTest, AHouseIsShortOnlyWhenTheWholeVillageRanOutOfItsFood) {
    // The farm comes after the house in slot order; its harvest still feeds it.
    World world;
    world.balance.Globals = KeyValueList::Parse("offline/max=1000");
    LocationInfo& village = AddVillage(world.balance, "village_1");
    AddSlotInfo(village, "house_1", AddBuilding(world.balance, "house_9_1", "HouseBuildingLogic", "resource=wheat, workers=2"),
                1);
    // At 3 wheat in 8 s it makes 375 in the 1000 s, against about 67 eaten, so the village as a
    // whole never lacks wheat.
    AddSlotInfo(village, "farm_1",
                AddBuilding(world.balance, "farm_1_1", "ResourceBuildingLogic", "resource=wheat, production=3, duration=8", 1),
                1, 1);
    const Visit visit = Return(world, "village_1", [](Location&) {});

    const AwayEarningsItem* house = visit.Account.Find("house_1");
    ASSERT_NE(house, nullptr);
    // The house's own item stays negative although the village gains wheat: each item holds that
    // slot's share, not the net result.
    EXPECT_LT(house->Delta.Get("wheat"), 0.0f);
    EXPECT_EQ(house->Reason, AwayStopReason::None) << visit.Paid.Resources.ToString();
    EXPECT_GT(visit.Paid.Resources.Get("wheat"), 0.0f);
}

// Return can't be used here: it always stays away for awaySeconds, and these checks must run
// before OnDestroy.
TEST_F(AwayAccountTest, NothingToOfferLeavesTheAccountEmpty) {
    const std::int64_t absences[] = {0, 10};  // back at once; under the 15 s that earn
    for (const std::int64_t absence : absences) {
        SCOPED_TRACE(absence);
        // A new world for each absence, so the second round doesn't inherit the first one's
        // visits.
        World world;
        BuildVillage(world);
        Load(world);
        world.player.CurrentLocationId = "village_1";
        {
            LocationController first(world.balance, "village_1", {});
            first.OnDestroy();
        }
        now += absence;
        AwayEarningsReport account;
        // Leftovers in both the items and the total: the account must be cleared even when there
        // is no offer to fill it with.
        account.Items.push_back({});
        account.Total.Add("wood", 5.0f);
        LocationController back(world.balance, "village_1", {}, &account);
        // Checked while the controller is still alive, so the clearing must already have happened
        // in its constructor.
        EXPECT_TRUE(account.Items.empty());
        EXPECT_EQ(account.Total.Count(), 0u);
        back.OnDestroy();
    }
}

// The shipped game data, every location, in the states a player leaves a village in.
class ShippedAwayAccount : public SimulationTest {
  protected:
    Player player;
    std::unique_ptr<Balance> balance;  // after the player: destroyed first, its behaviours let go

    void SetUp() override {
        SimulationTest::SetUp();
        std::ifstream file(std::string(CAT_VILLAGE_SOURCE_DATA_DIR) + "/balance.json");
        std::stringstream text;
        text << file.rdbuf();
        BalanceLoadResult loaded = LoadBalance(text.str(), "balance.json");
        // Asserted before the balance is moved out, as the rest of the setup needs it.
        ASSERT_TRUE(loaded.Ok());
        balance = std::move(loaded.Balance);
        // The context gets the player through a callback and the balance as a bare pointer. Both
        // belong to this fixture, which has to keep them alive while controllers run.
        GameContext::SetPlayerSource([this] { return &player; });
        GameContext::SetBalance(balance.get());
    }
    void TearDown() override {
        // Done before the base teardown, so the balance goes while the player and the rest of the
        // fixture are still in place.
        balance.reset();
        SimulationTest::TearDown();
    }
};

TEST_F(ShippedAwayAccount, EveryLocationsItemsAddUpToItsOffer) {
    std::vector<std::string> ids;
    for (const auto& location : balance->Locations) ids.push_back(location->Id);
    // The castle is held apart from the list of locations and may be absent.
    if (balance->Castle) ids.push_back(balance->Castle->Id);
    // With only converters staffed nothing supplies their materials, so an empty purse leaves them
    // waiting.
    enum class Staff { Everyone, Nobody, ConvertersOnly };
    struct State {
        const char* name;
        Staff staff;  // who has the workers it needs
        float stock;  // of every village resource in the purse
    };
    const State states[] = {{"StaffedAndStocked", Staff::Everyone, 500.0f},
                            {"StaffedAndEmpty", Staff::Everyone, 0.0f},
                            {"Unstaffed", Staff::Nobody, 40.0f},
                            {"OnlyConvertersAtWork", Staff::ConvertersOnly, 0.0f}};
    std::set<AwayStopReason> seen;
    for (const State& state : states) {
        for (const std::string& id : ids) {
            SCOPED_TRACE(std::string(state.name) + " " + id);
            // The same player and balance serve every state, so what one pass leaves in a village
            // is there in the next. That is why workers and purse are set outright below.
            player.CurrentLocationId = id;
            {
                LocationController first(*balance, id, {});
                Location* location = player.GetLocation(id);
                ASSERT_NE(location, nullptr);
                for (const auto& slot : location->Slots) {
                    Building& building = *slot->Building;
                    // Raises only unbuilt slots, so that they take part; a building that already
                    // has a rank keeps it.
                    if (building.Rank() < 1) building.SetRank(1);
                    const BuildingInfo* info = building.Info();
                    const bool converter = info != nullptr && info->LogicId == "ConverterBuildingLogic";
                    const bool staffed = state.staff == Staff::Everyone || (state.staff == Staff::ConvertersOnly && converter);
                    // Exactly the required number or none, written even when it is 0, because the
                    // previous state may have left workers here.
                    building.SetWorkers(staffed && info != nullptr ? info->WorkerRequired : 0);
                }
                for (const char* resource : {"wood", "stone", "plank", "wheat", "brick"}) {
                    // Adds the difference, which sets the purse to the wanted stock whatever it
                    // held: with 500 left over and a stock of 0 it adds -500.
                    location->Wallet.Add(resource, state.stock - location->Wallet.Get(resource));
                }
                first.OnDestroy();
            }
            now += 3 * 3600;
            AwayEarningsReport account;
            // Stays empty if no offer is made, and then the account's total and items must come to
            // nothing as well.
            ResourceList paid;
            LocationController back(
                *balance, id, [&paid](const ResourceList& resources, std::int64_t) { paid = resources; }, &account);
            back.OnDestroy();

            EXPECT_TRUE(SameAmounts(account.Total, paid));
            EXPECT_TRUE(SameAmounts(account.Sum(), paid));
            std::set<std::string> slots;
            for (const AwayEarningsItem& item : account.Items) {
                // insert reports false for a slot id already in the set, so a slot listed twice
                // fails here even if the sums still agree.
                EXPECT_TRUE(slots.insert(item.SlotId).second) << "one item per slot: " << item.SlotId;
                // Gathered over all states and locations, as no single village has to show every
                // reason.
                seen.insert(item.Reason);
            }
        }
    }
    // The shipped villages show every kind of stop in these states.
    for (const AwayStopReason reason : {AwayStopReason::None, AwayStopReason::NoWorkers,
                                        AwayStopReason::WaitingForMaterial, AwayStopReason::ShortOfFood}) {
        // The enum is printed as a number because a scoped enum has no stream output of its own.
        // OutOfMaterial isn't in this list; the stock cases above cover it.
        EXPECT_TRUE(seen.count(reason)) << static_cast<int>(reason);
    }
}

}  // namespace
}  // namespace cv::testing
