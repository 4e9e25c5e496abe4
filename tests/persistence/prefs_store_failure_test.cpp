// A preferences file that cannot be used is reported, naming the file, and never written to.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "common/log.h"
#include "persistence/file_access.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"

namespace cv {
namespace {

using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PrefsStoreFailure : public ::testing::Test {
  protected:
    // The log is shared between tests, so old error lines have to go before a test looks for its
    // own.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }
    // Closing the store on return matters to tests that read raw bytes next: when the last
    // connection closes, SQLite moves the write-ahead journal into the main file.
    void SaveOne(const std::string& key, const std::string& value) {
        PrefsStore store(File());
        store.SetString(key, value);
        ASSERT_TRUE(store.Save()) << store.Error();
    }

    // Belongs to the fixture and so outlives the stores that tests create as locals; their files
    // are closed before the folder goes.
    TestFolder folder;
};

TEST_F(PrefsStoreFailure, AFileThatIsNotADatabaseIsReportedAndLeftAsItWas) {
    const std::string bytes =
        "{\"Guid\":\"this is someone's text file, not a database\"}\n" + std::string(600, 'x');
    // SQLite knows a database by the header at the start of the file, and here that place holds
    // plain text.
    WriteBytes(File(), bytes);
    PrefsStore store(File());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(Has(store.Error(), File().string())) << store.Error();
    EXPECT_TRUE(Has(store.Error(), "not a database")) << store.Error();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, File().string()));

    // A store that did not open still takes changes in memory, but neither a new value nor
    // DeleteAll may let Save report success or reach the file.
    store.SetString("player", "{}");
    EXPECT_FALSE(store.Save());
    store.DeleteAll();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(File()), bytes);
    // A journal left beside the file would also be a trace of writing.
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-wal"));
}

TEST_F(PrefsStoreFailure, ALockedFileFailsTheSaveAndKeepsTheChangesForLater) {
    SaveOne("player", "old");
    // Opened before the lock is taken, so it is the save that meets the lock and not the opening.
    PrefsStore store(File());
    ASSERT_TRUE(store.IsOpen()) << store.Error();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now; a plain BEGIN would wait until the first write and block
    // nobody.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.SetString("player", "new");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Has(store.Error(), File().string())) << store.Error();
    EXPECT_TRUE(Has(store.Error(), "locked")) << store.Error();
    EXPECT_TRUE(store.HasUnsavedChanges());
    // Reading goes on under another connection's write lock, and it shows the committed value, not
    // the pending one.
    EXPECT_EQ(PrefsStore(File()).GetString("player"), "old");

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The value is not set again: the pending change from the failed attempt is what gets written,
    // and success clears the error.
    EXPECT_TRUE(store.Save()) << store.Error();
    EXPECT_TRUE(store.Error().empty());
    EXPECT_EQ(PrefsStore(File()).GetString("player"), "new");
}

TEST_F(PrefsStoreFailure, ASaveThatFailsHalfwayLeavesThePreviousSaveWhole) {
    {
        // Creates the prefs table, which must exist before a trigger can be attached to it, and
        // gives "b" an old value to compare with.
        PrefsStore store(File());
        store.SetString("b", "old b");
        ASSERT_TRUE(store.Save());
    }
    // The file refuses one of the rows, after others of the same save went in.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // ABORT undoes just the refused statement and leaves the transaction open with its earlier
    // rows. The old state therefore survives only if the store rolls back the whole save.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'boom' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    PrefsStore store(File());
    store.SetString("a", "new a");
    store.SetString("b", "new b");
    store.SetString("boom", "x");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Has(store.Error(), "previous save was kept")) << store.Error();
    {
        // Covers both kinds of partial write: an added key must be missing and a changed key must
        // have its old value.
        PrefsStore check(File());
        EXPECT_FALSE(check.HasKey("a"));
        EXPECT_EQ(check.GetString("b"), "old b");
    }

    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // With the trigger gone, the same store writes its three pending keys without their being set
    // again.
    EXPECT_TRUE(store.Save()) << store.Error();
    PrefsStore check(File());
    EXPECT_EQ(check.GetString("a"), "new a");
    EXPECT_EQ(check.GetString("b"), "new b");
    EXPECT_EQ(check.GetString("boom"), "x");
}

TEST_F(PrefsStoreFailure, AFolderThatCannotBeMadeIsReported) {
    // A regular file stands where the parent folder should be, so creating the folder fails
    // whatever rights the test runs with, even as root.
    WriteBytes(folder / "blocker", "a file where the data folder should be");
    const auto file = folder / "blocker" / PrefsStore::FileName;
    PrefsStore store(file);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(Has(store.Error(), (folder / "blocker").string())) << store.Error();
    store.SetInt("x", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(folder / "blocker"), "a file where the data folder should be");
}

TEST_F(PrefsStoreFailure, WithoutADataFolderNothingIsPretendedSaved) {
    // The braces are needed: with parentheses this line would declare a function instead of a
    // store. An empty path stands for having no data folder.
    PrefsStore store{std::filesystem::path()};
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(Has(store.Error(), "CAT_VILLAGE_DATA_DIR")) << store.Error();
    store.SetString("player", "{}");
    EXPECT_FALSE(store.Save());
}

