// The app-loop hooks: saves on focus loss and pause, the quit sequence, and the rule that the
// hooks never make a save controller of their own before start-up has.
#include "shell/game_hooks.h"

#include <gtest/gtest.h>

#include "shell/ads_controller.h"
#include "shell/analytics_controller.h"
#include "shell/dev_overlay.h"
#include "economy/timer_controller.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

class GameHooksTest : public ShellWorld {
  protected:
    // Reads the stamp from the stored text and not from the live player, so it changes only when
    // something was really written. The result has three meanings: -1 for nothing stored or an
    // unreadable save, 0 for a stored player without a stamp, and FixedClock for a save made under
    // the test clock.
    std::int64_t StoredSaveStamp() const {
        const auto text = StoredText();
        if (!text) return -1;
        PlayerDecodeResult decoded = DecodePlayer(*text);
        return decoded.Ok() ? decoded.Player->LastSaveTimestamp : -1;
    }
};

// Losing focus and pausing are the notices that save once a player is loaded, so they are the
// likeliest to create a controller by accident. No GameSaveController call comes first here, and
// the store has to stay empty.
TEST_F(GameHooksTest, BeforeStartUpTheHooksTouchNoSave) {
    GameHooks::BeforeScenes();
    GameHooks::AfterScenes(Dt);
    GameHooks::Focus(false);
    GameHooks::Pause(true);
    EXPECT_FALSE(StoredText().has_value()) << "no save controller was made by the hooks";
    EXPECT_FALSE(AdsController::IsInstanced());
    EXPECT_FALSE(AnalyticsController::IsInstanced());
}

struct NoticeCase {
    const char* name;
    // A plain function pointer, so the cases can only use lambdas without captures.
    void (*notice)();
};

// The fixture already derives from gtest's Test class, so the parameter support is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SaveNoticeTest : public GameHooksTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(SaveNoticeTest, TheNoticeSavesThePlayer) {
    GameSaveController();
    Step();
    // The stamp has to be 0 beforehand. That way the change to FixedClock can only come from the
    // notice, and not from the save made when the new player was created.
    ASSERT_EQ(StoredSaveStamp(), 0) << "the new player was stored without a save stamp";
    GetParam().notice();
    EXPECT_EQ(StoredSaveStamp(), FixedClock);
}

