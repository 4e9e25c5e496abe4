// The game binary on a copy of the shipped data with one file broken, as a player would meet it:
// it must refuse to start (exit 1) with the --validate-data line naming the file and the field on
// stderr, and how to check the data; it shows the data-error screen, never the engine demo, and
// touches no save.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "persistence/test_folder.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct GameRun {
    int Code = -1;
    std::string Out, Err;
};

class StartupRefusalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = fs::path(CAT_VILLAGE_BINARY_DIR) / "cat-village";
        ASSERT_TRUE(fs::exists(game)) << game << " is not built (these tests start the game itself)";
        fs::copy(CAT_VILLAGE_SOURCE_DATA_DIR, Data(), fs::copy_options::recursive);
    }

    fs::path Data() const { return folder / "data"; }
    fs::path Saves() const { return folder / "saves"; }

    // The game with the copy, headless, for a few frames; stdout and stderr kept apart.
    GameRun Start(const std::string& extra = "") const {
        const fs::path out = folder / "out.txt";
        const fs::path err = folder / "err.txt";
        const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy CAT_VILLAGE_DATA_DIR='" +
                                    Saves().string() + "' '" + game.string() + "' --data-dir '" + Data().string() +
                                    "' " + extra + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        GameRun run;
        run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.Out = ReadAll(out);
        run.Err = ReadAll(err);
        return run;
    }

    test::TestFolder folder;
    fs::path game;
};

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& data)> breakIt;
    std::string file;  // as the problem line names it, inside the data folder
    std::string line;  // the rest of the problem line, or its beginning
};

TEST_F(StartupRefusalTest, BrokenDataIsRefusedWithTheLinesOfTheCheck) {
    const BrokenCase cases[] = {
        {"balance cut off half way",
         [](const fs::path& data) {
             const std::string text = ReadAll(data / "balance.json");
             WriteAll(data / "balance.json", text.substr(0, text.size() / 2));
         },
         "balance.json", "line "},
        {"icon map that is not JSON", [](const fs::path& data) { WriteAll(data / "icons.json", "{ \"wood\": "); },
         "icons.json", "not valid JSON"},
        {"mine table cut off", [](const fs::path& data) { WriteAll(data / "mine.json", "[1, 2"); }, "mine.json",
         "line "},
        {"village layout cut off",
         [](const fs::path& data) { WriteAll(data / "Locations" / "village_1.json", "{"); },
         "Locations/village_1.json", "line "},
        {"text table in Latin-1",
         [](const fs::path& data) {
             std::ofstream(data / "Localization" / "general.tsv", std::ios::binary | std::ios::app)
                 << "cafe\tCafe\tCaf\xE9\n";
         },
         "Localization/general.tsv", "row "},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        fs::remove_all(Saves());
        fs::copy(CAT_VILLAGE_SOURCE_DATA_DIR, Data(), fs::copy_options::recursive);
        c.breakIt(Data());
        const std::string problem = (Data() / c.file).string() + ": " + c.line;

        const GameRun check = Start("--validate-data");
        EXPECT_EQ(check.Code, 1);
        EXPECT_NE(check.Out.find(problem), std::string::npos) << check.Out;

        const fs::path shot = folder / "shot.png";
        fs::remove(shot);
        const GameRun start = Start("--headless --frames 3 --screenshot '" + shot.string() + "'");
        EXPECT_EQ(start.Code, 1) << start.Err;
        EXPECT_NE(start.Err.find(problem), std::string::npos) << start.Err;
        EXPECT_NE(start.Err.find("cat-village: the game did not start"), std::string::npos) << start.Err;
        EXPECT_NE(start.Err.find("Check the data with: cat-village --validate-data --data-dir " + Data().string()),
                  std::string::npos)
            << start.Err;
        EXPECT_TRUE(fs::exists(shot)) << "the data-error screen was not shown";
        // Nothing of the game ran: no save was opened, so none was made.
        EXPECT_FALSE(fs::exists(Saves() / "prefs.sqlite3"));
    }
}

TEST_F(StartupRefusalTest, SoundDataStartsTheGameAndTheDemoNeedsNoData) {
    const GameRun good = Start("--headless --frames 3");
    EXPECT_EQ(good.Code, 0) << good.Err;
    EXPECT_EQ(good.Err.find("did not start"), std::string::npos) << good.Err;

    // The engine demo reads no game data: asked for by name it runs even on a broken balance.
    WriteAll(Data() / "balance.json", "{");
    const GameRun demo = Start("--headless --frames 3 --scene engine-demo");
    EXPECT_EQ(demo.Code, 0) << demo.Err;
    // And it is never what a broken start falls back on.
    const GameRun start = Start("--headless --frames 3");
    EXPECT_EQ(start.Code, 1) << start.Err;
}

}  // namespace
}  // namespace cv
