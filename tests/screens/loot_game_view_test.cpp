// The expedition screen's start, its map and the way back to the village.
#include <gtest/gtest.h>

#include <cmath>

#include "loot_screen_support.h"

namespace cv::test {
namespace {

// Drives the expedition screen through LootScreen's helpers and checks what a visit sets up, how
// reaching a place passes control from the stick to the window, and how the screen is left. Open
// enters a village, loads the scene and steps half a second of frames, while the tests on repeated
// visits and on a missing location load the scene themselves. The scene is looked up afresh by
// node name after every load, since nodes found before belong to the old one.
class LootGameViewTest : public LootScreen {};

TEST_F(LootGameViewTest, AVisitStartsWithEveryPlaceAndTheHeroAtAStartPoint) {
    Open("village_2");
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->Started());
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_GE(Places().size(), 6u);
    EXPECT_LE(Places().size(), 8u);
    Node* starts = Named("startPoints");
    ASSERT_NE(starts, nullptr);
    EXPECT_GE(starts->ChildCount(), 3);
    EXPECT_LE(starts->ChildCount(), 4);
    const Vec3 hero = Hero()->node()->Position();
    bool atAStart = false;
    for (int i = 0; i < starts->ChildCount(); ++i) {
        const Vec3 at = starts->GetChild(i)->Position();
        // Only x and y are compared, with a small tolerance, so a different depth between the hero
        // and the start point does not matter.
        if (std::abs(at.x - hero.x) < 0.01f && std::abs(at.y - hero.y) < 0.01f) atAStart = true;
    }
    EXPECT_TRUE(atAStart) << "the hero stands at " << hero.x << "," << hero.y;
}

TEST_F(LootGameViewTest, EveryStartPointIsUsedOverManyVisits) {
    Enter("village_2");
    // A visit may have three or four start points, so the last counter can grow only on visits
    // that have a fourth.
    std::vector<int> seen(4, 0);
    for (int visit = 0; visit < 24; ++visit) {
        SceneManager::Main().LoadScene(LootSceneName);
        SceneManager::Main().LoadPendingNow();
        Step();
        Node* starts = Named("startPoints");
        ASSERT_NE(starts, nullptr);
        const Vec3 hero = Hero()->node()->Position();
        for (int i = 0; i < starts->ChildCount() && i < 4; ++i) {
            const Vec3 at = starts->GetChild(i)->Position();
            if (std::abs(at.x - hero.x) < 0.01f && std::abs(at.y - hero.y) < 0.01f) ++seen[i];
        }
    }
    for (int i = 0; i < 4; ++i) EXPECT_GT(seen[i], 0) << "start point " << i;
}

TEST_F(LootGameViewTest, ReachingAPlaceHidesTheStickAndOpensTheWindowOnce) {
    Open("village_2");
    SetShovels(1.0f);
    Stick()->node()->SetActive(true);
    // The stick is given a pull by hand, so the zero expected below shows that opening the window
    // cleared it.
    Stick()->SetInputDirection({0.3f, 0.0f});
    LootPlaceView* place = ReachFirstPlace();
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ(Window()->Place(), place);
    EXPECT_FALSE(Stick()->node()->ActiveSelf());
    EXPECT_FLOAT_EQ(Stick()->InputDirection().x, 0.0f) << "the put-away stick steers no more";
    const Vec3 stoodAt = Hero()->node()->Position();
    StepFor(0.5);
    EXPECT_NEAR(Hero()->node()->Position().x, stoodAt.x, 1e-3f) << "the hero waits by the window";
    // Closed while still standing there: the place does not reopen it until walked into again.
    Window()->Hide();
    StepFor(0.5);
    EXPECT_FALSE(Window()->IsShown());
}

TEST_F(LootGameViewTest, TheExitButtonGoesBackToTheVillage) {
    Open("village_2");
    Tap(Named("OnExitClick"));
    EXPECT_TRUE(StepUntil([this] { return ActiveSceneName() == LocationSceneName; }, 5.0));
}

TEST_F(LootGameViewTest, WithoutACurrentLocationTheGameStartsAgain) {
    // No village is entered here: the scene loads with an empty location id, and the view must
    // either be gone or never have started.
    player->CurrentLocationId.clear();
    SceneManager::Main().LoadScene(LootSceneName);
    SceneManager::Main().LoadPendingNow();
    Step();
    Step();
    EXPECT_NE(ActiveSceneName(), LootSceneName);
    EXPECT_TRUE(View() == nullptr || !View()->Started());
}

}  // namespace
}  // namespace cv::test
