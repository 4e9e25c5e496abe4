// The top panel's bars: which exist and show, how windows bring bars up and take them away,
// the numbers they read, holding and bumping, and how the panel follows the player.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/game_context.h"
#include "engine/scene/node.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "resources_test_support.h"
#include "village/widgets/resources_view.h"

namespace cv::test {
namespace {

// Puts the kept top panel through frames and reads back which bars are up and what they say. A
// test first gets the panel from MakePanel, then changes one input, such as a registered price
// row, the wallet, a hold or the player's village, and steps before looking, because the panel
// catches up during a frame. PanelBar finds a bar on the panel and RegisteredBar finds it in the
// registry that flights and windows share. The wallet holds the true amount, while a hold only
// lowers the number shown.
class ResourceBarsTest : public ResourcesWorld {
  protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value, so a null
    // panel is reported and still handed back. The step gives the new panel one frame before a
    // test looks at its bars.
    ResourcesCanvas* MakePanel() {
        ResourcesCanvas* panel = ResourcesCanvas::Ensure(balance);
        EXPECT_NE(panel, nullptr);
        Step();
        return panel;
    }
    // A bar that does not exist counts as not shown, so a false result alone does not prove that
    // the bar is there.
    static bool Shown(const std::string& type) {
        Node* bar = PanelBar(type);
        return bar != nullptr && bar->ActiveInHierarchy();
    }
    // The shown bars' rectangles in screen points.
    static std::vector<Rect> ShownRects() {
        std::vector<Rect> rects;
        Node* holder = ResourcesCanvas::Instance()->ResourcesBars()->node();
        // Only direct children that are active themselves count, and the rectangles come in child
        // order, not in order of position.
        for (int i = 0; i < holder->ChildCount(); ++i) {
            if (holder->GetChild(i)->ActiveSelf()) rects.push_back(holder->GetChild(i)->GetRectTransform()->GetScreenRect());
        }
        return rects;
    }

    std::unique_ptr<Player> other;  // a second saved player, outliving the scenes
};

TEST_F(ResourceBarsTest, ThePanelHasABarForEveryResourceButTimeAndGold) {
    MakePanel();
    // Walks the ids by number, so it covers the resources from 0 up to Explosives; one added after
    // Explosives would need a new upper bound here.
    for (int id = 0; id <= static_cast<int>(ResourceId::Explosives); ++id) {
        const auto type = static_cast<ResourceId>(id);
        const std::string key = Resource::Key(type);
        const bool expected = type != ResourceId::Time && type != ResourceId::Gold;
        // Comparing with the expectation checks both directions: a missing bar fails, and so does
        // an unwanted one for time or gold.
        EXPECT_EQ(PanelBar(key) != nullptr, expected) << key;
        EXPECT_EQ(RegisteredBar(key) != nullptr, expected) << key << " in the registry";
    }
    // What the first village makes and starts with stays up; everything else waits to matter.
    for (const char* always : {"wood", "wheat", "plank"}) EXPECT_TRUE(Shown(always)) << always;
    for (const char* hidden : {"stone", "brick", "gem", "shovel", "pick"}) EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(ResourceBarsTest, APriceInStoneBringsTheStoneBarUpWhileItShows) {
    MakePanel();
    ResourcesView* price = MakeResourcesView(canvas, "Price", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 90.0f});
    // Wood is in the price on purpose: its bar is already up without the row, so closing the row
    // must release stone and leave wood alone.
    price->Show(ResourceList(KeyValueList::Parse("stone=5, wood=10")));
    Step();
    EXPECT_TRUE(Shown("stone"));

    // The row is hidden, not destroyed, and keeps its list, which is why activating it later
    // brings stone back without another Show.
    price->node()->SetActive(false);
    Step();
    EXPECT_FALSE(Shown("stone")) << "closing the window takes its bar away";
    EXPECT_TRUE(Shown("wood")) << "an always-visible bar stays";

    price->node()->SetActive(true);
    Step();
    EXPECT_TRUE(Shown("stone")) << "showing the window again brings it back";

    // A new list replaces the old one's registration.
    price->Show(ResourceList(KeyValueList::Parse("brick=2")));
    Step();
    EXPECT_FALSE(Shown("stone"));
    EXPECT_TRUE(Shown("brick"));
}

TEST_F(ResourceBarsTest, ARowShownWhileHiddenRegistersOnlyOnceItIsOnScreen) {
    MakePanel();
    ResourcesView* reward = MakeResourcesView(canvas, "Reward", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 90.0f});
    // Must come before Show, since the case is a list handed over while the row is already
    // inactive.
    reward->node()->SetActive(false);
    reward->Show(ResourceList(KeyValueList::Parse("gem=3")));
    Step();
    EXPECT_FALSE(Shown("gem")) << "a row nobody sees must not keep a bar up";
    reward->node()->SetActive(true);
    Step();
    EXPECT_TRUE(Shown("gem"));
}

TEST_F(ResourceBarsTest, BarsReadTheWalletWithCapacityWhereThereIsOne) {
    MakePanel();
    // Adding the difference sets an exact amount whatever the village starts with: from 30 wood it
    // adds 1204 and ends at 1234, shown shortened as 1.23K.
    player->Wallet.Add("wood", 1234.0f - player->Wallet.Get("wood"));
    player->Wallet.Add("shovel", 3.0f - player->Wallet.Get("shovel"));
    RegisteredBar("shovel")->Show();
    Step();
    EXPECT_EQ(ShownAmount(RegisteredBar("wood")), "1.23K");
    EXPECT_EQ(ShownAmount(RegisteredBar("shovel")), "3/5") << "shovel/max is 5";

    // Game data without a maximum: only the amount.
    Balance noLimits;
    ResourceViewBar* pick = MakeResourceViewBar(canvas, ResourceId::Pick, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 90.0f});
    // Capacity is switched on here, so the plain "4" comes from the missing maximum and not from
    // the setting.
    pick->SetWithCapacity(true);
    pick->Init(&noLimits, player);
    player->Wallet.Add("pick", 4.0f - player->Wallet.Get("pick"));
    Step();
    EXPECT_EQ(ShownAmount(pick), "4");
}

