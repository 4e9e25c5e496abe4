/*
 * Checks how a RemoteData asset downloads a table over HTTP, from the request to the rows handed
 * to OnData. FetchData starts a routine on the main RoutineRunner, so tests keep updating that
 * runner until the asset reports an update. Local servers give the answers, including late, broken
 * and refused ones, and a recording subclass keeps what arrived and which events were raised. The
 * log and the runner are shared by the tests and are cleared around each one. The last tests need
 * no server and cover table splitting, number reading and cell addresses.
 */
#include "localisation/remote_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "common/log.h"
#include "support/local_http_server.h"
#include "support/slow_http_server.h"

namespace cv {
namespace {

using namespace std::chrono_literals;
using Table = RemoteData::Table;

// Keeps what the download hands over, and every raise of both events.
class RecordingTable : public SimpleTSVRemoteData {
  public:
    // Subscribes in the constructor, so raises are recorded from before the first fetch. Each
    // entry is the flag that came with one raise, and the length of a list is the number of
    // raises.
    explicit RecordingTable(std::string name = "Texts") : SimpleTSVRemoteData(std::move(name)) {
        OnDataReady.Subscribe([this](bool withFetching) { ready.push_back(withFetching); });
        OnDataUpdate.Subscribe([this](bool withFetching) { updates.push_back(withFetching); });
    }
    // Both stay without a value until their OnData is called, which tells an empty answer from no
    // answer.
    std::optional<std::string> text;
    std::optional<Table> table;
    std::vector<bool> ready;
    std::vector<bool> updates;

  protected:
    void OnData(const std::string& data) override { text = data; }
    void OnData(const Table& rows) override { table = rows; }
};

class RemoteDataTest : public ::testing::Test {
  protected:
    // Routines or log lines left by an earlier test would upset the exact counts and line lists
    // checked below.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        RoutineRunner::Main().Clear();
    }
    // Drops routines that are still running when a test stops early at a failed ASSERT.
    void TearDown() override { RoutineRunner::Main().Clear(); }

    // Frames of the main loop until the asset reports an update (the answer of a real server
    // needs real time, so each frame pauses briefly). False when none came.
    static bool RunUntilUpdate(const RecordingTable& asset, std::size_t updates = 1) {
        // Gives up after 2000 frames, which is at least 4 s of real time with the 2 ms pauses. The
        // updates argument is a total since the asset was made, so a second download waits for 2.
        for (int frame = 0; frame < 2000 && asset.updates.size() < updates; ++frame) {
            RoutineRunner::Main().Update(0.016f);
            std::this_thread::sleep_for(2ms);
        }
        return asset.updates.size() >= updates;
    }

    // Only lines of the Info level, in the order they were logged, so a whole sequence can be
    // compared at once.
    static std::vector<std::string> InfoLines() {
        std::vector<std::string> lines;
        for (const auto& line : Log::History()) {
            if (line.Level == LogLevel::Info) lines.push_back(line.Text);
        }
        return lines;
    }

    // A server with one table under /data that answers with the given body and content type.
    void Serve(std::string body, std::string contentType) {
        // Body and type are captured by copy because the handler answers requests after Serve has
        // returned and its parameters are gone.
        server.Get("/data", [body, contentType](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, contentType);
        });
        server.Start();
    }

    // Each test has its own fixture object and so its own server, which makes request counts start
    // at zero.
    test::LocalHttpServer server;
};

TEST_F(RemoteDataTest, TsvWithCrLfLinesBecomesRowsWithAnEmptyLastRow) {
    Serve("key\ten\tfr\r\nhello\tHello\tBonjour\r\n", "text/tab-separated-values");
    RecordingTable asset;
    asset.dataUrl = server.Url("/data");
    asset.FetchData();
    ASSERT_TRUE(RunUntilUpdate(asset));

    ASSERT_TRUE(asset.table.has_value());
    // The final line feed opens one more line, which is empty and becomes a row with a single
    // empty cell. The carriage returns are trimmed and do not end up in "fr" or "Bonjour".
    EXPECT_EQ(*asset.table, (Table{{"key", "en", "fr"}, {"hello", "Hello", "Bonjour"}, {""}}));
    EXPECT_FALSE(asset.text.has_value());
    EXPECT_TRUE(asset.IsReady());
    EXPECT_EQ(asset.ready, std::vector<bool>{true});
    EXPECT_EQ(asset.updates, std::vector<bool>{true});
    // The full list in order: an extra or missing Info line fails the test just as a changed one
    // does.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Texts: Requesting data...",
                                                     "Texts: Response is accepted", "Texts: Data is ready"}));
    EXPECT_EQ(server.Requests(), 1);
}