// Runs in a child process that has given up root's right to write any file.
[[noreturn]] void ReadOnlyScenario(const std::filesystem::path& file) {
    // Test assertions made in the child would not reach the parent. A failed check therefore
    // prints its reason to stderr, which the parent shows when the exit code is wrong, and ends
    // the process at once.
    auto check = [](bool ok, const std::string& what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what.c_str());
            std::_Exit(1);
        }
    };
    // Must come before the file is opened, because root may write to it whatever its mode says.
    check(test::DropFileOverrides(), "could not drop the file capabilities");
    Log::SetEcho(false);
    PrefsStore store(file);
    // IsOpen says that reading works, not that saving will; a store can be open and carry an error
    // at the same time.
    check(store.IsOpen(), "a read-only file can still be read: " + store.Error());
    check(store.IsReadOnly(), "the store knows it is read-only");
    check(store.GetString("player") == "old", "the stored value is there");
    check(Has(store.Error(), file.string()) && Has(store.Error(), "read-only"),
          "error names file: " + store.Error());
    store.SetString("player", "new");
    check(!store.Save(), "a save into a read-only file is reported as failed");
    check(Has(store.Error(), "read-only"), "save error says why: " + store.Error());
    check(store.GetString("player") == "new", "the change is kept in memory");
    std::_Exit(0);
}

TEST_F(PrefsStoreFailure, AReadOnlyFileIsReadButNeverReportedSaved) {
    CV_NEEDS_CHILD_PROCESS();
    SaveOne("player", "old");
    const std::string before = ReadBytes(File());
    // Removes write permission for the owner too; the child has to give up its overrides for this
    // to count.
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
#if GTEST_HAS_DEATH_TEST
    EXPECT_EXIT(ReadOnlyScenario(File()), ::testing::ExitedWithCode(0), "");
#endif
    ASSERT_EQ(chmod(File().c_str(), 0644), 0);
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(PrefsStore(File()).GetString("player"), "old");
}

// A file from before the game used a write-ahead journal, whose preferences table is damaged while
// the database itself opens: finding that out must not have changed a single byte.
TEST_F(PrefsStoreFailure, AnUnreadableFileInTheOlderJournalModeIsNotChangedByOpeningIt) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT "
                           "NOT NULL, value); INSERT INTO prefs VALUES ('player', 'string', '{}');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // The table's place in the file is asked for rather than assumed. SQLite numbers pages from 1,
    // so page n starts at (n - 1) * pageSize; root page 2 would start at byte 4096.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const int rootPage = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // The table's page gets a page type that does not exist.
    std::string bytes = ReadBytes(File());
    // SQLite's default page size, which applies because the file was created above without setting
    // another.
    const std::size_t pageSize = 4096;
    ASSERT_GT(bytes.size(), pageSize * static_cast<std::size_t>(rootPage - 1));
    bytes[pageSize * static_cast<std::size_t>(rootPage - 1)] = '\x7f';
    WriteBytes(File(), bytes);

    PrefsStore store(File());
    EXPECT_FALSE(store.IsOpen());
    // The header is intact, so this must be told apart from a file that is no database.
    EXPECT_EQ(store.ProblemKind(), PrefsStore::Problem::Damaged) << store.Error();
    store.SetString("player", "{}");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(File()), bytes);
}

// Runs in a child for two cases: a save that exists and must still be readable, and one that is
// missing and cannot be created. The caller must have made the folder read-only beforehand.
[[noreturn]] void ReadOnlyFolderScenario(const std::filesystem::path& file, bool fileExists) {
    auto check = [](bool ok, const std::string& what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what.c_str());
            std::_Exit(1);
        }
    };
    check(test::DropFileOverrides(), "could not drop the file capabilities");
    Log::SetEcho(false);
    PrefsStore store(file);
    if (fileExists) {
        // The game writes its save with a write-ahead journal, whose -shm file cannot be made here.
        check(store.IsOpen(), "a save in a read-only folder can still be read: " + store.Error());
        check(store.IsReadOnly(), "the store knows it cannot write");
        check(store.ProblemKind() == PrefsStore::Problem::ReadOnly, "the problem is that it is read-only");
        check(store.GetString("player") == "old", "the stored value is there");
        check(store.Backups().size() == 1, "the backups can be read too");
        store.SetString("player", "new");
        check(!store.Save(), "a save into a read-only folder is reported as failed");
    } else {
        check(!store.IsOpen(), "no file can be made in a read-only folder");
        // Lets a caller tell a missing save from one that exists but cannot be read.
        check(!store.FileExisted(), "the store knows no save was there");
        check(store.ProblemKind() == PrefsStore::Problem::FolderUnavailable, "the folder is the problem: " + store.Error());
    }
    std::_Exit(0);
}

TEST_F(PrefsStoreFailure, ASaveInAReadOnlyFolderIsReadAndAMissingOneIsReportedAsSuch) {
    CV_NEEDS_CHILD_PROCESS();
    {
        PrefsStore store(File());
        store.SetString("player", "old");
        // The backup is queued and goes into the file with the Save below, so the child finds one
        // backup beside the player.
        store.AddBackupToNextSave(SaveBackup{0, 100, "village_1", 2, 0}, "old");
        ASSERT_TRUE(store.Save()) << store.Error();
    }
    const std::string before = ReadBytes(File());
    // A leftover -shm file would spare the child the case under test, where SQLite cannot create
    // one.
    ASSERT_FALSE(std::filesystem::exists(File().string() + "-shm"));
    // Without write permission on the folder no file can be added to it, although the save itself
    // keeps its mode.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
#if GTEST_HAS_DEATH_TEST
    EXPECT_EXIT(ReadOnlyFolderScenario(File(), true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ReadOnlyFolderScenario(folder / "other.sqlite3", false), ::testing::ExitedWithCode(0), "");
#endif
    // The checks above use EXPECT, so this line is reached even when a child fails. Until it runs,
    // entries in the folder cannot be removed without root's rights.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    EXPECT_EQ(ReadBytes(File()), before);
}

}  // namespace
}  // namespace cv
