// The layout preview scenes: one per layout file, buildings first shown at a rank that shows off
// their art (built ones at their starting rank), views of no slot hidden, then every building
// stepping through its ranks and constructions.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/ui/text.h"
#include "layout_test_support.h"
#include "persistence/test_folder.h"
#include "shell/shell_test_support.h"
#include "village/layout/layout_preview_scene.h"

namespace cv::test {
namespace {

class LayoutPreviewTest : public ShellWorld {
  protected:
    // The base world is set up first, and the layout file is written before the previews are
    // registered, because there is one scene for each layout file found in the folder.
    void SetUp() override {
        ShellWorld::SetUp();
        std::filesystem::create_directories(folder.Path() / "Locations");
        // Pieces without a Condition match their Value exactly. The nodes are named after the
        // condition, so the hut is found as Rank=1 and the barn as Rank>=2.
        std::ofstream(folder.Path() / "Locations" / "village_1.json") << R"({
            "Ground": {"Size": [10, 20], "Color": "#88CC66"},
            "Buildings": [
                {"SlotId": "sawmill_1", "Position": [2, -4], "RankPieces": [
                    {"Icon": "sign"}, {"Value": 1, "Icon": "hut"},
                    {"Value": 2, "Condition": "MoreOfEquals", "Icon": "barn"},
                    {"Condition": "MoreOfEquals", "OnlyWhileBuild": true, "Icon": "scaffolding"}]},
                {"SlotId": "house_1", "Position": [-2, 3], "RankPieces": [
                    {"Icon": "sign"}, {"Value": 1, "Condition": "MoreOfEquals", "Icon": "house"},
                    {"OnlyWhileBuild": true, "Icon": "scaffolding"}]},
                {"SlotId": "well_1", "Position": [0, 6], "RankPieces": [{"Icon": "well"}]}
            ]
        })";
        Assets::SetDataDir(folder.Path());
        balance.Locations.push_back(std::make_unique<LocationInfo>(village.Location));
        // The balance is passed by address; as a member of the fixture it lasts through the whole
        // test body.
        RegisterLayoutPreviews(SceneManager::Main(), folder.Path(), &balance);
    }

    // A wrong path fails the test instead of passing as hidden. A node counts as shown only if its
    // parents are active too, so hiding a view hides its pieces.
    bool Shown(const char* path) const {
        Node* n = SceneManager::Main().Find(std::string("Layout/Buildings/") + path);
        EXPECT_NE(n, nullptr) << path;
        return n != nullptr && n->ActiveInHierarchy();
    }

    TestFolder folder;
    SmallVillage village;
    Balance balance;
};

TEST_F(LayoutPreviewTest, ShowsOffTheBuildingsThenStepsThroughTheirRanks) {
    ASSERT_TRUE(SceneManager::Main().IsRegistered("layout:village_1"));
    SceneManager::Main().LoadScene("layout:village_1");
    // Carries out the requested load at once, so that the nodes exist when they are looked up
    // after the step.
    SceneManager::Main().LoadPendingNow();
    Step();

    EXPECT_TRUE(Shown("house_1/Rank>=1")) << "built from the start";
    EXPECT_FALSE(Shown("house_1/Rank=0"));
    EXPECT_TRUE(Shown("sawmill_1/Rank=1")) << "an unbuilt slot shows a built rank";
    EXPECT_FALSE(Shown("sawmill_1/Rank=0"));
    EXPECT_FALSE(Shown("sawmill_1/WhileBuilding Rank>=0"));
    // Shown also expects the node to exist, so the view must be built and inactive, not left out.
    EXPECT_FALSE(Shown("well_1")) << "no slot of the balance: hidden as on the village screen";

    // Next the sawmill is being built up from rank 1, then stands at rank 2.
    ASSERT_TRUE(StepUntil([this] { return Shown("sawmill_1/WhileBuilding Rank>=0"); }, 10.0));
    // During the construction the building still has its old rank, 1, so the hut stays visible
    // along with the scaffolding.
    EXPECT_TRUE(Shown("sawmill_1/Rank=1"));
    ASSERT_TRUE(StepUntil([this] { return Shown("sawmill_1/Rank>=2"); }, 10.0));
    // Reaching rank 2 ends the construction and the match with Equals 1, so both pieces must
    // disappear.
    EXPECT_FALSE(Shown("sawmill_1/WhileBuilding Rank>=0"));
    EXPECT_FALSE(Shown("sawmill_1/Rank=1"));
}

TEST_F(LayoutPreviewTest, ABrokenLayoutSaysWhy) {
    // Replaces the file after SetUp has registered the scene, so the test also shows that the
    // layout is read when the scene loads, not at registration.
    std::ofstream(folder.Path() / "Locations" / "village_1.json") << R"({"Buildings": []})";
    SceneManager::Main().LoadScene("layout:village_1");
    SceneManager::Main().LoadPendingNow();
    Step();
    // An error leaves no partly built layout behind, only the message.
    EXPECT_EQ(SceneManager::Main().Find("Layout"), nullptr);
    Node* problem = SceneManager::Main().Find("PreviewCanvas/Problem");
    ASSERT_NE(problem, nullptr);
    // Looks for the message inside the text, so the file name or other lines around it do not
    // matter.
    EXPECT_NE(problem->GetComponent<Text>()->GetText().find("Ground: required key is missing"), std::string::npos);
}

}  // namespace
}  // namespace cv::test
