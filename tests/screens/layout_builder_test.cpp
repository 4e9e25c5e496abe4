// The node tree a layout becomes: stable names, depth by height, two-way waypoint links, cats
// spread over the waypoints, clouds over the ground, and rank pieces switched by the rank.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/draw/sprite_renderer.h"
#include "engine/input/world_collider.h"
#include "shell/shell_test_support.h"
#include "village/layout/location_layout_builder.h"
#include "village/layout/location_layout_loader.h"
#include "village/layout/rank_piece.h"
#include "village/widgets/cloud_view.h"
#include "village/widgets/unit_view.h"
#include "village/widgets/waypoint_view.h"
#include "village/widgets/wheat_swing.h"

namespace cv::test {
namespace {

// One small village that the tests below read their expected numbers from, so a change here
// usually means changing them too. LayoutBuilderTest parses it with the loader, builds it into a
// scene, and the tests then look nodes up by path or through the built result. Gaps are
// deliberate: the sawmill has no placeholder, the mill lists no links, the tree has no sway, and
// some rank pieces leave out Value or Condition, so the defaults and the absent components are
// tested as well.
constexpr const char* Layout = R"({
    "Ground": {"Size": [12, 24], "Color": "#88CC66", "Shapes": [
        {"Kind": "Path", "Color": "#EBD6A4", "Width": 1, "Points": [[0, -12], [1, 0], [0, 12]]},
        {"Kind": "Path", "Color": "#EBD6A4", "Width": 1, "RoundEnds": false, "Points": [[0, 0], [3, 0]]},
        {"Kind": "Ellipse", "Color": "#6CC3EA", "Center": [3, -8], "Size": [4, 2]}
    ]},
    "Buildings": [
        {"SlotId": "house_1", "Position": [-3, -6], "PlaceholderSize": [2, 3],
         "NotificatorPivots": [[0, 2.5]], "CenterPivots": [[0, 1]],
         "RankPieces": [
            {"Icon": "sign"},
            {"Value": 1, "Condition": "MoreOfEquals", "Icon": "house", "Scale": 2, "NotificatorPivot": [0, 2.8],
             "Children": [{"Icon": "smoke", "Offset": [0.5, -0.2], "Scale": 0.5, "Lift": 1.8}]},
            {"Condition": "MoreOfEquals", "OnlyWhileBuild": true, "Icon": "scaffolding", "Offset": [0.3, -0.3]}
         ]},
        {"SlotId": "sawmill_1", "Position": [3, 4], "RankPieces": [{"Icon": "sign"}]}
    ],
    "Decorations": [
        {"Icon": "wheat", "Position": [-5, 1], "Sway": 6, "SwayDuration": 3, "Repeat": 3, "Step": [0.5, 0.1]},
        {"Icon": "tree", "Position": [5, 9], "Scale": 2}
    ],
    "Waypoints": [
        {"Id": "gate", "Position": [0, -10], "Links": ["square"]},
        {"Id": "square", "Position": [1, 0], "Links": ["gate", "mill"], "Delay": 2},
        {"Id": "mill", "Position": [3, 3.5]}
    ],
    "Cats": {"Count": 3, "Icons": ["hero", "black_cat"], "Speed": 1.5},
    "Clouds": [{"Position": [-2, 8], "Speed": -0.4, "Scale": 1.5}, {"Position": [2, -4]}],
    "LoadCenterPoint": [0, -5],
    "StartZoomOffset": 3
})";

// The tests run on a layout that went through the real loader, so they cover its defaults together
// with the builder.
class LayoutBuilderTest : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        LocationLayoutLoadResult loaded = LoadLocationLayout(Layout, "test.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
        // `root` still null.
        ASSERT_TRUE(loaded.Ok()) << ::testing::PrintToString(loaded.Diagnostics.Lines());
        // The scene lambda captures only `this`, so the layout has to be a member for it to reach.
        layout = *loaded.Layout;
        SceneManager::Main().Register("Village", [this](Scene& s) {
            root = s.CreateNode("Layout");
            built = BuildLocationLayout(root, layout);
        });
        SceneManager::Main().LoadScene("Village");
        SceneManager::Main().LoadPendingNow();
    }

    // A missing path is recorded as a failure and null is returned, because a fatal assertion
    // cannot be used in a method that returns a value. A test that goes on to dereference the
    // result needs the node to exist.
    Node* At(const char* path) const {
        Node* n = root->FindPath(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }

    LocationLayout layout;
    Node* root = nullptr;
    // Holds plain pointers to nodes and components of the loaded scene, so it is only usable while
    // that scene lives.
    BuiltLocationLayout built;
};

