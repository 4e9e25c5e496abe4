/*
 * Checks how a player is loaded from and saved to a real SQLite preferences file, along with the
 * backups and error lines that go with it. Tests put a "player" text or a raw row into a file in
 * the fixture's folder, run the connector on a PrefsStore opened there, and read the result back
 * through a second store or as raw bytes. The second look matters because a store also holds
 * changes in memory that may not have reached the disk. The log history is static, so the fixture
 * clears it before a test searches it.
 */
#include "persistence/prefs_save_connector.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>

#include "common/log.h"
#include "persistence/file_access.h"
#include "persistence/test_folder.h"
#include "persistence/uuid.h"

namespace cv {
namespace {

using Items = std::vector<std::pair<std::string, float>>;

// Keeps the wallet's own order and drops StringValue, so comparing two purses also checks the
// order in which items were added.
Items PurseOf(const Player& p) {
    Items items;
    for (const auto& item : p.Wallet.resources.items) items.emplace_back(item.Type, item.Value);
    return items;
}

// Serves as the message of a failed log check. The empty case comes first because back() on an
// empty history is undefined.
std::string LastLogLine() {
    return Log::History().empty() ? std::string() : Log::History().back().Text;
}

const Items StartingPurse = {{"shovel", 10.0f}, {"pick", 10.0f}, {"drill", 1.0f}, {"explosives", 1.0f}};

class PrefsSaveConnectorTest : public ::testing::Test {
  protected:
    // Lines left by an earlier test in the same process would otherwise satisfy Log::Contains.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    std::filesystem::path File() const { return folder / PrefsStore::FileName; }
    // The store is closed on return, so the text is in the file before the code under test opens
    // it. A failing ASSERT_TRUE leaves just this helper; the calling test goes on.
    void Store(const std::string& text) {
        PrefsStore store(File());
        store.SetString(PrefsSaveConnector::PlayerKey, text);
        ASSERT_TRUE(store.Save());
    }
    // Opens the file anew to see what was committed, not what another store still holds in memory.
    // The "<absent>" fallback keeps a missing key apart from a stored empty text.
    std::string Stored() const {
        return PrefsStore(File()).GetString(PrefsSaveConnector::PlayerKey, "<absent>");
    }

    // Runs Init on a fresh store of the file; the delivered player, or none.
    std::unique_ptr<Player> Init(bool expectReady) {
        PrefsStore store(File());
        PrefsSaveConnector connector(store);
        std::unique_ptr<Player> delivered;
        // The count is checked right after Init returns, so the callback has to run inside Init:
        // once on success, not at all on refusal.
        int calls = 0;
        const bool ready = connector.Init("user", [&](std::unique_ptr<Player> p) {
            ++calls;
            delivered = std::move(p);
        });
        EXPECT_EQ(ready, expectReady);
        EXPECT_EQ(calls, expectReady ? 1 : 0);
        return delivered;
    }

