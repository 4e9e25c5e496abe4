// The worker assignment window on the shipped game data: free workers, the rows' limits, plus
// and minus (tapped and held), the worker icons, and which buildings get a row.
#include "village/windows/assign_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/building_helper.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "screens/village_test_support.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/windows/assign_panel.h"
#include "village/windows/assign_window_builder.h"

namespace cv::test {
namespace {

// The buildings of a location that can ever take workers (some rank has room for them).
int WorkerBuildings(const LocationInfo& location) {
    int n = 0;
    for (const LocationSlotInfo& slot : location.Slots) {
        // A slot may have no building described for it, and such a slot can never give a row.
        if (slot.BuildingInfo == nullptr) continue;
        const auto& ranks = slot.BuildingInfo->Ranks;
        // One rank with room is enough, whichever rank the building has now. The count is
        // therefore the most rows a village can need. A building without ranks does not count.
        if (std::any_of(ranks.begin(), ranks.end(), [](const BuildingRankInfo& r) { return r.MaxWorkers > 0; })) ++n;
    }
    return n;
}

// Fixture for the window in village_1. A test first changes the data or the buildings, then calls
// Open once and Show. The small readers below look the row up again on each call, so they give the
// state after the latest press.
class AssignWindowTest : public VillageWorld {
  protected:
    // How many panels the window is built with unless a test asks for another number. Panels
    // without a building stay hidden.
    static constexpr int Rows = 4;

    void SetUp() override {
        VillageWorld::SetUp();
        Enter("village_1");
    }

    // The window on a screen of its own, after its start-up (hidden until shown).
    void Open(int rows = Rows) {
        // The row count is captured by value, so the registered builder does not depend on Open's
        // argument still being there.
        SceneManager::Main().Register("AssignScreen", [this, rows](Scene& scene) {
            Node* canvas = ui::MakeCanvas(scene, "WindowsCanvas", 20);
            window = BuildAssignWindow(canvas, rows);
        });
        SceneManager::Main().LoadScene("AssignScreen");
        SceneManager::Main().LoadPendingNow();
        window->Init();
        Step();
    }

    void Show() {
        // Show decides which buildings get a row. A building that is built while the window is
        // open needs Hide and Show again before it appears.
        window->Show(balance, player);
        StepFor(0.5);  // the entrance has settled where the taps land
    }

    // The shipped record of a building, to be changed for one test.
    BuildingInfo& Info(const std::string& id) {
        // The record is changed in place, and the window reads the same record, so a raised limit
        // shows up in labels such as "1/5". Change it before Show.
        for (auto& info : loaded.Balance->Buildings) {
            if (info->Id() == id) return *info;
        }
        // The failure is recorded without ending the test. The first building is returned only so
        // that the reference refers to something.
        ADD_FAILURE() << "no building " << id;
        return *loaded.Balance->Buildings.front();
    }

    // The house's "workers" upgrade at that level: 2, 3, 4, 5 or 6 workers at levels 0 to 4.
    void HouseLevel(int level) {
        Building* house = BuildingAt("house_1");
        // An existing entry is overwritten, so calling this again with another level replaces the
        // first instead of adding a second "workers" entry.
        for (KeyValueItem& item : house->Upgrades()) {
            if (item.Type == "workers") {
                item.Value = static_cast<float>(level);
                return;
            }
        }
        // A house that was never upgraded has no such entry yet.
        house->Upgrades().Add("workers", static_cast<float>(level));
    }

    Building* Built(const std::string& slotId, int workers, int rank = 1) {
        Building* building = BuildingAt(slotId);
        building->SetRank(rank);
        // Written straight to the building, past the window's limits, so a test can also set up
        // more workers than the rank holds.
        building->SetWorkers(workers);
        return building;
    }

    AssignPanel* Row(const std::string& slotId) const {
        // For rows that should exist. A test that expects no row asks PanelFor itself, since this
        // helper reports a missing one as a failure.
        AssignPanel* panel = window->PanelFor(slotId);
        EXPECT_NE(panel, nullptr) << "no row for " << slotId;
        return panel;
    }
    // A row's node carries its slot id and each button the name of its handler, so renaming either
    // in the builder breaks these lookups.
    Node* Plus(const std::string& slotId) const { return window->node()->Find(slotId)->Find("OnPlusClick"); }
    Node* Minus(const std::string& slotId) const { return window->node()->Find(slotId)->Find("OnMinusClick"); }
    bool PlusOn(const std::string& slotId) const { return Row(slotId)->Plus()->IsInteractable(); }
    bool MinusOn(const std::string& slotId) const { return Row(slotId)->Minus()->IsInteractable(); }
    std::string Amount(const std::string& slotId) const { return Row(slotId)->AmountLabel()->GetText(); }
    std::string Free() const { return window->FreeLabel()->GetText(); }

