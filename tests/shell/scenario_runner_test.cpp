// Playing scenario scripts against a small screen built here: a counting button, labels, a
// locked button, nodes that are inactive, faded out, late or off screen, pads that record holds
// and drags, and a world object under a camera. Scripts go through the real input system.
#include "shell/scenario/scenario_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/format.h"
#include "engine/camera/camera.h"
#include "engine/input/event_handlers.h"
#include "engine/input/world_collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "shell/game_scenes.h"
#include "shell/scenario/scenario_script.h"
#include "shell/shell_button.h"
#include "shell/shell_ui.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

using scenario::RunnerSettings;
using scenario::ScenarioRunner;

// For tests that build a runner themselves. The name is what a failure message starts with, as in
// "script run.scenario:2:".
RunnerSettings Named(const char* file) {
    RunnerSettings settings;
    settings.FileName = file;
    return settings;
}

// Counts clicks on a world object and shows them on a label.
class WellClicks : public Component, public IPointerClickHandler {
  public:
    // Has to be set before the first click, which writes to it without a check. Build does so
    // right after adding the component.
    Text* label = nullptr;
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { label->SetText(Format("Well: {0}", ++clicks)); }
};

// The frames a press began and ended on.
class HoldPad : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    // Each press overwrites both frames, so their difference is the length of the latest press. A
    // tap gives 1.
    std::uint64_t downFrame = 0;
    std::uint64_t upFrame = 0;
    void OnPointerDown(PointerEventData&) override { downFrame = Time::frameCount; }
    void OnPointerUp(PointerEventData&) override { upFrame = Time::frameCount; }
};

// How far a drag went, in screen points, and in how many moves.
class DragPad : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    // Counts the moves between the start and the end of the drag, which shows that the pointer
    // went in steps and did not jump.
    int moves = 0;
    bool ended = false;
    // Filled in when the drag ends, and measured from where the press began. It therefore includes
    // the stretch before the press counted as a drag.
    Vec2 travelled;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override { ++moves; }
    void OnEndDrag(PointerEventData& e) override {
        ended = true;
        travelled = e.Position - e.PressPosition;
    }
};

// Scripts find nodes by name, so the names in Build are part of the tests: renaming one breaks
// scripts and expected messages. This world loads no player by itself, and the failures that speak
// of a missing player depend on that.
class ScenarioRunnerTest : public ShellWorld {
  protected:
    // Build runs inside LoadPendingNow, so the pointers below are filled when a test begins. The
    // one-second delays in Build start from here too.
    void SetUp() override {
        ShellWorld::SetUp();
        SceneManager::Main().Register("Test", [this](Scene& scene) { Build(scene); });
        SceneManager::Main().LoadScene("Test");
        SceneManager::Main().LoadPendingNow();
    }

    // Positions are in units of the 1080 x 1920 reference canvas, while the window is half that
    // size. The nodes are spread out so that a press on the centre of one does not land on
    // another.
    void Build(Scene& scene) {
        Node* canvas = ui::MakeCanvas(scene, "Canvas");
        counter = ui::MakeLabel(canvas, "Counter", "Taps: 0", 40.0f, Color{0, 0, 0, 1});
        ui::Place(counter->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -100.0f}, {600.0f, 80.0f});
        ShellButton* count = MakeShellButton(canvas, "Count", "Count", {0.5f, 1.0f}, {0.0f, -250.0f},
                                             {400.0f, 120.0f}, Color{0.3f, 0.6f, 0.3f, 1});
        // Counts in the fixture and writes the label as well, so a test can check the taps from
        // the script and from C++.
        count->OnClick.Subscribe([this] { counter->SetText(Format("Taps: {0}", ++taps)); });
        ShellButton* locked = MakeShellButton(canvas, "Locked", "Locked", {0.5f, 1.0f}, {0.0f, -400.0f},
                                              {400.0f, 120.0f}, Color{0.6f, 0.6f, 0.6f, 1});
        locked->SetInteractable(false);

