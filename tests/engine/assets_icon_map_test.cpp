// The icon map: loading, lookups by id and asset path, the warning for unknown ids, the checks
// --validate-data runs on it, and the shipped data/icons.json.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/log.h"
#include "engine/assets/assets.h"
#include "engine/assets/icon_map.h"
#include "engine/assets/icon_map_validation.h"
#include "platform_temp_folder.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

// Starts each test with an empty log, because the warning test counts every line in the history.
class IconMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    IconMap icons;
};

TEST_F(IconMapTest, LoadsEntriesAndFindsThemByIdPathAndCase) {
    std::string error;
    ASSERT_TRUE(icons.LoadFromText(R"({"wood": {"emoji": "🪵"}, "gemred": {"emoji": "♦️"},
                                       "banner": {"image": "images/banner.png"}})",
                                   &error))
        << error;
    EXPECT_EQ(icons.Size(), 3u);
    ASSERT_NE(icons.Find("wood"), nullptr);
    EXPECT_EQ(icons.Find("wood")->Emoji, "🪵");
    EXPECT_FALSE(icons.Find("wood")->IsImage());
    // The asset path prefix is stripped before the search, so both spellings return the same
    // entry, compared here by address.
    EXPECT_EQ(icons.Find("2d/Icons/wood"), icons.Find("wood"));
    EXPECT_EQ(icons.Find("GemRed"), icons.Find("gemred")) << "resource type names reach the lower-case id";
    EXPECT_EQ(icons.Find("2d/Icons/GemRed"), icons.Find("gemred"));
    ASSERT_NE(icons.Find("banner"), nullptr);
    EXPECT_TRUE(icons.Find("banner")->IsImage());
    EXPECT_EQ(icons.Find("banner")->Image, "images/banner.png");
    // Ignoring case does not loosen the match: an id has to fit as a whole. The next two lines
    // cover a prefix with no id after it and a path in another folder, which is not stripped.
    EXPECT_EQ(icons.Find("Wood2"), nullptr);
    EXPECT_EQ(icons.Find("2d/Icons/"), nullptr);
    EXPECT_EQ(icons.Find("2d/wood"), nullptr);
}

