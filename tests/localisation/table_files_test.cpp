/*
 * Writes table lists and tables to disk, then checks what the readers make of them and which texts
 * reach Localizator. Tests of the list call ReadTableList through ReadList and inspect the
 * problems it gathers. Tests of loading write their files first and only then call
 * UseLocalizationFolder, which reads them. Shipped files go under "data" and downloaded copies
 * under "user", so a test can set one against the other. Where both exist, their contents and
 * their file times decide which rows are shown.
 */
#include "localisation/table_files.h"

#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <string>

#include "localisation_fixture.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using test::Cells;

// The folders are made first because ofstream does not create them. Binary mode keeps "\r\n", "\n"
// and stray bytes exactly as the test spells them. The stream is a temporary, so the file is
// flushed and closed before the function returns.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// In this raw string the JSON text "\\n" stands for two characters, a backslash and an n. Cells
// that hold those two characters therefore show a line break. Manual fetching keeps these tests
// off the network.
constexpr const char* OneTableList = R"({ "tables": [ { "name": "general", "file": "general.tsv",
    "keysCompare": "IgnoreCase", "newLineTokens": ["\\n"], "fetchBehaviour": "Manual" } ] })";

// Holds the paths, the file writers and the problem list that the tests share. Only ReadList
// clears the list, so a test that calls ReadTableList itself must clear it first.
class TableFilesTest : public test::LocalisationTest {
  protected:
    fs::path Tables() const { return folder / "data" / LocalizationFolderName; }
    fs::path Cache() const { return folder / "user" / TableCacheFolderName; }

    // Replaces both the list and the table, so it can be called again within a test. It must run
    // before UseLocalizationFolder.
    void ShipGeneral(const std::string& tsv) {
        WriteFile(Tables() / TableListFileName, OneTableList);
        WriteFile(Tables() / "general.tsv", tsv);
    }
    std::vector<LocalizationTableSettings> ReadList(const std::string& json) {
        WriteFile(Tables() / TableListFileName, json);
        // Without this, problems from an earlier list in the same test would be counted with those
        // of the new one.
        problems.clear();
        return ReadTableList(Tables(), problems);
    }
    // Severity and path must match exactly, while the message only has to contain the given
    // fragment, so wording around it can change.
    bool HasProblem(bool warning, const std::string& path, const std::string& message) const {
        for (const LocalizationFileProblem& p : problems) {
            if (p.IsWarning == warning && p.Path == path && p.Message.find(message) != std::string::npos)
                return true;
        }
        return false;
    }
    std::vector<LocalizationFileProblem> problems;
};

TEST_F(TableFilesTest, TheListGivesEachTablesSettingsInOrder) {
    // The first entry spells its settings by name, the second by number: keysCompare 0 reads as
    // Strict and fetchBehaviour 4 as OnEnable. A change to the enum's numbering would alter the
    // meaning of such lists.
    const auto tables = ReadList(R"({ "tables": [
        { "name": "general", "file": "general.tsv", "keysCompare": "IgnoreCase", "newLineTokens": ["\\n", "<br>"],
          "fetchBehaviour": "OnInit", "dataUrl": "https://example.org/general.tsv", "timeout": 7 },
        { "name": "mine", "file": "mine.v2.tsv", "keysCompare": 0, "fetchBehaviour": 4, "dataUrl": "http://x/m" } ] })");
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].Name, "general");
    EXPECT_EQ(tables[0].KeysCompare, LocalizationTable::CompareKeys::IgnoreCase);
    // The JSON "\\n" and this C++ literal both come to a backslash followed by an n, not to a line
    // feed.
    EXPECT_EQ(tables[0].NewLineTokens, (std::vector<std::string>{"\\n", "<br>"}));
    EXPECT_EQ(tables[0].Fetch, RemoteData::FetchBehaviour::OnInit);
    EXPECT_EQ(tables[0].DataUrl, "https://example.org/general.tsv");
    EXPECT_EQ(tables[0].Timeout, 7);
    EXPECT_EQ(tables[1].Name, "mine");
    EXPECT_EQ(tables[1].File, "mine.v2.tsv");
    EXPECT_EQ(tables[1].KeysCompare, LocalizationTable::CompareKeys::Strict);
    EXPECT_EQ(tables[1].Fetch, RemoteData::FetchBehaviour::OnEnable);
    // The second entry gives no timeout, so this is the default.
    EXPECT_EQ(tables[1].Timeout, 5);
}

