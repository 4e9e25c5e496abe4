// The save card, its question before starting over, the notice of saves that fail, and the error
// screen's question, rendered headless. The PNGs land in build/<dir>/screenshots/.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "localisation/table_files.h"
#include "screens/shell_screenshot_support.h"
#include "engine/ui/image.h"
#include "shell/game_scenes.h"
#include "shell/palette.h"
#include "shell/shape_graphic.h"
#include "shell/shell_ui.h"
#include "shell/save_error_card.h"
#include "shell/save_status_notice.h"

namespace cv::test {
namespace {

// A test prepares the save, opens the window and then the scene, and lets frames pass before it
// shoots. Drew then asks about the texts on the frames, so the wording is checked along with the
// picture.
class SaveScreensShot : public SceneShot {
  protected:
    void SetUp() override {
        SceneShot::SetUp();
        balance = TwoVillages();
        GameStartOptions options;
        options.GameData = balance.get();
        RegisterGameScenes(SceneManager::Main(), options);
        InstallAds(0.0f);
    }
    void Open(const char* scene) {
        SceneManager::Main().LoadScene(scene);
        SceneManager::Main().LoadPendingNow();
    }
    SaveErrorCard* Card() const { return SceneManager::Main().FindObjectOfType<SaveErrorCard>(); }
    // The player encoded here has no locations. The "level 4" that the card shows therefore comes
    // from the backup's record, not from the text.
    void StoreBackup() {
        Player p;
        p.Guid = "g-backup";
        p.CurrentLocationId = "village_2";
        PrefsStore& prefs = PrefsStore::Shared();
        prefs.AddBackupToNextSave(SaveBackup{0, 1'699'990'000, "village_2", 4, 0}, EncodePlayer(p));
        // Gives the store a changed value, so that the save below has something to write along
        // with the backup.
        prefs.SetString("touch", "x");
        ASSERT_TRUE(prefs.Save());
    }

    // Owned here because the scene options hold a plain pointer to it.
    std::unique_ptr<Balance> balance;
};

TEST_F(SaveScreensShot, TheCardForAnUnreadableSaveWithABackup) {
    UseLocalizationFolder(CAT_VILLAGE_SOURCE_DATA_DIR, {});
    StoreBackup();
    // Comes after the backup, whose own save needs a store in order. The text breaks off in the
    // middle, so it cannot be parsed.
    StoreSavedText("{\"Guid\": 12, broken");
    OpenWindow();
    Open("Initial");
    Frames(30);
    Shoot("save_card_unreadable");
    EXPECT_TRUE(Drew("We couldn't open your save"));
    EXPECT_TRUE(Drew("Restore the latest backup"));
    EXPECT_TRUE(Drew("Try again"));
    EXPECT_TRUE(Drew("Start over"));
    EXPECT_TRUE(Drew("Quit"));
    EXPECT_TRUE(Drew("level 4"));
    EXPECT_FALSE(Drew("Cat Village")) << "the title makes way for the card";

    // The first tap asks the question and does not start over yet, so the second picture shows the
    // same card with other texts.
    Tap(Card()->ButtonFor(SaveErrorCard::Action::StartOver));
    Frames(5);
    Shoot("save_card_confirm");
    EXPECT_TRUE(Drew("Start over?"));
    EXPECT_TRUE(Drew("Yes, start over"));
    EXPECT_TRUE(Drew("Keep my save"));
}

TEST_F(SaveScreensShot, TheCardInRussianForASaveInUse) {
    UseLocalizationFolder(CAT_VILLAGE_SOURCE_DATA_DIR, {});
    // Chosen before the scene opens, so the card is built with Russian texts from the start.
    Localizator::LocalizatorSetRussian();
    // Creates the database that the second connection locks. The lock has to come after this
    // write, or it would block it.
    StoreSavedText("{}");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / PrefsStore::FileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    OpenWindow();
    Open("Initial");
    Frames(30);
    Shoot("save_card_locked_ru");
    EXPECT_TRUE(Drew("Сохранение занято"));
    EXPECT_TRUE(Drew("Попробовать снова"));
    // Nothing in the fixture knows this connection, so the test ends the transaction and closes it
    // by itself.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(SaveScreensShot, TheNoticeOfSavesThatFail) {
    // Registered before the start-up runs, since the start-up goes on to this scene when the save
    // loads.
    SceneManager::Main().Register("Location", [](Scene& scene) {
        // A stand-in game screen: a meadow with a few buildings under the notice.
        Node* canvas = ui::MakeCanvas(scene, "Stand-in", 0);
        ShapeGraphic* meadow = ui::MakeShape(canvas, "Meadow", ShapeKind::VerticalGradient, Color::White());
        meadow->SetGradient(palette::Leaf, palette::Moss);
        // The remainder picks the column and the quotient the row. House 0 stands at 0.3, 0.3 with
        // the sawmill icon, house 3 at 0.7, 0.5 with the house icon.
        for (int i = 0; i < 4; ++i) {
            Image* house = ui::MakeIcon(canvas, "House", i % 2 ? "house" : "sawmill");
            ui::Place(house->GetRectTransform(), {0.3f + 0.4f * static_cast<float>(i % 2), 0.3f + 0.2f * static_cast<float>(i / 2)},
                      {0.0f, 0.0f}, {260.0f, 260.0f});
        }
    });
    OpenWindow();
    Open("Initial");
    // Lets the start-up finish before the file is locked. A lock taken earlier would bring up the
    // save card instead of the game.
    FastForward(2.0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / PrefsStore::FileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // One second more than the period between saves, so a repeating save is sure to fall due while
    // the lock is held.
    FastForward(SaveController::SavePeriod + 1.0);
    Frames(2);
    Shoot("save_notice_locked");
    EXPECT_TRUE(Drew("Not saving"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// Opens the error scene directly, with no error behind it. The clear button has to ask first, in
// the same words as the save card.
TEST_F(SaveScreensShot, TheErrorScreensQuestion) {
    OpenWindow();
    Open("Error");
    Frames(5);
    Shoot("error_screen_choice");
    Tap(SceneManager::Main().Find("ErrorCanvas")->Find("ClearButton"));
    Frames(5);
    Shoot("error_screen_confirm");
    EXPECT_TRUE(Drew("Start over?"));
    EXPECT_TRUE(Drew("Keep my save"));
}

}  // namespace
}  // namespace cv::test