    void TapAndStep(Node* button) {
        Tap(button);
        // The frame after the tap lets the press take effect before the test reads labels and
        // buttons.
        Step();
    }

    AssignWindow* window = nullptr;
};

TEST_F(AssignWindowTest, FreeWorkersAreTheHousesRoomLessTheAssignedAndNeverBelowZero) {
    // The house gives 2 workers plus one for each level. Level 4 gives 6, and with 2 + 2 assigned
    // 2 are left; level 1 gives 3, and 2 + 1 leave 0.
    const struct {
        int houseLevel, sawmill, farm;
        int free;
    } cases[] = {
        {0, 0, 0, 2}, {1, 1, 0, 2}, {4, 2, 2, 2}, {1, 2, 1, 0}, {0, 2, 2, 0},  // 2 - 4: none, not -2
    };
    // Each case writes all three inputs again, so none depends on the one before. No window is
    // needed, as the count is a static function of balance and player.
    for (const auto& c : cases) {
        HouseLevel(c.houseLevel);
        Built("sawmill_1", c.sawmill);
        Built("farm_1", c.farm);
        EXPECT_EQ(AssignWindow::GetFreeWorkers(balance, player), c.free)
            << "house level " << c.houseLevel << ", workers " << c.sawmill << " + " << c.farm;
    }

    // Comes after the cases because the player has no location from here on.
    player->CurrentLocationId.clear();
    EXPECT_EQ(AssignWindow::GetFreeWorkers(balance, player), 0) << "no current location";
    EXPECT_EQ(AssignWindow::GetFreeWorkers(nullptr, player), 0);
}

TEST_F(AssignWindowTest, WithTwoFreePlusTakesABuildingFromOneToThreeAndNoFurther) {
    // The shipped rank holds 2. With 5 it is the free workers and not the rank that stop the plus
    // at 3.
    Info("sawmill_1_1").Ranks[0].MaxWorkers = 5;
    HouseLevel(1);  // room for 3
    Built("sawmill_1", 1);
    Open();
    Show();
    EXPECT_EQ(Free(), "2");
    EXPECT_EQ(Amount("sawmill_1"), "1/5");
    // The one it has plus the two free make 3, which is below the rank's 5.
    EXPECT_EQ(Row("sawmill_1")->MaxAllowedWorkers(), 3);

    TapAndStep(Plus("sawmill_1"));
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 2);
    EXPECT_EQ(Free(), "1") << "each press rebuilds the window";
    TapAndStep(Plus("sawmill_1"));
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 3);
    EXPECT_EQ(Amount("sawmill_1"), "3/5");
    EXPECT_EQ(Free(), "0");
    EXPECT_FALSE(PlusOn("sawmill_1"));

    // The tap meets a greyed button. The direct call after it skips the button altogether, so the
    // handler's own test has to hold the count at 3.
    TapAndStep(Plus("sawmill_1"));
    Row("sawmill_1")->OnPlusClick();  // the handler tests again
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 3);

    TapAndStep(Minus("sawmill_1"));
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 2);
    EXPECT_EQ(Free(), "1");
    EXPECT_TRUE(PlusOn("sawmill_1"));
}

TEST_F(AssignWindowTest, HoldingPlusRepeatsAfterHalfASecondThenEveryTenth) {
    // The house has room for 6 and the rank for 5, so one worker is still free when the repeat
    // stops. That shows the rank's maximum ended it.
    Info("sawmill_1_1").Ranks[0].MaxWorkers = 5;
    HouseLevel(4);  // room for 6
    Built("sawmill_1", 0);
    Open();
    Show();
    // When each worker came, in frame time since the press.
    std::vector<double> steps;
    // Each step of the repeat changes the building once, so the recorded times are the times of
    // the steps.
    BuildingAt("sawmill_1")->OnChange.Subscribe([&](Building&) { steps.push_back(Time::time); });
    const Vec2 at = WindowPointOf(Plus("sawmill_1"));
    const double pressed = Time::time;
    InputSystem::Main().PointerDown(0, at);
    StepFor(1.5);
    // Expected at about 0.5, 0.6, 0.7, 0.8 and 0.9 seconds. The button is held for 1.5, long
    // enough for about twice as many, so a count of 5 shows that the limit held.
    ASSERT_EQ(steps.size(), 5u) << "one step at a time up to the rank's maximum of 5";
    // A step can only fall on a frame, hence the tolerance of one and a half frames.
    EXPECT_NEAR(steps[0] - pressed, 0.5, 1.5 * Dt) << "the first step after half a second";
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i] - steps[i - 1], 0.1, 1.5 * Dt) << "then one every tenth (to the frame)";
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 5);
    EXPECT_FALSE(PlusOn("sawmill_1")) << "the rank's maximum ends the repeat";
    // Letting go over the button must not count as one more tap.
    InputSystem::Main().PointerUp(0, at);
    Step();
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 5);

    // Minus repeats the same way, down to 0.
    InputSystem::Main().PointerDown(0, WindowPointOf(Minus("sawmill_1")));
    // The five workers are gone after about 0.9 seconds, and the rest of the hold checks that the
    // count does not pass below 0.
    StepFor(1.5);
    InputSystem::Main().PointerUp(0, WindowPointOf(Minus("sawmill_1")));
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 0);
    EXPECT_FALSE(MinusOn("sawmill_1"));
}