        // Two rows with a button of the same name: a path picks one.
        RectTransform* rows = ui::MakeFixed(canvas, "Rows", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 300.0f});
        // The fourth character of the name tells the rows apart: Row1 goes 250 units to the left
        // of the middle, Row2 250 to the right.
        for (const char* row : {"Row1", "Row2"}) {
            RectTransform* r = ui::MakeFixed(rows->node(), row, {0.5f, 0.5f},
                                             {row[3] == '1' ? -250.0f : 250.0f, 0.0f}, {450.0f, 250.0f});
            // An extra level between the row and its button. Scripts write Rows/Row2/Plus without
            // it, so a path has to match across nodes it does not mention.
            RectTransform* holder = ui::MakeFixed(r->node(), "Holder", {0.5f, 0.5f}, {0, 0}, {400.0f, 200.0f});
            ShellButton* plus = MakeShellButton(holder->node(), "Plus", "+", {0.5f, 0.5f}, {0, 0},
                                                {200.0f, 120.0f}, Color{0.8f, 0.6f, 0.2f, 1});
            // A copy as a string, held by the lambda, so each button reports its own row after the
            // loop has moved on.
            const std::string name = row;
            plus->OnClick.Subscribe([this, name] { counter->SetText("Plus of " + name); });
        }

        // Hidden by being inactive, while Ghost below is active and hidden by its alpha of 0. The
        // two give different reasons in a failure message.
        ui::MakeFixed(canvas, "Secret", {0.5f, 0.5f}, {0.0f, 300.0f}, {200.0f, 100.0f})->node()->SetActive(false);
        RectTransform* ghost = ui::MakeFixed(canvas, "Ghost", {0.5f, 0.5f}, {0.0f, 420.0f}, {200.0f, 100.0f});
        ghost->node()->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
        // Active and drawn at full strength, but 3000 units to the right of the middle, far
        // outside the window.
        MakeShellButton(canvas, "Far", "Far", {0.5f, 0.5f}, {3000.0f, 0.0f}, {200.0f, 100.0f}, Color{1, 0, 0, 1});

        Node* late = MakeShellButton(canvas, "Late", "Late", {0.5f, 0.0f}, {-300.0f, 200.0f}, {250.0f, 120.0f},
                                     Color{0.2f, 0.4f, 0.8f, 1})
                         ->node();
        // Starts inactive and comes up after one second of game time, so a command for it has to
        // wait. Leaving does the reverse.
        late->SetActive(false);
        Scheduler::Main().Delay(nullptr, 1.0f, [late] { late->SetActive(true); });
        Node* leaving = ui::MakeFixed(canvas, "Leaving", {0.5f, 0.0f}, {300.0f, 200.0f}, {250.0f, 120.0f})->node();
        Scheduler::Main().Delay(nullptr, 1.0f, [leaving] { leaving->SetActive(false); });
        // Nothing turns this node on, so a command waiting for it runs out of time.
        ui::MakeFixed(canvas, "VeryLate", {0.5f, 0.0f}, {0.0f, 400.0f}, {100.0f, 100.0f})->node()->SetActive(false);

        RectTransform* holdPad = ui::MakeFixed(canvas, "HoldPad", {0.0f, 0.0f}, {200.0f, 700.0f}, {300.0f, 300.0f});
        // The pad's node has no graphic of its own. This box gives the pointer something to hit,
        // and the press reaches the component on the parent.
        ui::MakeShape(holdPad->node(), "Face", ShapeKind::Box, Color{0.9f, 0.9f, 0.7f, 1});
        hold = holdPad->node()->AddComponent<HoldPad>();
        RectTransform* dragPad = ui::MakeFixed(canvas, "DragPad", {1.0f, 0.0f}, {-200.0f, 700.0f}, {300.0f, 300.0f});
        ui::MakeShape(dragPad->node(), "Face", ShapeKind::Box, Color{0.7f, 0.9f, 0.9f, 1});
        drag = dragPad->node()->AddComponent<DragPad>();

        // The world: a camera (20 units high) and a well with a tap area away from the UI.
        scene.CreateNode("Camera")->AddComponent<Camera>()->SetOrthographicSize(10.0f);
        Node* well = scene.CreateNode("Well");
        // The camera shows 10 units above and below the middle, and 960 pixels over 20 units make
        // 48 pixels a unit. The well's centre is 1.5 units, or 72 pixels, above the lower edge,
        // and passes between Late and Leaving.
        well->SetLocalPosition({0.0f, -8.5f, 0.0f});
        well->AddComponent<WorldCollider>()->SetSize({1.5f, 1.5f});
        wellClicks = well->AddComponent<WellClicks>();
        wellClicks->label = ui::MakeLabel(canvas, "WellLabel", "Well: 0", 40.0f, Color{0, 0, 0, 1});
        ui::Place(wellClicks->label->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -550.0f}, {600.0f, 80.0f});
        // A bare node with neither a rectangle nor a collider, for the tap that finds nothing to
        // press.
        scene.CreateNode("Rock");
        // The tags split the visible text "15 wood", so it can be matched both as written and as
        // shown.
        Text* price = ui::MakeLabel(canvas, "Price", "<color=#C0392B><b>15</b></color> wood", 40.0f, Color{0, 0, 0, 1});
        ui::Place(price->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -650.0f}, {600.0f, 80.0f});
    }

    // Plays a script to its end; the runner says how it went.
    std::unique_ptr<ScenarioRunner> Play(const std::string& text, RunnerSettings settings = {}) {
        scenario::Script script = scenario::ParseScript(text);
        // The message is put together on failure alone, so the first error is not asked for when
        // the script has none.
        EXPECT_TRUE(script.Ok()) << script.Errors[0].Message;
        // Replaces whatever name the settings came with, so failures of scripts played here begin
        // with "script test.scenario:".
        settings.FileName = "test.scenario";
        auto runner = std::make_unique<ScenarioRunner>(std::move(script), std::move(settings));
        runner->Start();
        // Stops after 60 seconds of game time, so a script that hangs fails the test and does not
        // block the run.
        const bool ended = StepUntil([&] { return runner->Finished(); }, 60.0);
        EXPECT_TRUE(ended) << "the script did not end";
        return runner;
    }

    // This and the component pointers below belong to the scene's nodes and are good while the
    // "Test" scene is loaded.
    Text* counter = nullptr;
    int taps = 0;
    HoldPad* hold = nullptr;
    DragPad* drag = nullptr;
    WellClicks* wellClicks = nullptr;
};