struct ContentTypeCase {
    const char* contentType;
    bool table;  // else the whole text
    // Only compared when table is true; the other cases leave it empty.
    Table rows;
};

TEST_F(RemoteDataTest, OnlyTheBareTableTypesAreSplit) {
    // Holds both separators, so the rows show which one was used: a comma gives "a" and "b\tc", a
    // tab gives "a,b" and "c". The quotes do not protect the comma in the second line.
    const std::string body = "a,b\tc\n\"x,y\"";
    // The content type has to match as a whole and in lower case. A charset after it or capital
    // letters mean that the body is handed over as plain text.
    const ContentTypeCase cases[] = {
        {"text/csv", true, {{"a", "b\tc"}, {"\"x", "y\""}}},
        {"text/tab-separated-values", true, {{"a,b", "c"}, {"\"x,y\""}}},
        {"text/tab-separated-values; charset=utf-8", false, {}},
        {"text/csv; charset=utf-8", false, {}},
        {"text/plain", false, {}},
        {"TEXT/CSV", false, {}},
    };
    std::atomic<int> answer{0};  // read by the server thread
    server.Get("/data", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, cases[answer].contentType);
    });
    server.Start();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType);
        RecordingTable asset;
        asset.dataUrl = server.Url("/data");
        asset.FetchData();
        ASSERT_TRUE(RunUntilUpdate(asset));
        if (c.table) {
            ASSERT_TRUE(asset.table.has_value());
            EXPECT_EQ(*asset.table, c.rows);
            EXPECT_FALSE(asset.text.has_value());
        } else {
            EXPECT_EQ(asset.text, body);
            EXPECT_FALSE(asset.table.has_value());
        }
        EXPECT_EQ(asset.updates, std::vector<bool>{true});
        // Moved on only after the update has come, so the server never picks the type of the next
        // case for a request still under way.
        ++answer;
    }
}

