// The expedition's stick: each axis within half the base and the whole pull no longer than
// half the base, and the hero walking at the stick's share of its speed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/scene/animator.h"
#include "engine/scene/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "loot_screen_support.h"

namespace cv::test {
namespace {

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

TEST(LootJoystickClamp, KeepsEachAxisAndTheLengthWithinHalfTheBase) {
    struct Case {
        Vec2 share;
        Vec2 expected;
    };
    const float diagonal = 0.5f / std::sqrt(2.0f);
    const Case cases[] = {
        {{0.2f, -0.1f}, {0.2f, -0.1f}},           // inside: unchanged
        {{2.0f, 0.0f}, {0.5f, 0.0f}},             // far right: the rim
        {{0.0f, -0.9f}, {0.0f, -0.5f}},           // far down: the rim
        {{1.0f, 1.0f}, {diagonal, diagonal}},     // a far corner: clamped, then shortened
        {{-0.4f, 0.4f}, {-diagonal, diagonal}},   // inside the square, beyond the circle
        {{0.3f, 0.4f}, {0.3f, 0.4f}},             // exactly on the circle
    };
    for (const Case& c : cases) {
        const Vec2 d = LootJoystick::ClampDirection(c.share);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.share.x << "," << c.share.y;
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f) << c.share.x << "," << c.share.y;
        EXPECT_LE(Length(d), 0.5f + 1e-5f);
    }
}

class LootJoystickScreen : public LootScreen {
  protected:
    void SetUp() override {
        LootScreen::SetUp();
        Open("village_2");
        // The middle lane, with open ground above.
        Hero()->Teleport({0.0f, -4.0f});
        Step();
    }

    // Window pixels of the middle of the screen.
    static Vec2 Middle() { return Screen::ScreenToWindow(Screen::Size() * 0.5f); }
};

TEST_F(LootJoystickScreen, APullBeyondTheBaseWalksTheHeroAtHalfSpeed) {
    InputSystem& input = InputSystem::Main();
    const Vec2 from = Middle();
    EXPECT_FALSE(Stick()->node()->ActiveInHierarchy()) << "the stick waits for a touch";
    input.PointerDown(0, from);
    Step();
    EXPECT_TRUE(Stick()->node()->ActiveInHierarchy()) << "the stick comes under the finger";
    // Straight up by far more than the base's size (window y runs down).
    for (int i = 1; i <= 10; ++i) {
        input.PointerMove(0, {from.x, from.y - 40.0f * static_cast<float>(i)});
        Step();
    }
    const Vec2 direction = Stick()->InputDirection();
    EXPECT_NEAR(Length(direction), 0.5f, 1e-4f);
    EXPECT_NEAR(direction.x, 0.0f, 1e-4f);
    EXPECT_GT(direction.y, 0.0f);
    const Vec2 baseSize = Stick()->BackPanel()->GetRectTransform()->Size();
    const Vec2 knob = Stick()->Knob()->GetRectTransform()->AnchoredPosition();
    EXPECT_NEAR(knob.y, direction.y * baseSize.y, 1e-3f) << "the knob sits at the rim";
    EXPECT_TRUE(Hero()->GetComponent<Animator>()->GetBool("walking"));

    const float startY = Hero()->node()->Position().y;
    StepFor(1.0);
    const float walked = Hero()->node()->Position().y - startY;
    EXPECT_NEAR(walked, 0.5f * Hero()->speed, 0.15f) << "a second at half of the hero's speed";

    input.PointerUp(0, {from.x, from.y - 400.0f});
    Step();
    EXPECT_FLOAT_EQ(Length(Stick()->InputDirection()), 0.0f);
    EXPECT_FALSE(Stick()->node()->ActiveInHierarchy());
    EXPECT_FALSE(Hero()->GetComponent<Animator>()->GetBool("walking"));
    const float stoppedAt = Hero()->node()->Position().y;
    StepFor(0.5);
    EXPECT_NEAR(Hero()->node()->Position().y, stoppedAt, 1e-3f) << "released, the hero stands still";
}

TEST_F(LootJoystickScreen, ASmallPullWalksInItsDirectionAtItsShare) {
    InputSystem& input = InputSystem::Main();
    const Vec2 from = Middle();
    input.PointerDown(0, from);
    Step();
    // A fifth of the base to the left (window pixels are screen points).
    const float basePixels = Stick()->BackPanel()->GetRectTransform()->GetScreenRect().w;
    input.PointerMove(0, {from.x - 0.2f * basePixels, from.y});
    Step();
    const Vec2 direction = Stick()->InputDirection();
    EXPECT_NEAR(direction.x, -0.2f, 0.02f);
    EXPECT_NEAR(direction.y, 0.0f, 0.02f);
    input.PointerUp(0, from);
    Step();
}

}  // namespace
}  // namespace cv::test