TEST_F(TableFilesTest, TheListReportsBadEntriesByField) {
    const auto tables = ReadList(R"({ "tables": [
        { "name": "general", "file": "general.tsv", "colour": "red" },
        { "name": "", "file": "x.tsv" },
        { "name": "general", "file": "again.tsv" },
        { "name": "escape", "file": "../../etc/passwd" },
        { "name": "cases", "file": "c.tsv", "keysCompare": "Loose" },
        { "name": "fetch", "file": "f.tsv", "fetchBehaviour": 9, "timeout": "soon" },
        { "name": "nothing" },
        { "name": "my table", "file": "spaced.tsv", "fetchBehaviour": "OnInit" } ], "version": 2 })");
    // Of the eight entries only the first and the last are kept. An entry with an error is
    // dropped, while an unknown setting such as "colour" is a warning and its table still loads.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].Name, "general");
    EXPECT_EQ(tables[1].Name, "my table");
    // The index in a path is the place in the JSON array, not in the returned vector: "my table"
    // is tables[7] in the problems but tables[1] in the result.
    EXPECT_TRUE(HasProblem(true, "tables[0].colour", "unknown setting"));
    EXPECT_TRUE(HasProblem(false, "tables[1].name", "needs a name"));
    EXPECT_TRUE(HasProblem(false, "tables[2].name", "listed before"));
    EXPECT_TRUE(HasProblem(false, "tables[3].file", "must be a file name in this folder"));
    EXPECT_TRUE(HasProblem(false, "tables[4].keysCompare", "Strict, IgnoreCase"));
    // Entry 5 has two bad fields and both are reported, so the first error in an entry does not
    // hide the next.
    EXPECT_TRUE(HasProblem(false, "tables[5].fetchBehaviour", "must be one of"));
    EXPECT_TRUE(HasProblem(false, "tables[5].timeout", "whole number"));
    EXPECT_TRUE(HasProblem(false, "tables[6]", "neither a file nor a dataUrl"));
    // The space makes the name unfit for a cache file name, so the table is accepted but its
    // downloads can't be stored.
    EXPECT_TRUE(HasProblem(true, "tables[7].name", "not kept between runs"));
    EXPECT_TRUE(HasProblem(true, "tables[7].fetchBehaviour", "dataUrl is empty"));
    EXPECT_TRUE(HasProblem(true, "version", "unknown key"));
    for (const LocalizationFileProblem& p : problems) {
        EXPECT_EQ(p.File, (Tables() / TableListFileName).generic_string());
    }
}

TEST_F(TableFilesTest, AnUnreadableListIsOneError) {
    ReadList("{ not json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_FALSE(problems[0].IsWarning);
    EXPECT_NE(problems[0].Message.find("not valid JSON"), std::string::npos);
    // Here the JSON is valid but "tables" is an object instead of an array, so the problem names
    // that key.
    ReadList(R"({ "tables": {} })");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Path, "tables");
    fs::remove(Tables() / TableListFileName);
    // ReadList would write the file again, so the reader is called directly and the problems are
    // cleared by hand.
    problems.clear();
    EXPECT_TRUE(ReadTableList(Tables(), problems).empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Message.find("cannot be read"), std::string::npos);
}

TEST_F(TableFilesTest, NamesUsedAsFileNamesAreLettersDigitsUnderscoresAndDashes) {
    for (const char* name : {"general", "Mine_2", "ui-texts"}) {
        EXPECT_TRUE(IsSafeTableName(name)) << name;
        // The cache file is named after the table, not after its "file" setting, which is why the
        // name itself is restricted. An unfit name yields an empty path.
        EXPECT_EQ(TableCacheFile("/cache", name), fs::path("/cache") / (std::string(name) + ".tsv"));
    }
    for (const char* name : {"", "../general", "a/b", "a\\b", "my table", "общий", ".hidden", "a.b"}) {
        EXPECT_FALSE(IsSafeTableName(name)) << name;
        EXPECT_TRUE(TableCacheFile("/cache", name).empty()) << name;
    }
    EXPECT_TRUE(TableCacheFile("", "general").empty());
    // File names may have dots inside, unlike table names, but a dot at either end or a folder
    // separator is refused.
    EXPECT_TRUE(IsSafeTableFileName("general.v2.tsv"));
    for (const char* file : {"", ".", "..", "../x.tsv", "sub/x.tsv", "x.tsv.", ".x"}) {
        EXPECT_FALSE(IsSafeTableFileName(file)) << file;
    }
}

TEST_F(TableFilesTest, CellsWrittenOutReadBackTheSame) {
    // The rows cover what is easily lost on the way: empty cells in the middle and at the end of a
    // row, and blank rows between others and at the very end.
    const Cells cells = {{"key", "English", "Russian"}, {"a", "", "б"}, {""}, {"x", "y z", ""}, {""}};
    const fs::path file = folder / "copy.tsv";
    WriteFile(file, TableCellsToText(cells));
    std::string error;
    const auto read = ReadTableCells(file, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, cells);
}

