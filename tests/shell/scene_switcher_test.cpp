// Scene changes behind the two-cloud curtain, with exact frame times.
#include "shell/scene_switcher.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "shell/scene_switcher_view.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

class SceneSwitcherTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        SceneSwitcherView::RegisterTemplate();
        for (const char* name : {"Initial", "Location", "Miner"}) {
            SceneManager::Main().Register(name, [this, name](Scene&) { loads.push_back(name); });
        }
        SceneManager::Main().LoadScene("Initial");
        SceneManager::Main().LoadPendingNow();
        loads.clear();
    }

    float LeftX() const { return SceneSwitcher::View()->CloudLeft()->AnchoredPosition().x; }
    float RightX() const { return SceneSwitcher::View()->CloudRight()->AnchoredPosition().x; }

    std::vector<std::string> loads;
};

TEST_F(SceneSwitcherTest, ClosingCurtainCoversThenTheSceneLoadsThenTheCloudsPart) {
    SceneSwitcher::Load("Location", true);
    SceneSwitcherView* view = SceneSwitcher::View();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->Duration(), 0.5f);
    EXPECT_TRUE(SceneManager::Main().IsKept(view->node()));
    EXPECT_FLOAT_EQ(LeftX(), SceneSwitcherView::LeftOpenX);
    EXPECT_FLOAT_EQ(RightX(), SceneSwitcherView::RightOpenX);

    // Halfway the clouds are on their way in and nothing has loaded.
    StepFor(0.25);
    EXPECT_GT(LeftX(), SceneSwitcherView::LeftOpenX);
    EXPECT_LT(LeftX(), 0.0f);
    EXPECT_FLOAT_EQ(RightX(), -LeftX());
    EXPECT_TRUE(loads.empty());

    // Closed at 0.5 s: the scene loads at the end of that frame.
    StepFor(0.25);
    EXPECT_FLOAT_EQ(LeftX(), 0.0f);
    EXPECT_FLOAT_EQ(RightX(), 0.0f);
    ASSERT_EQ(loads, std::vector<std::string>{"Location"});
    EXPECT_EQ(ActiveSceneName(), "Location");

    // Then the clouds part over the next 0.5 s and the curtain is still the same object.
    StepFor(0.25);
    EXPECT_LT(LeftX(), 0.0f);
    EXPECT_GT(LeftX(), SceneSwitcherView::LeftOpenX);
    StepFor(0.25 + Dt);
    EXPECT_FLOAT_EQ(LeftX(), SceneSwitcherView::LeftOpenX);
    EXPECT_FLOAT_EQ(RightX(), SceneSwitcherView::RightOpenX);
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_EQ(SceneSwitcher::View(), view);
}

TEST_F(SceneSwitcherTest, WithoutClosingTheSceneLoadsAtOnceAndTheCloudsSnapShutAndPart) {
    SceneSwitcher::Load("Miner", false);
    Step();
    ASSERT_EQ(loads, std::vector<std::string>{"Miner"});
    // The load happened at the end of the first frame: the curtain was put together then.
    EXPECT_FLOAT_EQ(LeftX(), 0.0f);
    EXPECT_TRUE(SceneSwitcher::View()->IsAnimating());
    StepFor(0.5 + Dt);
    EXPECT_FLOAT_EQ(LeftX(), SceneSwitcherView::LeftOpenX);
    EXPECT_FLOAT_EQ(RightX(), SceneSwitcherView::RightOpenX);
}

TEST_F(SceneSwitcherTest, ASecondLoadWhileClosingWins) {
    SceneSwitcher::Load("Location", true);
    StepFor(0.2);
    SceneSwitcher::Load("Miner", true);
    StepFor(0.45);
    EXPECT_TRUE(loads.empty()) << "the second close starts from off-screen again";
    StepFor(0.1);
    EXPECT_EQ(loads, std::vector<std::string>{"Miner"});
    StepFor(0.6);
    EXPECT_FLOAT_EQ(LeftX(), SceneSwitcherView::LeftOpenX);
}

TEST_F(SceneSwitcherTest, AnUnknownSceneDoesNotLeaveTheScreenCovered) {
    SceneSwitcher::Load("Nowhere", true);
    StepFor(0.5);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(ActiveSceneName(), "Initial");
    StepFor(0.5 + Dt);
    EXPECT_FLOAT_EQ(LeftX(), SceneSwitcherView::LeftOpenX);
    EXPECT_FLOAT_EQ(RightX(), SceneSwitcherView::RightOpenX);
    // The next load still parts the clouds once.
    SceneSwitcher::Load("Location", true);
    StepFor(1.0 + Dt);
    EXPECT_EQ(loads, std::vector<std::string>{"Location"});
    EXPECT_FLOAT_EQ(LeftX(), SceneSwitcherView::LeftOpenX);
}

TEST_F(SceneSwitcherTest, CloudsStartBeyondTheScreenEdgesAndMeetInTheMiddle) {
    SceneSwitcher::Load("Location", true);
    Step();
    SceneSwitcherView* view = SceneSwitcher::View();
    RectTransform* left = view->CloudLeft();
    RectTransform* right = view->CloudRight();
    // Put them where the open curtain rests and look at them on screen.
    TweenManager::Main().KillTarget(left);
    TweenManager::Main().KillTarget(right);
    for (const Vec2 size : {Vec2{540.0f, 960.0f}, Vec2{1280.0f, 720.0f}, Vec2{400.0f, 1000.0f}}) {
        Screen::SetSize(size);
        left->SetAnchoredPositionX(SceneSwitcherView::LeftOpenX);
        right->SetAnchoredPositionX(SceneSwitcherView::RightOpenX);
        Step();
        // Every graphic of each cloud (body and puffs) is off the screen.
        for (RectTransform* cloud : {left, right}) {
            for (Graphic* g : cloud->node()->GetComponentsInChildren<Graphic>()) {
                const Rect r = g->GetRectTransform()->GetScreenRect();
                EXPECT_TRUE(r.x + r.w <= 0.5f || r.x >= size.x - 0.5f)
                    << g->node()->Path() << " at " << r.x << ".." << r.x + r.w << " on a " << size.x
                    << " wide screen";
            }
        }
        left->SetAnchoredPositionX(0.0f);
        right->SetAnchoredPositionX(0.0f);
        Step();
        // Closed, the two bodies together span the whole width.
        const Rect l = left->GetScreenRect();
        const Rect r = right->GetScreenRect();
        EXPECT_LE(l.x, 0.0f);
        EXPECT_GE(r.x + r.w, size.x);
        EXPECT_GE(l.x + l.w, r.x);
    }
}

}  // namespace
}  // namespace cv::test