TEST_F(RemoteDataTest, AnswerWithoutContentTypeIsPassedAsTextWithAnError) {
    // Sets a status but no content, which leaves the answer without a Content-Type header.
    server.Get("/data", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server.Start();
    RecordingTable asset;
    asset.dataUrl = server.Url("/data");
    asset.FetchData();
    ASSERT_TRUE(RunUntilUpdate(asset));

    EXPECT_TRUE(Log::Contains(LogLevel::Error, "GetContentType is not available in " + server.Url("/data")));
    // The empty body still arrives through the text form of OnData, and the update counts as
    // fetched: the missing header is logged but does not fail the download.
    EXPECT_EQ(asset.text, "");
    EXPECT_EQ(asset.updates, std::vector<bool>{true});
}

struct FailureCase {
    const char* name;
    // In seconds, as the expected warnings show.
    int timeout;
    std::string warning;  // the whole line after the asset's name
};

TEST_F(RemoteDataTest, FailedDownloadWarnsAndIsReadyWithoutData) {
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("gone", "text/plain");
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // Holds the answer for 2 s, longer than the 1 s this case allows, and sends nothing before
        // that.
        server.WaitOrStop(2s);
        res.set_content("late\tdata", "text/tab-separated-values");
    });
    server.Start();
    // A byte a second: no single read waits long, only the table's deadline ends the download.
    test::SlowHttpServer trickling("key\ten\nhello\tHello\n", 1s);
    // No server listens on this port, so the download ends with a connection error and not with a
    // missed deadline.
    const int refused = test::UnusedLocalPort();

    // The trickling body has 19 bytes and would need about 19 s at one byte a second, far more
    // than its 2 s. A limit on single reads would never end it, since a byte keeps coming.
    const FailureCase cases[] = {
        {"/missing", 1, "Request data error: HTTP 404 Not Found"},
        {"/slow", 1, "Request data error: No complete answer within 1 s"},
        {"trickling", 2, "Request data error: No complete answer within 2 s"},
        {"refused", 1, "Request data error: Cannot connect to the server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearHistory();
        RecordingTable asset;
        asset.timeout = c.timeout;
        const std::string name = c.name;
        // Names that start with a slash are paths on the fixture's server; the other two choose
        // the slow server or the port without one.
        asset.dataUrl = name[0] == '/'       ? server.Url(name)
                        : name == "trickling" ? trickling.Url("/table.tsv")
                                              : "http://127.0.0.1:" + std::to_string(refused) + "/";
        asset.FetchData();
        ASSERT_TRUE(RunUntilUpdate(asset));

        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Texts: " + c.warning)) << Log::History().back().Text;
        // A failed download still makes the asset ready, so code that waits for readiness goes on.
        // The false in both events is what tells it that no data came.
        EXPECT_TRUE(asset.IsReady());
        EXPECT_EQ(asset.ready, std::vector<bool>{false});
        EXPECT_EQ(asset.updates, std::vector<bool>{false});
        EXPECT_FALSE(asset.text.has_value());
        EXPECT_FALSE(asset.table.has_value());
        EXPECT_FALSE(Log::Contains("Response is accepted"));
    }
}

TEST_F(RemoteDataTest, BlankAddressWarnsAndIsReadyAtOnceWithoutARequest) {
    // Started although no request is expected, so that the count of zero at the end means
    // something.
    server.Start();
    // Blanks and tabs alone count as an empty address.
    for (const char* url : {"", "  \t "}) {
        SCOPED_TRACE(std::string("\"") + url + "\"");
        Log::ClearHistory();
        RecordingTable asset;
        asset.dataUrl = url;
        asset.FetchData();

        // No frame has run since FetchData, so the warning, the readiness and both events have to
        // come from within that call.
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Texts: Data URL is empty"));
        EXPECT_FALSE(Log::Contains("Requesting data..."));
        EXPECT_TRUE(asset.IsReady());
        EXPECT_EQ(asset.ready, std::vector<bool>{false});
        EXPECT_EQ(asset.updates, std::vector<bool>{false});
    }
    // No routine was left behind to finish in a later frame.
    EXPECT_EQ(RoutineRunner::Main().RunningCount(), 0);
    EXPECT_EQ(server.Requests(), 0);
}

// The address an asset reports may be worked out by the subclass rather than stored.
class DerivedAddressTable : public RecordingTable {
  public:
    std::string address;
    std::string DataURL() const override { return address; }
};

TEST_F(RemoteDataTest, DownloadUsesTheSubclassAddress) {
    Serve("k\tv", "text/tab-separated-values");
    DerivedAddressTable asset;
    asset.dataUrl = "";  // ignored: the subclass knows better
    asset.address = server.Url("/data");
    asset.FetchData();
    ASSERT_TRUE(RunUntilUpdate(asset));
    EXPECT_EQ(asset.table, (Table{{"k", "v"}}));
}

struct InitCase {
    RemoteData::FetchBehaviour behaviour;
    bool fetches;
};