TEST_F(TableFilesTest, ShippedTablesLoadWithTheirSettings) {
    // The file starts with a byte-order mark and uses "\r\n" line ends, and its key is "Hello".
    // The lookup of "hello" below works because the list sets IgnoreCase.
    ShipGeneral("\xEF\xBB\xBFkey\tEnglish\tRussian\r\nHello\tHi\\nthere\tПривет\r\n");
    UseLocalizationFolder(folder / "data", Cache());
    LocalizationTable* general = Localizator::GeneralTable();
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->keysCompare, LocalizationTable::CompareKeys::IgnoreCase);
    EXPECT_EQ(Localizator::Get("hello"), "Hi\nthere");
    EXPECT_EQ(general->table.front().Key, "key");  // the byte-order mark is not part of the label
    // Loading shipped tables must not create the cache folder.
    EXPECT_FALSE(fs::exists(Cache()));
}

TEST_F(TableFilesTest, AShippedTableThatIsNotUtf8IsNotUsed) {
    ShipGeneral("key\tEnglish\nhello\tCaf\xE9\n");
    UseLocalizationFolder(folder / "data", Cache());
    // The table itself still exists, only without its rows, so a lookup falls back to returning
    // the key.
    ASSERT_NE(Localizator::GeneralTable(), nullptr);
    EXPECT_EQ(Localizator::Get("hello"), "hello");
    EXPECT_EQ(WarningsContaining("general.tsv: is not valid UTF-8"), 1);
}

TEST_F(TableFilesTest, AMissingTableFileLeavesTheTableEmpty) {
    WriteFile(Tables() / TableListFileName, OneTableList);
    UseLocalizationFolder(folder / "data", Cache());
    ASSERT_NE(Localizator::GeneralTable(), nullptr);
    EXPECT_EQ(Localizator::Get("hello"), "hello");
    EXPECT_EQ(WarningsContaining("general.tsv: cannot be read"), 1);
}

TEST_F(TableFilesTest, AUsableCachedCopyReplacesTheShippedRows) {
    ShipGeneral("key\tEnglish\nhello\tShipped\n");
    // Written after the shipped file, because a copy older than that file would not be used. Its
    // "\\n" shows that the list's line break tokens apply to cached rows too.
    WriteFile(Cache() / "general.tsv", "key\tEnglish\nhello\tFetched\\nlater\n");
    UseLocalizationFolder(folder / "data", Cache());
    EXPECT_EQ(Localizator::Get("hello"), "Fetched\nlater");
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "table 'general' uses the copy downloaded earlier"));
}

TEST_F(TableFilesTest, ACachedCopyOlderThanTheShippedFileGivesWayToIt) {
    // A game update shipped new texts after the copy was downloaded.
    WriteFile(Cache() / "general.tsv", "key\tEnglish\nhello\tFetched\n");
    ShipGeneral("key\tEnglish\nhello\tShipped\nnew_key\tNew\n");
    const auto shippedAt = std::filesystem::last_write_time(Tables() / "general.tsv");
    // The time is set explicitly because two files written in quick succession can end up with the
    // same timestamp.
    std::filesystem::last_write_time(Cache() / "general.tsv", shippedAt - std::chrono::hours(1));
    UseLocalizationFolder(folder / "data", Cache());
    EXPECT_EQ(Localizator::Get("hello"), "Shipped");
    // This key is only in the shipped file, so finding it shows that the shipped rows are in use.
    EXPECT_EQ(Localizator::Get("new_key"), "New");
}

TEST_F(TableFilesTest, ABrokenCachedCopyIsIgnoredAndTheShippedFileIsKept) {
    const std::string shipped = "key\tEnglish\nhello\tShipped\n";
    // The four copies are a web page, an empty file, a header with no known language and text that
    // is not UTF-8.
    for (const std::string& broken : {std::string("<html>Service unavailable</html>"), std::string(),
                                      std::string("key\tKlingon\nhello\tnuqneH\n"),
                                      // Saved as Latin-1: "Café" with its é as one byte.
                                      std::string("key\tEnglish\nhello\tCaf\xE9\n")}) {
        // Every round starts from a reset facade and an empty log, so the count of one warning
        // below belongs to this copy alone. The shipped file is also rewritten before the copy, so
        // the copy is refused for its content and not for its age.
        Localizator::Reset();
        Log::ClearHistory();
        ShipGeneral(shipped);
        WriteFile(Cache() / "general.tsv", broken);
        UseLocalizationFolder(folder / "data", Cache());
        EXPECT_EQ(Localizator::Get("hello"), "Shipped") << broken;
        EXPECT_EQ(WarningsContaining("the downloaded copy is ignored"), 1) << broken;
        std::string error;
        // The shipped file on disk must come through unchanged. Reading it and writing the cells
        // out again gives the same text, final line feed included.
        EXPECT_EQ(TableCellsToText(*ReadTableCells(Tables() / "general.tsv", error)), shipped);
    }
}

}  // namespace
}  // namespace cv
