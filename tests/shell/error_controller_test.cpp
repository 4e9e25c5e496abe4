// The error screen's reset: everything stored is wiped, the loaded player is replaced, and the
// start-up scene comes back half a second later without the curtain.
#include "shell/error_controller.h"

#include <gtest/gtest.h>

#include "shell/game_scenes.h"
#include "engine/device/device.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "localisation/table_files.h"
#include "shell/shell_button.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

class ErrorControllerTest : public ShellWorld {
  protected:
    // Leaves each test on the error screen with a loaded player who has progress and with three
    // keys in the store. The order matters: the player is written to the store before
    // GameSaveController runs, since that is where the controller gets the player from.
    void SetUp() override {
        ShellWorld::SetUp();
        // A player with progress, plus the other preferences the game keeps.
        Player saved;
        saved.Guid = "5b1b0c2e-2f44-4a8e-9d7c-3c8f0b8e1a11";
        saved.CurrentLocationId = "village_2";
        saved.Wallet.Add("gem", 250.0f);
        StoreSavedPlayer(saved);
        PrefsStore& prefs = PrefsStore::Shared();
        prefs.SetString("localizatorForceLanguage", "Russian");
        prefs.SetString("tutor_TutorialStepsMine", "done");
        ASSERT_TRUE(prefs.Save());

        SceneManager& scenes = SceneManager::Main();
        // The start-up scene is replaced by a recorder. It counts the stored keys at the moment of
        // loading, which shows that the wipe came before the scene and was not done by something
        // afterwards.
        scenes.Register("Initial", [this](Scene&) {
            ++initialLoads;
            storedKeysAtInitial =
                StoredKeyCount({"player", "localizatorForceLanguage", "tutor_TutorialStepsMine"});
        });
        scenes.Register("Error", [this](Scene& s) { controller = BuildErrorScene(s); });
        GameSaveController();
        ASSERT_NE(SaveController::Instance()->Player(), nullptr);
        // The id shows that the stored player was loaded and that no new one was made in its
        // place; otherwise the tests for replacing the player would prove nothing.
        ASSERT_EQ(SaveController::Instance()->Player()->Guid, "5b1b0c2e-2f44-4a8e-9d7c-3c8f0b8e1a11");
        scenes.LoadScene("Error");
        // Carries out the load now, so the scene builder has filled in the controller before the
        // next check.
        scenes.LoadPendingNow();
        ASSERT_NE(controller, nullptr);
    }

    ErrorController* controller = nullptr;
    int initialLoads = 0;
    // Starts at a count that three keys can never give, so a later 0 can only have been written by
    // the start-up recorder.
    std::size_t storedKeysAtInitial = 99;
};

TEST_F(ErrorControllerTest, ClearWipesTheStoreAndLoadsTheStartUpHalfASecondLater) {
    Step();
    controller->Clear();
    // Written to the file at once.
    EXPECT_EQ(StoredKeyCount({"player", "localizatorForceLanguage", "tutor_TutorialStepsMine"}), 0u);

    // Stops one frame short of the half second. The single step after it pins the load to the very
    // frame in which the wait ends, neither earlier nor later.
    StepFor(0.5 - Dt);
    EXPECT_EQ(initialLoads, 0);
    EXPECT_EQ(ActiveSceneName(), "Error");
    Step();
    EXPECT_EQ(initialLoads, 1);
    EXPECT_EQ(ActiveSceneName(), "Initial");
    EXPECT_EQ(storedKeysAtInitial, 0u) << "the store is empty when the start-up scene loads";
    EXPECT_EQ(SceneSwitcher::View(), nullptr) << "loaded directly, without the curtain";
}

// Wiping the store alone would not be enough: the save controller still holds a player in memory,
// and its next save would write the old progress back. After Clear, that player must be a new one.
TEST_F(ErrorControllerTest, TheNextSaveDoesNotBringTheWipedPlayerBack) {
    controller->Clear();
    StepFor(0.6);
    SaveController* save = SaveController::Instance();
    ASSERT_NE(save->Player(), nullptr);
    save->Save();

    const std::optional<std::string> stored = StoredText();
    ASSERT_TRUE(stored.has_value());
    PlayerDecodeResult decoded = DecodePlayer(*stored);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_NE(decoded.Player->Guid, "5b1b0c2e-2f44-4a8e-9d7c-3c8f0b8e1a11");
    // A GUID in its usual text form is 36 characters long, hyphens included, so the new player has
    // a full id of its own and not an empty one.
    EXPECT_EQ(decoded.Player->Guid.size(), 36u);
    EXPECT_EQ(decoded.Player->CurrentLocationId, "");
    EXPECT_FLOAT_EQ(decoded.Player->Wallet.Get("gem"), 0.0f);
    EXPECT_FLOAT_EQ(decoded.Player->Wallet.Get("shovel"), 10.0f) << "a new player's starting purse";
}