TEST_F(RemoteDataTest, InitFetchesOnlyForOnInit) {
    Serve("k\tv", "text/tab-separated-values");
    // Only OnInit downloads. The behaviours bound to enabling, and those for development builds,
    // are expected to finish at once without a request.
    const InitCase cases[] = {
        {RemoteData::FetchBehaviour::Manual, false},
        {RemoteData::FetchBehaviour::OnInitIfDevelopmentBuild, false},
        {RemoteData::FetchBehaviour::OnInit, true},
        {RemoteData::FetchBehaviour::OnEnableIfDevelopmentBuild, false},
        {RemoteData::FetchBehaviour::OnEnable, false},
    };
    // The server is shared by all cases, so its count is compared with a running total.
    int expectedRequests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        Log::ClearHistory();
        RecordingTable asset;
        asset.dataUrl = server.Url("/data");
        asset.fetchBehaviour = c.behaviour;
        asset.Init();
        if (c.fetches) {
            EXPECT_EQ(InfoLines(),
                      (std::vector<std::string>{"Texts: Auto-fetching", "Texts: Requesting data..."}));
            // The request has been started but no frame has run yet, so the answer cannot be in.
            EXPECT_FALSE(asset.IsReady());
            ASSERT_TRUE(RunUntilUpdate(asset));
            EXPECT_EQ(asset.table, (Table{{"k", "v"}}));
            ++expectedRequests;
        } else {
            EXPECT_EQ(InfoLines(), std::vector<std::string>{"Texts: Initializing with no auto-fetching"});
            EXPECT_EQ(RoutineRunner::Main().RunningCount(), 0);
        }
        EXPECT_TRUE(asset.IsReady());
        // True also for the cases that download nothing, so after Init the flag is no proof that a
        // request was sent.
        EXPECT_EQ(asset.ready, std::vector<bool>{true});
        EXPECT_EQ(asset.updates, std::vector<bool>{true});
        EXPECT_EQ(server.Requests(), expectedRequests);

        // Once ready, Init does nothing more.
        Log::ClearHistory();
        asset.Init();
        EXPECT_TRUE(Log::History().empty());
        EXPECT_EQ(asset.updates.size(), 1u);
        EXPECT_EQ(RoutineRunner::Main().RunningCount(), 0);
    }
}

TEST_F(RemoteDataTest, EnablingRefetchesOnlyForOnEnableAndResetsReadiness) {
    Serve("k\tv", "text/tab-separated-values");
    RecordingTable asset;
    asset.dataUrl = server.Url("/data");
    asset.fetchBehaviour = RemoteData::FetchBehaviour::OnEnable;

    asset.OnEnable();
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Texts: Auto-fetching"));
    // The lists are not cleared between downloads, which is why the second wait below asks for two
    // updates.
    ASSERT_TRUE(RunUntilUpdate(asset, 1));
    EXPECT_TRUE(asset.IsReady());

    asset.OnEnable();  // enabled again: not ready until the new answer is in
    EXPECT_FALSE(asset.IsReady());
    ASSERT_TRUE(RunUntilUpdate(asset, 2));
    EXPECT_TRUE(asset.IsReady());
    EXPECT_EQ(asset.ready, (std::vector<bool>{true, true}));  // raised again after the reset
    EXPECT_EQ(asset.updates, (std::vector<bool>{true, true}));
    EXPECT_EQ(server.Requests(), 2);

    for (auto other : {RemoteData::FetchBehaviour::Manual, RemoteData::FetchBehaviour::OnInit,
                       RemoteData::FetchBehaviour::OnEnableIfDevelopmentBuild}) {
        RecordingTable idle;
        idle.dataUrl = server.Url("/data");
        idle.fetchBehaviour = other;
        idle.OnEnable();
        // Unlike Init, enabling does not make an asset ready when its behaviour calls for no
        // fetch; it leaves the readiness as it was.
        EXPECT_FALSE(idle.IsReady());
        EXPECT_EQ(RoutineRunner::Main().RunningCount(), 0);
    }
    // Still the two requests of the first asset: the idle ones added none.
    EXPECT_EQ(server.Requests(), 2);
}

TEST_F(RemoteDataTest, RefetchRaisesUpdateEachTimeAndReadyOnce) {
    Serve("k\tv", "text/tab-separated-values");
    RecordingTable asset;
    asset.dataUrl = server.Url("/data");
    asset.FetchData();
    ASSERT_TRUE(RunUntilUpdate(asset, 1));
    asset.FetchData();
    ASSERT_TRUE(RunUntilUpdate(asset, 2));
    // FetchData by itself does not take readiness back, so the second answer raises only the
    // update. In the test above it is OnEnable that resets it and lets ready be raised again.
    EXPECT_EQ(asset.ready, std::vector<bool>{true});
    EXPECT_EQ(asset.updates, (std::vector<bool>{true, true}));
}