TEST_F(LayoutBuilderTest, StableNamesForEveryPart) {
    std::vector<std::string> top;
    for (int i = 0; i < root->ChildCount(); ++i) top.push_back(root->GetChild(i)->Name());
    EXPECT_EQ(top, (std::vector<std::string>{"Ground", "Buildings", "Decorations", "Waypoints", "Cats", "Clouds",
                                             "LoadCenterPoint"}));
    Node* house = At("Buildings/house_1");
    ASSERT_NE(house, nullptr);
    std::vector<std::string> parts;
    for (int i = 0; i < house->ChildCount(); ++i) parts.push_back(house->GetChild(i)->Name());
    // Pivots come before rank pieces, and a piece's name is made from its rule. With neither Value
    // nor Condition it is "Rank=0", MoreOfEquals with Value 1 gives "Rank>=1", and OnlyWhileBuild
    // adds the "WhileBuilding" prefix.
    EXPECT_EQ(parts, (std::vector<std::string>{"NotificatorPivot0", "CenterPivot0", "Rank=0", "Rank>=1",
                                               "WhileBuilding Rank>=0"}));
    EXPECT_NE(At("Buildings/house_1/Rank>=1/smoke"), nullptr);
    EXPECT_NE(At("Buildings/house_1/Rank>=1/NotificatorPivot"), nullptr);
    EXPECT_NE(At("Waypoints/square"), nullptr);
    EXPECT_NE(At("Clouds/Cloud1"), nullptr);

    ASSERT_EQ(built.Buildings.size(), 2u);
    EXPECT_EQ(built.FindBuilding("sawmill_1")->View, At("Buildings/sawmill_1"));
    // A slot the layout does not have gives null, not an empty entry.
    EXPECT_EQ(built.FindBuilding("well_1"), nullptr);
    const BuiltBuildingView& h = *built.FindBuilding("house_1");
    // The building's own pivot comes first, then the one that belongs to a rank piece, so the list
    // mixes nodes from two levels of the tree.
    EXPECT_EQ(h.NotificatorPivots, (std::vector<Node*>{At("Buildings/house_1/NotificatorPivot0"),
                                                       At("Buildings/house_1/Rank>=1/NotificatorPivot")}));
    EXPECT_EQ(h.CenterPivots.size(), 1u);
    EXPECT_EQ(h.Pieces.size(), 3u);
    EXPECT_EQ(built.LoadCenterPoint->Position().xy(), (Vec2{0, -5}));
    EXPECT_EQ(built.StartZoomOffset, 3.0f);
}

TEST_F(LayoutBuilderTest, TheGroundIsTheCamerasBorder) {
    ASSERT_NE(built.Ground, nullptr);
    EXPECT_EQ(built.Ground->node(), At("Ground"));
    const Rect bounds = built.Ground->WorldBounds();
    // The 12 x 24 ground is centred on the origin, so it reaches 6 units to each side and 12 up
    // and down.
    EXPECT_EQ(bounds.Min(), (Vec2{-6, -12}));
    EXPECT_EQ(bounds.Max(), (Vec2{6, 12}));
    EXPECT_EQ(built.Ground->GetComponent<WorldCollider>()->Size(), (Vec2{12, 24})) << "a tap on the ground";
    // A path is straight legs and round bends; round ends only where asked for.
    EXPECT_NE(At("Ground/Path0/Leg1"), nullptr);
    EXPECT_NE(At("Ground/Path0/Joint0"), nullptr);
    // Three points make two legs and three joints; joints 0 and 2 are the round ends and joint 1
    // is the bend. Path1 has two points and RoundEnds off, which leaves a single leg.
    EXPECT_NE(At("Ground/Path0/Joint2"), nullptr);
    EXPECT_EQ(At("Ground/Path1")->ChildCount(), 1) << "one leg and no ends";
    // The number in the name is the index in Shapes, counted over all kinds, so the only ellipse
    // is Ellipse2.
    EXPECT_EQ(At("Ground/Ellipse2")->GetComponent<SpriteRenderer>()->SortingOrder(), GroundShapeSortingOrder);
}

