/*
 * Checks PrefsStore, a typed key-value store kept in a SQLite file, mostly by writing through one
 * store object and reading through a second one on the same path. The second object can know just
 * what Save put on disk, so a value that stayed in memory shows up as a failure. Where the store's
 * own view is not enough, the tests use the SQLite C API to look at the prefs table or to plant
 * rows that the setters would not produce. The fixture supplies the folder and the file path that
 * these readers and writers share.
 */
#include "persistence/prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/log.h"
#include "persistence/test_folder.h"

namespace cv {
namespace {

using test::TestFolder;

class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }

    // A raw look at the file, apart from the store.
    std::vector<std::tuple<std::string, std::string, std::string>> Rows() const {
        std::vector<std::tuple<std::string, std::string, std::string>> rows;
        sqlite3* db = nullptr;
        // Read-only without the create flag: a file that is not there fails here instead of
        // passing as an empty table. The checks are EXPECT because a fatal ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // The type column is the store's own tag, while typeof(value) is the storage class SQLite
        // holds; a string row gives "string" and "text". The sort gives expected lists a fixed
        // order.
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, typeof(value) FROM prefs ORDER BY key", -1, &stmt,
                                     nullptr),
                  SQLITE_OK);
        // After a failed prepare stmt is still null, so the loop is skipped and the function goes
        // on to clean up.
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite's text pointers last just until the next step, so the row is copied into
            // strings here.
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                              reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
        }
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    // Built anew for each test, and it outlives the stores, which are locals of the test bodies.
    TestFolder folder;
};

TEST_F(PrefsStoreTest, ValuesOfEveryKindSurviveSaveAndReopen) {
    {
        // The block destroys this store before the file is opened again, so the reads below cannot
        // come from its memory.
        PrefsStore store(File());
        ASSERT_TRUE(store.IsOpen()) << store.Error();
        store.SetString("player", R"({"Guid":"x"})");
        // An empty string is a value, not a missing key: below, HasKey is true and the fallback
        // "default" is not used.
        store.SetString("empty", "");
        store.SetInt("tutor_TutorialStepsMine", 1);
        // The lowest 32-bit int, written as a subtraction because 2147483648 does not fit an int.
        store.SetInt("negative", -2147483647 - 1);
        // 0.1f has no exact binary form and 3.4e38f is close to the float maximum. Both are
        // compared exactly later, which holds because a float widened to a double and narrowed
        // again is unchanged.
        store.SetFloat("volume", 0.1f);
        store.SetFloat("big", 3.4e38f);
        ASSERT_TRUE(store.Save()) << store.Error();
        EXPECT_TRUE(store.Error().empty());
    }
    PrefsStore again(File());
    ASSERT_TRUE(again.IsOpen()) << again.Error();
    EXPECT_EQ(again.GetString("player"), R"({"Guid":"x"})");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "default"), "");
    EXPECT_EQ(again.GetInt("tutor_TutorialStepsMine"), 1);
    EXPECT_EQ(again.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(again.GetFloat("volume"), 0.1f);
    EXPECT_EQ(again.GetFloat("big"), 3.4e38f);
}

TEST_F(PrefsStoreTest, TheFileHoldsOneTypedRowPerKey) {
    PrefsStore store(File());
    store.SetString("s", "text");
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    ASSERT_TRUE(store.Save());
    using Row = std::tuple<std::string, std::string, std::string>;
    // Rows come sorted by key, so f, i, s rather than the order they were set in.
    EXPECT_EQ(Rows(),
              (std::vector<Row>{{"f", "float", "real"}, {"i", "int", "integer"}, {"s", "string", "text"}}));
}

TEST_F(PrefsStoreTest, OpeningWritesNothingAndTheFirstSaveSwitchesToAWriteAheadJournal) {
    // Asks through a connection of its own. Write-ahead mode is recorded in the database file, so
    // a second connection sees what the store's save chose.
    auto journalMode = [this] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        // Copied before the statement is finalized, which frees the text.
        std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return mode;
    };
    PrefsStore store(File());
    ASSERT_TRUE(store.IsOpen());
    // file_size throws when the file does not exist, so this also needs opening to have created
    // it, empty.
    EXPECT_EQ(std::filesystem::file_size(File()), 0u) << "opening alone must not write the file";
    store.SetString("a", "1");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(journalMode(), "wal");
}

TEST_F(PrefsStoreTest, ChangesReachTheFileOnlyOnSave) {
    PrefsStore store(File());
    store.SetString("a", "1");
    ASSERT_TRUE(store.Save());
    store.SetString("a", "2");
    store.SetString("b", "new");
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetString("a"), "2");  // reads see the change at once
    {
        // Opened while the first store holds unsaved changes: it must see the saved "1" and no
        // "b".
        PrefsStore other(File());
        EXPECT_EQ(other.GetString("a"), "1");
        EXPECT_FALSE(other.HasKey("b"));
    }
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    PrefsStore other(File());
    EXPECT_EQ(other.GetString("a"), "2");
    EXPECT_EQ(other.GetString("b"), "new");
}

