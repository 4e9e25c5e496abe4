// A layout against the balance and the icon map: one view per slot, art at every reachable rank
// and for every construction, waypoint links, icons; and the layout files of a data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/icon_map.h"
#include "layout_test_support.h"
#include "persistence/test_folder.h"
#include "village/layout/location_layout_checks.h"
#include "village/layout/location_layout_files.h"

namespace cv::test {
namespace {

// Sets only the fields a rank check needs; the rest of the art, such as scale and children, keeps
// its defaults.
LayoutRankPiece Piece(const char* icon, RankCondition condition, int value, bool whileBuild = false) {
    LayoutRankPiece piece;
    piece.Art.Icon = icon;
    piece.Condition = condition;
    piece.Value = value;
    piece.OnlyWhileBuild = whileBuild;
    return piece;
}

// With no links given, the waypoint can still be the target of another one's link.
LayoutWaypoint Waypoint(const char* id, std::vector<std::string> links = {}) {
    LayoutWaypoint waypoint;
    waypoint.Id = id;
    waypoint.Links = std::move(links);
    return waypoint;
}

// Right for SmallVillage: the sawmill has art for ranks 0..3 and its constructions, the house for 0..1.
LocationLayout CompleteLayout() {
    // The cases edit this layout by index: Buildings[0] is the sawmill, Buildings[1] the house,
    // Waypoints[1] the square, and the scaffolding is the last sawmill piece. Reordering anything
    // here changes what they test.
    LocationLayout layout;
    LayoutBuildingView sawmill;
    sawmill.SlotId = "sawmill_1";
    // Rank 0 shows the sign, 1 the hut, 2 and 3 the barn. The scaffolding holds from rank 0 up, so
    // it covers the constructions 0 to 1, 1 to 2 and 2 to 3.
    sawmill.RankPieces = {Piece("sign", RankCondition::Equals, 0), Piece("hut", RankCondition::Equals, 1),
                          Piece("barn", RankCondition::MoreOfEquals, 2),
                          Piece("scaffolding", RankCondition::MoreOfEquals, 0, true)};
    LayoutBuildingView house;
    house.SlotId = "house_1";
    // The same coverage through other conditions: Less 1 matches rank 0 and More 0 matches rank 1.
    // The house has a single construction, from rank 0, so Equals 0 is enough for its scaffolding.
    house.RankPieces = {Piece("sign", RankCondition::Less, 1), Piece("house", RankCondition::More, 0),
                        Piece("scaffolding", RankCondition::Equals, 0, true)};
    layout.Buildings = {sawmill, house};
    // Nothing links to the gate and the square links nowhere, yet the unedited layout must give no
    // lines: one link, in either direction, is enough for both ends.
    layout.Waypoints = {Waypoint("gate", {"square"}), Waypoint("square")};
    layout.Cats.Count = 2;
    layout.Cats.Icons = {"hero"};
    return layout;
}

// Holds the ids that CompleteLayout uses. An icon added there must be added here too, or every
// case gains a warning.
IconMap TestIcons() {
    IconMap icons;
    IconSource emoji;
    emoji.Emoji = "🐱";
    for (const char* id : {"sign", "hut", "barn", "scaffolding", "house", "hero"}) icons.Set(id, emoji);
    return icons;
}

struct CheckCase {
    const char* Name;
    std::function<void(LocationLayout&)> Edit;
    // The whole report in order, warnings included; empty means the layout must pass without a
    // line.
    std::vector<std::string> Expected;
};

// GoogleTest finds this by the type's namespace and uses it to print the parameter of a failed
// case by name.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.Name;
}

class LayoutCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LayoutCheckTest, ReportsExactlyTheProblem) {
    const CheckCase& c = GetParam();
    SmallVillage village;
    const IconMap icons = TestIcons();
    LocationLayout layout = CompleteLayout();
    // Each case edits its own newly built layout, so no edit carries over into another case.
    c.Edit(layout);
    Diagnostics out;
    CheckLocationLayout(layout, village.Location, &icons, LayoutTestFile, out);
    // Comparing the full list also fails on an extra line or a changed order, not just on a
    // missing one.
    EXPECT_EQ(out.Lines(), c.Expected);
}