// Goes through the commands that need no game, on one screen. Nobody does not exist at all, and
// still counts as hidden.
TEST_F(ScenarioRunnerTest, ATapPressesTheNamedButtonOnceAndTheExpectationsHold) {
    const auto runner = Play(
        "# the counting button\n"
        "tap Count\n"
        "expect text Counter \"Taps: 1\"\n"
        "expect text Count \"Count\"\n"
        "expect visible Count\n"
        "expect interactable Count\n"
        "expect disabled Locked\n"
        "expect hidden Secret\n"
        "expect hidden Ghost\n"
        "expect hidden Nobody\n"
        "tap Rows/Row2/Plus\n"
        "expect text Counter \"Plus of Row2\"\n"
        "tap Well\n"
        "expect text WellLabel \"Well: 1\"\n"
        "expect scene Test\n"
        "# a text matches as written or as shown without its tags\n"
        "expect text Price \"15 wood\"\n"
        "expect text Price \"<b>15</b>\"\n");
    EXPECT_TRUE(runner->Passed()) << runner->Failure();
    EXPECT_EQ(runner->ExitCode(), 0);
    // Three taps and thirteen expectations make 16: commands that act count as held too, comment
    // lines do not.
    EXPECT_EQ(runner->Held(), 16);
    // The Plus button changes the same label but not this count, so it stays at the one tap on
    // Count.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(wellClicks->clicks, 1);
}

// Late is still inactive when the script starts. The tap has to be tried again until the node is
// there, and not fail on the first frame.
TEST_F(ScenarioRunnerTest, CommandsWaitForANodeToAppearOrGo) {
    const auto runner = Play("tap Late\nexpect hidden Leaving\n");
    EXPECT_TRUE(runner->Passed()) << runner->Failure();
}

// The pad is pressed twice in the same scene, and its frames are read after each script. The game
// steps at 60 frames a second here, so a hold of 1 second lasts 60 frames.
TEST_F(ScenarioRunnerTest, ATapReleasesOnTheNextFrameAndAHoldAfterItsSecondsOfFrames) {
    ASSERT_TRUE(Play("tap HoldPad\n")->Passed());
    EXPECT_EQ(hold->upFrame - hold->downFrame, 1u);
    ASSERT_TRUE(Play("hold HoldPad 1\n")->Passed());
    EXPECT_EQ(hold->upFrame - hold->downFrame, 60u);
}

