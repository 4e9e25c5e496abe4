// The cheats button, the developer overlay behind it, and the overlay's own buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/text.h"
#include "shell/cheats_controller.h"
#include "shell/dev_actions.h"
#include "shell/dev_overlay.h"
#include "shell/fps_counter.h"
#include "shell/game_scenes.h"
#include "shell/tovrik_gameplay_test_suite.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

using CheatsTest = ShellWorld;

// No overlay has been created in this test, so the click finds no suite to open. It has to end in
// a warning and leave no trace: no suite instance, no scene change, no queued load and no root in
// the kept scene.
TEST_F(CheatsTest, WithoutAnOverlayTheCheatsButtonOnlyWarns) {
    SceneManager::Main().Register("Location", [](Scene& s) { s.CreateNode("Screen"); });
    SceneManager::Main().LoadScene("Location");
    SceneManager::Main().LoadPendingNow();

    // The Location load is completed before the click, so a pending load or a different active
    // scene seen afterwards can only have come from the click itself.
    OnCheatsClick();
    Step();

    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "TovrikGameplayTestSuite: plugin isn't initialized."));
    EXPECT_EQ(TovrikGameplayTestSuite::Instance(), nullptr);
    EXPECT_EQ(ActiveSceneName(), "Location");
    EXPECT_FALSE(SceneManager::Main().HasPendingLoad());
    EXPECT_EQ(SceneManager::Main().KeptScene().RootCount(), 0) << "nothing was made";
}

// One frame is enough for the controller to be gone. The lookup by node name shows that the whole
// "Cheats" node went with it, not just the component, and the static instance must not be left
// pointing at the removed object.
TEST_F(CheatsTest, TheCheatsControllerRemovesItself) {
    SceneManager::Main().Register("Location",
                                  [](Scene& s) { s.CreateNode("Cheats")->AddComponent<CheatsController>(); });
    SceneManager::Main().LoadScene("Location");
    SceneManager::Main().LoadPendingNow();
    Step();
    EXPECT_EQ(SceneManager::Main().Find("Cheats"), nullptr);
    EXPECT_EQ(CheatsController::Instance(), nullptr);
}

// The same scene manager is registered twice. The first call uses the default options, so Dev has
// to default to false for the first check to hold; the second differs only in Dev, which makes
// that flag the sole cause of the overlay.
TEST_F(CheatsTest, OnlyADevStartMakesTheOverlay) {
    GameStartOptions options;
    RegisterGameScenes(SceneManager::Main(), options);
    EXPECT_FALSE(TovrikGameplayTestSuite::HasInstance());
    options.Dev = true;
    RegisterGameScenes(SceneManager::Main(), options);
    ASSERT_TRUE(TovrikGameplayTestSuite::HasInstance());
    // The instance is reached through the suite's base type, so the cast is what shows that the
    // object behind it is the overlay.
    EXPECT_NE(dynamic_cast<DevOverlay*>(TovrikGameplayTestSuite::Instance()), nullptr);
}