TEST_F(ResourceBarsTest, HeldAmountsComeInAsTheyLandAndAreGivenUpAfterFiveSeconds) {
    MakePanel();
    ResourceViewBar* wood = RegisteredBar("wood");
    ASSERT_NE(wood, nullptr);
    const float start = player->Wallet.Get("wood");
    ASSERT_EQ(start, 30.0f) << "the first village starts with 30 wood";

    // The bar shows the wallet less the hold: 30 - 10 = 20. A bump of 4 leaves 6 held and shows
    // 24; a bump of 100 exceeds those 6, so the hold stops at zero and the bar at 30.
    wood->Hold(10.0f);
    Step();
    EXPECT_EQ(ShownAmount(wood), "20");
    wood->Bump(4.0f);
    Step();
    EXPECT_EQ(ShownAmount(wood), "24");
    wood->Bump(100.0f);
    Step();
    EXPECT_EQ(ShownAmount(wood), "30") << "a late particle never shows more than the wallet holds";

    wood->Hold(6.0f);
    // 4.5 s is still inside the five seconds and the next second passes them, so the two reads
    // stand on either side of the release.
    StepFor(4.5);
    EXPECT_EQ(ShownAmount(wood), "24");
    StepFor(1.0);
    EXPECT_EQ(ShownAmount(wood), "30") << "released 5 s after the last hold";
}

TEST_F(ResourceBarsTest, AHoldShowsAHiddenBarOnlyForAWhile) {
    MakePanel();
    ResourceViewBar* gem = RegisteredBar("gem");
    gem->Hold(3.0f);
    Step();
    EXPECT_TRUE(Shown("gem"));
    // Being on screen and being marked visible are separate states; the hold sets only the first,
    // so the bar can go away by itself when the hold ends.
    EXPECT_FALSE(gem->IsVisible()) << "shown for the flight, not marked visible";
    StepFor(5.2);
    EXPECT_FALSE(Shown("gem"));

    // A registered resource keeps its bar after the hold runs out.
    ResourcesView* price = MakeResourcesView(canvas, "Price", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 90.0f});
    // Registers gem through a row on screen before the hold, giving the bar a second reason to
    // stay once the hold has run out.
    price->Show(ResourceList(KeyValueList::Parse("gem=1")));
    gem->Hold(1.0f);
    StepFor(5.2);
    EXPECT_TRUE(Shown("gem"));
}

TEST_F(ResourceBarsTest, BumpsDuringAPunchDoNotStackUp) {
    MakePanel();
    ResourceViewBar* wood = RegisteredBar("wood");
    Node* icon = wood->Icon()->node();
    wood->Hold(3.0f);
    // The bumps come one frame apart, so the later ones arrive while the icon is still scaled up.
    // A punch that took that scale as its resting size would leave the icon too large.
    for (int i = 0; i < 3; ++i) {
        wood->Bump(1.0f);
        Step();
    }
    StepFor(0.3);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f) << "the icon settles back to its size";
    EXPECT_FALSE(TweenManager::Main().IsTweening(icon));
    // A bump of zero releases nothing yet still punches, and the tween is there at once, without a
    // step.
    wood->Bump(0.0f);
    EXPECT_TRUE(TweenManager::Main().IsTweening(icon)) << "a bump after the punch ended punches again";
}

