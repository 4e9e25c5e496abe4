/*
 * Sends calls to the local analytics service and reads its SQLite table back over a separate
 * read-only connection. Where rows are read, the service lives in an inner scope or as a
 * temporary, so it has closed the file by then. The fixture's clock stamps the rows and also
 * decides their age, so a test can let weeks pass at once. Besides what is written, the tests hold
 * the service to its limits on age, file size and free disk space.
 */
#include "shell/analytics_local_service.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "persistence/save_controller.h"
#include "persistence/test_folder.h"

namespace cv {
namespace {

struct Row {
    std::int64_t time;
    std::string kind, name, value, valueType, properties;
    // Compares all members, so one check can cover a whole table, order included.
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print the rows in readable form; the test framework picks up this
// operator by itself.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{" << r.time << ", " << r.kind << ", " << r.name << ", " << r.value << " (" << r.valueType
               << "), " << r.properties << "}";
}

// Opened read-only, so a missing file fails the check and is not created. If opening or preparing
// fails, stmt stays null and the result is an empty list, next to the failed expectation.
std::vector<Row> ReadRows(const std::filesystem::path& file) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // SQLite returns a null pointer for the text of a NULL column, which std::string cannot take,
    // so coalesce makes it an empty text. The type is asked of the bare value and therefore still
    // says null.
    EXPECT_EQ(sqlite3_prepare_v2(
                  db,
                  "SELECT time, kind, name, coalesce(value, ''), typeof(value), coalesce(properties, '') "
                  "FROM analytics ORDER BY id",
                  -1, &stmt, nullptr),
              SQLITE_OK);
    auto text = [&](int c) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
    };
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(stmt, 0), text(1), text(2), text(3), text(4), text(5)});
    }
    // The statement has to go before the connection, because sqlite3_close refuses while one is
    // open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

class LocalAnalyticsServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        SaveController::SetClock([this] { return now; });
    }
    void TearDown() override { SaveController::SetClock({}); }
    std::filesystem::path File() const { return folder / LocalAnalyticsService::FileName; }

    test::TestFolder folder;
    std::int64_t now = 1000;
};

TEST_F(LocalAnalyticsServiceTest, EveryCallIsAppendedToTheAnalyticsTable) {
    {
        LocalAnalyticsService service(File());
        ASSERT_TRUE(service.IsRecording());
        service.SetGlobalProperty("session", 2);
        now = 1005;
        service.SetGlobalProperty("player_lifetime", 12.5f);
        service.GameStart();
        service.SetGlobalProperty("player_location", std::string("village_1"));
        now = 1010;
        // The type lands in the name column and the name in the value column.
        service.FeatureUnlocked("location", "village_1_ext_2");
        service.SetHardCurrency(77);
    }
    // Event rows carry the properties known at that moment, so game_start has two and the later
    // events have three. The keys come out in alphabetical order, not in the order they were set;
    // property rows carry none.
    const std::string props = R"({"player_lifetime":12.5,"session":2})";
    const std::string allProps = R"({"player_lifetime":12.5,"player_location":"village_1","session":2})";
    EXPECT_EQ(ReadRows(File()),
              (std::vector<Row>{
                  {1000, "property", "session", "2", "integer", ""},
                  {1005, "property", "player_lifetime", "12.5", "real", ""},
                  {1005, "game_start", "", "", "null", props},
                  {1005, "property", "player_location", "village_1", "text", ""},
                  {1010, "feature_unlocked", "location", "village_1_ext_2", "text", allProps},
                  {1010, "hard_currency", "gem", "77", "integer", allProps},
              }));
}

TEST_F(LocalAnalyticsServiceTest, LaterRunsAppendToTheSameRecord) {
    // The temporary is destroyed at the end of the statement, which makes this a complete run of
    // its own.
    LocalAnalyticsService(File()).GameStart();
    {
        LocalAnalyticsService second(File());
        second.GameStart();
        EXPECT_TRUE(second.GlobalProperties().empty());  // properties belong to one run
    }
    EXPECT_EQ(ReadRows(File()).size(), 2u);
}

TEST_F(LocalAnalyticsServiceTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone) {
    test::WriteBytes(File(), "not a database");
    LocalAnalyticsService service(File());
    EXPECT_FALSE(service.IsRecording());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, File().string()));
    service.GameStart();
    service.SetGlobalProperty("session", 1);
    // The property is still kept in memory, although nothing can be recorded.
    EXPECT_EQ(service.GlobalProperties().size(), 1u);
    EXPECT_EQ(test::ReadBytes(File()), "not a database");
}

// The record is bounded and never takes the room the save needs.
TEST_F(LocalAnalyticsServiceTest, RowsOlderThanThirtyDaysGiveWay) {
    LocalAnalyticsService(File()).SetGlobalProperty("session", 1);
    // The second run finds the first row 10 s short of the limit and keeps it. With 20 s more,
    // that row is 10 s too old and goes, while the second is just 20 s old and stays.
    now += LocalAnalyticsService::MaxAgeSeconds - 10;
    LocalAnalyticsService(File()).SetGlobalProperty("session", 2);
    now += 20;
    {
        LocalAnalyticsService service(File());  // a new run looks first
        service.SetGlobalProperty("session", 3);
    }
    std::vector<std::string> left;
    for (const Row& r : ReadRows(File())) left.push_back(r.value);
    EXPECT_EQ(left, (std::vector<std::string>{"2", "3"}));
}

TEST_F(LocalAnalyticsServiceTest, TheFileStaysUnderItsCapWithTheNewestRows) {
    const std::string big(2000, 'x');
    {
        LocalAnalyticsService service(File());
        // About 8 MB of text, written while the clock stands still, so it is the size that has to
        // remove rows and not their age.
        for (int i = 0; i < 4000; ++i) service.SetGlobalProperty("p" + std::to_string(i), big);
    }
    EXPECT_LE(std::filesystem::file_size(File()), LocalAnalyticsService::MaxFileBytes);
    const std::vector<Row> rows = ReadRows(File());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().name, "p3999");
    // Proves that rows were really cut; without this, a cap larger than the data would also pass.
    EXPECT_LT(rows.size(), 4000u);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "was not written"));
}

TEST_F(LocalAnalyticsServiceTest, ARecordFromBeforeTheCapIsCutDownWhenOpened) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        // Builds the table by hand, as the service itself would keep it small: 30000 rows of 300
        // characters, about 9 MB. Their time equals the fixture's now, so none is too old.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE analytics (id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
                               "kind TEXT NOT NULL, name TEXT NOT NULL, value, properties TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                               "INSERT INTO analytics (time, kind, name, value) SELECT 1000, 'property', 'p' || i, "
                               "printf('%.300c', 'x') FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_GT(std::filesystem::file_size(File()), LocalAnalyticsService::MaxFileBytes);
    { LocalAnalyticsService service(File()); }
    // Opening alone has to do this, as nothing was written. Deleting rows is not enough, since
    // SQLite keeps freed pages in the file until it is compacted.
    EXPECT_LE(std::filesystem::file_size(File()), LocalAnalyticsService::MaxFileBytes);
    const std::vector<Row> rows = ReadRows(File());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().name, "p30000");
}

TEST_F(LocalAnalyticsServiceTest, ANearlyFullDiskIsLeftToTheSave) {
    // Reports 10 MiB free whatever the real disk has. The probe is shared by all services, so it
    // is put back below before other tests run.
    LocalAnalyticsService::SetFreeSpaceProbe([](const std::filesystem::path&) { return std::uintmax_t{10} << 20; });
    {
        LocalAnalyticsService service(File());
        service.GameStart();
        service.SetGlobalProperty("session", 1);
    }
    LocalAnalyticsService::SetFreeSpaceProbe({});
    // The query itself must succeed, so the table is there even on a nearly full disk; just the
    // rows are held back.
    EXPECT_TRUE(ReadRows(File()).empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "nearly full"));
}

TEST_F(LocalAnalyticsServiceTest, PropertyTextsAsTheLogShowsThem) {
    const struct {
        AnalyticsValue value;
        // Whole floats are shown without decimals, and 0.1f as 0.1, without the extra digits of
        // its nearest binary value.
        const char* text;
    } cases[] = {{5.0f, "5"},     {1.5f, "1.5"}, {0.1f, "0.1"},
                 {150.0f, "150"}, {-3, "-3"},    {std::string("v"), "v"}};
    for (const auto& c : cases) EXPECT_EQ(AnalyticsValueText(c.value), c.text);
}

}  // namespace
}  // namespace cv
