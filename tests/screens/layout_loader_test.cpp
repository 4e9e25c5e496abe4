// Reading village layouts: every field of a full layout, and broken ones, each giving exactly the
// expected "file: path: message" line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layout_test_support.h"
#include "village/layout/location_layout_loader.h"

namespace cv::test {
namespace {

// Many values differ from the defaults checked in the next test, such as 3 cats against 0 and a
// zoom offset of 3 against 2, so a key that is read but not stored shows up here.
TEST(LayoutLoader, ReadsEveryField) {
    const LocationLayoutLoadResult result = LoadLocationLayout(R"({
        "SkyColor": "#102030",
        "Ground": {"Size": [16, 32], "Color": "#8FD16A", "Shapes": [
            {"Kind": "Ellipse", "Color": "#6CC3EA80", "Center": [4, -12], "Size": [6, 3], "Rotation": 10},
            {"Kind": "RoundedRect", "Color": "#E9D27C", "Center": [-5, 1], "Size": [4, 2], "Radius": 0.5},
            {"Kind": "Path", "Color": "#EBD6A4", "Width": 1.3, "RoundEnds": false,
             "Points": [[0, -16], [1, 0], [0, 16]]}
        ]},
        "Buildings": [{
            "SlotId": "sawmill_1", "Position": [3.5, -6], "PlaceholderSize": [2.5, 3],
            "NotificatorPivots": [[0, 2.5]], "CenterPivots": [[0, 1], [0, 1.2]],
            "RankPieces": [
                {"Icon": "sign"},
                {"Value": 1, "Condition": "LessOrEquals", "Icon": "hut", "Offset": [0.5, -0.1], "Scale": 2.2,
                 "NotificatorPivot": [0, 2.8], "CenterPivot": [0, 1.1],
                 "Children": [{"Icon": "sawmill", "Offset": [1, 0], "Scale": 0.9, "FlipX": true,
                               "Children": [{"Icon": "wood"}]}]},
                {"Value": 2, "Condition": 3, "Icon": "smoke", "Lift": 2.4},
                {"Condition": "MoreOfEquals", "OnlyWhileBuild": true, "Icon": "scaffolding"}
            ]
        }],
        "Decorations": [{"Icon": "wheat", "Position": [-6, 1], "Scale": 0.8, "Lift": 0.3, "Sway": 5, "SwayDuration": 3,
                         "Repeat": 4, "Step": [0.5, 0.1]}],
        "Waypoints": [{"Id": "gate", "Position": [0, -14], "Links": ["square"], "Delay": 0.5},
                      {"Id": "square", "Position": [0, 0]}],
        "Cats": {"Count": 3, "Icons": ["hero", "black_cat"], "Speed": 1.2, "Scale": 0.9},
        "Clouds": [{"Position": [-4, 12], "Speed": -0.3, "Scale": 1.2}],
        "LoadCenterPoint": [0, -8],
        "StartZoomOffset": 3
    })",
                                                               LayoutTestFile);
    // Stops the test on failure, because the layout is dereferenced below; the streamed lines tell
    // why it was refused.
    ASSERT_TRUE(result.Ok()) << ::testing::PrintToString(result.Diagnostics.Lines());
    // Ok alone would let warnings through. An empty list also proves that the loader knows every
    // key used in the text above.
    EXPECT_TRUE(result.Diagnostics.Empty());
    // Refers into result, which has to stay alive for the rest of the test.
    const LocationLayout& layout = *result.Layout;

    EXPECT_EQ(layout.SkyColor, Color::Rgb(0x102030));
    EXPECT_EQ(layout.Ground.Size, (Vec2{16, 32}));
    // The ground is centred on the origin: a size of 16 by 32 puts its lower corner at -16/2 = -8
    // and -32/2 = -16.
    EXPECT_EQ(layout.GroundBounds().Min(), (Vec2{-8, -16}));
    // Size checks that guard an index are ASSERTs, so a short list ends the test instead of
    // reading past its end.
    ASSERT_EQ(layout.Ground.Shapes.size(), 3u);
    EXPECT_EQ(layout.Ground.Shapes[0].Kind, GroundShapeKind::Ellipse);
    // The last two hex digits are the alpha: 0x80 is 128, so the fill's opacity is 128/255, about
    // 0.5.
    EXPECT_EQ(layout.Ground.Shapes[0].Fill, Color::Rgb(0x6CC3EA, 128.0f / 255.0f));
    EXPECT_EQ(layout.Ground.Shapes[0].Rotation, 10.0f);
    EXPECT_EQ(layout.Ground.Shapes[1].Radius, 0.5f);
    EXPECT_EQ(layout.Ground.Shapes[2].Points.size(), 3u);
    EXPECT_FALSE(layout.Ground.Shapes[2].RoundEnds);
    EXPECT_EQ(layout.Ground.Shapes[2].Width, 1.3f);

