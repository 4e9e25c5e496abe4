// The web version's save folder: write-backs to the browser's storage run one at a time and
// coalesce, the preferences store asks for one per commit and keeps a rollback journal there,
// and the data folder is the page's. The page is simulated: its write-back is a recorded call.
#include "persistence/browser_storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "common/log.h"
#include "persistence/data_directory.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"

namespace cv {
namespace {

class WriteBackQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    std::vector<std::uint32_t> started;
    WriteBackQueue queue{[this](std::uint32_t number) { started.push_back(number); }};
};

TEST_F(WriteBackQueueTest, RequestsDuringAWriteBackMakeExactlyOneMoreAfterIt) {
    EXPECT_EQ(queue.Request(), 1u);
    EXPECT_EQ(started, (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(queue.Running());
    // Three saves while the first write-back runs: one more write-back carries them all.
    EXPECT_EQ(queue.Request(), 2u);
    EXPECT_EQ(queue.Request(), 2u);
    EXPECT_EQ(queue.Request(), 2u);
    EXPECT_EQ(started, (std::vector<std::uint32_t>{1})) << "never two at once";
    queue.Finished(1, true, "");
    EXPECT_EQ(started, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(queue.Running());
    queue.Finished(2, true, "");
    EXPECT_FALSE(queue.Running()) << "nothing was asked for during the second";
    EXPECT_EQ(started, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(queue.Request(), 3u);
    EXPECT_EQ(started, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(WriteBackQueueTest, AFailureIsLoggedAndTheNextSaveTriesAgain) {
    queue.Request();
    queue.Finished(1, false, "QuotaExceededError");
    EXPECT_FALSE(queue.Running()) << "no retry on its own";
    EXPECT_TRUE(queue.Failing());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "QuotaExceededError"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "writes it again with the next save"));
    EXPECT_EQ(started.size(), 1u);

    EXPECT_EQ(queue.Request(), 2u);
    queue.Request();  // asked for while the retry runs: runs after it, failed or not
    queue.Finished(2, false, "again");
    EXPECT_EQ(started, (std::vector<std::uint32_t>{1, 2, 3}));
    queue.Finished(3, true, "");
    EXPECT_FALSE(queue.Failing());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "in the browser's storage again"));
}

TEST_F(WriteBackQueueTest, AnEndThatIsNotTheRunningOnesChangesNothing) {
    queue.Finished(1, true, "");  // nothing runs yet
    queue.Request();
    queue.Request();              // 2 waits for 1
    queue.Finished(2, false, "stale");
    EXPECT_TRUE(queue.Running());
    EXPECT_FALSE(queue.Failing());
    EXPECT_EQ(started, (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "not the one running"));
    queue.Finished(1, true, "");
    EXPECT_EQ(started, (std::vector<std::uint32_t>{1, 2}));
}

// A page whose save folder is a test folder; its write-backs are recorded and end at once.
class SimulatedPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        browser_storage::SimulateForTesting(folder.Path(), [this](std::uint32_t number) { writeBacks.push_back(number); });
    }
    void TearDown() override { browser_storage::SimulateForTesting({}, nullptr); }

    void EndWriteBacks() {
        while (browser_storage::Queue().Running()) browser_storage::Queue().Finished(browser_storage::Queue().Started(), true, "");
    }
    std::string JournalMode() const {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return mode;
    }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }

    test::TestFolder folder;
    std::vector<std::uint32_t> writeBacks;
};

TEST_F(SimulatedPageTest, EveryCommitAsksForAWriteBackAndNothingElseDoes) {
    PrefsStore store(File());
    ASSERT_TRUE(store.IsOpen()) << store.Error();
    EXPECT_TRUE(writeBacks.empty()) << "opening writes nothing";
    store.SetString("player", "one");
    ASSERT_TRUE(store.Save()) << store.Error();
    EXPECT_EQ(writeBacks, (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(store.Save()) << "nothing changed";
    EXPECT_EQ(writeBacks.size(), 1u);
    EndWriteBacks();
    store.SetInt("gems", 7);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(writeBacks, (std::vector<std::uint32_t>{1, 2}));
    // Two commits while the second write-back runs: one more carries both.
    store.SetInt("gems", 8);
    ASSERT_TRUE(store.Save());
    store.SetInt("gems", 9);
    ASSERT_TRUE(store.Save());
    EndWriteBacks();
    EXPECT_EQ(writeBacks, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(SimulatedPageTest, AFailedSaveAsksForNoWriteBack) {
    test::WriteBytes(File(), "not a database, and not to be overwritten");
    PrefsStore store(File());
    store.SetString("player", "one");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(writeBacks.empty());
}

TEST_F(SimulatedPageTest, TheSaveKeepsARollbackJournalThatTheDesktopReadsAsItsOwn) {
    {
        PrefsStore store(File());
        store.SetString("player", "from the browser");
        ASSERT_TRUE(store.Save()) << store.Error();
        EXPECT_EQ(JournalMode(), "delete");
        // Between commits the folder holds the database alone: nothing half-written to copy.
        EXPECT_FALSE(std::filesystem::exists(File().string() + "-wal"));
        EXPECT_FALSE(std::filesystem::exists(File().string() + "-journal"));
    }
    // The same file on the desktop: read as it is, then written with the desktop's journal.
    browser_storage::SimulateForTesting({}, nullptr);
    PrefsStore desktop(File());
    ASSERT_TRUE(desktop.IsOpen()) << desktop.Error();
    EXPECT_EQ(desktop.GetString("player"), "from the browser");
    desktop.SetInt("gems", 3);
    ASSERT_TRUE(desktop.Save()) << desktop.Error();
    EXPECT_EQ(JournalMode(), "wal");
}

TEST_F(SimulatedPageTest, TheDataFolderIsThePagesUnlessOneIsNamed) {
    test::EnvGuard xdg("XDG_DATA_HOME", "/xdg");
    {
        test::EnvGuard own("CAT_VILLAGE_DATA_DIR", std::nullopt);
        EXPECT_EQ(DataDirectory(), folder.Path());
    }
    {
        test::EnvGuard own("CAT_VILLAGE_DATA_DIR", "/games/cv");
        EXPECT_EQ(DataDirectory(), std::filesystem::path("/games/cv"));
    }
    browser_storage::SimulateForTesting({}, nullptr);
    test::EnvGuard own("CAT_VILLAGE_DATA_DIR", std::nullopt);
    EXPECT_EQ(DataDirectory(), std::filesystem::path("/xdg/cat-village"));
    EXPECT_FALSE(browser_storage::Active());
    EXPECT_EQ(browser_storage::RequestWriteBack(), 0u) << "outside a page nothing is written back";
}

}  // namespace
}  // namespace cv