// 540 over 1080 is 0.5, so 100 to the right becomes 50 screen points. The -300 goes up in a
// script, and screen points count upwards, so it becomes +150.
TEST_F(ScenarioRunnerTest, DragMovesByReferenceCanvasPixelsInSteps) {
    // The 540 x 960 window shows the 1080 x 1920 canvas at half size; y runs down in scripts.
    const auto runner = Play("drag DragPad 100,-300\n");
    ASSERT_TRUE(runner->Passed()) << runner->Failure();
    ASSERT_TRUE(drag->ended);
    EXPECT_NEAR(drag->travelled.x, 50.0f, 0.01f);
    EXPECT_NEAR(drag->travelled.y, 150.0f, 0.01f);
    // A lower bound and not an exact number, so the size of the steps may change.
    EXPECT_GE(drag->moves, 10);
}

// Stepped by hand, as Play would run to the end. At 1.4 seconds the wait is still on; at 1.6 it
// has passed its 1.5.
TEST_F(ScenarioRunnerTest, WaitPassesItsSecondsOfFrames) {
    scenario::Script script = scenario::ParseScript("wait 1.5\n");
    ScenarioRunner runner(std::move(script), {});
    runner.Start();
    StepFor(1.4);
    EXPECT_FALSE(runner.Finished());
    StepFor(0.2);
    EXPECT_TRUE(runner.Passed()) << runner.Failure();
}

struct FailingCase {
    const char* Name;
    const char* Script;
    const char* Failure;
};

// Uses the screen of the base fixture, so the rows below may name its nodes.
class ScenarioRunnerFailureTest : public ScenarioRunnerTest, public ::testing::WithParamInterface<FailingCase> {};

// The tap comes first, the comment second and the case third; comment lines count for the number.
// A second tap on the last line would raise the count to 2 if the script went on.
TEST_P(ScenarioRunnerFailureTest, TheFirstLineThatDoesNotHoldIsReportedWithWhatWasFound) {
    const auto runner = Play(std::string("tap Count\n# then\n") + GetParam().Script + "\ntap Count\n");
    EXPECT_FALSE(runner->Passed());
    EXPECT_EQ(runner->ExitCode(), 1);
    EXPECT_EQ(runner->Failure(), std::string("script test.scenario:3: ") + GetParam().Script + ": " + GetParam().Failure);
    EXPECT_EQ(taps, 1) << "nothing after the failing line runs";
}

// OffScreen's place can be worked out: the middle of the window is 270,480, and 3000 canvas units
// at half size are 1500 pixels, which gives 1770,480. The rows for nodes that are not there or not
// visible take their full waiting time before they fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioRunnerFailureTest,
    ::testing::Values(
        FailingCase{"WrongText", "expect text Counter \"Taps: 2\"", "\"Counter\" shows \"Taps: 1\""},
        FailingCase{"TagsAreNotShown", "expect text Price \"<b>15 wood\"", "\"Price\" shows \"15 wood\""},
        FailingCase{"NoText", "expect text HoldPad \"x\"", "\"HoldPad\" has no text: Canvas/HoldPad"},
        FailingCase{"Inactive", "expect visible Secret", "nothing visible matches \"Secret\": Canvas/Secret is inactive"},
        FailingCase{"FadedOut", "expect visible Ghost",
                    "nothing visible matches \"Ghost\": Canvas/Ghost is faded out (alpha 0)"},
        FailingCase{"TooLate", "expect visible VeryLate",
                    "nothing visible matches \"VeryLate\": Canvas/VeryLate is inactive"},
        FailingCase{"NoSuchNode", "tap Nobody", "there is no node named \"Nobody\""},
        FailingCase{"NoSuchPath", "tap Rows/Row3/Plus", "nothing matches the path \"Rows/Row3/Plus\""},
        FailingCase{"Visible", "expect hidden Count", "\"Count\" is visible: Canvas/Count"},
        FailingCase{"Locked", "expect interactable Locked", "\"Locked\" is not interactable"},
        FailingCase{"Unlocked", "expect disabled Count", "\"Count\" is interactable"},
        FailingCase{"NoButton", "expect interactable Counter", "\"Counter\" has no button: Canvas/Counter"},
        FailingCase{"OtherScene", "expect scene Location", "the active scene is \"Test\""},
        FailingCase{"OffScreen", "tap Far", "Canvas/Far is off screen: its centre is at window pixel 1770,480 of 540x960"},
        FailingCase{"NothingToPress", "tap Rock", "Rock has neither a UI rectangle nor a WorldCollider to press"},
        FailingCase{"GiveWithoutGame", "give gold 5",
                    "no player is loaded (the game loads one when it starts from \"Initial\")"},
        FailingCase{"WalletWithoutGame", "expect wallet gold >= 0",
                    "no player is loaded (the game loads one when it starts from \"Initial\")"},
        FailingCase{"AwayWithoutGame", "away 60",
                    "the game could not be saved first (no player is loaded, or the save failed)"},
        FailingCase{"ScreenshotWithoutWindow", "screenshot shot.png",
                    "this run draws no frames to take a screenshot of"}),
    [](const ::testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.Name); });