    test::TestFolder folder;
};

TEST_F(PrefsSaveConnectorTest, FirstStartStoresANewPlayerAtOnce) {
    const auto player = Init(true);
    ASSERT_NE(player, nullptr);
    const auto stored = DecodePlayer(Stored());
    ASSERT_TRUE(stored.Ok()) << stored.Error;
    const Player& p = *stored.Player;
    EXPECT_TRUE(IsUuidText(p.Guid)) << p.Guid;
    // Equal Guids show that the player handed to the game is the one in the file, not a second new
    // one.
    EXPECT_EQ(p.Guid, player->Guid);
    EXPECT_EQ(PurseOf(p), StartingPurse);
    EXPECT_EQ(p.DeepAmount, 6);
    EXPECT_EQ(p.LastSaveTimestamp, 0);
    EXPECT_EQ(p.CurrentLocationId, "");
    EXPECT_TRUE(p.Locations.empty());
    EXPECT_TRUE(p.Quests.empty());
    EXPECT_TRUE(p.Timers.empty());
    EXPECT_TRUE(p.RowInfos.empty());
    EXPECT_TRUE(p.Stats.empty());
}

TEST_F(PrefsSaveConnectorTest, EveryNewPlayerGetsItsOwnGuid) {
    const auto a = PrefsSaveConnector::GetPlayerFromSave(std::nullopt);
    const auto b = PrefsSaveConnector::GetPlayerFromSave(std::nullopt);
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_NE(a.Player->Guid, b.Player->Guid);
}

TEST_F(PrefsSaveConnectorTest, BlankTextGivesANewPlayer) {
    // No text, empty text and pure white space must lead to the same result; none of them counts
    // as unreadable.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>(" \t\r\n ")}) {
        const auto result = PrefsSaveConnector::GetPlayerFromSave(text);
        ASSERT_TRUE(result.Ok()) << result.Error;
        EXPECT_TRUE(IsUuidText(result.Player->Guid));
        EXPECT_EQ(PurseOf(*result.Player), StartingPurse);
        EXPECT_EQ(result.Player->DeepAmount, 6);
    }
}

TEST_F(PrefsSaveConnectorTest, ABlankGuidGetsANewGuidAndThePurseOnTop) {
    for (const char* guid : {"", "   "}) {
        const std::string text =
            std::string(R"({"Guid":")") + guid +
            R"(","Wallet":{"resources":{"items":[{"Type":"shovel","Value":3,"StringValue":""},)"
            R"({"Type":"gold","Value":50,"StringValue":""}]}},"DeepAmount":9})";
        const auto result = PrefsSaveConnector::GetPlayerFromSave(text);
        ASSERT_TRUE(result.Ok()) << result.Error;
        EXPECT_TRUE(IsUuidText(result.Player->Guid)) << "'" << guid << "'";
        // The starting amounts are added to what is there: shovel becomes 3 + 10 = 13, gold keeps
        // its 50, and the kinds not yet owned follow in the order of StartingPurse. DeepAmount
        // stays 9 instead of going back to 6.
        EXPECT_EQ(
            PurseOf(*result.Player),
            (Items{
                {"shovel", 13.0f}, {"gold", 50.0f}, {"pick", 10.0f}, {"drill", 1.0f}, {"explosives", 1.0f}}));
        EXPECT_EQ(result.Player->DeepAmount, 9);
    }
}

// A Guid that is not blank keeps the starting purse from being added, so the shovels stay at 3
// rather than 13. "g-1" also shows that a stored Guid need not have the form of a UUID.
TEST_F(PrefsSaveConnectorTest, AKnownPlayerIsReadAsStored) {
    const auto result = PrefsSaveConnector::GetPlayerFromSave(
        R"({"Guid":"g-1","Wallet":{"resources":{"items":[{"Type":"shovel","Value":3,"StringValue":""}]}}})");
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Player->Guid, "g-1");
    EXPECT_EQ(PurseOf(*result.Player), (Items{{"shovel", 3.0f}}));
    EXPECT_EQ(result.Player->DeepAmount, 6);  // absent: the new player's depth
    // An empty StringValue must stay an optional holding "", distinct from one that holds nothing.
    EXPECT_EQ(result.Player->Wallet.resources.items[0].StringValue, std::optional<std::string>(""));
}

TEST_F(PrefsSaveConnectorTest, InitReadsTheStoredPlayerAndStoresItBack) {
    // The extra member "Unknown" must not make the text unreadable.
    Store(R"({"Guid":"g-2","CurrentLocationId":"village_3","LastSaveTimestamp":77,"Unknown":1})");
    const auto player = Init(true);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Guid, "g-2");
    EXPECT_EQ(player->CurrentLocationId, "village_3");
    EXPECT_EQ(player->LastSaveTimestamp, 77);  // Init stores without touching the time stamp
    // The file is expected to hold a fresh encoding of the delivered player, not necessarily the
    // text put in above.
    EXPECT_EQ(Stored(), EncodePlayer(*player));
}

// Every form of a stored "player" the game cannot use is refused and left exactly as it is: never
// replaced by a new game.
struct UnreadableCase {
    // Becomes the last part of the test's name, so it must be unique and use just letters, digits
    // or underscores.
    const char* name;
    // Borrows the connection; the test closes it afterwards.
    std::function<void(sqlite3*)> store;  // writes the "player" row
    SaveProblemKind kind;
    const char* logged;  // part of the error line
};

// Builds valid JSON of more than the asked size by repeating one 23-byte entry after a 23-byte
// opening. For 30 bytes one entry is added, giving 46; its trailing comma turns into the closing
// bracket and the brace makes 47. The size asked for must exceed 23, or no entry is added and the
// opening bracket itself is overwritten.
std::string ManyStats(std::size_t bytes) {
    std::string text = R"({"Guid":"big","Stats":[)";
    const std::string entry = R"({"Type":"s","Count":1},)";
    while (text.size() < bytes) text += entry;
    text.back() = ']';
    return text + "}";
}

// Goes past PrefsStore to write rows with type names and values that SetString would not produce.
void Exec(sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// Binding the text spares escaping its quotes and keeps megabytes out of the SQL. The statement
// must be finalized before the caller's sqlite3_close, which refuses to close a connection with
// open statements.
void BindText(sqlite3* db, const std::string& text) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES ('player', 'string', ?1)", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text64(stmt, 1, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
}

class UnreadablePlayerTest : public PrefsSaveConnectorTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePlayerTest, IsRefusedAndLeftAsItWas) {
    {
        // Saving another key first creates the prefs table that the raw inserts need.
        PrefsStore store(File());
        store.SetString("localizatorForceLanguage", "1");
        ASSERT_TRUE(store.Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    GetParam().store(db);
    sqlite3_close(db);
    // Taken after the raw connection is closed, so that its row is already part of these bytes and
    // a later difference can come only from the connector or its store.
    const std::string before = test::ReadBytes(File());

    PrefsStore store(File());
    PrefsSaveConnector connector(store);
    bool delivered = false;
    EXPECT_FALSE(connector.Init("user", [&](std::unique_ptr<Player>) { delivered = true; }));
    EXPECT_FALSE(delivered);
    ASSERT_TRUE(connector.Problem().has_value());
    EXPECT_EQ(connector.Problem()->Kind, GetParam().kind);
    EXPECT_EQ(connector.Problem()->File, File());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, GetParam().logged)) << LastLogLine();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "It was left as it was."));
    EXPECT_EQ(test::ReadBytes(File()), before);
}