TEST_F(ResourceBarsTest, ThePanelFollowsThePlayerAndTheirVillage) {
    MakePanel();
    EXPECT_FALSE(Shown("stone"));

    // The same kept panel: the next village makes stone and brick too.
    player->CurrentLocationId = "village_2";
    // Only the village id has changed; one frame is enough for the panel to pick up the new
    // village's goods.
    Step();
    EXPECT_TRUE(Shown("stone"));
    EXPECT_TRUE(Shown("brick"));

    // Another saved player (say, a reset save) standing in the castle: no village goods stay up.
    other = std::make_unique<Player>();
    other->CurrentLocationId = "castle";
    other->Wallet.Add("gem", 42.0f);
    Player* otherPlayer = other.get();
    // The source hands out a raw pointer, so the player is owned by the fixture: a local would be
    // gone at the end of the test body, before the teardown runs.
    GameContext::SetPlayerSource([otherPlayer] { return otherPlayer; });
    EXPECT_EQ(ResourcesCanvas::Ensure(balance), ResourcesCanvas::Instance()) << "still the one panel";
    Step();
    EXPECT_FALSE(Shown("wood"));
    // Gem is not among the bars that stay up, so it is shown by hand before its number is read.
    RegisteredBar("gem")->Show();
    Step();
    EXPECT_EQ(ShownAmount(RegisteredBar("gem")), "42") << "the bars read the new player's wallet";
}

TEST_F(ResourceBarsTest, ShownBarsSitInCentredRowsInsideTheScreen) {
    ResourcesCanvas* panel = MakePanel();
    panel->SetOffset(-138);
    // Six bars with long amounts do not fit one row of a portrait screen.
    player->CurrentLocationId = "village_3";
    for (const char* type : {"wood", "stone", "plank", "wheat", "brick"}) player->Wallet.Add(type, 1234567.0f);
    player->Wallet.Add("coin", 7654321.0f);
    Step();
    Step();
    const std::vector<Rect> rects = ShownRects();
    ASSERT_EQ(rects.size(), 6u);
    // The offset is in canvas units and the rectangles are in screen points. The canvas counts as
    // 1080 units wide, so on a 540-point screen 138 units become 69 points.
    const float scale = Screen::width / 1080.0f;
    float highestTop = 0.0f;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].x, 0.0f) << i;
        EXPECT_LE(rects[i].x + rects[i].w, Screen::width) << i;
        highestTop = std::max(highestTop, rects[i].y + rects[i].h);
        // Starting at i + 1 compares each pair once, 15 pairs for six bars.
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            // Two bars are apart if a gap separates them on either axis; the 0.01 lets neighbours
            // touch despite rounding.
            const bool apart = rects[i].x + rects[i].w <= rects[j].x + 0.01f || rects[j].x + rects[j].w <= rects[i].x + 0.01f ||
                               rects[i].y + rects[i].h <= rects[j].y + 0.01f || rects[j].y + rects[j].h <= rects[i].y + 0.01f;
            EXPECT_TRUE(apart) << "bars " << i << " and " << j << " overlap";
        }
    }
    // The y axis points up, so the top of the first row is the largest y + h, measured down from
    // the screen height.
    EXPECT_NEAR(highestTop, Screen::height - 138.0f * scale, 0.5f) << "the first row starts at the offset";

    // Short amounts fit one centred row.
    for (const char* type : {"wood", "stone", "plank", "wheat", "brick", "coin"})
        player->Wallet.Add(type, -player->Wallet.Get(type) + 5.0f);
    Step();
    const std::vector<Rect> row = ShownRects();
    // Both edges start at the opposite side of the screen, so the first bar replaces them and the
    // loop ends with the row's full extent.
    float left = Screen::width, right = 0.0f;
    for (const Rect& r : row) {
        EXPECT_NEAR(r.y, row.front().y, 0.01f) << "one row";
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.w);
    }
    // Centred means equal margins: the space left of the first bar matches the space right of the
    // last.
    EXPECT_NEAR(left, Screen::width - right, 1.0f) << "centred";
}

}  // namespace
}  // namespace cv::test