// The controller is fetched first because it brings the player that give needs. 25 and 0.5 make
// 25.5, which a float holds exactly, so the comparison with == is sound. The last line fails on
// purpose, to show the amount in the message.
TEST_F(ScenarioRunnerTest, GiveAddsToThePurseThatExpectWalletReads) {
    ASSERT_NE(GameSaveController(), nullptr);
    const auto runner = Play(
        "give gold 25\n"
        "give gold 0.5\n"
        "expect wallet gold >= 25.5\n"
        "expect wallet gold == 25.5\n"
        "expect wallet gold <= 25\n");
    EXPECT_EQ(runner->Failure(), "script test.scenario:5: expect wallet gold <= 25: gold is 25.5, not <= 25");
    EXPECT_FLOAT_EQ(SaveController::Instance()->Player()->Wallet.Get("gold"), 25.5f);
}

// The player is loaded but has entered no village. Gold would have a place to go, as the test
// above shows; wood belongs to a village.
TEST_F(ScenarioRunnerTest, AVillageResourceNeedsAVillageToGoTo) {
    ASSERT_NE(GameSaveController(), nullptr);
    const auto runner = Play("give wood 5\n");
    EXPECT_EQ(runner->Failure(),
              "script test.scenario:1: give wood 5: \"wood\" goes to a village's purse, and the player has entered no "
              "village");
}

// The limit covers the script as a whole. Neither wait reaches 1 second alone, but together they
// need 1.4, so the time runs out during the second.
TEST_F(ScenarioRunnerTest, AScriptPastItsTimeLimitFailsOnTheLineItIsAt) {
    RunnerSettings settings;
    settings.TimeLimit = 1.0;
    const auto runner = Play("wait 0.5\nwait 0.9\n", settings);
    EXPECT_EQ(runner->Failure(), "script test.scenario:2: wait 0.9: the script ran past its limit of 1 s of game time");
}