TEST_F(AssignWindowTest, WithNoFreeWorkerTheZeroElementShowsAndEveryPlusIsGreyed) {
    // The house is at level 0 here and gives 2 workers.
    Built("sawmill_1", 1);
    Built("farm_1", 1);  // the house's 2 are both at work
    Open();
    Show();
    EXPECT_EQ(Free(), "0");
    EXPECT_TRUE(window->ZeroWorkers()->ActiveSelf());
    EXPECT_FALSE(window->NonZeroWorkers()->ActiveSelf());
    for (const char* slot : {"sawmill_1", "farm_1"}) {
        EXPECT_FALSE(PlusOn(slot)) << slot;
        EXPECT_TRUE(MinusOn(slot)) << slot;
        // One assigned plus none free makes 1, although the sawmill's rank would hold 2.
        EXPECT_EQ(Row(slot)->MaxAllowedWorkers(), 1) << slot << ": allowed is what it has";
    }

    // One press empties the farm and frees its worker, so every plus opens again while the farm's
    // minus closes.
    TapAndStep(Minus("farm_1"));
    EXPECT_EQ(Free(), "1");
    EXPECT_FALSE(window->ZeroWorkers()->ActiveSelf());
    EXPECT_TRUE(window->NonZeroWorkers()->ActiveSelf());
    EXPECT_TRUE(PlusOn("sawmill_1"));
    EXPECT_TRUE(PlusOn("farm_1"));
    EXPECT_FALSE(MinusOn("farm_1"));
}

TEST_F(AssignWindowTest, PlusNeverTakesWorkersFromABuildingAboveItsLimit) {
    // The house's room is 2 and 3 are assigned, so the free count is held at 0 and does not become
    // -1.
    Built("sawmill_1", 3);  // its rank holds 2: workers left from before
    Open();
    Show();
    EXPECT_EQ(Free(), "0");
    EXPECT_EQ(Amount("sawmill_1"), "3/2");
    EXPECT_FALSE(PlusOn("sawmill_1"));
    // The limit of 2 lies below the 3 it has. A plus that simply wrote the limit would take a
    // worker away.
    Row("sawmill_1")->OnPlusClick();
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 3) << "plus adds a worker or does nothing";
    TapAndStep(Minus("sawmill_1"));
    EXPECT_EQ(BuildingAt("sawmill_1")->Workers(), 2);
}

TEST_F(AssignWindowTest, WorkerIconsFollowTheRequiredCountNotTheRanksMaximum) {
    BuildingInfo& sawmill = Info("sawmill_1_1");
    // Three required, five allowed and six icons in the row are all different, so the marks show
    // which number the icons follow.
    sawmill.WorkerRequired = 3;
    sawmill.Ranks[0].MaxWorkers = 5;
    HouseLevel(4);
    Built("sawmill_1", 1);
    Open();
    Show();

    auto icons = [&] {
        std::string marks;  // per icon: F filled, E empty, - hidden
        Node* holder = Row("sawmill_1")->Workers();
        for (int i = 0; i < holder->ChildCount(); ++i) {
            Node* icon = holder->GetChild(i);
            // An icon's first child is the empty marker and its second the filled one. The check
            // below covers hidden icons too.
            const bool empty = icon->GetChild(0)->ActiveSelf();
            const bool filled = icon->GetChild(1)->ActiveSelf();
            EXPECT_NE(empty, filled) << "icon " << i << " shows exactly one marker";
            marks += !icon->ActiveSelf() ? '-' : filled ? 'F' : 'E';
        }
        return marks;
    };
    EXPECT_EQ(icons(), "FEE---");

    // One worker plus four presses makes 5, within the house's 6.
    for (int i = 0; i < 4; ++i) TapAndStep(Plus("sawmill_1"));
    EXPECT_EQ(Amount("sawmill_1"), "5/5");
    EXPECT_EQ(icons(), "FFF---") << "workers beyond the required three add no icons";
}