    ASSERT_EQ(layout.Buildings.size(), 1u);
    const LayoutBuildingView& view = layout.Buildings[0];
    EXPECT_EQ(view.SlotId, "sawmill_1");
    EXPECT_EQ(view.Position, (Vec2{3.5f, -6}));
    EXPECT_EQ(view.PlaceholderSize, (Vec2{2.5f, 3}));
    EXPECT_EQ(view.CenterPivots.size(), 2u);
    ASSERT_EQ(view.RankPieces.size(), 4u);
    // The sign is written with an icon alone, so all its other values here are defaults: it
    // matches exactly rank 0, at scale 1.
    const LayoutRankPiece& plain = view.RankPieces[0];
    EXPECT_EQ(plain.Value, 0);
    EXPECT_EQ(plain.Condition, RankCondition::Equals) << "the default condition";
    EXPECT_FALSE(plain.OnlyWhileBuild);
    EXPECT_EQ(plain.Art.Scale, 1.0f);
    const LayoutRankPiece& hut = view.RankPieces[1];
    EXPECT_EQ(hut.Condition, RankCondition::LessOrEquals);
    EXPECT_EQ(hut.Art.Offset, (Vec2{0.5f, -0.1f}));
    EXPECT_EQ(hut.NotificatorPivot, (Vec2{0, 2.8f}));
    ASSERT_EQ(hut.Art.Children.size(), 1u);
    EXPECT_TRUE(hut.Art.Children[0].FlipX);
    ASSERT_EQ(hut.Art.Children[0].Children.size(), 1u);
    // Art nests to any depth the text gives; here the wood sits inside the sawmill, which sits
    // inside the hut.
    EXPECT_EQ(hut.Art.Children[0].Children[0].Icon, "wood");
    // Numbers count from 0 through Less, LessOrEquals, Equals, MoreOfEquals and More, so 3 must
    // read the same as the name.
    EXPECT_EQ(view.RankPieces[2].Condition, RankCondition::MoreOfEquals) << "written as the number 3";
    EXPECT_EQ(view.RankPieces[2].Art.Lift, 2.4f);
    EXPECT_TRUE(view.RankPieces[3].OnlyWhileBuild);

    ASSERT_EQ(layout.Decorations.size(), 1u);
    EXPECT_EQ(layout.Decorations[0].Repeat, 4);
    EXPECT_EQ(layout.Decorations[0].Step, (Vec2{0.5f, 0.1f}));
    EXPECT_EQ(layout.Decorations[0].Sway, 5.0f);
    EXPECT_EQ(layout.Decorations[0].Lift, 0.3f);
    ASSERT_EQ(layout.Waypoints.size(), 2u);
    EXPECT_EQ(layout.Waypoints[0].Links, (std::vector<std::string>{"square"}));
    // The gate sets 0.5 itself; the square leaves Delay out.
    EXPECT_EQ(layout.Waypoints[1].Delay, 1.0f) << "the default pause";
    EXPECT_EQ(layout.Cats.Count, 3);
    EXPECT_EQ(layout.Cats.Icons.size(), 2u);
    ASSERT_EQ(layout.Clouds.size(), 1u);
    // A cloud's speed may be negative, unlike a waypoint's delay, which is refused below 0.
    EXPECT_EQ(layout.Clouds[0].Speed, -0.3f);
    EXPECT_EQ(layout.LoadCenterPoint, (Vec2{0, -8}));
    EXPECT_EQ(layout.StartZoomOffset, 3.0f);
}

TEST(LayoutLoader, DefaultsOfAMinimalLayout) {
    // Dumping the object to text sends it through the same parsing as a real file.
    const LocationLayoutLoadResult result = LoadLocationLayout(MinimalLayoutJson().dump(), LayoutTestFile);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.Layout->StartZoomOffset, 2.0f);
    // Optional points stay unset instead of becoming (0, 0), so a missing key can be told from a
    // point at the origin.
    EXPECT_FALSE(result.Layout->LoadCenterPoint.has_value());
    EXPECT_FALSE(result.Layout->Buildings[0].PlaceholderSize.has_value());
    // With no cats, the layout may leave out the cat icons that a count above 0 requires.
    EXPECT_EQ(result.Layout->Cats.Count, 0);
}