TEST_F(RemoteDataTest, BaseOnDataNamesTheFormItCannotInterpret) {
    server.Get("/table", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("a\tb", "text/tab-separated-values");
    });
    server.Get("/text",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "text/plain"); });
    server.Start();

    // One path for each form of OnData: a tab-separated answer reaches the one for rows, a plain
    // one the one for text.
    for (auto [path, error] : {std::pair{"/table", "Plain: Override OnData to interpret received table"},
                               std::pair{"/text", "Plain: Override OnData to interpret received data"}}) {
        SCOPED_TRACE(path);
        Log::ClearHistory();
        // The class itself rather than the recording subclass, so that its own OnData runs.
        // RunUntilUpdate takes a RecordingTable, hence the separate loop below.
        SimpleTSVRemoteData asset("Plain");
        bool updated = false;
        asset.OnDataUpdate.Subscribe([&](bool withFetching) { updated = withFetching; });
        asset.dataUrl = server.Url(path);
        asset.FetchData();
        for (int frame = 0; frame < 2000 && !updated; ++frame) {
            RoutineRunner::Main().Update(0.016f);
            std::this_thread::sleep_for(2ms);
        }
        // The update is reported as fetched even though the received data was not interpreted.
        EXPECT_TRUE(updated);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, error));
    }
}

