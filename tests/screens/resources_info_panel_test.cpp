// The card over a building: output per minute, the no-workers state, the cycle and construction
// progress, the purse's amount, the badges, and where it stands on screen.
#include <gtest/gtest.h>

#include "economy/building_helper.h"
#include "economy/game_context.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "resources_test_support.h"
#include "village/building_view_controller.h"
#include "village/widgets/building_info_panel.h"

namespace cv::test {
namespace {

// Checks the card over a building by changing the building, the purse or the camera and reading
// the card's parts back. PanelFor puts a building view in the world and a panel on the screen
// canvas, then Init ties the two to the building; GetParts hands the tests the labels, bars and
// badges. Some changes reach the card at once, while others are picked up as time passes, so Step
// or StepFor runs before those are read.
class BuildingInfoPanelTest : public ResourcesWorld {
  protected:
    // A building view in the world at `at` and its panel on the screen canvas.
    BuildingInfoPanel* PanelFor(const std::string& slotId, Vec2 at = {2.0f, 3.0f}) {
        Building* building = BuildingAt(slotId);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The slot
        // must exist, since building->Info() is read below.
        EXPECT_NE(building, nullptr) << slotId;
        Node* viewNode = SceneManager::Main().ActiveScene()->CreateNode(slotId);
        viewNode->SetLocalPosition({at.x, at.y, 0.0f});
        view = viewNode->AddComponent<BuildingViewController>();
        view->SetSlotId(slotId);
        // With no pivots the panel stands at the view's own position.
        view->SetPivots({}, {});
        BuildingInfoPanel* panel = MakeBuildingInfoPanel(canvas);
        panel->Init(view, building, building->Info());
        return panel;
    }

    // Asks for the whole chain of parents, so a label that is itself active counts as hidden while
    // its content is off. A null part counts as hidden too, which lets the checks skip a separate
    // null test.
    static bool Shown(const Node* node) { return node != nullptr && node->ActiveInHierarchy(); }
    static bool Shown(const Component* part) { return part != nullptr && Shown(part->node()); }

