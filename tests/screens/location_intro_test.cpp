// The location's title card: its name, the one-second hold and half-second fade before the
// callback, a second card replacing the first, no card without a location, no callback from a
// card that is gone, and taps going through it to the village.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "shell/shell_ui.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/windows/location_intro_view.h"
#include "village_test_support.h"

namespace cv::test {
namespace {

// Steps time by hand and reads the title card's alpha, label and visibility at chosen moments. The
// fixture registers a scene whose builder makes a button and then the card on one canvas, loads
// it, and enters village_1 so that the player has a current location to show. The tests share
// these nodes and count callbacks in local variables.
class LocationIntroTest : public VillageWorld {
  protected:
    void SetUp() override {
        VillageWorld::SetUp();
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        // The builder fills the three pointers when the scene loads, not when it is registered, so
        // they stay null until LoadPendingNow below has run.
        SceneManager::Main().Register("Intro", [this](Scene& scene) {
            canvas = ui::MakeCanvas(scene, "WindowsCanvas");
            button = MakeHoldableButton(canvas, "UnderTheCard", "Build", {0.5f, 0.64f}, {0.0f, 0.0f},
                                        {400.0f, 160.0f});
            button->SetHoldeable(false);
            intro = BuildLocationIntroView(canvas);
        });
        SceneManager::Main().LoadScene("Intro");
        SceneManager::Main().LoadPendingNow();
        Step();
        Enter("village_1");
    }

    Node* canvas = nullptr;
    HoldableButton* button = nullptr;
    LocationIntroView* intro = nullptr;
};

TEST_F(LocationIntroTest, TheCardShowsTheNameHoldsFadesAndThenCallsBack) {
    ASSERT_FALSE(intro->IsShown()) << "hidden until the screen shows it";
    int calls = 0;
    intro->Show(player->CurrentLocation(), [&calls] { ++calls; });
    EXPECT_TRUE(intro->IsShown());
    EXPECT_EQ(intro->Label()->GetText(), "Whisker Meadow");
    EXPECT_FLOAT_EQ(intro->Group()->Alpha(), 1.0f);

    StepFor(0.9);
    EXPECT_FLOAT_EQ(intro->Group()->Alpha(), 1.0f) << "held at full for a second";
    // Now at 1.25 s, halfway through the fade that runs from 1.0 to 1.5 s.
    StepFor(0.35);
    EXPECT_GT(intro->Group()->Alpha(), 0.0f);
    EXPECT_LT(intro->Group()->Alpha(), 1.0f) << "fading";
    StepFor(0.2);
    EXPECT_EQ(calls, 0) << "1.45 s: not yet";
    StepFor(0.1);
    EXPECT_EQ(calls, 1) << "1.55 s: faded, hidden, called";
    EXPECT_FALSE(intro->IsShown());
    // Well past the end, to catch a callback that would run a second time.
    StepFor(2.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(LocationIntroTest, ASecondCardReplacesTheFirstAndItsCallback) {
    int first = 0;
    int second = 0;
    intro->Show(player->CurrentLocation(), [&first] { ++first; });
    // 0.2 s into the first card's fade, so the second Show must also bring the alpha back to full.
    StepFor(1.2);
    // Only the id is set, so the title has to be found from the id.
    Location other;
    other.Id = "village_2";
    intro->Show(&other, [&second] { ++second; });
    EXPECT_EQ(intro->Label()->GetText(), "Mossy Hollow");
    EXPECT_FLOAT_EQ(intro->Group()->Alpha(), 1.0f);
    // 2.5 s after the first Show, long past the 1.5 s at which the first callback was due, but
    // only 1.3 s into the second card.
    StepFor(1.3);
    EXPECT_EQ(second, 0) << "the new card runs its own full time";
    EXPECT_TRUE(intro->IsShown());
    StepFor(0.3);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(LocationIntroTest, WithoutALocationThereIsNoCardAndTheCallbackRunsAtOnce) {
    int calls = 0;
    intro->Show(nullptr, [&calls] { ++calls; });
    // Checked before any frame is stepped: the callback runs inside Show.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(intro->IsShown());
    StepFor(2.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(LocationIntroTest, ACardThatIsGoneNeverCallsBack) {
    int calls = 0;
    intro->Show(player->CurrentLocation(), [&calls] { ++calls; });
    // Destroyed 0.3 s before the callback is due; the extra second then passes that moment.
    StepFor(1.2);
    intro->node()->Destroy();
    StepFor(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(LocationIntroTest, TapsGoThroughTheCardToTheVillage) {
    int clicks = 0;
    button->OnClick().Subscribe([&clicks](HoldableButton&) { ++clicks; });
    intro->Show(player->CurrentLocation(), [] {});
    Step();
    Node* card = intro->node()->Find("Card");
    ASSERT_NE(card, nullptr);
    // The tap is aimed at the card, while the count is kept by the button beneath it.
    Tap(card);
    Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace cv::test
