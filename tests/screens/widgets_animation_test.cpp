// The looping and on-show animations and the ambient helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "shell/shell_test_support.h"
#include "shell/shell_ui.h"
#include "village/widgets/cloud_view.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/fly_sin_view.h"
#include "village/widgets/pulse_animation_view.h"
#include "village/widgets/sprite_sorter.h"
#include "village/widgets/wheat_swing.h"

namespace cv::test {
namespace {

// Checks the village's ambient motion widgets by stepping simulated frames and comparing each node
// with a closed formula or a worked position. SetUp builds a one-scene screen and leaves two
// roots: canvas for UI widgets, world for scenery. A test hangs a widget on a node under one of
// them, steps time, then reads the node's transform or opacity. Widgets that act on being shown
// are checked straight after activation, with no frame between.
class AnimationTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        // The builder fills canvas and world when the scene is loaded, so tests may use both
        // pointers only after SetUp has finished.
        SceneManager::Main().Register("Screen", [this](Scene& s) {
            canvas = ui::MakeCanvas(s, "Canvas");
            world = s.CreateNode("World");
        });
        SceneManager::Main().LoadScene("Screen");
        SceneManager::Main().LoadPendingNow();
    }
    Node* canvas = nullptr;
    Node* world = nullptr;
};

TEST_F(AnimationTest, FlySinBobsVertically) {
    RectTransform* rt = ui::MakeFixed(canvas, "Star", {0.5f, 0.5f}, {30.0f, 0.0f}, {50.0f, 50.0f});
    auto* fly = rt->node()->AddComponent<FlySinView>();
    fly->SetAmplitude(20.0f);
    fly->SetPeriod(2.0f);
    const float dt = 0.05f;
    for (int frame = 1; frame <= 50; ++frame) {
        Step(dt);
        const double value = frame * dt / 2.0;
        EXPECT_NEAR(rt->node()->LocalPosition().y, 20.0 * std::sin(2.0 * Pi * value), 1e-3)
            << "frame " << frame;
        EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 30.0f);
    }
}

TEST_F(AnimationTest, PulseFollowsRealTime) {
    Node* heart = ui::MakeFixed(canvas, "Heart", {0.5f, 0.5f}, {}, {50.0f, 50.0f})->node();
    auto* pulse = heart->AddComponent<PulseAnimationView>();
    pulse->SetSizes({1.0f, 1.2f});
    pulse->SetDuration(0.8f);
    pulse->SetTimeOffset(0.1f);
    for (int frame = 0; frame < 40; ++frame) {
        Step(0.03f);
        // The scale swings around the first size by the difference of the two, so sizes 1.0 and
        // 1.2 give 0.8 to 1.2. At real time 0.3 s the phase is (0.3 - 0.1) / 0.8, a quarter turn,
        // and the scale peaks at 1.2.
        const double expected = 1.0 + 0.2 * std::sin(2.0 * Pi * (Time::realtimeSinceStartup - 0.1) / 0.8);
        EXPECT_NEAR(heart->LocalScale().x, expected, 1e-4);
        EXPECT_FLOAT_EQ(heart->LocalScale().y, heart->LocalScale().x);
    }
    // A zero duration would be a division by zero in the phase, so the widget has to leave the
    // scale at its last value.
    pulse->SetDuration(0.0f);
    const float held = heart->LocalScale().x;
    Step(0.3f);
    EXPECT_FLOAT_EQ(heart->LocalScale().x, held) << "no pulse without a duration";
}

TEST_F(AnimationTest, WheatSwaysFromARandomOffset) {
    std::vector<float> offsets;
    for (int i = 0; i < 6; ++i) {
        Node* wheat = world->CreateChild("Wheat");
        wheat->AddComponent<WheatSwing>();
    }
    Step(0.1f);
    for (WheatSwing* swing : SceneManager::Main().FindObjectsOfType<WheatSwing>()) {
        EXPECT_GE(swing->Offset(), 0.0f);
        EXPECT_LT(swing->Offset(), swing->Duration());
        offsets.push_back(swing->Offset());
        // The offset is in seconds and is added to the game time before dividing by the 5 s
        // period. When the two sum to 1.25, the plant leans its full 5 degrees.
        const double expected = 5.0 * std::sin(2.0 * Pi * (Time::time + swing->Offset()) / 5.0);
        EXPECT_NEAR(swing->node()->LocalRotation(), expected, 1e-3);
    }
    // Sorting puts the least and greatest offsets at the ends, so one comparison shows that the
    // six plants do not share a phase.
    std::sort(offsets.begin(), offsets.end());
    EXPECT_LT(offsets.front() + 0.01f, offsets.back()) << "each plant starts at its own phase";
}

struct CloudCase {
    const char* name;
    float speed;
    float startX;
    float expectedX;  // after one 1 s frame over a ground spanning -5..5
};

