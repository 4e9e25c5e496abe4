// The ways out of a save that cannot be loaded: restoring a backup and starting over, each keeping
// what was stored before it is replaced.
#include "persistence/save_recovery.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/log.h"
#include "persistence/player_codec.h"
#include "persistence/prefs_save_connector.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"

namespace cv {
namespace {

// Tests check stored values through a fresh PrefsStore on File(), so they see what reached the
// disk and not what the recovering store holds in memory.
class SaveRecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }

    // Gives the encoded text, not the player. Tests call it again with the same arguments to get
    // the expected text, so equal arguments must encode to equal strings; nothing here may depend
    // on the clock or on chance.
    static std::string PlayerIn(const char* village, int level, std::int64_t savedAt) {
        Player p;
        p.Guid = std::string("g-") + village;
        p.CurrentLocationId = village;
        p.Locations.push_back(std::make_unique<Location>());
        p.Locations.back()->Id = village;
        p.Locations.back()->Level = level;
        p.LastSaveTimestamp = savedAt;
        return EncodePlayer(p);
    }
    // A save with one backup, whose stored player is then replaced by `stored`.
    void StoreWithBackup(const std::string& stored) {
        PrefsStore store(File());
        const std::string good = PlayerIn("village_2", 4, 5000);
        // Set as plain text with no decoding here, so a test can plant a player that does not
        // decode.
        store.SetString(PrefsSaveConnector::PlayerKey, stored);
        // A second key shows how far a recovery reaches: restoring a backup leaves it, starting
        // over removes it.
        store.SetString("localizatorForceLanguage", "ru");
        // The backup is written by the Save below; its time, village and level repeat what the
        // encoded player holds.
        store.AddBackupToNextSave(SaveBackup{0, 5000, "village_2", 4, 0}, good);
        ASSERT_TRUE(store.Save());
    }
    std::vector<std::filesystem::path> KeptFiles() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path().filename().string().rfind("player-kept-", 0) == 0) kept.push_back(entry.path());
        }
        return kept;
    }

    test::TestFolder folder;
};

TEST_F(SaveRecoveryTest, RestoringABackupKeepsTheUnreadableSaveAsAFileFirst) {
    // Valid JSON with a text where the level should be a number, so it is the player decoding that
    // fails and not the JSON parsing.
    const std::string broken = R"({"Guid":"mine","Locations":[{"Level":"three"}]})";
    StoreWithBackup(broken);
    PrefsStore store(File());
    const std::vector<SaveBackup> backups = store.Backups();
    ASSERT_EQ(backups.size(), 1u);
    const RecoveryResult restored = RestoreBackup(store, backups.front().Id);
    ASSERT_TRUE(restored.Ok) << restored.Message;
    ASSERT_EQ(KeptFiles().size(), 1u);
    EXPECT_EQ(restored.KeptCopy, KeptFiles().front());
    EXPECT_EQ(test::ReadBytes(restored.KeptCopy), broken);

    PrefsStore reopened(File());
    EXPECT_EQ(reopened.GetString(PrefsSaveConnector::PlayerKey), PlayerIn("village_2", 4, 5000));
    EXPECT_EQ(reopened.GetString("localizatorForceLanguage"), "ru") << "only the save changes";
    EXPECT_EQ(reopened.Backups().size(), 1u) << "an unreadable save never takes a backup's place";
}

TEST_F(SaveRecoveryTest, ABackupThatCannotBeReadIsNotRestored) {
    StoreWithBackup(PlayerIn("village_1", 1, 100));
    {
        PrefsStore store(File());
        // Saved at 6000 against the helper's 5000, so this is the newer backup; the front() below
        // relies on the newest coming first.
        store.AddBackupToNextSave(SaveBackup{0, 6000, "village_3", 1, 0}, "{not a player");
        store.SetString("touch", "x");
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(File());
    const RecoveryResult restored = RestoreBackup(store, store.Backups().front().Id);
    EXPECT_FALSE(restored.Ok);
    EXPECT_NE(restored.Message.find("cannot be read"), std::string::npos) << restored.Message;
    EXPECT_EQ(PrefsStore(File()).GetString(PrefsSaveConnector::PlayerKey), PlayerIn("village_1", 1, 100));
}

TEST_F(SaveRecoveryTest, StartingOverFromAnUnreadableRowKeepsItAndTheBackups) {
    StoreWithBackup("{}");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // An UPDATE that matches no row also returns SQLITE_OK, so the literal key must stay equal to
    // PlayerKey; if they differed, the kept bytes checked below would not match.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET type = 'blob', value = x'00ff7b' WHERE key = 'player'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the file, so this connection can hold no lock on it.
    sqlite3_close(db);

    PrefsStore store(File());
    const RecoveryResult fresh = StartOver(store);
    ASSERT_TRUE(fresh.Ok) << fresh.Message;
    // The length is given because the first byte is zero: built from the pointer alone, the string
    // would be empty.
    EXPECT_EQ(test::ReadBytes(fresh.KeptCopy), std::string("\x00\xff\x7b", 3));
    PrefsStore reopened(File());
    EXPECT_FALSE(reopened.HasKey(PrefsSaveConnector::PlayerKey));
    EXPECT_EQ(reopened.UnreadableReason(PrefsSaveConnector::PlayerKey), nullptr);
    EXPECT_FALSE(reopened.HasKey("localizatorForceLanguage"));
    EXPECT_EQ(reopened.Backups().size(), 1u);
}

TEST_F(SaveRecoveryTest, StartingOverFromAReadableSaveBacksItUpFirst) {
    StoreWithBackup(PlayerIn("village_5", 2, 9000));
    PrefsStore store(File());
    ASSERT_TRUE(StartOver(store).Ok);
    EXPECT_TRUE(KeptFiles().empty());
    PrefsStore reopened(File());
    EXPECT_FALSE(reopened.HasKey(PrefsSaveConnector::PlayerKey));
    const std::vector<SaveBackup> backups = reopened.Backups();
    // The one from StoreWithBackup (village_2, saved at 5000) and the replaced save (village_5,
    // 9000), newest first.
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups.front().Village, "village_5");
    EXPECT_EQ(backups.front().Level, 2);
    EXPECT_EQ(reopened.BackupText(backups.front().Id), PlayerIn("village_5", 2, 9000));
}

TEST_F(SaveRecoveryTest, StartingOverFromAFileThatIsNotADatabaseMovesItAside) {
    const std::string bytes = "this is not SQLite at all";
    test::WriteBytes(File(), bytes);
    PrefsStore store(File());
    ASSERT_FALSE(store.IsOpen());
    // Called on a store that failed to open; the same object must end up open on a new file, since
    // the connector below uses it.
    const RecoveryResult fresh = StartOver(store);
    ASSERT_TRUE(fresh.Ok) << fresh.Message;
    EXPECT_EQ(fresh.KeptCopy.parent_path(), folder.Path());
    EXPECT_EQ(test::ReadBytes(fresh.KeptCopy), bytes);
    EXPECT_TRUE(store.IsOpen()) << store.Error();
    PrefsSaveConnector connector(store);
    EXPECT_TRUE(connector.Init("user", {})) << "a new game can be saved in the new file";
}

}  // namespace
}  // namespace cv
