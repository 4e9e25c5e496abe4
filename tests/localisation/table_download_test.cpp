// A table refreshed from a real HTTP server on this machine, and the copy it keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "localisation/table_files.h"
#include "localisation_fixture.h"
#include "support/local_http_server.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class TableDownloadTest : public test::LocalisationTest {
  protected:
    fs::path Cache() const { return folder / "user" / TableCacheFolderName; }

    // One general table that downloads from `url` when it starts.
    void Ship(const std::string& url) {
        WriteFile(folder / "data" / LocalizationFolderName / TableListFileName,
                  R"({ "tables": [ { "name": "general", "file": "general.tsv", "newLineTokens": ["\\n"],
                       "fetchBehaviour": "OnInit", "timeout": 2, "dataUrl": ")" +
                      url + R"(" } ] })");
        // Written once: a later start of the same install finds the same shipped file.
        const fs::path shipped = folder / "data" / LocalizationFolderName / "general.tsv";
        if (!fs::exists(shipped)) WriteFile(shipped, "key\tEnglish\tRussian\nhello\tShipped\tВ коробке\n");
        UseLocalizationFolder(folder / "data", Cache());
    }

    // Frames of the main loop until the general table is ready (a real server answers in real
    // time, so each frame pauses briefly). False when it never became ready.
    static bool RunUntilReady() {
        LocalizationTable* general = Localizator::GeneralTable();
        for (int frame = 0; frame < 3000 && general != nullptr && !general->IsReady(); ++frame) {
            RoutineRunner::Main().Update(0.016f);
            std::this_thread::sleep_for(2ms);
        }
        return general != nullptr && general->IsReady();
    }

    void Serve(const std::string& body, const std::string& contentType = "text/tab-separated-values") {
        server.Get("/general.tsv", [body, contentType](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, contentType);
        });
        server.Start();
    }

    test::LocalHttpServer server;
};

TEST_F(TableDownloadTest, TheFirstDownloadRefreshesTheTextsAndIsKeptForTheNextStart) {
    Serve("key\tEnglish\tRussian\r\nhello\tFresh\\nfrom the sheet\tСвежий\r\n");
    Ship(server.Url("/general.tsv"));
    // Until the answer is in, the shipped texts are shown.
    EXPECT_EQ(Localizator::Get("hello"), "Shipped");
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(Localizator::Get("hello"), "Fresh\nfrom the sheet");
    EXPECT_EQ(server.Requests(), 1);
    ASSERT_TRUE(fs::exists(Cache() / "general.tsv"));

    // Next start, offline: the address now refuses, and the kept copy is what the player sees.
    Localizator::Reset();
    Ship("http://127.0.0.1:" + std::to_string(test::UnusedLocalPort()) + "/general.tsv");
    ASSERT_TRUE(RunUntilReady());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "general: Request data error: "));
    EXPECT_EQ(Localizator::Get("hello"), "Fresh\nfrom the sheet");
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(Localizator::Get("hello"), "Свежий");
}

TEST_F(TableDownloadTest, ADownloadNamingNoLanguageChangesNothingAndIsNotKept) {
    Serve("<html>\tnot a table\n");
    Ship(server.Url("/general.tsv"));
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(Localizator::Get("hello"), "Shipped");
    EXPECT_FALSE(fs::exists(Cache() / "general.tsv"));
    EXPECT_EQ(WarningsContaining("general: The downloaded table names no language; the texts in use are kept"), 1);
    // The rows in use were kept: both languages are still offered and switching still works.
    EXPECT_EQ(Localizator::Languages().size(), 2u);
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(Localizator::Get("hello"), "В коробке");
}

TEST_F(TableDownloadTest, ADownloadThatIsNotUtf8ChangesNothingAndKeepsTheOldCopy) {
    // The sheet was exported in Latin-1: "Café" with its é as one byte.
    Serve("key\tEnglish\tRussian\nhello\tCaf\xE9\t\xCA\xE0\xF4\xE5\n");
    Ship(server.Url("/general.tsv"));
    const std::string cached = "key\tEnglish\tRussian\nhello\tFetched before\tРаньше";
    WriteFile(Cache() / "general.tsv", cached);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Localizator::Get("hello"), "Fetched before");
    EXPECT_EQ(WarningsContaining(
                  "general: The downloaded table is not valid UTF-8 (row 2, column 2); the texts in use are kept"),
              1);
    std::ifstream copy(Cache() / "general.tsv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), cached);
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(Localizator::Get("hello"), "Раньше");
}

TEST_F(TableDownloadTest, ForceFetchDownloadsAgainButTheTextsWaitForTheNextLanguageChange) {
    std::atomic<int> version{1};
    server.Get("/general.tsv", [&version](const httplib::Request&, httplib::Response& res) {
        res.set_content("key\tEnglish\nhello\tVersion " + std::to_string(version.load()) + "\n",
                        "text/tab-separated-values");
    });
    server.Start();
    Ship(server.Url("/general.tsv"));
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(Localizator::Get("hello"), "Version 1");

    version = 2;
    int updates = 0;
    Localizator::GeneralTable()->OnDataUpdate.Subscribe([&](bool) { ++updates; });
    Localizator::ForceFetch();
    for (int frame = 0; frame < 3000 && updates == 0; ++frame) {
        RoutineRunner::Main().Update(0.016f);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(updates, 1);
    EXPECT_EQ(server.Requests(), 2);
    // The table was already ready: the new rows are stored (and kept) but not shown yet.
    EXPECT_EQ(Localizator::Get("hello"), "Version 1");
    std::string error;
    EXPECT_EQ((*ReadTableCells(Cache() / "general.tsv", error))[1][1], "Version 2");
    Localizator::LocalizatorSetEnglish();
    EXPECT_EQ(Localizator::Get("hello"), "Version 2");
}

}  // namespace
}  // namespace cv
