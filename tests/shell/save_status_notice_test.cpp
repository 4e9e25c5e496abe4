// Saves that fail during play: a calm notice with the reason stays on screen until a save
// succeeds again.
#include "shell/save_status_notice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "shell/game_scenes.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

class SaveStatusNoticeTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        balance = TwoVillages();
        GameStartOptions options;
        options.GameData = balance.get();
        RegisterGameScenes(SceneManager::Main(), options);
        SceneManager::Main().Register("Location", [this](Scene&) { ++locationLoads; });
        InstallAds(0.0f);
        SceneManager::Main().LoadScene("Initial");
        SceneManager::Main().LoadPendingNow();
        ASSERT_TRUE(StepUntil([&] { return locationLoads > 0; }, 3.0));
    }
    void TearDown() override {
        Unlock();
        ShellWorld::TearDown();
    }
    void Lock() {
        ASSERT_EQ(sqlite3_open((folder / PrefsStore::FileName).c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Unlock() {
        if (other == nullptr) return;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    }

    std::unique_ptr<Balance> balance;
    int locationLoads = 0;
    sqlite3* other = nullptr;
};

TEST_F(SaveStatusNoticeTest, ShowsWhileSavesFailAndGoesWithTheFirstThatSucceeds) {
    SaveStatusNotice* notice = SaveStatusNotice::Current();
    ASSERT_NE(notice, nullptr) << "made when the game opens";
    StepFor(1.0);
    EXPECT_FALSE(notice->IsShowing());

    Lock();
    StepFor(SaveController::SavePeriod);  // the repeating save runs, and fails
    ASSERT_TRUE(SaveController::Instance()->LastSaveFailed());
    Step();
    EXPECT_TRUE(notice->IsShowing());
    EXPECT_NE(notice->MessageText().find("another program is using your save"), std::string::npos)
        << notice->MessageText();
    EXPECT_NE(notice->MessageText().find("last save is safe"), std::string::npos);
    // It stays: a notice that went away by itself would say the progress is saved again.
    StepFor(10.0);
    EXPECT_TRUE(notice->IsShowing());

    Unlock();
    StepFor(SaveController::SavePeriod);
    Step();
    EXPECT_FALSE(SaveController::Instance()->LastSaveFailed());
    EXPECT_FALSE(notice->IsShowing());
}

}  // namespace
}  // namespace cv::test
