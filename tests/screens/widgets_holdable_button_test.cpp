// The hold-to-repeat button: taps, holds, drags, the disabled hint, and its visual.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "shell/shell_test_support.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/tooltip_view_controller.h"

namespace cv::test {
namespace {

// Feeds pointer events to a hold-to-repeat button and checks which clicks, hints and looks result.
// SetUp puts the button inside a vertically scrolling list, subscribes to its two events and
// records where on the window to press. OnClick stores the game time of each click, so tests can
// check cadence as well as number, while disabled clicks are only counted. Tests press, step time
// and release, then read those records, the button's visual or the shared tooltip.
class HoldableButtonTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        SceneManager::Main().Register("Screen", [this](Scene& scene) {
            // The button sits in a scroll view, as in the game's lists.
            Node* canvas = ui::MakeCanvas(scene, "Canvas");
            RectTransform* viewport = ui::MakeRect(canvas, "List");
            RectTransform* content = ui::MakeRect(viewport->node(), "Content");
            auto* scroll = viewport->node()->AddComponent<ScrollRect>();
            scroll->SetContent(content);
            // With sideways scrolling off, the list takes up vertical drags, which is the
            // direction the scroll test moves in.
            scroll->SetHorizontal(false);
            HoldableButtonLook look;
            look.Normal = Color::Rgb(0x86C25E);
            button = MakeHoldableButton(content->node(), "Build", "Build", {0.5f, 0.5f}, {0.0f, 0.0f},
                                        {400.0f, 140.0f}, look);
        });
        SceneManager::Main().LoadScene("Screen");
        SceneManager::Main().LoadPendingNow();
        // The button exists only once the scene has been loaded, so the subscriptions have to come
        // after the load.
        button->OnClick().Subscribe([this](HoldableButton&) { clicks.push_back(Time::time); });
        button->OnDisabledClick().Subscribe([this](HoldableButton&) { ++disabledClicks; });
        // A frame is run before the press point is taken, so that it comes from a laid-out button.
        // The point is read once and stays valid only while the button does not move.
        Step();
        at = WindowPointOf(button->node());
    }

    // The event takes effect within the call: several tests check clicks or the visual straight
    // after Press or Release, with no Step between. Both use pointer 0, so a Release ends the
    // matching Press.
    void Press() { InputSystem::Main().PointerDown(0, at); }
    void Release() { InputSystem::Main().PointerUp(0, at); }

    HoldableButton* button = nullptr;
    Vec2 at;
    std::vector<double> clicks;
    int disabledClicks = 0;
};

TEST_F(HoldableButtonTest, AQuickTapFiresOnceOnRelease) {
    Press();
    // Shorter than the 0.5 s hold delay, so this press still counts as a tap.
    StepFor(0.2);
    EXPECT_TRUE(clicks.empty()) << "nothing fires while the finger is down";
    Release();
    ASSERT_EQ(clicks.size(), 1u);
    // Longer than the hold delay, to show that the release ended the press and no repeat is still
    // due.
    StepFor(1.0);
    EXPECT_EQ(clicks.size(), 1u);
}

// The name becomes the test's suffix, so it must be unique and purely alphanumeric; dt is the
// frame length in seconds.
struct HoldCase {
    const char* name;
    float dt;
};

class HoldCadenceTest : public HoldableButtonTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldCadenceTest, HoldingFiresAfterHalfASecondThenEveryTenth) {
    const float dt = GetParam().dt;
    const double pressedAt = Time::time;
    Press();
    StepFor(1.0, dt);
    // Counted before the release, so an extra click caused by letting go would show up as a
    // difference.
    const std::size_t whileHeld = clicks.size();
    Release();
    StepFor(0.5, dt);