class CloudWrapTest : public AnimationTest, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(CloudWrapTest, CloudsDriftAndWrapOverTheGround) {
    const CloudCase c = GetParam();
    Node* groundNode = world->CreateChild("Ground");
    auto* ground = groundNode->AddComponent<SpriteRenderer>();
    ground->SetSize({10.0f, 4.0f});
    Node* cloudNode = world->CreateChild("Cloud");
    cloudNode->SetLocalPosition({c.startX, 7.0f, 50.0f});
    auto* cloud = cloudNode->AddComponent<CloudView>();
    cloud->SetSpeed(c.speed);
    cloud->SetGround(ground);
    Step(1.0f);
    EXPECT_NEAR(cloudNode->Position().x, c.expectedX, 1e-4f);
    EXPECT_FLOAT_EQ(cloudNode->Position().y, 7.0f);
}

INSTANTIATE_TEST_SUITE_P(Drift, CloudWrapTest,
                         ::testing::Values(CloudCase{"Right", 1.5f, 0.0f, 1.5f},
                                           CloudCase{"Left", -2.0f, 0.0f, -2.0f},
                                           CloudCase{"PastTheRightEdge", 1.0f, 4.5f, -5.0f},
                                           CloudCase{"PastTheLeftEdge", -1.0f, -4.5f, 5.0f},
                                           CloudCase{"AtTheEdgeStays", 0.5f, 4.5f, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a ground there are no edges to wrap at: 100 + 3 * 2 = 106.
TEST_F(AnimationTest, CloudsWithoutGroundDriftOn) {
    Node* cloudNode = world->CreateChild("Cloud");
    cloudNode->SetLocalPosition({100.0f, 0.0f, 0.0f});
    cloudNode->AddComponent<CloudView>()->SetSpeed(3.0f);
    Step(2.0f);
    EXPECT_FLOAT_EQ(cloudNode->Position().x, 106.0f);
}

// The sorter copies y into z at the moment the node is shown, so no Step is needed. Moves made
// while hidden are picked up on the next showing, where the stale depth 9 becomes -1.
TEST_F(AnimationTest, SpriteSorterPutsDepthAtHeightWhenShown) {
    Node* tree = world->CreateChild("Tree");
    tree->SetLocalPosition({2.0f, 3.5f, 0.0f});
    tree->AddComponent<SpriteSorter>();
    EXPECT_EQ(tree->Position(), (Vec3{2.0f, 3.5f, 3.5f}));
    tree->SetActive(false);
    tree->SetLocalPosition({2.0f, -1.0f, 9.0f});
    tree->SetActive(true);
    EXPECT_EQ(tree->Position(), (Vec3{2.0f, -1.0f, -1.0f}));
}

TEST_F(AnimationTest, EffectOnEnableComesInFromWhereItIsToldAndFadesUp) {
    RectTransform* rt = ui::MakeFixed(canvas, "Gift", {0.5f, 0.5f}, {40.0f, 10.0f}, {80.0f, 80.0f});
    auto* group = rt->node()->AddComponent<CanvasGroup>();
    // The node is hidden before the effect is added so that the start position, opacity and
    // duration are set before the first showing reads them.
    rt->node()->SetActive(false);
    auto* effect = rt->node()->AddComponent<EffectOnEnable>();
    effect->SetFromPos({40.0f, 200.0f});
    effect->SetFromAlpha(0.0f);
    effect->SetDuration(0.5f);
    EXPECT_EQ(effect->GetEase(), Ease::OutBack) << "the default ease";

    rt->node()->SetActive(true);
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{40.0f, 200.0f}));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    StepFor(0.25);
    // An out-back ease can run past its target, so the position is only required to have left its
    // start; opacity must lie strictly between its ends.
    EXPECT_LT(rt->AnchoredPosition().y, 200.0f);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);

    // Shown again in the middle of it: it comes back to the same home, not to where it was cut.
    rt->node()->SetActive(false);
    rt->node()->SetActive(true);
    // A full duration plus one frame, counted from the second showing, so rounding in the frame
    // sum cannot leave the effect unfinished.
    StepFor(0.5 + Dt);
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{40.0f, 10.0f}));
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(AnimationTest, EffectOnEnableSkipsWhatItNeedNotDo) {
    RectTransform* rt = ui::MakeFixed(canvas, "Badge", {0.5f, 0.5f}, {5.0f, 6.0f}, {80.0f, 80.0f});
    auto* group = rt->node()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.6f);
    rt->node()->SetActive(false);
    auto* effect = rt->node()->AddComponent<EffectOnEnable>();
    effect->SetFromAlpha(0.6005f);  // within 0.001 of the current opacity
    rt->node()->SetActive(true);
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{5.0f, 6.0f})) << "fromPos (0, 0) moves nothing";
    EXPECT_FLOAT_EQ(group->Alpha(), 0.6f);
    EXPECT_FALSE(effect->IsPlaying());
}

}  // namespace
}  // namespace cv::test