TEST_F(PrefsStoreTest, GettersAnswerTheDefaultForAMissingKeyOrAnotherKind) {
    PrefsStore store(File());
    store.SetString("text", "5");
    store.SetInt("number", 5);
    // Kinds are not converted: the text "5" asked for as an int gives the fallback -1, not 5.
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetFloat("number", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("number", "d"), "d");
    EXPECT_EQ(store.GetString("missing", "d"), "d");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_FALSE(store.HasKey("missing"));
    // Setting another kind replaces the value.
    store.SetFloat("text", 1.5f);
    EXPECT_EQ(store.GetFloat("text"), 1.5f);
    EXPECT_EQ(store.GetString("text", "gone"), "gone");
}

TEST_F(PrefsStoreTest, DeletionsAreSavedToo) {
    {
        PrefsStore store(File());
        store.SetString("keep", "k");
        store.SetString("drop", "d");
        ASSERT_TRUE(store.Save());
        // The key is gone from memory at once, but its row is already on disk from the first save,
        // so the second save has to remove it there.
        store.DeleteKey("drop");
        EXPECT_FALSE(store.HasKey("drop"));
        ASSERT_TRUE(store.Save());
    }
    {
        PrefsStore store(File());
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        // The wipe covers "keep", which came from the file. At save time it must take effect
        // before "after" is written, or the new value would be lost with the rest.
        store.DeleteAll();
        store.SetString("after", "a");  // set after the wipe: kept
        EXPECT_FALSE(store.HasKey("keep"));
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(File());
    EXPECT_FALSE(store.HasKey("keep"));
    EXPECT_EQ(store.GetString("after"), "a");
}

TEST_F(PrefsStoreTest, KeysAndValuesAreStoredLiterally) {
    // Pasted into SQL text, this key would end the string literal and drop the table.
    const std::string key = "'; DROP TABLE prefs; --";
    // The nul is added as a char because a C string would end at it. The " end" behind it comes
    // back only if the full length is stored.
    const std::string value = std::string("quote ' double \" nul ") + '\0' + " end";
    {
        PrefsStore store(File());
        store.SetString(key, value);
        ASSERT_TRUE(store.Save()) << store.Error();
    }
    PrefsStore store(File());
    EXPECT_EQ(store.GetString(key), value);
}

TEST_F(PrefsStoreTest, RowsThatCannotBeReadAreReportedAndLeftAlone) {
    {
        // The first save creates the prefs table that the raw inserts below need; "seed" also
        // serves as the readable row.
        PrefsStore store(File());
        store.SetString("seed", "x");
        ASSERT_TRUE(store.Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // Two ways to be unreadable: a type tag the store does not know, and a known tag with no
    // value.
    for (const char* sql : {"INSERT INTO prefs VALUES ('blob', 'picture', x'0102')",
                            "INSERT INTO prefs VALUES ('nothing', 'string', NULL)",
                            "INSERT INTO prefs VALUES ('no_number', 'int', NULL)"}) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);
    {
        PrefsStore store(File());
        const struct {
            const char* key;
            const char* reason;
        } cases[] = {{"blob", "unknown type \"picture\""}, {"nothing", "no value"}, {"no_number", "no value"}};
        for (const auto& c : cases) {
            EXPECT_FALSE(store.HasKey(c.key)) << c.key;
            // The reason is a pointer that is null for a readable key such as "seed", hence the
            // ASSERT before it is dereferenced.
            const std::string* why = store.UnreadableReason(c.key);
            ASSERT_NE(why, nullptr) << c.key;
            EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
        }
        // The raw bytes stay available for an unreadable row, here the two bytes of x'0102'; a
        // NULL value gives nullopt.
        EXPECT_EQ(store.RawValue("blob"), std::string("\x01\x02"));
        EXPECT_EQ(store.RawValue("nothing"), std::nullopt);
        EXPECT_EQ(store.UnreadableReason("seed"), nullptr);
        // Saving an unrelated key must leave the three bad rows with their tags and values, as the
        // listing below shows.
        store.SetString("other", "x");
        ASSERT_TRUE(store.Save());
    }
    using Row = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(Rows(), (std::vector<Row>{{"blob", "picture", "blob"},
                                        {"no_number", "int", "null"},
                                        {"nothing", "string", "null"},
                                        {"other", "string", "text"},
                                        {"seed", "string", "text"}}));
}

TEST_F(PrefsStoreTest, TheDataFolderIsCreatedOnDemand) {
    const auto nested = folder / "a" / "b" / PrefsStore::FileName;
    PrefsStore store(nested);
    ASSERT_TRUE(store.IsOpen()) << store.Error();
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(std::filesystem::exists(nested));
}

TEST_F(PrefsStoreTest, TheSharedStoreLivesInTheDataFolder) {
    test::EnvGuard env("CAT_VILLAGE_DATA_DIR", (folder / "data").string());
    // Drops a shared store made earlier, so that the next Shared() call picks its path from the
    // variable just set.
    PrefsStore::SetShared(nullptr);
    PrefsStore& shared = PrefsStore::Shared();
    EXPECT_EQ(shared.File(), folder / "data" / PrefsStore::FileName);
    EXPECT_EQ(&shared, &PrefsStore::Shared());
    shared.SetInt("x", 3);
    EXPECT_TRUE(shared.Save());
    // Dropped again so that later tests do not inherit a store in this test's folder.
    PrefsStore::SetShared(nullptr);
    EXPECT_EQ(PrefsStore(folder / "data" / PrefsStore::FileName).GetInt("x"), 3);
}

}  // namespace
}  // namespace cv