TEST_F(ScenarioRunnerTest, StoppingTheGameFailsTheLineThatWasRunning) {
    ScenarioRunner runner(scenario::ParseScript("tap Count\nwait 5\n"), Named("run.scenario"));
    int finishedCalls = 0;
    // Set before Start, so that it is in place however soon the script ends.
    runner.OnFinished = [&] { ++finishedCalls; };
    runner.Start();
    StepFor(1.0);
    runner.Abort("the game was closed before this line finished");
    EXPECT_EQ(runner.Failure(), "script run.scenario:2: wait 5: the game was closed before this line finished");
    EXPECT_EQ(finishedCalls, 1);
    // More frames after the end must not report it a second time.
    StepFor(0.5);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(ScenarioRunnerTest, AnInteractableProbeFromTheAppAnswersForItsButtons) {
    RunnerSettings settings;
    settings.Probes.push_back([](const Node& node) -> std::optional<bool> {
        if (node.Name() != "HoldPad") return std::nullopt;
        return false;
    });
    const auto runner = Play("expect interactable Count\nexpect interactable HoldPad\n", settings);
    EXPECT_EQ(runner->Failure(), "script test.scenario:2: expect interactable HoldPad: \"HoldPad\" is not interactable");
}

// `away` with the real start-up scene in front of a stand-in village screen that records the
// game clock's offset when it opens and when it goes.
class VisitRecorder : public Component {
  public:
    // Both lists belong to the fixture. They are set right after the component is added, which has
    // to happen before Start runs and writes to them.
    std::vector<std::int64_t>* arrivals = nullptr;
    std::vector<std::int64_t>* leaves = nullptr;

  protected:
    // Start runs when the village opens and OnDestroy when it goes, so the two lists show on which
    // side of the clock's move each visit began and ended.
    void Start() override { arrivals->push_back(dev::GameClockOffset()); }
    void OnDestroy() override { leaves->push_back(dev::GameClockOffset()); }
};

class ScenarioAwayTest : public ShellWorld {
  protected:
    // Opens the start-up but does not wait for the village; the script's first line does that.
    void SetUp() override {
        ShellWorld::SetUp();
        balance = TwoVillages();
        GameStartOptions options;
        options.GameData = balance.get();
        RegisterGameScenes(SceneManager::Main(), options);
        // Runs on each opening of the village, so a second visit gets a recorder of its own and
        // adds to the same lists.
        SceneManager::Main().Register("Location", [this](Scene& scene) {
            auto* recorder = scene.CreateNode("Village")->AddComponent<VisitRecorder>();
            recorder->arrivals = &arrivals;
            recorder->leaves = &leaves;
        });
        InstallAds(0.0f);
        SceneManager::Main().LoadScene("Initial");
        SceneManager::Main().LoadPendingNow();
    }

    std::unique_ptr<Balance> balance;
    std::vector<std::int64_t> arrivals;
    std::vector<std::int64_t> leaves;
};

// The purse is checked again after the return, when the player has come back through the start-up.
// The 7 gold then have to come from the save made before leaving.
TEST_F(ScenarioAwayTest, AwaySavesLeavesMovesTheClockAndComesBackThroughTheStartUp) {
    ScenarioRunner runner(scenario::ParseScript("expect scene Location\n"
                                                "give gold 7\n"
                                                "away 3600\n"
                                                "expect scene Location\n"
                                                "expect wallet gold == 7\n"),
                          Named("away.scenario"));
    runner.Start();
    ASSERT_TRUE(StepUntil([&] { return runner.Finished(); }, 60.0));
    EXPECT_TRUE(runner.Passed()) << runner.Failure();

    // The screen left on the old clock and opened again an hour later.
    EXPECT_EQ(leaves, (std::vector<std::int64_t>{0}));
    // The first visit opened at offset 0, the second at 3600. Together with the 0 on leaving, this
    // shows that the clock moved after the old screen was gone and before the new one opened.
    EXPECT_EQ(arrivals, (std::vector<std::int64_t>{0, 3600}));
    EXPECT_EQ(dev::GameClockOffset(), 3600);
    const std::optional<std::string> saved = StoredText();
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("gold"), std::string::npos) << "the purse was saved before leaving";
}

// A start-up that never opens the game: `away` gives up after its limit.
class ScenarioStuckStartTest : public ShellWorld {
  protected:
    // Both scenes are bare nodes, and this "Initial" loads nothing further, so the return cannot
    // succeed. The save controller is fetched because away saves first and would fail earlier
    // without a player.
    void SetUp() override {
        ShellWorld::SetUp();
        SceneManager::Main().Register("Initial", [](Scene& scene) { scene.CreateNode("Startup"); });
        SceneManager::Main().Register("Location", [](Scene& scene) { scene.CreateNode("Village"); });
        ASSERT_NE(GameSaveController(), nullptr);
        SceneManager::Main().LoadScene("Location");
        SceneManager::Main().LoadPendingNow();
    }
};

// The limit is set to 3 seconds to keep the wait short. The message names the scene in which the
// game got stuck.
TEST_F(ScenarioStuckStartTest, AGameThatDoesNotComeBackFailsTheAwayLine) {
    RunnerSettings settings = Named("away.scenario");
    settings.ReturnLimit = 3.0;
    ScenarioRunner runner(scenario::ParseScript("expect scene Location\naway 60\nexpect scene Location\n"), settings);
    runner.Start();
    ASSERT_TRUE(StepUntil([&] { return runner.Finished(); }, 60.0));
    EXPECT_EQ(runner.Failure(),
              "script away.scenario:2: away 60: the game did not come back within 3 s: the active scene is \"Initial\"");
    // The clock was moved before the return was waited for, and it stays moved when the line
    // fails.
    EXPECT_EQ(dev::GameClockOffset(), 60);
}

}  // namespace
}  // namespace cv::test