INSTANTIATE_TEST_SUITE_P(Notices, SaveNoticeTest,
                         ::testing::Values(NoticeCase{"FocusLost", [] { GameHooks::Focus(false); }},
                                           NoticeCase{"Paused", [] { GameHooks::Pause(true); }},
                                           NoticeCase{"Quit", [] { GameHooks::Quit(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameHooksTest, RegainingFocusOrResumingDoesNotSave) {
    GameSaveController();
    Step();
    GameHooks::Focus(true);
    GameHooks::Pause(false);
    EXPECT_EQ(StoredSaveStamp(), 0);
}

// Runs half-second frames up to 29 s, just before the save is due, and then on to 30.5 s, just
// past it. The stamp moves from 0 to FixedClock between the two checks with no hook called for it
// by name.
TEST_F(GameHooksTest, TheSaveControllerSavesEveryThirtySecondsThroughTheFrameHook) {
    GameSaveController();
    StepFor(29.0, 0.5f);
    EXPECT_EQ(StoredSaveStamp(), 0);
    StepFor(1.5, 0.5f);
    EXPECT_EQ(StoredSaveStamp(), FixedClock);
}

// Quitting has a fixed order: the scenes go first, while the save controller and its player still
// exist, and the controller goes last. Asking for the instances afterwards must give null and not
// build new ones in a closing game.
TEST_F(GameHooksTest, QuittingUnloadsTheScenesSavesLastAndMakesNothingNew) {
    bool screenSaved = false;
    SceneManager::Main().Register("Location", [&](Scene& s) {
        struct Screen : Component {
            bool* saved = nullptr;
            void OnDestroy() override {
                // The village screen saves when it goes; the save controller must still be there.
                SaveController* save = SaveController::Instance();
                *saved = save != nullptr && save->Player() != nullptr;
            }
        };
        // OnDestroy writes through this pointer to a local of the test. That is valid because Quit
        // destroys the scene before the test body ends.
        s.CreateNode("Screen")->AddComponent<Screen>()->saved = &screenSaved;
    });
    GameSaveController();
    SceneManager::Main().LoadScene("Location");
    // This frame carries out the pending load. Without a loaded scene there would be no Screen to
    // destroy, and the flag would stay false.
    Step();
    GameHooks::Quit();

    EXPECT_TRUE(screenSaved);
    EXPECT_TRUE(SingletonUtility::IsApplicationQuit);
    EXPECT_EQ(SceneManager::Main().ActiveScene(), nullptr);
    EXPECT_TRUE(SaveController::IsDestroyed());
    EXPECT_EQ(SaveController::Instance(), nullptr);
    EXPECT_EQ(AdsController::Instance(), nullptr);
    EXPECT_EQ(StoredSaveStamp(), FixedClock);
}

TEST_F(GameHooksTest, QuittingReleasesTheServiceBridgeWhileItsPartsAreAlive) {
    // Left to static destruction, the analytics controller would outlive the ads controller it
    // unsubscribes from and crash the process on its way out.
    GameSaveController();
    // Both controllers are shown to exist first, so finding none after Quit means that they were
    // released and not that they were never made.
    ASSERT_NE(AnalyticsController::Instance(), nullptr);
    ASSERT_NE(AdsController::Current(), nullptr);
    GameHooks::Quit();
    EXPECT_EQ(AnalyticsController::Current(), nullptr);
    EXPECT_EQ(AdsController::Current(), nullptr);
}

// The key arrives by two routes in one frame, through the hook and directly. Had both counted, the
// popup would have opened and closed again. After a step F1 counts once more and closes it.
TEST_F(GameHooksTest, F1ReachingTheOverlayTwiceInAFrameTogglesOnce) {
    DevOverlay* overlay = DevOverlay::Create();
    Step();
    GameHooks::Key("F1");
    overlay->HandleKey("F1");
    EXPECT_TRUE(overlay->IsPopupShown());
    Step();
    GameHooks::Key("F1");
    EXPECT_FALSE(overlay->IsPopupShown());
}

TEST_F(GameHooksTest, TimersRunEveryFrameCatchUpOnFocusAndStopOnQuit) {
    GameSaveController();
    Player* player = SaveController::Instance()->Player();
    ASSERT_NE(player, nullptr);
    // With the stamp equal to the clock, no time counts as spent away when the timer is created,
    // so it starts from zero.
    player->LastSaveTimestamp = FixedClock;
    auto shovel = std::make_shared<TimerInfo>();
    shovel->Id = "shovel";
    shovel->AutoCreate = true;
    shovel->IsRepeating = true;
    // Ten minutes is far beyond the 123 seconds reached below, so the repeating timer never wraps
    // during the test.
    shovel->Duration = 600.0f;
    Balance balance;
    balance.Timers.push_back(shovel);
    ASSERT_NE(TimerController::Create(balance), nullptr);
    Timer* timer = player->GetTimer("shovel", false);
    ASSERT_NE(timer, nullptr) << "the start-up made the auto-created timer";

    // Thirty frames of 0.1 s give 3 s on the timer. The save clock is fixed and doesn't move along
    // with them.
    for (int i = 0; i < 30; ++i) Step(0.1f);
    EXPECT_NEAR(timer->Time, 3.0f, 1e-3f);

    // Two minutes pass while the game is away; regaining focus credits them.
    SaveController::SetClock([] { return FixedClock + 3 + 120; });
    // The clock is set to 3 s for the frames already played plus 120 s away. The timer should then
    // read 123, not 126: the seconds that the frames have counted must not be credited a second
    // time.
    GameHooks::Focus(true);
    EXPECT_NEAR(timer->Time, 123.0f, 1.0f);

    GameHooks::Quit();
    EXPECT_EQ(TimerController::Instance(), nullptr);
}

}  // namespace
}  // namespace cv::test
