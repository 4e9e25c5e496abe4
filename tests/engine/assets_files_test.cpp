// Data files by relative path, and window templates by name.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

#include "common/log.h"
#include "engine/assets/assets.h"
#include "engine/assets/icon_map.h"
#include "engine/assets/templates.h"
#include "engine/scene/node.h"
#include "platform_temp_folder.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

// Gives each test a small data directory of its own. The directory setting and the icon map belong
// to Assets as static state, so the fixture saves the old directory and puts it back.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        // Must be read before SetDataDir replaces it below.
        previous = Assets::DataDir();
        dir = testing_support::TestFolder("cv_assets_");
        // Clears what an interrupted earlier run may have left behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "Locations");
        // The temporary stream closes at the end of its statement, so the content is on disk
        // before the next step reads it.
        std::ofstream(dir / "Locations" / "village_1.json") << "{\"ground\": 1}";
        std::ofstream(dir / "Locations" / "notes") << "plain";
        std::ofstream(dir / "table.tsv") << "key\ten";
        std::ofstream(dir / "icons.json") << R"({"wood": {"emoji": "🪵"}})";
        // Comes last because setting the directory loads icons.json at once; written later, the
        // file would go unnoticed.
        Assets::SetDataDir(dir);
    }
    void TearDown() override {
        // Switches away first, so that Assets no longer points at the folder when it is deleted.
        Assets::SetDataDir(previous);
        fs::remove_all(dir);
    }
    fs::path dir;
    fs::path previous;
};

TEST_F(AssetsTest, SettingTheDataDirectoryLoadsItsIconMap) {
    EXPECT_EQ(Assets::DataDir(), dir);
    ASSERT_NE(Assets::Icons().Find("wood"), nullptr);
    EXPECT_EQ(Assets::Icons().Size(), 1u);
}

TEST_F(AssetsTest, ABadIconMapWarnsAndLeavesNoIcons) {
    std::ofstream(dir / "icons.json") << "{broken";
    // Setting the same directory again reads the map afresh. The one icon loaded in SetUp must be
    // gone, not kept as a fallback.
    Assets::SetDataDir(dir);
    EXPECT_EQ(Assets::Icons().Size(), 0u);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "icons.json"));
}

struct ReadCase {
    const char* Path;
    const char* Expected;  // null: none
};

// Short names for the cases in test listings.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << (c.Path[0] ? c.Path : "(empty)"); }

// Adds a path parameter to the fixture, so every case runs against a freshly written folder.
class AssetsReadTest : public AssetsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(AssetsReadTest, ReadsByPathWithOrWithoutExtension) {
    const auto text = Assets::ReadText(GetParam().Path);
    if (GetParam().Expected) {
        // Stops the test here if there is no text, since the next line dereferences the optional.
        ASSERT_TRUE(text.has_value()) << GetParam().Path;
        EXPECT_EQ(*text, GetParam().Expected);
    } else {
        EXPECT_FALSE(text.has_value()) << GetParam().Path;
    }
}

// A name without extension finds both the .json and the .tsv file, and an exact name such as notes
// works too. "Locations/../table.tsv" would end at a file that exists inside the directory, yet it
// is refused because it contains "..".
INSTANTIATE_TEST_SUITE_P(Paths, AssetsReadTest,
                         ::testing::Values(ReadCase{"Locations/village_1", "{\"ground\": 1}"},
                                           ReadCase{"Locations/village_1.json", "{\"ground\": 1}"},
                                           ReadCase{"Locations/notes", "plain"},
                                           ReadCase{"table", "key\ten"},
                                           ReadCase{"Locations/village_9", nullptr},
                                           ReadCase{"Locations", nullptr},  // a folder is no file
                                           ReadCase{"", nullptr},
                                           ReadCase{"../cv_assets_test/table.tsv", nullptr},
                                           ReadCase{"Locations/../table.tsv", nullptr},
                                           ReadCase{"/etc/hostname", nullptr}));

TEST_F(AssetsTest, PathsLeavingTheDataDirectoryAreRefusedWithAWarning) {
    EXPECT_FALSE(Assets::IsSafeRelativePath("../x"));
    EXPECT_FALSE(Assets::IsSafeRelativePath("/abs"));
    EXPECT_TRUE(Assets::IsSafeRelativePath("Locations/village_1"));
    EXPECT_FALSE(Assets::ReadText("../../etc/passwd").has_value());
    // The warning quotes the path as requested, so a bad reference in the data can be traced.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "../../etc/passwd"));
    EXPECT_FALSE(Assets::Resolve("../x").has_value());
}

// The template registry is static and shared by the whole test program. Clearing it on both sides
// keeps builders from leaking between tests.
class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        Templates::Clear();
    }
    void TearDown() override { Templates::Clear(); }
};

TEST_F(TemplatesTest, InstantiatesRegisteredBuildersUnderTheParent) {
    Node root("Root");
    // The builder creates its node under the parent it is given and returns it; Instantiate hands
    // that pointer back.
    Templates::Register("UI/Map", [](Node* parent) { return parent->CreateChild("Map"); });
    EXPECT_TRUE(Templates::IsRegistered("UI/Map"));
    Node* map = Templates::Instantiate("UI/Map", &root);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Name(), "Map");
    EXPECT_EQ(map->Parent(), &root);
    Node* second = Templates::Instantiate("UI/Map", &root);
    EXPECT_NE(second, map) << "each call makes a new copy";
    EXPECT_EQ(root.ChildCount(), 2);
}

TEST_F(TemplatesTest, ReRegisteringReplacesAndUnknownNamesWarn) {
    Node root("Root");
    Templates::Register("UI/ResourceFlyer", [](Node* parent) { return parent->CreateChild("Old"); });
    Templates::Register("UI/ResourceFlyer", [](Node* parent) { return parent->CreateChild("New"); });
    EXPECT_EQ(Templates::Instantiate("UI/ResourceFlyer", &root)->Name(), "New");
    // An unknown name gives null, so callers have to test the result before using it.
    EXPECT_EQ(Templates::Instantiate("UI/Nothing", &root), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "UI/Nothing"));
    Templates::Unregister("UI/ResourceFlyer");
    EXPECT_FALSE(Templates::IsRegistered("UI/ResourceFlyer"));
    // Only "New" was ever built: the replaced builder and the unknown name added nothing, and
    // unregistering leaves existing nodes in place.
    EXPECT_EQ(root.ChildCount(), 1);
}

TEST_F(TemplatesTest, ABuilderMayRegisterOthersWhileRunning) {
    Node root("Root");
    Templates::Register("UI/TooltipViewController", [](Node* parent) {
        // Replaces the very builder that is running. Instantiate must keep that builder alive
        // until it returns; calling it in place inside the registry would destroy it halfway. The
        // running call still yields "First", and the new builder applies from the next call on.
        Templates::Register("UI/TooltipViewController", [](Node* p) { return p->CreateChild("Later"); });
        return parent->CreateChild("First");
    });
    EXPECT_EQ(Templates::Instantiate("UI/TooltipViewController", &root)->Name(), "First");
    EXPECT_EQ(Templates::Instantiate("UI/TooltipViewController", &root)->Name(), "Later");
}

}  // namespace
}  // namespace cv