// The cases spoil one thing at a time: the JSON, the type column, the value or the size. NoValue
// is the subtle one: the row exists but holds NULL, and treating it like a missing key would start
// a new game over it.
INSTANTIATE_TEST_SUITE_P(
    Forms, UnreadablePlayerTest,
    ::testing::Values(
        UnreadableCase{"TextThatIsNoPlayer",
                       [](sqlite3* db) { BindText(db, R"({"Guid":"g-3","DeepAmount":"deep"})"); },
                       SaveProblemKind::PlayerUnreadable, "DeepAmount"},
        UnreadableCase{"AnInteger",
                       [](sqlite3* db) { Exec(db, "INSERT OR REPLACE INTO prefs VALUES ('player', 'int', 12)"); },
                       SaveProblemKind::PlayerUnreadable, "holds a number"},
        UnreadableCase{"AFloat",
                       [](sqlite3* db) { Exec(db, "INSERT OR REPLACE INTO prefs VALUES ('player', 'float', 1.5)"); },
                       SaveProblemKind::PlayerUnreadable, "holds a number"},
        UnreadableCase{"AnUnknownType",
                       [](sqlite3* db) { Exec(db, "INSERT OR REPLACE INTO prefs VALUES ('player', 'blob', x'7b7d')"); },
                       SaveProblemKind::PlayerUnreadable, "unknown type \"blob\""},
        UnreadableCase{"NoValue",
                       [](sqlite3* db) { Exec(db, "INSERT OR REPLACE INTO prefs VALUES ('player', 'string', NULL)"); },
                       SaveProblemKind::PlayerUnreadable, "holds no value"},
        UnreadableCase{"FarLargerThanAnyRealSave",
                       [](sqlite3* db) { BindText(db, ManyStats(PrefsSaveConnector::MaxPlayerBytes + 1)); },
                       SaveProblemKind::PlayerTooLarge, "far larger than any real save"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(PrefsSaveConnectorTest, ATooLargeSaveReportsItsSize) {
    // Storing this through PrefsStore succeeds, so the limit belongs to the connector. The extra 3
    // << 20 bytes are 3 MiB, which is why the logged size is expected to be 19 MB rather than the
    // limit itself.
    Store(ManyStats(PrefsSaveConnector::MaxPlayerBytes + (std::size_t{3} << 20)));
    PrefsStore store(File());
    PrefsSaveConnector connector(store);
    EXPECT_FALSE(connector.Init("user", {}));
    ASSERT_TRUE(connector.Problem().has_value());
    EXPECT_GT(connector.Problem()->Bytes, PrefsSaveConnector::MaxPlayerBytes);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "it is 19 MB")) << LastLogLine();
}

TEST_F(PrefsSaveConnectorTest, APlayerGrownBeyondTheLimitIsNotWrittenOverTheLastSave) {
    PrefsStore store(File());
    PrefsSaveConnector connector(store);
    Player p;
    p.Guid = "g-6";
    ASSERT_TRUE(connector.Save(p));
    // The name alone is as long as the limit, so the JSON around it pushes the encoded player
    // beyond it.
    p.Stat(std::string(PrefsSaveConnector::MaxPlayerBytes, 's'), 1.0f);
    EXPECT_FALSE(connector.Save(p));
    ASSERT_TRUE(connector.Problem().has_value());
    EXPECT_EQ(connector.Problem()->Kind, SaveProblemKind::PlayerTooLarge);
    const auto stored = DecodePlayer(Stored());
    ASSERT_TRUE(stored.Ok());
    // The first save had no stats, so an empty list proves that the refused save did not replace
    // it.
    EXPECT_TRUE(stored.Player->Stats.empty());
}

// Runs in a child process that has given up root's right to write any file.
[[noreturn]] void ReadOnlySaveScenario(const std::filesystem::path& file) {
    // Rights go first, since root could open the file for writing despite its mode. Assertions
    // made in the child would not reach the parent, so distinct exit codes tell which step failed,
    // and _Exit skips the exit handlers inherited from the test program.
    if (!test::DropFileOverrides()) std::_Exit(3);
    Log::SetEcho(false);
    PrefsStore store(file);
    PrefsSaveConnector connector(store);
    bool delivered = false;
    const bool ready = connector.Init("user", [&](std::unique_ptr<Player>) { delivered = true; });
    if (ready || delivered) std::_Exit(4);  // playing on would lose everything played
    if (!connector.Problem() || connector.Problem()->Kind != SaveProblemKind::ReadOnly) std::_Exit(5);
    std::_Exit(0);
}

TEST_F(PrefsSaveConnectorTest, ASaveThatReadsButCannotBeWrittenIsNotStarted) {
    CV_NEEDS_CHILD_PROCESS();
    Player saved;
    saved.Guid = "g-7";
    Store(EncodePlayer(saved));
    const std::string before = test::ReadBytes(File());
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
#if GTEST_HAS_DEATH_TEST
    // The statement runs in the child alone, so the parent keeps its rights. The empty pattern
    // accepts whatever the child prints; the exit code decides.
    EXPECT_EXIT(ReadOnlySaveScenario(File()), ::testing::ExitedWithCode(0), "");
#endif
    ASSERT_EQ(chmod(File().c_str(), 0644), 0);
    EXPECT_EQ(test::ReadBytes(File()), before);
}

TEST_F(PrefsSaveConnectorTest, BackupsAreKeptEveryFewMinutesAndOnEachChangeOfVillage) {
    PrefsStore store(File());
    PrefsSaveConnector connector(store);
    Player p;
    p.Guid = "g-8";
    // Not in a village yet: nothing worth a backup.
    p.LastSaveTimestamp = 900;
    ASSERT_TRUE(connector.Save(p));
    EXPECT_TRUE(store.Backups().empty());

    // Reuses a location that already exists, so going back to village_1 changes its level instead
    // of adding a duplicate.
    auto village = [&](const char* id, int level) {
        Location* found = p.GetLocation(id);
        if (found == nullptr) {
            p.Locations.push_back(std::make_unique<Location>());
            found = p.Locations.back().get();
            found->Id = id;
        }
        found->Level = level;
        p.CurrentLocationId = id;
    };
    // A backup is due on the first save in a village, when the village differs from the newest
    // backup's, or when 300 has passed since that backup. 1299 is 299 after 1000 and makes none,
    // 1300 does; 1310 and 1320 each change village; 2000 is 350 after 1650. A new level alone is
    // not enough, as 1030 and 2010 show.
    const struct {
        std::int64_t time;
        const char* village;
        int level;
        bool backedUp;
    } saves[] = {{1000, "village_1", 1, true},  {1030, "village_1", 2, false}, {1299, "village_1", 2, false},
                 {1300, "village_1", 3, true},  {1310, "village_2", 1, true},  {1320, "village_1", 3, true},
                 {1650, "village_1", 4, true},  {2000, "village_1", 4, true},  {2010, "village_1", 5, false}};
    // Newest first, like the ring, but not trimmed. Six backups are made in total, so after 2000
    // the ring has dropped the one from 1000 and matches the first five here.
    std::vector<SaveBackup> expected;
    for (const auto& save : saves) {
        village(save.village, save.level);
        p.LastSaveTimestamp = save.time;
        // Makes the text of every save differ, so that the comparison with BackupText below can
        // tell one save from another.
        p.Wallet.Add("coin", 1.0f);
        ASSERT_TRUE(connector.Save(p));
        if (save.backedUp) expected.insert(expected.begin(), SaveBackup{0, save.time, save.village, save.level, 0});
        const std::vector<SaveBackup> ring = store.Backups();
        ASSERT_EQ(ring.size(), std::min<std::size_t>(expected.size(), 5)) << "after the save at " << save.time;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            EXPECT_EQ(ring[i].Time, expected[i].Time);
            EXPECT_EQ(ring[i].Village, expected[i].Village);
            EXPECT_EQ(ring[i].Level, expected[i].Level);
        }
        // A backup is the very save it was made with.
        if (save.backedUp) {
            EXPECT_EQ(store.BackupText(ring.front().Id), EncodePlayer(p));
        }
    }
    // A later run goes on from the newest backup instead of making one at once.
    PrefsStore again(File());
    PrefsSaveConnector next(again);
    // Init stores the player again with its time of 2010, just 10 after the newest backup and in
    // the same village, so 2000 must stay in front. An empty callback is accepted.
    ASSERT_TRUE(next.Init("user", {}));
    EXPECT_EQ(again.Backups().front().Time, 2000);
}

TEST_F(PrefsSaveConnectorTest, APreferencesFileThatIsNotADatabaseGivesNoPlayer) {
    test::WriteBytes(File(), "plain text, not SQLite");
    // The helper also checks that the callback did not run.
    EXPECT_EQ(Init(false), nullptr);
    EXPECT_EQ(test::ReadBytes(File()), "plain text, not SQLite");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Save not loaded"));
}

TEST_F(PrefsSaveConnectorTest, SaveWritesToTheFileAtOnceAndReportsFailure) {
    PrefsStore store(File());
    PrefsSaveConnector connector(store);
    Player p;
    p.Guid = "g-4";
    ASSERT_TRUE(connector.Save(p));
    // Read while the first store is still open, so the write cannot have been left to its
    // destructor.
    EXPECT_EQ(Stored(), EncodePlayer(p));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once, without changing anything, so the next save cannot begin
    // writing.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.Guid = "g-5";
    EXPECT_FALSE(connector.Save(p));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "The player was not saved"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed save of g-5 must leave the earlier player in the file.
    EXPECT_NE(Stored().find("g-4"), std::string::npos);
}

}  // namespace
}  // namespace cv