TEST_F(AssignWindowTest, OnlyBuildingsWhoseRankTakesWorkersGetARowInSlotOrder) {
    // The fresh village: sawmill_1 unbuilt (rank 0), house_1's rank takes no workers.
    Open();
    Show();
    // Lists the visible rows from top to bottom by slot id, and checks on the way that hidden
    // panels have let go of their building.
    auto shown = [&] {
        std::vector<std::string> names;
        for (AssignPanel* panel : window->Panels()) {
            if (panel->node()->ActiveSelf()) {
                names.push_back(panel->Content()->Name());
            } else {
                EXPECT_EQ(panel->Building(), nullptr) << "a row left over holds nothing";
            }
        }
        return names;
    };
    auto height = [&] { return window->node()->GetRectTransform()->Height(); };
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(window->PanelFor("sawmill_1"), nullptr);
    EXPECT_EQ(window->PanelFor("house_1"), nullptr);
    EXPECT_TRUE(window->node()->Find("noRows")->ActiveSelf()) << "says why the list is empty";
    // Measured with the note showing, as the base for the two height comparisons further down.
    const float empty = height();

    // The rows are chosen when the window is shown, so it is closed before a building is added and
    // opened again after.
    window->Hide();
    EXPECT_FALSE(window->IsShown());
    Built("farm_1", 0);
    Show();
    EXPECT_EQ(shown(), (std::vector<std::string>{"farm_1"}));
    EXPECT_FALSE(window->node()->Find("noRows")->ActiveSelf());
    EXPECT_EQ(height(), empty) << "one row takes the room the empty note took";

    window->Hide();
    // Built after the farm and yet listed before it, which tells slot order apart from building
    // order.
    Built("sawmill_1", 0);
    Built("plankmill_1", 0);
    Show();
    EXPECT_EQ(shown(), (std::vector<std::string>{"sawmill_1", "farm_1", "plankmill_1"}));
    EXPECT_GT(height(), empty) << "the sheet grows with its rows";
    // The canvas is 1920 units high, so the limit is 960.
    EXPECT_LT(height(), 1920.0f * 0.5f) << "and leaves the village in view";
    EXPECT_EQ(Row("farm_1")->Building(), BuildingAt("farm_1"));
    EXPECT_EQ(Row("farm_1")->PlusButton(), Plus("farm_1"));
    EXPECT_EQ(Row("farm_1")->Title()->GetText(), Localizator::Get("farm"));
    EXPECT_EQ(Row("farm_1")->Icon()->Icon(), "farm");
}

TEST_F(AssignWindowTest, EveryWorkerBuildingOfTheLargestShippedVillageGetsARow) {
    const LocationInfo* largest = nullptr;
    // The village is picked from the data, so the test follows the shipped content. The first one
    // wins a tie.
    for (const auto& location : balance->Locations) {
        if (largest == nullptr || WorkerBuildings(*location) > WorkerBuildings(*largest)) largest = location.get();
    }
    ASSERT_NE(largest, nullptr);
    const int rows = WorkerBuildings(*largest);
    ASSERT_GT(rows, AssignVisibleRows) << "the test should cover a window that scrolls";

    Enter(largest->Id);
    // Raised before the buildings get their top ranks below.
    player->CurrentLocation()->Level = 100;  // every rank open
    std::vector<std::string> expected;
    for (const LocationSlotInfo& slot : largest->Slots) {
        if (slot.BuildingInfo == nullptr) continue;
        // The highest rank number is searched for, so the order of the list does not matter. A
        // building without ranks stays at 0.
        int top = 0;
        for (const BuildingRankInfo& rank : slot.BuildingInfo->Ranks) top = std::max(top, rank.Rank);
        Building* building = Built(slot.Id, 0, top);
        // WorkerBuildings counts a building if some rank takes workers, while a row needs the
        // current rank to take them. The comparison after the loop confirms that both give the
        // same number at the top ranks.
        const BuildingRankInfo* rank = BuildingHelper::GetRank(*building, *slot.BuildingInfo, 0);
        if (rank != nullptr && rank->MaxWorkers > 0) expected.push_back(slot.Id);
    }
    ASSERT_EQ(static_cast<int>(expected.size()), rows);

    // Exactly as many panels as buildings, with none to spare, so one lost row would show.
    Open(rows);
    Show();
    for (const std::string& slot : expected) {
        AssignPanel* panel = window->PanelFor(slot);
        ASSERT_NE(panel, nullptr) << slot;
        EXPECT_EQ(panel->Building(), BuildingAt(slot));
        EXPECT_NE(Plus(slot), nullptr) << slot;
    }
    auto* scroll = window->node()->Find("Rows")->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->Vertical());
    // Scrolling has an effect only when the content is taller than the visible part.
    EXPECT_GT(scroll->ContentBounds().h, scroll->ViewBounds().h) << "the last rows scroll into view";
}

}  // namespace
}  // namespace cv::test