// Must stay above checkCases: globals of one source file are initialised in order of definition,
// and the table builds its expected lines from F and W.
const std::string F = std::string(LayoutTestFile) + ": ";
const std::string W = "warning: " + F;

LayoutBuildingView& Sawmill(LocationLayout& l) {
    return l.Buildings[0];
}

// Two cases worth tracing: with the barn moved to rank 3 and up, the hut still matches only rank
// 1, so rank 2 alone is bare. With the scaffolding at LessOrEquals 0, only the construction from
// rank 0 matches, so those from 1 and 2 are reported.
const CheckCase checkCases[] = {
    {"CompleteLayout", [](LocationLayout&) {}, {}},
    {"SlotWithoutView",
     [](LocationLayout& l) { l.Buildings.pop_back(); },
     {F + "Buildings: no building view for slot \"house_1\" of village_1"}},
    {"SlotWithTwoViews",
     [](LocationLayout& l) { l.Buildings.push_back(l.Buildings[0]); },
     {F + "Buildings[2].SlotId: slot \"sawmill_1\" already has a building view (Buildings[0])"}},
    {"ViewOfNoSlotIsHidden",
     [](LocationLayout& l) {
         // The copy lands at index 2. Without the new slot id it would count as a second view of
         // house_1.
         l.Buildings.push_back(l.Buildings[1]);
         l.Buildings[2].SlotId = "well_1";
         l.Buildings[2].RankPieces.clear();  // never shown, so its art is not asked for
     },
     {W + "Buildings[2].SlotId: slot \"well_1\" is not a slot of village_1 in the balance; the village screen "
          "hides this view"}},
    {"RankWithoutArt",
     [](LocationLayout& l) { Sawmill(l).RankPieces[2] = Piece("barn", RankCondition::MoreOfEquals, 3); },
     {F + "Buildings[0].RankPieces: no piece shows the building at rank 2"}},
    {"ArtOnlyWhileBuildingDoesNotCountForARank",
     [](LocationLayout& l) { Sawmill(l).RankPieces[0].OnlyWhileBuild = true; },
     {F + "Buildings[0].RankPieces: no piece shows the building at rank 0"}},
    {"NoScaffolding",
     [](LocationLayout& l) { Sawmill(l).RankPieces.pop_back(); },
     {F + "Buildings[0].RankPieces: no OnlyWhileBuild piece shows the construction from rank 0 to 1",
      F + "Buildings[0].RankPieces: no OnlyWhileBuild piece shows the construction from rank 1 to 2",
      F + "Buildings[0].RankPieces: no OnlyWhileBuild piece shows the construction from rank 2 to 3"}},
    {"ScaffoldingForTheFirstConstructionOnly",
     [](LocationLayout& l) { Sawmill(l).RankPieces.back().Condition = RankCondition::LessOrEquals; },
     {F + "Buildings[0].RankPieces: no OnlyWhileBuild piece shows the construction from rank 1 to 2",
      F + "Buildings[0].RankPieces: no OnlyWhileBuild piece shows the construction from rank 2 to 3"}},
    {"LinkToNoWaypoint",
     [](LocationLayout& l) { l.Waypoints[1].Links = {"well"}; },
     {F + "Waypoints[1].Links[0]: no waypoint \"well\""}},
    {"LinkToItself",
     [](LocationLayout& l) { l.Waypoints[1].Links = {"square"}; },
     {F + "Waypoints[1].Links[0]: a waypoint cannot link to itself"}},
    {"WaypointNoLinkReaches",
     [](LocationLayout& l) { l.Waypoints.push_back(Waypoint("pond")); },
     {W + "Waypoints[2].Links: no link reaches waypoint \"pond\"; a cat there stays put"}},
    {"CatsWithoutWaypoints",
     [](LocationLayout& l) { l.Waypoints.clear(); },
     {F + "Cats.Count: walking cats need waypoints"}},
    {"IconsMissingFromTheMap",
     [](LocationLayout& l) {
         // Only the Art of the helper's piece is used; its condition and value are dropped. The
         // icon sits one level down, so the reported path must include Children[0].
         Sawmill(l).RankPieces[1].Art.Children.push_back(Piece("saw", RankCondition::Equals, 0).Art);
         // CompleteLayout has no decorations, so this one gets index 0.
         l.Decorations.emplace_back().Icon = "birch";
         l.Cats.Icons.push_back("tiger");
     },
     {W + "Buildings[0].RankPieces[1].Children[0].Icon: no icon \"saw\" in the icon map; it draws as the "
          "placeholder",
      W + "Decorations[0].Icon: no icon \"birch\" in the icon map; it draws as the placeholder",
      W + "Cats.Icons[1]: no icon \"tiger\" in the icon map; it draws as the placeholder"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutCheckTest, ::testing::ValuesIn(checkCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutChecks, MaxRankComesFromTheSlotsBuilding) {
    SmallVillage village;
    EXPECT_EQ(MaxRankOf(village.Location, "sawmill_1"), 3);
    EXPECT_EQ(MaxRankOf(village.Location, "house_1"), 1);
    // A slot the location does not have gives 0 instead of failing.
    EXPECT_EQ(MaxRankOf(village.Location, "well_1"), 0);
}

// Every location of the balance needs a file; a file for no location is only noted.
TEST(LayoutFiles, MissingAndStrayLayoutFiles) {
    TestFolder folder;
    const std::filesystem::path locations = folder.Path() / "Locations";
    // Has to come before the writes, as ofstream does not create missing folders.
    std::filesystem::create_directories(locations);
    // Each stream is a temporary, closed at the end of its statement, so the files are complete
    // before the checks read them.
    std::ofstream(locations / "village_1.json") << R"({
        "Ground": {"Size": [10, 20], "Color": "#88CC66"},
        "Buildings": [{"SlotId": "sawmill_1", "Position": [0, 0], "RankPieces": [
            {"Icon": "sign"}, {"Value": 1, "Condition": "MoreOfEquals", "Icon": "hut"},
            {"Condition": "MoreOfEquals", "OnlyWhileBuild": true, "Icon": "scaffolding"}]}]
    })";
    // An empty object lacks the required Ground, yet only the stray-file warning is expected
    // below: the content of a stray file adds no lines.
    std::ofstream(locations / "old_village.json") << "{}";
    std::ofstream(locations / "notes.txt") << "not a layout";

    BuildingInfo sawmill;
    sawmill.name = "sawmill_1_1";
    sawmill.Ranks = {RankEntry(1)};
    Balance balance;
    balance.Locations.push_back(std::make_unique<LocationInfo>());
    balance.Locations[0]->Id = "village_1";
    // The sawmill is declared before the balance and so destroyed after it, which keeps the
    // address passed here valid for the balance's whole life.
    balance.Locations[0]->Slots = {Slot("sawmill_1", &sawmill)};
    // The castle is held apart from Locations but needs a layout file just the same.
    balance.Castle = std::make_unique<LocationInfo>();
    balance.Castle->Id = "castle";

    // The ids are file names without the extension, in alphabetical order although village_1 was
    // written first; notes.txt is left out.
    EXPECT_EQ(LayoutIdsIn(folder.Path()), (std::vector<std::string>{"old_village", "village_1"}));
    Diagnostics out;
    // Forward slashes on every platform, so the expected lines below match as written.
    const std::string dir = folder.Path().generic_string();
    // Without an icon map no icon lines are expected, though the layout names three icons.
    CheckLocationLayoutFiles(dir, balance, nullptr, out);
    EXPECT_EQ(out.Lines(), (std::vector<std::string>{dir + "/Locations/castle.json: no layout for location castle",
                                                     "warning: " + dir +
                                                         "/Locations/old_village.json: no location old_village in the "
                                                         "balance; this layout is never shown"}));
}

}  // namespace
}  // namespace cv::test