    ASSERT_GE(whileHeld, 1u);
    EXPECT_EQ(clicks.size(), whileHeld) << "releasing after a hold fires nothing more";
    // The first fire comes in the frame in which 0.5 s have passed.
    EXPECT_GE(clicks[0] - pressedAt, 0.5 - 1e-4);
    EXPECT_LT(clicks[0] - pressedAt, 0.5 + dt + 1e-4);
    // Then one every 0.1 s (the frame that uses the interval up), about five more in the second half.
    for (std::size_t i = 1; i < clicks.size(); ++i) {
        const double gap = clicks[i] - clicks[i - 1];
        EXPECT_GE(gap, 0.1 - 1e-4) << "repeat " << i;
        EXPECT_LT(gap, 0.1 + dt + 1e-4) << "repeat " << i;
    }
    // A repeat waits for the frame that uses 0.1 s up, so at most 5 fit and at least as many
    // as gaps of 0.1 s plus one frame.
    const std::size_t fewest = static_cast<std::size_t>(0.5 / (0.1 + dt) + 1e-6);
    EXPECT_GE(whileHeld - 1, fewest);
    // The first fire comes no sooner than 0.5 s into the 1 s hold, which leaves room for five gaps
    // of 0.1 s. One is subtracted because that first fire is not a repeat.
    EXPECT_LE(whileHeld - 1, 5u);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HoldCadenceTest,
                         ::testing::Values(HoldCase{"Sixty", 1.0f / 60.0f}, HoldCase{"Fifty", 0.02f},
                                           HoldCase{"Thirty", 1.0f / 30.0f}, HoldCase{"Fine", 0.005f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoldableButtonTest, APressThatBecomesAScrollFiresNothing) {
    Press();
    StepFor(0.1);
    // A drag of 80 within the list hands the press over to scrolling, which has to cancel both the
    // tap and the pending hold.
    InputSystem::Main().PointerMove(0, at + Vec2{0.0f, 80.0f});
    Step();
    InputSystem::Main().PointerUp(0, at + Vec2{0.0f, 80.0f});
    // Runs past the 0.5 s hold delay, so a hold timer that survived the drag would be noticed.
    StepFor(0.6);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(HoldableButtonTest, AButtonThatIsNotHoldableOnlyTaps) {
    button->SetHoldeable(false);
    Press();
    // Twice the hold delay: a holdable button would have begun repeating. Here the long press
    // still ends as one tap on release.
    StepFor(1.0);
    EXPECT_TRUE(clicks.empty());
    Release();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(HoldableButtonTest, ADisabledTapShowsTheHintForFiveSecondsAndFiresOnlyTheDisabledEvent) {
    button->SetInteractable(false);
    button->SetDisabledHint("Needs rank 2");
    Step();
    Press();
    Release();

    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(disabledClicks, 1);
    TooltipViewController* tooltip = TooltipViewController::Instance(false);
    // Instance(false) can return null when there is no tooltip, so this is asserted before the
    // pointer is used.
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->IsShown());
    EXPECT_EQ(tooltip->ShownText(), "Needs rank 2");
    EXPECT_GE(tooltip->Frame()->Width(), HoldableButton::HintWidth);
    EXPECT_GE(tooltip->Frame()->Height(), HoldableButton::HintHeight);
    // At the button: the bubble's anchor point is the button's pivot.
    const Vec3 buttonAt = button->node()->GetRectTransform()->WorldPivot();
    EXPECT_NEAR(tooltip->Frame()->WorldPivot().x, buttonAt.x, 0.5f);
    EXPECT_NEAR(tooltip->Frame()->WorldPivot().y, buttonAt.y, 0.5f);

    // The checks at 4.9 s and 5.1 s bracket the five-second display time.
    StepFor(4.9);
    EXPECT_TRUE(tooltip->IsShown());
    StepFor(0.2);
    EXPECT_FALSE(tooltip->IsShown());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(HoldableButtonTest, ADisabledTapWithoutAHintShowsNothing) {
    button->SetInteractable(false);
    Press();
    Release();
    EXPECT_EQ(disabledClicks, 1);
    TooltipViewController* tooltip = TooltipViewController::Instance(false);
    EXPECT_TRUE(tooltip == nullptr || !tooltip->IsShown());
    // The button's own hint timer starts on a disabled tap even when there is no text to show. It
    // is separate from the tooltip's five seconds: it has run out after 2 s and stops at exactly
    // 0.
    EXPECT_FLOAT_EQ(button->HintShownTime(), HoldableButton::HintShowTime);
    StepFor(2.0 + Dt);
    EXPECT_FLOAT_EQ(button->HintShownTime(), 0.0f);
}

TEST_F(HoldableButtonTest, DisablingWhileHeldStopsTheRepeats) {
    Press();
    StepFor(0.7);
    // After 0.7 s the first fire and at least one more chance to repeat have passed. The count is
    // taken before disabling, and the next 0.5 s would hold several repeats if the press lived on.
    const std::size_t fired = clicks.size();
    ASSERT_GE(fired, 1u);
    button->SetInteractable(false);
    StepFor(0.5);
    Release();
    EXPECT_EQ(clicks.size(), fired);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(HoldableButtonTest, HidingAndShowingResetsThePress) {
    Press();
    StepFor(0.3);
    // Hidden and shown within one frame, so the reset must happen in the switch itself. The 0.3 s
    // before and 0.5 s after add up to more than the hold delay, so a press that was kept would
    // fire.
    button->node()->SetActive(false);
    button->node()->SetActive(true);
    EXPECT_FALSE(button->IsPressed());
    StepFor(0.5);
    Release();
    EXPECT_TRUE(clicks.empty()) << "the press was forgotten when the button was hidden";
}

TEST_F(HoldableButtonTest, TheVisualSinksWhilePressedAndGreysOutWhenDisabled) {
    HoldableButtonVisual* visual = button->Visual();
    ASSERT_NE(visual, nullptr);
    Graphic* foreground = visual->Foreground();
    RectTransform* content = visual->Content();
    EXPECT_TRUE(foreground->node()->ActiveSelf());
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);

    const float restX = content->AnchoredPosition().x;
    Press();
    EXPECT_FALSE(foreground->node()->ActiveSelf());
    // Up is positive, so sinking is a negative offset. The sideways position is compared with the
    // value noted before the press, because only the height may change.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -visual->PressedYOffset());
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, restX);
    Release();
    EXPECT_TRUE(foreground->node()->ActiveSelf());
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);

    // The colours and the faded content must change within this call, as no frame is stepped
    // before they are read.
    button->SetInteractable(false);
    EXPECT_EQ(foreground->GetColor(), visual->DisabledColor());
    EXPECT_EQ(visual->Background()->GetColor(), visual->DisabledColor());
    EXPECT_FLOAT_EQ(visual->ContentGroup()->Alpha(), 0.5f);
    visual->SetDisabledColor(Color::Rgb(0x404040));
    EXPECT_EQ(foreground->GetColor(), Color::Rgb(0x404040)) << "a new colour applies to the current state";

    button->SetInteractable(true);
    EXPECT_EQ(foreground->GetColor(), visual->NormalColor());
    EXPECT_FLOAT_EQ(visual->ContentGroup()->Alpha(), 1.0f);
}

TEST_F(HoldableButtonTest, ALockedCanvasGroupAboveDisablesTheButton) {
    // The group sits on the list's content node, above the button, and the button's own
    // interactable flag is left alone. A press still reaches the button but is reported as a
    // disabled click.
    auto* group = button->node()->Parent()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Step();
    EXPECT_FALSE(button->Visual()->IsInteractable());
    Press();
    Release();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(disabledClicks, 1);
}

// Both objects are built without a node or scene, so this checks the bare member defaults. The
// cadence tests depend on the 0.5 s and 0.1 s delays, because SetUp does not change them.
TEST(HoldableButtonVisualDefaults, ColoursAndOffsetAsTheGameExpects) {
    HoldableButtonVisual visual;
    EXPECT_EQ(visual.NormalColor(), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(visual.DisabledColor(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(visual.PressedYOffset(), 16.0f);
    HoldableButton button;
    EXPECT_TRUE(button.IsHoldeable());
    EXPECT_TRUE(button.Interactable());
    EXPECT_FLOAT_EQ(button.StartHoldDelay(), 0.5f);
    EXPECT_FLOAT_EQ(button.HoldDelay(), 0.1f);
}

TEST_F(HoldableButtonTest, TheTooltipPutsTheIconTagBeforeTheText) {
    EXPECT_EQ(TooltipViewController::LabelText("Needs wood", "wood"), "<sprite name=\"wood\"> Needs wood");
    // An icon name made only of spaces counts as none, so neither a tag nor a leading space is
    // added.
    EXPECT_EQ(TooltipViewController::LabelText("Needs wood", "  "), "Needs wood");
    EXPECT_EQ(TooltipViewController::LabelText("Needs wood", ""), "Needs wood");

    TooltipViewController::Show(button->node()->GetRectTransform(), "Hello", "star", 300.0f, 80.0f, 0.0f);
    TooltipViewController* tooltip = TooltipViewController::Instance(false);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->ShownText(), "<sprite name=\"star\"> Hello");
    EXPECT_TRUE(SceneManager::Main().IsKept(tooltip->node()));
    // Coarse quarter-second frames cover 20 s in 80 steps, far beyond the five seconds of a
    // button's hint.
    StepFor(20.0, 0.25f);
    EXPECT_TRUE(tooltip->IsShown()) << "hideAfter 0 keeps it up";
    TooltipViewController::HideHint();
    EXPECT_FALSE(tooltip->IsShown());

    // A second one destroys itself; the first stays.
    TooltipViewController::Build(nullptr);
    // The duplicate gets a frame to remove itself; Instance must go on returning the first one.
    Step();
    EXPECT_EQ(TooltipViewController::Instance(false), tooltip);
    EXPECT_EQ(SceneManager::Main().FindObjectsOfType<TooltipViewController>(true).size(), 1u);
}

TEST_F(HoldableButtonTest, ANewHintCancelsTheOldHide) {
    TooltipViewController::Show(button->node()->GetRectTransform(), "First", "", 200.0f, 50.0f, 1.0f);
    // The first hint would hide at 1.0 s. The second is shown at 0.8 s, is checked at 1.3 s, past
    // that old deadline, and is due to hide at 1.8 s, before the last check at 1.9 s.
    StepFor(0.8);
    TooltipViewController::Show(button->node()->GetRectTransform(), "Second", "", 200.0f, 50.0f, 1.0f);
    StepFor(0.5);
    TooltipViewController* tooltip = TooltipViewController::Instance(false);
    EXPECT_TRUE(tooltip->IsShown()) << "the first hide was cancelled";
    EXPECT_EQ(tooltip->ShownText(), "Second");
    StepFor(0.6);
    EXPECT_FALSE(tooltip->IsShown());
}

}  // namespace
}  // namespace cv::test