struct LayoutCase {
    const char* Name;
    // Edits the JSON before loading, so a case can hold things a LocationLayout cannot, such as a
    // text in place of a position.
    std::function<void(Json&)> Edit;
    std::vector<std::string> Expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.Name;
}

// Relies on MinimalLayoutJson having a building with a rank piece: the non-const operator[] would
// quietly create missing entries, and the case would then test a different document.
Json& Piece(Json& layout) {
    return layout["Buildings"][0]["RankPieces"][0];
}

class LayoutProblemTest : public ::testing::TestWithParam<LayoutCase> {};

// Warnings keep the layout; any error drops it.
TEST_P(LayoutProblemTest, NamesTheFileAndTheField) {
    const LayoutCase& c = GetParam();
    // Built anew for each case, so the edits stay independent and each expected list holds only
    // what its own edit causes.
    Json layout = MinimalLayoutJson();
    c.Edit(layout);
    const LocationLayoutLoadResult result = LoadLocationLayout(layout.dump(), LayoutTestFile);
    EXPECT_EQ(result.Diagnostics.Lines(), c.Expected);
    // Ties the two together for every case, so the table need not say whether a layout comes back:
    // the cases that expect only warnings must still return one.
    EXPECT_EQ(result.Ok(), !result.Diagnostics.HasErrors());
}

// Must be defined before layoutCases, which uses it while being initialised. The unnamed namespace
// keeps it apart from the F of other test files.
const std::string F = std::string(LayoutTestFile) + ": ";