// The checks form one chain, each starting from the state the last one left: the cheats click
// opens, F2 changes nothing, F1 closes, the DevToggle node opens and Close closes. Adding or
// removing a step in the middle flips what the later ones should expect.
TEST_F(CheatsTest, TheOverlayOpensFromTheCheatsButtonTheBugButtonAndF1) {
    DevOverlay* overlay = DevOverlay::Create();
    Step();
    Node* popup = overlay->node()->Find("Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->ActiveInHierarchy());

    OnCheatsClick();
    EXPECT_TRUE(overlay->IsPopupShown());
    EXPECT_TRUE(popup->ActiveInHierarchy());
    EXPECT_FALSE(Log::Contains("plugin isn't initialized"));

    GameHooks::Key("F2");
    EXPECT_TRUE(overlay->IsPopupShown()) << "other keys do nothing";
    // F1 toggles, so it closes here only because the popup is open. It is sent once in this frame
    // on purpose: the overlay takes a second F1 before the next step as the same key press.
    GameHooks::Key("F1");
    EXPECT_FALSE(overlay->IsPopupShown());

    Tap(overlay->node()->Find("DevToggle"));
    EXPECT_TRUE(overlay->IsPopupShown());
    Tap(popup->Find("Close"));
    EXPECT_FALSE(overlay->IsPopupShown());
}

// The three callbacks add 1, 10 and 100, so the total alone tells which of them ran and how often.
// A tap on "Refill picks" gives 100, and "Open all cells" then makes it 101.
TEST_F(CheatsTest, AddButtonAppendsNewTabsAndButtonsRunTheirCallbacks) {
    DevOverlay* overlay = DevOverlay::Create();
    // The number of built-in tabs is read, not written down, so new built-in tabs don't break the
    // test. There must be at least one, since the next lines use the front tab.
    const std::size_t builtIn = overlay->Tabs().size();
    int pressed = 0;
    overlay->AddButton("Mine", "Open all cells", [&] { ++pressed; });
    // A known tab name adds to that tab instead of opening a second one with the same name. That
    // is why three calls raise the tab count by one: only the first "Mine" is new.
    overlay->AddButton(overlay->Tabs().front().Name, "Extra", [&] { pressed += 10; });
    overlay->AddButton("Mine", "Refill picks", [&] { pressed += 100; });

    ASSERT_EQ(overlay->Tabs().size(), builtIn + 1);
    EXPECT_EQ(overlay->Tabs().back().Name, "Mine");
    ASSERT_EQ(overlay->Tabs().back().Buttons.size(), 2u);
    EXPECT_EQ(overlay->Tabs().back().Buttons[1].Name, "Refill picks");
    EXPECT_EQ(overlay->Tabs().front().Buttons.back().Name, "Extra");

    // Through the popup, as a developer would.
    overlay->ShowPopup();
    overlay->SelectTab("Mine");
    Step();
    // The grid is looked up after the tab has been selected and a frame has run, so the buttons
    // found are those of "Mine" and not of the tab shown before.
    Node* grid = overlay->node()->Find("Buttons");
    ASSERT_NE(grid, nullptr);
    Node* button = grid->Find("Refill picks");
    ASSERT_NE(button, nullptr);
    Tap(button);
    EXPECT_EQ(pressed, 100);
    // Press reports whether the tab has a button of that name. The unknown name must run no
    // callback, which the total of 101 confirms after the next press.
    EXPECT_FALSE(overlay->Press("Mine", "No such button"));
    EXPECT_TRUE(overlay->Press("Mine", "Open all cells"));
    EXPECT_EQ(pressed, 101);
}

// Twenty-one lines are logged, and exactly ConsoleLines of them come back, oldest first with the
// newest at the end. The warning shares the list with the plain info lines, and its angle brackets
// must come through as literal text.
TEST_F(CheatsTest, TheConsoleShowsTheLatestLogLines) {
    DevOverlay* overlay = DevOverlay::Create();
    for (int i = 0; i < 20; ++i) Log::Info("line " + std::to_string(i));
    Log::Warning("<b>not markup</b>");
    overlay->ShowPopup();
    Step();
    const std::vector<std::string> shown = overlay->ConsoleText();
    ASSERT_EQ(shown.size(), DevOverlay::ConsoleLines);
    EXPECT_EQ(shown.back(), "<b>not markup</b>");
    EXPECT_EQ(shown[shown.size() - 2], "line 19");
}

struct FpsCase {
    const char* name;
    std::vector<float> frames;
};

class FpsCounterTest : public ::testing::TestWithParam<FpsCase> {};

TEST_P(FpsCounterTest, OneOverTheRunningAverageRoundedUp) {
    FpsCounter counter;
    // The running average as described: the first frame seeds it, each later one weighs 0.1.
    double average = 0.0;
    bool first = true;
    for (float f : GetParam().frames) {
        counter.AddFrame(f);
        // The bad frame has already been handed to the counter, which must ignore it by itself;
        // only the expected average skips it here. Written as a negated comparison, the test also
        // skips a NaN.
        if (!(f > 0.0f)) continue;
        average = first ? f : average * 0.9 + f * 0.1;
        first = false;
    }
    // The small subtraction absorbs float error before rounding up. 0.02f is slightly below 0.02,
    // so one over it is about 50.000001, and a bare ceil would give 51 instead of 50.
    const int expected = static_cast<int>(std::ceil(1.0 / average - 1e-4));
    EXPECT_EQ(counter.Fps(), expected);
    EXPECT_EQ(counter.Line(), "FPS: " + std::to_string(expected));
}

// Each case needs at least one positive frame, because the expected value divides by the average.
// Frames of 0.016 give 62.5, hence 63; in the last case 0 and -1 are dropped and the average stays
// at 0.02, hence 50. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Frames, FpsCounterTest,
                         ::testing::Values(FpsCase{"Steady50", {0.02f, 0.02f, 0.02f}},
                                           FpsCase{"RoundsUp", {0.016f}},
                                           FpsCase{"OneSlowFrame", {0.1f, 0.01f}},
                                           FpsCase{"IgnoresNonsense", {0.02f, 0.0f, -1.0f, 0.02f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// These figures are written out by hand, so an error made both in the counter and in the formula
// of the parametrised test would still show up. A counter without frames reports 0 and doesn't
// divide by its empty average.
TEST(FpsCounterValues, KnownFigures) {
    FpsCounter steady;
    for (int i = 0; i < 10; ++i) steady.AddFrame(0.02f);
    EXPECT_EQ(steady.Fps(), 50);
    FpsCounter slow;
    slow.AddFrame(0.1f);
    slow.AddFrame(0.01f);  // 0.9 * 0.1 + 0.1 * 0.01 = 0.091 s: 10.99 frames a second
    EXPECT_EQ(slow.Fps(), 11);
    EXPECT_EQ(FpsCounter().Line(), "FPS: 0");
}

// Gems go to the player's own wallet, while wood goes to the wallet of the current village. The
// player names village_1 as current before any such Location exists, so wood has nowhere to go at
// first and is refused.
TEST_F(CheatsTest, DeveloperResourcesGoToTheRightPurse) {
    Player player;
    player.CurrentLocationId = "village_1";
    EXPECT_FALSE(dev::AddResource(player, "wood", 1000.0f))
        << "no village purse before the village is entered";
    EXPECT_TRUE(dev::AddResource(player, "gem", 100.0f));
    EXPECT_FLOAT_EQ(player.Wallet.Get("gem"), 100.0f);

    auto village = std::make_unique<Location>();
    village->Id = "village_1";
    // The list takes ownership of the village in the next line. The Location itself doesn't move
    // in memory when its unique_ptr does, so this pointer stays valid for as long as the player
    // keeps the village.
    Location* raw = village.get();
    player.Locations.push_back(std::move(village));
    std::vector<std::string> changed;
    // The subscription is to the player's wallet, yet it has to report wood that lands in the
    // village's wallet. It is made after the gems were added, so "wood" must be the only entry.
    player.Wallet.OnChange.Subscribe([&](const std::string& id, float, float) { changed.push_back(id); });
    EXPECT_TRUE(dev::AddResource(player, "wood", 1000.0f));
    EXPECT_FLOAT_EQ(raw->Wallet.Get("wood"), 1000.0f);
    EXPECT_EQ(player.Wallet.CurrentLocation(), nullptr) << "left unlinked as it was";
    EXPECT_EQ(changed, std::vector<std::string>{"wood"});
}

TEST_F(CheatsTest, TheGameClockMovesForwardAnHourAtATime) {
    const std::int64_t before = SaveController::GetTimestamp();
    dev::ResetGameClock();
    const std::int64_t device = SaveController::GetTimestamp();
    EXPECT_NE(device, before) << "the fixture's fixed clock is gone: the device clock";
    EXPECT_EQ(dev::AdvanceGameClock(3600), 3600);
    // The device clock keeps running during the test, so the offset is compared with two seconds
    // of slack.
    EXPECT_NEAR(static_cast<double>(SaveController::GetTimestamp() - device), 3600.0, 2.0);
    // The return value is the total offset since the reset, not the size of the step: 3600 after
    // the first hour, 7200 after the second.
    EXPECT_EQ(dev::AdvanceGameClock(3600), 7200);
    EXPECT_NEAR(static_cast<double>(SaveController::GetTimestamp() - device), 7200.0, 2.0);
}

TEST_F(CheatsTest, SaveNowNeedsALoadedPlayer) {
    EXPECT_FALSE(dev::SaveNow());
    InstallAds(0.0f);
    GameSaveController();
    Step();
    Player* player = SaveController::Instance()->Player();
    ASSERT_NE(player, nullptr);
    // The seven gems exist only in memory until SaveNow runs. Finding them in the decoded store
    // shows that this save wrote the current player, and not merely that some save was there
    // already.
    player->Wallet.Add("gem", 7.0f);
    EXPECT_TRUE(dev::SaveNow());
    PlayerDecodeResult stored = DecodePlayer(*StoredText());
    ASSERT_TRUE(stored.Ok());
    EXPECT_FLOAT_EQ(stored.Player->Wallet.Get("gem"), 7.0f);
}

}  // namespace
}  // namespace cv::test