    BuildingViewController* view = nullptr;
};

struct PerMinuteCase {
    int workers;
    const char* perMinute;  // nullptr: the no-workers label instead
};

TEST_F(BuildingInfoPanelTest, OutputPerMinuteFollowsTheWorkers) {
    Building* sawmill = BuildingAt("sawmill_1");
    sawmill->SetRank(1);
    BuildingInfoPanel* panel = PanelFor("sawmill_1");
    const BuildingInfoPanel::Parts& parts = panel->GetParts();
    Step();
    // 2 wood every 6 s is 20 a minute; each worker beyond the one required adds 5 %.
    const PerMinuteCase cases[] = {{1, "20/min"}, {3, "22/min"}, {0, nullptr}, {2, "21/min"}};
    // The order matters: zero workers comes between working cases, so the value must hide and then
    // return. With three workers, two are beyond the one required: 20 x 1.10 = 22.
    for (const PerMinuteCase& c : cases) {
        sawmill->SetWorkers(c.workers);  // the building's change refreshes the card at once
        SCOPED_TRACE(c.workers);
        EXPECT_TRUE(Shown(parts.content));
        if (c.perMinute == nullptr) {
            EXPECT_TRUE(Shown(parts.noWorkersLabel));
            EXPECT_FALSE(Shown(parts.perMinuteValue));
        } else {
            EXPECT_FALSE(Shown(parts.noWorkersLabel));
            ASSERT_TRUE(Shown(parts.perMinuteValue));
            EXPECT_EQ(parts.perMinuteValue->GetText(), c.perMinute);
        }
    }

    // Multipliers on the building's production and duration count, five times a second.
    player->Multipliers.SetMultiplier({"sawmill_1_1/production", std::nullopt, std::nullopt, false, "test", 3.0f}, false);
    player->Multipliers.SetMultiplier({"sawmill_1_1/duration", std::nullopt, std::nullopt, false, "test", 0.5f}, false);
    // A quarter of a second covers one 0.2 s refresh, which picks the multipliers up. Two workers
    // remain from the last case, hence the 1.05 below.
    StepFor(0.25);
    EXPECT_EQ(parts.perMinuteValue->GetText(), "126/min") << "2 x 3 x 1.05 x 60 / 3";
}

TEST_F(BuildingInfoPanelTest, TheCardShowsOnlyForBuiltBuildingsThatTakeWorkers) {
    BuildingInfoPanel* sawmill = PanelFor("sawmill_1");  // rank 0: not built
    BuildingInfoPanel* house = PanelFor("house_1");      // built, but takes no workers
    Step();
    // The panel's node and its content are switched separately: the node stays active for a
    // building with a product, while the content waits for one that is built and takes workers.
    EXPECT_TRUE(sawmill->node()->ActiveSelf());
    EXPECT_FALSE(Shown(sawmill->GetParts().content));
    EXPECT_TRUE(house->node()->ActiveSelf()) << "the house makes a product (it feeds on wheat)";
    EXPECT_FALSE(Shown(house->GetParts().content));

    BuildingAt("sawmill_1")->SetRank(1);
    BuildingAt("sawmill_1")->SetWorkers(1);
    Step();
    EXPECT_TRUE(Shown(sawmill->GetParts().content));
    EXPECT_EQ(sawmill->GetParts().perMinuteValue->GetText(), "20/min");
}

TEST_F(BuildingInfoPanelTest, BuildingsWithoutAProductOrPlayerHaveNoPanel) {
    BuildingInfoPanel* statue = PanelFor("statue_1");
    EXPECT_FALSE(statue->node()->ActiveSelf());
    EXPECT_TRUE(statue->ProductId().empty());

    GameContext::SetPlayerSource([] { return static_cast<Player*>(nullptr); });
    BuildingInfoPanel* sawmill = PanelFor("sawmill_1");
    EXPECT_FALSE(sawmill->node()->ActiveSelf());
    Step();  // and nothing runs for it
    EXPECT_FALSE(Scheduler::Main().HasPending(sawmill));
}

TEST_F(BuildingInfoPanelTest, TheCycleBarAndThePurseAmount) {
    Building* sawmill = BuildingAt("sawmill_1");
    sawmill->SetRank(1);
    sawmill->SetWorkers(1);
    BuildingInfoPanel* panel = PanelFor("sawmill_1");
    const BuildingInfoPanel::Parts& parts = panel->GetParts();
    EXPECT_EQ(parts.resourceIcon->Icon(), "wood");
    // The fresh purse holds 30 wood, so the 1000 added below makes 1030, shown as 1.03K.
    EXPECT_EQ(parts.totalValue->GetText(), "30");

    // The timer fields are assigned directly, so a frame must run before the bar is read: 1.5 / 6
    // = 0.25.
    sawmill->TimerTarget = 6.0f;
    sawmill->TimerValue = 1.5f;
    Step();
    EXPECT_FLOAT_EQ(parts.progressBar->FillAmount(), 0.25f);
    sawmill->TimerTarget = 0.0f;
    Step();
    EXPECT_FLOAT_EQ(parts.progressBar->FillAmount(), 0.0f) << "no cycle, no progress";

    player->Wallet.Add("wood", 1000.0f);
    EXPECT_EQ(parts.totalValue->GetText(), "1.03K") << "the purse's change shows at once";
    player->Wallet.Add("plank", 5.0f);
    EXPECT_EQ(parts.totalValue->GetText(), "1.03K") << "other resources leave it alone";
}

TEST_F(BuildingInfoPanelTest, AConstructionShowsItsCountdown) {
    Building* sawmill = BuildingAt("sawmill_1");
    BuildingInfoPanel* panel = PanelFor("sawmill_1");
    const BuildingInfoPanel::Parts& parts = panel->GetParts();
    // The sawmill is still rank 0 here, so the countdown must show even though the card's content
    // does not.
    sawmill->SetBuildTimerTarget(10.0f);
    sawmill->BuildTimerValue = 3.2f;
    Step();
    EXPECT_TRUE(Shown(parts.upgradeTimer));
    EXPECT_FALSE(Shown(parts.content));
    EXPECT_EQ(parts.upgradeLabel->GetText(), "7s") << "6.8 s left, rounded up";
    EXPECT_NEAR(parts.upgradeProgress->FillAmount(), 0.32f, 1e-5f);

    sawmill->BuildTimerValue = 10.0f;
    Step();
    EXPECT_EQ(parts.upgradeLabel->GetText(), "0s");
    EXPECT_FLOAT_EQ(parts.upgradeProgress->FillAmount(), 1.0f);

    // The test finishes the construction by hand: a zero target ends the countdown, and rank 1
    // lets the content take its place.
    sawmill->SetBuildTimerTarget(0.0f);
    sawmill->BuildTimerValue = 0.0f;
    sawmill->SetRank(1);
    sawmill->SetWorkers(1);
    Step();
    EXPECT_FALSE(Shown(parts.upgradeTimer));
    EXPECT_TRUE(Shown(parts.content));
}

// Starting state of the sawmill and purse, then the two badges expected from it.
struct BadgeCase {
    const char* name;
    int rank;
    int speedLevel;
    float wood;
    bool building;  // a construction is running
    bool newRank;
    bool newUpgrade;
};

TEST_F(BuildingInfoPanelTest, BadgesTellWhatCanBeBoughtNow) {
    const BadgeCase cases[] = {
        // An unbuilt building shows no rank badge even when it could be built.
        {"unbuilt, affordable", 0, 0, 30.0f, false, false, false},
        // Upgrades left at this rank: the next speed level costs 6 wood.
        {"upgrade affordable", 1, 0, 30.0f, false, false, true},
        {"upgrade too dear", 1, 0, 5.0f, false, false, false},
        // Speed maxed for rank 1: the next rank (25 wood) is what to buy.
        {"rank affordable", 1, 5, 30.0f, false, true, false},
        {"rank too dear", 1, 5, 20.0f, false, false, false},
        {"under construction", 1, 5, 30.0f, true, false, false},
    };
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Building* sawmill = BuildingAt("sawmill_1");
        sawmill->SetRank(c.rank);
        // Add takes a difference, so the wanted level minus the present one gives an exact level
        // whatever the case before left: going from 0 to 5 adds 5, staying at 5 adds 0.
        sawmill->Upgrades().Add("speed", static_cast<float>(c.speedLevel) - sawmill->Upgrades().Get("speed"));
        sawmill->SetBuildTimerTarget(c.building ? 10.0f : 0.0f);
        player->Wallet.Add("wood", c.wood - player->Wallet.Get("wood"));
        BuildingInfoPanel* panel = PanelFor("sawmill_1");
        // Badges refresh twice a second, so 0.6 s is long enough to include a refresh.
        StepFor(0.6);
        EXPECT_EQ(Shown(panel->GetParts().newRank), c.newRank);
        EXPECT_EQ(Shown(panel->GetParts().newUpgrade), c.newUpgrade);
        // The panel and its view go before the next case changes the same sawmill, and the frame
        // lets the removal finish.
        panel->node()->Destroy();
        view->node()->Destroy();
        Step();
    }
}

TEST_F(BuildingInfoPanelTest, BadgesFollowThePurseTwiceASecond) {
    Building* sawmill = BuildingAt("sawmill_1");
    sawmill->SetRank(1);
    player->Wallet.Add("wood", -player->Wallet.Get("wood"));
    BuildingInfoPanel* panel = PanelFor("sawmill_1");
    StepFor(0.6);
    ASSERT_FALSE(Shown(panel->GetParts().newUpgrade));
    // Exactly the price of the next speed level: having just enough counts as affordable.
    player->Wallet.Add("wood", 6.0f);
    StepFor(0.6);
    EXPECT_TRUE(Shown(panel->GetParts().newUpgrade));
}

TEST_F(BuildingInfoPanelTest, ThePanelStandsOverItsBuildingAsTheCameraMoves) {
    BuildingAt("sawmill_1")->SetRank(1);
    BuildingInfoPanel* panel = PanelFor("sawmill_1", {2.0f, 3.0f});
    Step();
    Vec3 expected = camera->WorldToScreenPoint(view->node()->Position());
    EXPECT_NEAR(panel->node()->Position().x, expected.x, 0.01f);
    EXPECT_NEAR(panel->node()->Position().y, expected.y, 0.01f);

    // Position and zoom both change, so shifting the panel from its old place would not do; the
    // world point has to be projected anew.
    camera->node()->SetLocalPosition({-3.0f, 1.0f, -10.0f});
    camera->SetOrthographicSize(6.0f);
    Step();
    expected = camera->WorldToScreenPoint(view->node()->Position());
    EXPECT_NEAR(panel->node()->Position().x, expected.x, 0.01f);
    EXPECT_NEAR(panel->node()->Position().y, expected.y, 0.01f);
    // The card stands on that point.
    const Rect card = panel->GetParts().content->GetRectTransform()->GetScreenRect();
    // The point is the bottom centre of the card: y is its lower edge, and x lies half its width
    // in.
    EXPECT_NEAR(card.y, expected.y, 0.01f);
    EXPECT_NEAR(card.x + card.w * 0.5f, expected.x, 0.01f);
}

TEST_F(BuildingInfoPanelTest, TheNotificationAnchorSetsPlaceAndScale) {
    BuildingAt("sawmill_1")->SetRank(1);
    // Built by hand because PanelFor passes no pivots. The anchor is a child, 2 above a view at
    // (1, 1), so the panel must aim at world (1, 3) and not at the view.
    Node* viewNode = SceneManager::Main().ActiveScene()->CreateNode("sawmill_1");
    viewNode->SetLocalPosition({1.0f, 1.0f, 0.0f});
    Node* anchor = viewNode->CreateChild("NotificatorPivot0");
    anchor->SetLocalPosition({0.0f, 2.0f, 0.0f});
    anchor->SetLocalScale({0.8f, 0.8f, 1.0f});
    auto* sawmillView = viewNode->AddComponent<BuildingViewController>();
    sawmillView->SetPivots({anchor}, {});
    BuildingInfoPanel* panel = MakeBuildingInfoPanel(canvas);
    panel->Init(sawmillView, BuildingAt("sawmill_1"), BuildingAt("sawmill_1")->Info());
    Step();
    EXPECT_FLOAT_EQ(panel->node()->LocalScale().x, 0.8f);
    const Vec3 expected = camera->WorldToScreenPoint(anchor->Position());
    EXPECT_NEAR(panel->node()->Position().y, expected.y, 0.01f);
}

}  // namespace
}  // namespace cv::test