TEST_F(RemoteDataTest, AssetDestroyedBeforeTheAnswerIsLeftAlone) {
    // Set by the server thread and read by the frame loop.
    std::atomic<bool> asked{false};
    server.Get("/data", [&](const httplib::Request&, httplib::Response& res) {
        asked = true;
        server.WaitOrStop(300ms);
        res.set_content("k\tv", "text/tab-separated-values");
    });
    server.Start();

    auto asset = std::make_unique<RecordingTable>();
    asset->dataUrl = server.Url("/data");
    asset->FetchData();
    // Runs frames until the request has reached the server, so that the asset is destroyed in the
    // middle of a download and not before it began.
    for (int frame = 0; frame < 2000 && !asked; ++frame) {
        RoutineRunner::Main().Update(0.016f);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(asked);
    EXPECT_EQ(RoutineRunner::Main().RunningCount(), 1);
    asset.reset();
    // Destroying the asset removes its routine straight away, without waiting for another frame.
    EXPECT_EQ(RoutineRunner::Main().RunningCount(), 0);

    // Frames go on past the time the answer would have come; nothing may reach the freed asset.
    for (int frame = 0; frame < 200; ++frame) {
        // 200 frames with pauses of 2 ms last at least 400 ms, longer than the 300 ms for which
        // the answer is held back.
        RoutineRunner::Main().Update(0.016f);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(Log::Contains("Response is accepted"));
}

// The table rules on their own, for shapes a server rarely sends.
struct SplitCase {
    const char* name;
    std::string body;
    char separator;
    Table rows;
};

TEST(RemoteDataSplitTest, SplitsLinesAndCellsKeepingEmptyOnes) {
    // There is always one cell more than separators and one row more than line feeds, so even an
    // empty body gives one row with one empty cell. Trimming works on the line before it is split:
    // " \r a b ,c \r " becomes "a b ,c", and the blank after "a b" stays because it is not at the
    // end of the line.
    const SplitCase cases[] = {
        {"empty body", "", '\t', {{""}}},
        {"one line feed", "\n", '\t', {{""}, {""}}},
        {"empty cells kept", "\ta\t\t", '\t', {{"", "a", "", ""}}},
        {"empty lines kept", "a\n\nb", ',', {{"a"}, {""}, {"b"}}},
        {"spaces and CR trimmed at line ends only", " \r a b ,c \r ", ',', {{"a b ", "c"}}},
        {"tabs are not trimmed", "\ta\t", ',', {{"\ta\t"}}},
        {"lone CR is no line break", "a\rb", ',', {{"a\rb"}}},
        {"quotes stay, no escaping", "\"a,b\",c", ',', {{"\"a", "b\"", "c"}}},
        {"CRLF and LF mixed", "a,b\r\nc\nd\r\n", ',', {{"a", "b"}, {"c"}, {"d"}, {""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RemoteData::SplitTable(c.body, c.separator), c.rows);
    }
}

TEST(RemoteDataNumberTest, TryGetIntReadsAnyInvariantNumberStyle) {
    // -1 is the answer for text that is no int, so it cannot be told from a real -1. Exponents and
    // decimals are fine as long as the value is whole: "1.50e1" is 15 and "10e-1" is 1, but "1.5"
    // fails. A comma groups digits, so "1,000" is 1000, and brackets make a number negative.
    // "2147483648" is one more than an int can hold. The lowest int is written as a subtraction
    // because 2147483648 is no int literal.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+3", 3},
        {"5-", -5},
        {"(12)", -12},
        {"1,000", 1000},
        {"1.0", 1},
        {"1.50e1", 15},
        {"2e3", 2000},
        {"007", 7},
        {"0", 0},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -1},
        {"1.5", -1},
        {"abc", -1},
        {"", -1},
        {"  ", -1},
        {"1 2", -1},
        {"12abc", -1},
        {"0x10", -1},
        {".", -1},
        {"1e", -1},
        {"(-1)", -1},
        {",5", -1},
        {"9999999999", -1},
        {"1e10", -1},
        {"10e-1", 1},
        {"1e99999999", -1},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RemoteData::TryGetInt(text), value);
    }
}

TEST(RemoteDataNumberTest, TryGetDoubleReadsCommaAsDecimalPoint) {
    // Here a comma is the decimal point, unlike in TryGetInt: "1,5" is 1.5, and "1,000.5" fails
    // because it would have two points. A value too small for a double becomes 0, while one too
    // large gives the failure answer of -1, as do the words for infinity and not-a-number.
    const std::pair<const char*, double> cases[] = {
        {"1,5", 1.5},    {"1.5", 1.5},       {" -0,25 ", -0.25}, {"3", 3.0},
        {".5", 0.5},     {"2.", 2.0},        {"1e3", 1000.0},    {"(2,5)", -2.5},
        {"1e-400", 0.0}, {"1,000.5", -1.0},  {"abc", -1.0},      {"", -1.0},
        {"1e400", -1.0}, {"Infinity", -1.0}, {"NaN", -1.0},      {"0.1", 0.1},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        // Compared exactly and without a tolerance, so "0.1" has to give the very double that the
        // literal 0.1 gives.
        EXPECT_EQ(RemoteData::TryGetDouble(text), value);
    }
    // Many digits still read as the nearest double.
    EXPECT_EQ(RemoteData::TryGetDouble("0." + std::string(900, '0') + "1e901"), 1.0);
    // Digits beyond what a double can hold must neither fail nor shift the result. In the check
    // above, the 1 stands at the 901st decimal place and e901 brings it back to exactly 1.
    EXPECT_EQ(RemoteData::TryGetDouble("1." + std::string(900, '1')), 1.1111111111111112);
}

TEST(RemoteDataAddressTest, NamesColumnByLetterAndBothByNumber) {
    // The letter is "A" plus the column and the number after it is the row counted from one; the
    // brackets repeat both counted from zero. So row 9, column 25 is Z10. A column of -1 is
    // written as a star, and column 26 gives "[", the character after "Z", so past column 25 the
    // number in the brackets is the one to read.
    const std::tuple<int, int, const char*> cases[] = {
        {0, 2, "C1~(0,2)"},  {0, 0, "A1~(0,0)"},   {9, 25, "Z10~(9,25)"},
        {4, -1, "*5~(4,*)"}, {3, 26, "[4~(3,26)"},
    };
    for (const auto& [row, col, address] : cases) {
        EXPECT_EQ(RemoteData::GetTableAddress(row, col), address);
    }
}

}  // namespace
}  // namespace cv