// Every part of a building takes its height as depth, so the higher building lies behind; a
// lifted picture is drawn higher without changing its depth.
TEST_F(LayoutBuilderTest, DepthFollowsHeight) {
    for (Node* view : {At("Buildings/house_1"), At("Buildings/sawmill_1")}) {
        // Walks the whole subtree with an explicit stack, so pivots and nested pieces are checked
        // along with the building itself.
        std::vector<Node*> stack{view};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            EXPECT_FLOAT_EQ(n->Position().z, n->Position().y) << n->Path();
            for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->GetChild(i));
        }
    }
    EXPECT_GT(At("Buildings/sawmill_1")->Position().z, At("Buildings/house_1")->Position().z);
    // A smaller z is nearer the viewer. The scaffolding's offset of -0.3 puts it at -6.3, in front
    // of the house at -6.
    EXPECT_LT(At("Buildings/house_1/WhileBuilding Rank>=0")->Position().z, At("Buildings/house_1")->Position().z)
        << "the scaffolding stands in front of the house";

    Node* smoke = At("Buildings/house_1/Rank>=1/smoke");
    // The house stands at -6 and the smoke's offset is -0.2. The parent piece's Scale of 2 must
    // not stretch that offset, or the depth would be -6.4.
    EXPECT_FLOAT_EQ(smoke->Position().z, -6.2f);
    // Lift moves only the drawn picture, here up to -4.4, and the smoke's own Scale of 0.5 does
    // not shrink it.
    EXPECT_FLOAT_EQ(smoke->GetComponent<SpriteRenderer>()->WorldBounds().y, -6.2f + 1.8f);

    Node* tree = At("Decorations/tree");
    EXPECT_FLOAT_EQ(tree->Position().z, 9.0f) << "decorations sort by height too";
    EXPECT_EQ(At("Clouds/Cloud0/Top")->GetComponent<SpriteRenderer>()->SortingOrder(), CloudSortingOrder);
}

TEST_F(LayoutBuilderTest, PiecesFollowTheRank) {
    Node* house = At("Buildings/house_1");
    // The arguments are the rank and whether building is going on. Rank 0 matches "Rank=0" but not
    // "Rank>=1", and the scaffolding shows because its rule holds and work is under way.
    ShowBuildingRank(house, 0, true);
    EXPECT_TRUE(At("Buildings/house_1/Rank=0")->ActiveSelf());
    EXPECT_FALSE(At("Buildings/house_1/Rank>=1")->ActiveSelf());
    EXPECT_TRUE(At("Buildings/house_1/WhileBuilding Rank>=0")->ActiveSelf());
    ShowBuildingRank(house, 3, false);
    EXPECT_FALSE(At("Buildings/house_1/Rank=0")->ActiveSelf());
    EXPECT_TRUE(At("Buildings/house_1/Rank>=1")->ActiveSelf());
    // Rank 3 satisfies ">=0", so only the finished building work hides this piece.
    EXPECT_FALSE(At("Buildings/house_1/WhileBuilding Rank>=0")->ActiveSelf());
}

TEST_F(LayoutBuilderTest, PlaceholderCatchesTapsOverTheBuilding) {
    Node* house = At("Buildings/house_1");
    auto* collider = house->GetComponent<WorldCollider>();
    ASSERT_NE(collider, nullptr);
    // The 2 x 3 placeholder stands on the building's position (-3, -6) and covers y from -6 to -3.
    // A box centred on the position would cover -7.5 to -4.5 and get both of these points wrong.
    EXPECT_TRUE(collider->ContainsWorldPoint({-3.0f, -4.0f}));
    EXPECT_FALSE(collider->ContainsWorldPoint({-3.0f, -6.5f})) << "nothing below its foot";
    EXPECT_EQ(house->GetComponent<SpriteRenderer>()->Size(), (Vec2{2, 3}));
    EXPECT_EQ(At("Buildings/sawmill_1")->GetComponent<WorldCollider>(), nullptr) << "no placeholder, no tap area";
}

