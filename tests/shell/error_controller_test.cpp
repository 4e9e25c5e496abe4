// The error screen's reset: everything stored is wiped, the loaded player is replaced, and the
// start-up scene comes back half a second later without the curtain.
#include "shell/error_controller.h"

#include <gtest/gtest.h>

#include "shell/game_scenes.h"
#include "shell/shell_button.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

class ErrorControllerTest : public ShellWorld {
  protected:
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
        scenes.Register("Initial", [this](Scene&) {
            ++initialLoads;
            storedKeysAtInitial =
                StoredKeyCount({"player", "localizatorForceLanguage", "tutor_TutorialStepsMine"});
        });
        scenes.Register("Error", [this](Scene& s) { controller = BuildErrorScene(s); });
        GameSaveController();
        ASSERT_NE(SaveController::Instance()->Player(), nullptr);
        ASSERT_EQ(SaveController::Instance()->Player()->Guid, "5b1b0c2e-2f44-4a8e-9d7c-3c8f0b8e1a11");
        scenes.LoadScene("Error");
        scenes.LoadPendingNow();
        ASSERT_NE(controller, nullptr);
    }

    ErrorController* controller = nullptr;
    int initialLoads = 0;
    std::size_t storedKeysAtInitial = 99;
};

TEST_F(ErrorControllerTest, ClearWipesTheStoreAndLoadsTheStartUpHalfASecondLater) {
    Step();
    controller->Clear();
    // Written to the file at once.
    EXPECT_EQ(StoredKeyCount({"player", "localizatorForceLanguage", "tutor_TutorialStepsMine"}), 0u);

    StepFor(0.5 - Dt);
    EXPECT_EQ(initialLoads, 0);
    EXPECT_EQ(ActiveSceneName(), "Error");
    Step();
    EXPECT_EQ(initialLoads, 1);
    EXPECT_EQ(ActiveSceneName(), "Initial");
    EXPECT_EQ(storedKeysAtInitial, 0u) << "the store is empty when the start-up scene loads";
    EXPECT_EQ(SceneSwitcher::View(), nullptr) << "loaded directly, without the curtain";
}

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
    EXPECT_EQ(decoded.Player->Guid.size(), 36u);
    EXPECT_EQ(decoded.Player->CurrentLocationId, "");
    EXPECT_FLOAT_EQ(decoded.Player->Wallet.Get("gem"), 0.0f);
    EXPECT_FLOAT_EQ(decoded.Player->Wallet.Get("shovel"), 10.0f) << "a new player's starting purse";
}

TEST_F(ErrorControllerTest, PressingAgainRestartsTheWait) {
    controller->Clear();
    StepFor(0.3);
    controller->Clear();
    StepFor(0.4);
    EXPECT_EQ(initialLoads, 0) << "the first wait was cancelled";
    StepFor(0.15);
    EXPECT_EQ(initialLoads, 1);
}

TEST_F(ErrorControllerTest, TheScreensButtonClears) {
    Node* button = SceneManager::Main().Find("ErrorCanvas")->Find("ClearButton");
    ASSERT_NE(button, nullptr);
    ShellButton* shellButton = button->GetComponent<ShellButton>();
    ASSERT_NE(shellButton, nullptr);
    Tap(button);
    EXPECT_FALSE(shellButton->Interactable()) << "one reset per visit";
    StepFor(0.5 + Dt);
    EXPECT_EQ(initialLoads, 1);
}

}  // namespace
}  // namespace cv::test