TEST_F(IconMapTest, UnknownIdsWarnOncePerId) {
    icons.Set("wood", {"🪵", ""});
    EXPECT_NE(icons.Lookup("wood"), nullptr);
    // Lookup differs from Find by warning about a miss. The id is remembered without its path
    // prefix, so this call and the next one share a single warning.
    EXPECT_EQ(icons.Lookup("2d/Icons/mystery"), nullptr);
    EXPECT_EQ(icons.Lookup("mystery"), nullptr);
    EXPECT_EQ(icons.Lookup("other"), nullptr);
    int mystery = 0;
    int other = 0;
    for (const LogLine& line : Log::History()) {
        ASSERT_EQ(line.Level, LogLevel::Warning);
        // Searches for the id in quotes, the form in which the warning prints it.
        mystery += line.Text.find("\"mystery\"") != std::string::npos ? 1 : 0;
        other += line.Text.find("\"other\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(mystery, 1);
    EXPECT_EQ(other, 1);
    // Two lines in total also proves that the successful lookup of "wood" logged nothing.
    EXPECT_EQ(Log::History().size(), 2u);
}

TEST_F(IconMapTest, MalformedTextLeavesAnEmptyMapAndSaysWhy) {
    // An entry from before the load; it must vanish even though the load fails, so a caller never
    // sees a mix of old and new icons.
    icons.Set("old", {"x", ""});
    std::string error;
    EXPECT_FALSE(icons.LoadFromText("{\"wood\": {\"emoji\": ", &error));
    EXPECT_EQ(icons.Size(), 0u);
    // The error names icons.json although the text was passed in directly.
    EXPECT_NE(error.find("icons.json"), std::string::npos);
    // Valid JSON, but the top level is an array and not an object of entries.
    EXPECT_FALSE(icons.LoadFromText("[1, 2]", &error));
    EXPECT_FALSE(icons.LoadFromFile("/nonexistent/icons.json", &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(IconMapTest, UnusableEntriesAreSkippedAndTheRestKept) {
    std::string error;
    // Loading still succeeds when single entries are bad. Here "none" has no art, "num" has an
    // emoji that is not a string, and "str" is not an object, which leaves only "ok".
    ASSERT_TRUE(icons.LoadFromText(R"({"ok": {"emoji": "⭐"}, "none": {}, "num": {"emoji": 5}, "str": "💎"})",
                                   &error));
    EXPECT_EQ(icons.Ids(), std::vector<std::string>{"ok"});
}

// ---- validation

class IconMapValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::TestFolder("cv_icons_");
        fs::remove_all(dir);
        fs::create_directories(dir / "images");
        // Only the file's existence matters to the cases below, so its content need not be a real
        // picture.
        std::ofstream(dir / "images" / "real.png") << "png";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the text as icons.json, validates the folder and returns the problems as printed
    // lines in reported order. Comparing whole lines fixes wording, order and count at once.
    std::vector<std::string> Check(const std::string& text, bool* ok = nullptr) {
        std::ofstream(dir / "icons.json") << text;
        std::vector<IconMapProblem> problems;
        const bool passed = ValidateIconMap(dir, problems);
        if (ok) *ok = passed;
        std::vector<std::string> lines;
        for (const auto& p : problems) lines.push_back(p.ToString());
        return lines;
    }
    // Uses forward slashes on every platform, the form the expected lines are compared in.
    std::string File() const { return (dir / "icons.json").generic_string(); }

    fs::path dir;
};

struct ValidationCase {
    const char* Name;
    const char* Json;
    bool Ok;
    // The folder is known only at run time, so the cases leave the file name out and the test adds
    // it.
    std::vector<std::string> Lines;  // after the "<file>: " prefix (warnings keep theirs)
};

// Short names for the cases in test listings.
void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.Name; }

class IconMapValidationCases : public IconMapValidationTest,
                               public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(IconMapValidationCases, ReportsEachProblemWithFileAndId) {
    const ValidationCase& c = GetParam();
    bool ok = false;
    const std::vector<std::string> lines = Check(c.Json, &ok);
    std::vector<std::string> expected;
    for (const std::string& line : c.Lines) {
        if (line.rfind("warning: ", 0) == 0) {
            expected.push_back("warning: " + File() + ": " + line.substr(9));
        } else {
            expected.push_back(File() + ": " + line);
        }
    }
    EXPECT_EQ(ok, c.Ok);
    // The rest of this message is the parser's own wording, so only the start of the line is
    // compared, and its Lines stay empty.
    if (std::string(c.Name) == "Malformed") {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(File() + ": not valid JSON: ", 0), 0u) << lines[0];
    } else {
        EXPECT_EQ(lines, expected);
    }
}

// Warnings alone do not fail the check: UnknownKey reports a line and still passes. SeveralAtOnce
// shows that checking goes on after the first problem, with one line each for "a" and "b" and none
// for the good "c". The last argument turns Name into part of the test name, so names must be
// unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, IconMapValidationCases,
    ::testing::Values(
        ValidationCase{"Good", R"({"wood": {"emoji": "🪵"}, "art": {"image": "images/real.png"}})", true, {}},
        ValidationCase{"Malformed", R"({"wood": {"emoji": "🪵"},)", false, {}},
        ValidationCase{"NotAnObject", "[]", false, {"the top level must be an object of icon entries"}},
        ValidationCase{"Empty", "{}", false, {"has no icon entries"}},
        ValidationCase{"NoArt", R"({"wood": {}})", false, {"wood: needs \"emoji\" or \"image\""}},
        ValidationCase{"EntryNotObject", R"({"wood": "🪵"})", false,
                       {"wood: must be an object with \"emoji\" or \"image\""}},
        ValidationCase{"Both", R"({"wood": {"emoji": "🪵", "image": "images/real.png"}})", false,
                       {"wood: has both \"emoji\" and \"image\"; give one"}},
        ValidationCase{"EmptyEmoji", R"({"wood": {"emoji": ""}})", false, {"wood.emoji: must be a non-empty string"}},
        ValidationCase{"NumberImage", R"({"wood": {"image": 3}})", false, {"wood.image: must be a non-empty string"}},
        ValidationCase{"MissingImage", R"({"art": {"image": "images/gone.png"}})", false,
                       {"art.image: image file \"images/gone.png\" not found"}},
        ValidationCase{"EscapingImage", R"({"art": {"image": "../secret.png"}})", false,
                       {"art.image: \"../secret.png\" must be a path inside the data directory"}},
        ValidationCase{"UnknownKey", R"({"wood": {"emoji": "🪵", "colour": "red"}})", true,
                       {"warning: wood: unknown key \"colour\""}},
        ValidationCase{"SeveralAtOnce", R"({"a": {}, "b": {"image": "images/gone.png"}, "c": {"emoji": "⭐"}})", false,
                       {"a: needs \"emoji\" or \"image\"", "b.image: image file \"images/gone.png\" not found"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(IconMapValidationTest, AMissingFileIsAnError) {
    std::vector<IconMapProblem> problems;
    // The folder does not exist, so the file cannot be opened; this must come back as one error,
    // not as a warning or an empty map.
    EXPECT_FALSE(ValidateIconMap(dir / "nowhere", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Message, "cannot be read");
    EXPECT_FALSE(problems[0].IsWarning);
}

// ---- the shipped icon map

TEST(ShippedIconMapTest, PassesItsChecksAndCoversEveryResourceAndTheInterface) {
    std::vector<IconMapProblem> problems;
    EXPECT_TRUE(ValidateIconMap(CAT_VILLAGE_SOURCE_DATA_DIR, problems));
    // Stricter than the validator's result: a mere warning in the shipped file also fails this
    // test.
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
    IconMap icons;
    std::string error;
    // The loader runs as well because it skips unusable entries silently as far as its result
    // goes; only the searches below show that an icon really arrived.
    ASSERT_TRUE(icons.LoadFromFile(fs::path(CAT_VILLAGE_SOURCE_DATA_DIR) / "icons.json", &error)) << error;
    // Ids that must have an icon. Extend the list when code starts to use a new one, or its
    // absence will go unnoticed here.
    for (const char* id : {"time", "coin", "gem", "wood", "stone", "wheat", "plank", "brick", "shovel", "gold",
                           "gemred", "gemblue", "gemgreen", "pick", "drill", "explosives",
                           "sawmill", "house", "farm", "plankmill", "quarry", "brickyard", "excavation",
                           "castleThrone", "castle", "mill", "bakery", "statue", "well", "tree", "garden",
                           "fountain", "lumberjack",
                           "map", "quest", "mine", "loot", "settings", "cheats", "close", "arrow", "lock", "star",
                           "worker", "boost", "piggybank", "builder", "video", "check"}) {
        // A non-fatal check, so one run names every missing id.
        EXPECT_NE(icons.Find(id), nullptr) << id;
    }
    // Resource type names as the economy spells them reach their icons.
    for (const char* type : {"Wood", "GemRed", "GemBlue", "GemGreen", "Explosives"}) {
        // Puts the prefix in front of a capitalised name, so the search has to strip the path and
        // ignore case together.
        EXPECT_NE(icons.Find(std::string(IconMap::PathPrefix) + type), nullptr) << type;
    }
}

}  // namespace
}  // namespace cv