TEST_F(LayoutBuilderTest, DecorationsRepeatAndSway) {
    std::vector<Vec2> wheat;
    Node* decorations = At("Decorations");
    for (int i = 0; i < decorations->ChildCount(); ++i) {
        Node* n = decorations->GetChild(i);
        // The repeated copies share one name, so a path could not tell them apart; the loop
        // collects them in child order.
        if (n->Name() != "wheat") continue;
        wheat.push_back(n->Position().xy());
        ASSERT_NE(n->GetComponent<WheatSwing>(), nullptr);
        EXPECT_EQ(n->GetComponent<WheatSwing>()->Amplitude(), 6.0f);
        EXPECT_EQ(n->GetComponent<WheatSwing>()->Duration(), 3.0f);
    }
    ASSERT_EQ(wheat.size(), 3u);
    // Copy i is shifted by i * Step from the first: the third is at -5 + 2 * 0.5 = -4 and 1 + 2 *
    // 0.1 = 1.2.
    EXPECT_FLOAT_EQ(wheat[2].x, -4.0f);
    EXPECT_FLOAT_EQ(wheat[2].y, 1.2f);
    EXPECT_EQ(At("Decorations/tree")->GetComponent<WheatSwing>(), nullptr);
}

// "gate" names "square" and "square" names "gate": still one link each way.
TEST_F(LayoutBuilderTest, WaypointLinksGoBothWaysOnce) {
    ASSERT_EQ(built.Waypoints.size(), 3u);
    // The waypoints keep the order of the layout: gate, square, mill. The mill lists no links and
    // gets its one from the square, which is also why GetNext below can only return the square.
    EXPECT_EQ(built.Waypoints[0]->NextCount(), 1u);
    EXPECT_EQ(built.Waypoints[1]->NextCount(), 2u);
    EXPECT_EQ(built.Waypoints[2]->NextCount(), 1u);
    EXPECT_EQ(built.Waypoints[2]->GetNext(), built.Waypoints[1]);
    EXPECT_EQ(built.Waypoints[1]->GetDelay(), 2.0f);
}

TEST_F(LayoutBuilderTest, CatsStartSpreadOverTheWaypointsAndWalk) {
    Node* cats = At("Cats");
    ASSERT_EQ(cats->ChildCount(), 3);
    std::set<const WaypointView*> starts;
    for (int i = 0; i < 3; ++i) {
        auto* unit = cats->GetChild(i)->GetComponent<UnitView>();
        ASSERT_NE(unit, nullptr);
        starts.insert(unit->StartWaypoint());
    }
    // Three cats on three waypoints must all start in different places; the set would shrink if
    // two shared one.
    EXPECT_EQ(starts.size(), 3u);
    EXPECT_EQ(cats->GetChild(1)->GetComponent<SpriteRenderer>()->Icon(), "black_cat");

    const Vec2 before = cats->GetChild(0)->Position().xy();
    // At speed 1.5 a cat covers at most 4.5 units in this time, and the square is about 10 away,
    // so the first cat cannot already be back where it started.
    StepFor(3.0);
    EXPECT_NE(cats->GetChild(0)->Position().xy(), before) << "the first cat has left the gate";
}

TEST_F(LayoutBuilderTest, CloudsDriftAndWrapOverTheGround) {
    auto* cloud = At("Clouds/Cloud0")->GetComponent<CloudView>();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->Speed(), -0.4f);
    // The cloud is tied to the same ground renderer that the built result exposes, so both use one
    // set of bounds.
    EXPECT_EQ(cloud->Ground(), built.Ground);
    StepFor(1.0);
    // One second at -0.4 takes the cloud from -2 to -2.4, still far from the ground's edge at -6,
    // so no wrap is involved. The tolerance allows for about 0.05 seconds of frame rounding.
    EXPECT_NEAR(At("Clouds/Cloud0")->Position().x, -2.4f, 0.02f);
}

}  // namespace
}  // namespace cv::test