// The first wait would end at 0.5 s. At 0.3 + 0.4 = 0.7 s nothing has loaded, because the second
// press started a new wait that is only 0.4 s old. Another 0.15 s brings it to 0.55 s, and the
// count of exactly one shows that the first wait never fired.
TEST_F(ErrorControllerTest, PressingAgainRestartsTheWait) {
    controller->Clear();
    StepFor(0.3);
    controller->Clear();
    StepFor(0.4);
    EXPECT_EQ(initialLoads, 0) << "the first wait was cancelled";
    StepFor(0.15);
    EXPECT_EQ(initialLoads, 1);
}

// The screen has two steps: ClearButton only brings up the question, and ConfirmButton does the
// reset. KeepButton leads back to the first step, after which the whole path must still work.
TEST_F(ErrorControllerTest, TheScreensButtonAsksFirstNamingTheVillageAndThenClears) {
    Node* canvas = SceneManager::Main().Find("ErrorCanvas");
    Node* clear = canvas->Find("ClearButton");
    ASSERT_NE(clear, nullptr);
    Tap(clear);
    Step();
    EXPECT_EQ(initialLoads, 0) << "one tap never deletes";
    Node* confirm = canvas->Find("ConfirmButton");
    Node* keep = canvas->Find("KeepButton");
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(keep, nullptr);
    ASSERT_TRUE(confirm->ActiveInHierarchy());
    const std::string question = canvas->Find("Message")->GetComponent<Text>()->GetText();
    // The question shows the village's name if the loaded tables have one, and the bare id
    // otherwise. Choosing the expected text the same way lets the test pass with or without the
    // tables.
    const std::string village =
        Localizator::IsLocalizable("village_2") ? Localizator::Get("village_2") : std::string("village_2");
    EXPECT_NE(question.find(village), std::string::npos) << question;
    EXPECT_NE(question.find("language choice"), std::string::npos) << question;

    // Keeping the save goes back and changes nothing.
    Tap(keep);
    // Waits longer than the reset's half second, so a reset wrongly started by the first tap or by
    // Keep would have wiped the player by now.
    StepFor(0.6);
    EXPECT_TRUE(clear->ActiveInHierarchy());
    EXPECT_EQ(StoredKeyCount({"player"}), 1u);

    Tap(clear);
    Tap(confirm);
    // Once confirmed, the button is locked, so further taps cannot restart the wait.
    EXPECT_FALSE(confirm->GetComponent<ShellButton>()->Interactable()) << "one reset per visit";
    StepFor(0.5 + Dt);
    EXPECT_EQ(initialLoads, 1);
    // The wiped save is still among the backups.
    const std::vector<SaveBackup> backups = PrefsStore::Shared().Backups();
    // The wipe removes the "player" key but leaves the backups. The list is checked for being
    // empty first, because front() on an empty vector is undefined.
    ASSERT_FALSE(backups.empty());
    EXPECT_EQ(backups.front().Village, "village_2");
}

// The language choice goes with the rest, and the running game follows at once, not at the next
// start.
TEST_F(ErrorControllerTest, StartingOverPutsTheScreensBackIntoTheDevicesLanguageAtOnce) {
    // Pins the device language, so the heading expected at the end doesn't depend on the machine
    // that runs the test. The override is taken off again in the last line.
    Device::SetLanguageOverride("English");
    // Whatever the set-up read before (from the working folder), the shipped tables from here on.
    Localizator::Reset();
    UseLocalizationFolder(CAT_VILLAGE_SOURCE_DATA_DIR, {});
    Localizator::LocalizatorSetRussian();
    // The screen is built again so its labels follow the tables.
    SceneManager::Main().LoadScene("Error");
    SceneManager::Main().LoadPendingNow();
    // The canvas is looked up after the reload, since the nodes found before belong to the scene
    // that was replaced.
    Node* canvas = SceneManager::Main().Find("ErrorCanvas");
    Text* heading = canvas->Find("Heading")->GetComponent<Text>();
    const std::string russian = heading->GetText();
    EXPECT_EQ(russian, Localizator::Get("error_heading"));

    SceneManager::Main().FindObjectOfType<ErrorController>()->Clear();
    EXPECT_NE(Localizator::Language(), SystemLanguage::Russian);
    // This is the same Text object that showed Russian before, read with no frame in between.
    // Clear itself must switch the language and refresh the labels already on screen.
    EXPECT_EQ(heading->GetText(), "This village could not be opened");
    Device::SetLanguageOverride(std::nullopt);
}
}  // namespace
}  // namespace cv::test