// A line without the warning prefix is an error. The range cases use the first whole number
// outside the limit: Value and Delay at -1, Scale and Repeat at 0, the condition at 5, one past
// the last. The Name becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
const LayoutCase layoutCases[] = {
    {"NoGround", [](Json& l) { l.erase("Ground"); }, {F + "Ground: required key is missing"}},
    {"FlatGround",
     [](Json& l) {
         // One side at 0 is enough to be refused, even with the other at 10; the message prints
         // both.
         l["Ground"]["Size"] = {10, 0};
     },
     {F + "Ground.Size: both sides must be above 0, got [10,0]"}},
    {"ColourByName",
     [](Json& l) { l["Ground"]["Color"] = "green"; },
     {F + "Ground.Color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"green\""}},
    {"UnknownShape",
     [](Json& l) { l["Ground"]["Shapes"] = Json::parse(R"([{"Kind": "Star", "Color": "#FFFFFF"}])"); },
     {F + "Ground.Shapes[0].Kind: unknown shape \"Star\" (shapes: Rect, RoundedRect, Ellipse, Path)"}},
    {"PathOfOnePoint",
     [](Json& l) {
         // The point itself is valid, so the only problem is the count.
         l["Ground"]["Shapes"] = Json::parse(R"([{"Kind": "Path", "Color": "#FFFFFF", "Points": [[0, 0]]}])");
     },
     {F + "Ground.Shapes[0].Points: a path needs at least two points"}},
    {"EllipseWithoutCentre",
     [](Json& l) {
         // Size is given so that Center is the only missing key; leaving out both would add a
         // second line to the report.
         l["Ground"]["Shapes"] = Json::parse(R"([{"Kind": "Ellipse", "Color": "#FFFFFF", "Size": [1, 1]}])");
     },
     {F + "Ground.Shapes[0].Center: required key is missing"}},
    {"PositionAsText",
     [](Json& l) { l["Buildings"][0]["Position"] = "1, 2"; },
     {F + "Buildings[0].Position: expected a point [x, y] of two numbers, got a text"}},
    {"PointOfThreeNumbers",
     [](Json& l) {
         // The outer braces make the list of pivots and the inner ones a single pivot of three
         // numbers, hence the index [0] in the path.
         l["Buildings"][0]["CenterPivots"] = {{0, 1, 2}};
     },
     {F + "Buildings[0].CenterPivots[0]: expected a point [x, y] of two numbers, got an array"}},
    {"BlankSlot", [](Json& l) { l["Buildings"][0]["SlotId"] = " "; }, {F + "Buildings[0].SlotId: must not be blank"}},
    {"NoRankPieces",
     [](Json& l) { l["Buildings"][0].erase("RankPieces"); },
     {F + "Buildings[0].RankPieces: required key is missing"}},
    {"UnknownConditionName",
     [](Json& l) { Piece(l)["Condition"] = "Bigger"; },
     {F + "Buildings[0].RankPieces[0].Condition: unknown condition \"Bigger\" (conditions: Less, LessOrEquals, "
          "Equals, MoreOfEquals, More, or 0 to 4)"}},
    {"ConditionNumberOutOfRange",
     [](Json& l) { Piece(l)["Condition"] = 5; },
     {F + "Buildings[0].RankPieces[0].Condition: condition number must be 0 to 4, got 5"}},
    {"ConditionAsBoolean",
     [](Json& l) { Piece(l)["Condition"] = true; },
     {F + "Buildings[0].RankPieces[0].Condition: expected a condition name or a number 0 to 4, got a boolean"}},
    {"NegativeRank",
     [](Json& l) { Piece(l)["Value"] = -1; },
     {F + "Buildings[0].RankPieces[0].Value: must be 0 or more, got -1"}},
    {"ZeroScale",
     [](Json& l) { Piece(l)["Scale"] = 0; },
     {F + "Buildings[0].RankPieces[0].Scale: must be above 0, got 0"}},
    {"PieceWithoutIcon",
     [](Json& l) { Piece(l).erase("Icon"); },
     {F + "Buildings[0].RankPieces[0].Icon: required key is missing"}},
    {"ChildArtNotAnObject",
     [](Json& l) { Piece(l)["Children"] = {"wood"}; },
     {F + "Buildings[0].RankPieces[0].Children[0]: expected an object, got a text"}},
    {"WaypointTwice",
     [](Json& l) {
         // The positions differ, so it is the id alone that clashes. The second use gets the
         // blame, at index 1, not the first.
         l["Waypoints"] = Json::parse(R"([{"Id": "gate", "Position": [0, 0]}, {"Id": "gate", "Position": [1, 0]}])");
     },
     {F + "Waypoints[1].Id: waypoint \"gate\" is defined twice"}},
    {"NegativeDelay",
     [](Json& l) { l["Waypoints"] = Json::parse(R"([{"Id": "gate", "Position": [0, 0], "Delay": -1}])"); },
     {F + "Waypoints[0].Delay: must be 0 or more, got -1"}},
    {"CatsWithoutIcons",
     [](Json& l) {
         // Braces around a pair that starts with a string make an object, here {"Count": 2}, not a
         // nested array.
         l["Cats"] = {{"Count", 2}};
     },
     {F + "Cats.Icons: walking cats need an icon"}},
    {"RepeatOfNone",
     [](Json& l) { l["Decorations"] = Json::parse(R"([{"Icon": "tree", "Position": [0, 0], "Repeat": 0}])"); },
     {F + "Decorations[0].Repeat: must be 1 or more, got 0"}},
    {"BuildingsNotAList",
     [](Json& l) {
         // The same brace rule turns this into a single object where the list of buildings
         // belongs.
         l["Buildings"] = {{"SlotId", "sawmill_1"}};
     },
     {F + "Buildings: expected an array, got an object"}},
    {"UnknownKeyIsAWarning",
     [](Json& l) { l["Ground"]["Colour"] = "#FFFFFF"; },
     {"warning: " + F + "Ground.Colour: unknown key, ignored (known keys: Size, Color, Shapes)"}},
    {"KeyOfAnotherShapeIsAWarning",
     [](Json& l) {
         // Radius is read for a RoundedRect, but the known keys depend on the Kind, so on an
         // Ellipse it is ignored with a warning and the shape is kept.
         l["Ground"]["Shapes"] =
             Json::parse(R"([{"Kind": "Ellipse", "Color": "#FFFFFF", "Center": [0, 0], "Size": [1, 1], "Radius": 2}])");
     },
     {"warning: " + F +
      "Ground.Shapes[0].Radius: unknown key, ignored (known keys: Kind, Color, Center, Size, Rotation)"}},
};

// Gives full names such as Cases/LayoutProblemTest.NamesTheFileAndTheField/NoGround, which can be
// used to run a single case.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutProblemTest, ::testing::ValuesIn(layoutCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutLoader, BrokenJsonGivesNoLayout) {
    // The text ends right after the colon, so it fails as JSON before any field can be looked at.
    const LocationLayoutLoadResult result = LoadLocationLayout(R"({"Ground": )", LayoutTestFile);
    EXPECT_FALSE(result.Ok());
    // Exactly one error: a failed parse must not be followed by complaints about missing keys. It
    // also guards the access to Items[0] below.
    ASSERT_EQ(result.Diagnostics.ErrorCount(), 1u);
    EXPECT_EQ(result.Diagnostics.Items[0].File, LayoutTestFile);
}

}  // namespace
}  // namespace cv::test
