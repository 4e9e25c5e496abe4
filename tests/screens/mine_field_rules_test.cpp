// The mine's pure rules: drawing new cells, the road and blocked marks, the tools' patterns and
// fitting a saved field back to the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mine/mine_field_generation.h"
#include "mine/mine_road_rules.h"
#include "mine/mine_tool_patterns.h"
#include "mine_test_support.h"

namespace cv::test {
namespace {

// Tests the mine's rules without a scene: generating cells from the shipped tables, marking roads
// and blocked cells, and listing the cells a tool hits. The generation tests share this fixture,
// which loads the tables, and pass in a scripted or seeded random source so that results repeat.
// The road tests work on a RoadGrid made from text and need CheckRoad before CheckBlockedCells,
// since blocked marks are derived from the road. The tool tests compare plain lists of cell ids.
class MineGeneration : public ::testing::Test {
  protected:
    void SetUp() override {
        loaded = ShippedMineTables();
        // A failure here keeps the test body from running, so Tables() can dereference the result
        // without a check.
        ASSERT_TRUE(loaded.Ok());
    }
    const MineResourcesInfo& Tables() const { return *loaded.MineResources; }
    MineResourcesLoadResult loaded;
};

TEST_F(MineGeneration, FirstFieldOpensAShaftDownTheMiddleColumn) {
    struct Case {
        MineFieldSize size;
        int shaft;
    };
    // The shaft's column is the width divided by two, rounded down: 6 gives 3, 5 gives 2 and 4
    // gives 2.
    for (const Case& c : {Case{{6, 7}, 3}, Case{{5, 7}, 2}, Case{{4, 3}, 2}}) {
        SCOPED_TRACE(c.size.x);
        ScriptedRandom random({}, 0);  // every draw 0: ground without a bonus
        // Starts with an old row so the test also shows that the first generation replaces what
        // was there.
        std::vector<RowInfo> rows = FieldFromText({"..."});
        MineFieldGeneration(Tables(), c.size, random).GenerateCellsFirstTime(rows);
        ASSERT_EQ(static_cast<int>(rows.size()), c.size.y);
        for (int r = 0; r < c.size.y; ++r) {
            const RowInfo& row = rows[static_cast<std::size_t>(r)];
            EXPECT_EQ(row.RowId, r);
            ASSERT_EQ(static_cast<int>(row.CelIInfos.size()), c.size.x);
            for (int col = 0; col < c.size.x; ++col) {
                const CellInfo& cell = row.CelIInfos[static_cast<std::size_t>(col)];
                EXPECT_EQ(cell.RowId, r);
                EXPECT_EQ(cell.ColumnId, col);
                EXPECT_EQ(cell.Damage, 0);
                // The bottom row stays closed under the shaft: with seven rows, rows 0 to 5 are
                // open in that column and row 6 is ground.
                const bool shaft = col == c.shaft && r < c.size.y - 1;
                EXPECT_EQ(cell.CellStateType, shaft ? CellStateType::Open : CellStateType::Usable) << r << "," << col;
                EXPECT_EQ(cell.CellMaterialType, shaft ? CellMaterialType::None : CellMaterialType::Ground);
                EXPECT_EQ(cell.CellBonusType, CellBonusType::None);
            }
        }
    }
}

TEST_F(MineGeneration, DrawsPickMaterialThenBonusByTheirWeights) {
    // Shipped weights: ground 55 (82.5 on the first field), stone 30, unbreakable 10, open 5;
    // bonuses: none 700, green 60, gem 30, red 10, drill 15, pick 50, explosives 15, box 80, shovel 40.
    struct Case {
        bool firstTime;
        std::vector<int> draws;
        CellStateType state;
        CellMaterialType material;
        CellBonusType bonus;
        int drawsUsed;
    };
    // A draw takes the first entry whose running total reaches it. Materials: up to 55 ground, up
    // to 85 stone, up to 95 unbreakable, then open; on the first field ground reaches 82.5, so 82
    // is ground and 83 stone. Bonuses: up to 700 none, 760 green, 790 gem, 800 red, 815 drill, 865
    // pick, 880 explosives, 960 box, 1000 shovel.
    const Case cases[] = {
        {false, {55, 700}, CellStateType::Usable, CellMaterialType::Ground, CellBonusType::None, 2},
        {false, {56, 701}, CellStateType::Usable, CellMaterialType::Stone, CellBonusType::GemGreen, 2},
        {true, {82, 799}, CellStateType::Usable, CellMaterialType::Ground, CellBonusType::GemRed, 2},
        {true, {83, 1000}, CellStateType::Usable, CellMaterialType::Stone, CellBonusType::Shovel, 2},
        {false, {85, 961}, CellStateType::Usable, CellMaterialType::Stone, CellBonusType::Shovel, 2},
        {false, {0, 880}, CellStateType::Usable, CellMaterialType::Ground, CellBonusType::Explosives, 2},
        {false, {0, 881}, CellStateType::Usable, CellMaterialType::Ground, CellBonusType::ResourcesBox, 2},
        // Unbreakable stone and open pockets never hide a bonus (and draw none).
        {false, {86}, CellStateType::Usable, CellMaterialType::UnbreakableStone, CellBonusType::None, 1},
        {false, {96}, CellStateType::Open, CellMaterialType::None, CellBonusType::None, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.draws.front() << " first " << c.firstTime);
        ScriptedRandom random(c.draws, 0);
        // The size is columns by rows, while the cell id is row first: row 6, column 1.
        const CellInfo cell = MineFieldGeneration(Tables(), {6, 7}, random).GenerateCell({6, 1}, c.firstTime);
        EXPECT_EQ(cell.CellStateType, c.state);
        EXPECT_EQ(cell.CellMaterialType, c.material);
        EXPECT_EQ(cell.CellBonusType, c.bonus);
        // Counting the draws shows that the bonus draw is skipped, which the resulting None alone
        // would not reveal.
        EXPECT_EQ(random.Asked(), c.drawsUsed);
        EXPECT_EQ(cell.RowId, 6);
        EXPECT_EQ(cell.ColumnId, 1);
    }
}

TEST_F(MineGeneration, SeededRowsFollowTheMaterialRules) {
    // A fixed seed, so the counts below come out the same on every run.
    SeededRandom random(2024);
    const MineFieldGeneration generation(Tables(), {6, 7}, random);
    std::vector<RowInfo> rows;
    for (int r = 0; r < 300; ++r) generation.GenerateNewRow(rows, r, false);
    int kinds[4] = {0, 0, 0, 0};
    for (const RowInfo& row : rows) {
        for (const CellInfo& cell : row.CelIInfos) {
            // Uses the material's enum value as index, so the array needs one place for each
            // material.
            ++kinds[static_cast<int>(cell.CellMaterialType)];
            const bool open = cell.CellMaterialType == CellMaterialType::None;
            EXPECT_EQ(cell.CellStateType, open ? CellStateType::Open : CellStateType::Usable);
            if (open || cell.CellMaterialType == CellMaterialType::UnbreakableStone) {
                EXPECT_EQ(cell.CellBonusType, CellBonusType::None);
            }
        }
    }
    // 1800 cells: every material turns up, ground the most.
    for (int kind : kinds) EXPECT_GT(kind, 0);
    // By the weights 55, 30 and 10, about 990, 540 and 180 of the 1800 cells are expected, far
    // enough apart for a plain comparison.
    EXPECT_GT(kinds[1], kinds[2]);
    EXPECT_GT(kinds[2], kinds[3]);
}

TEST_F(MineGeneration, FitWindowDropsAHalfScrolledRowAndFillsGaps) {
    ScriptedRandom random({}, 0);
    const MineFieldGeneration generation(Tables(), {3, 3}, random);
    // A save taken mid-scroll: one row more than the window.
    std::vector<RowInfo> rows = FieldFromText({"s.s", "s.s", "sss", ".g."});
    // True means the field was changed. The surplus row is taken from the bottom: the middle cell
    // of the last row is then the stone of "sss", not the ground of the fourth row.
    EXPECT_TRUE(generation.FitWindow(rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].CelIInfos[1].CellMaterialType, CellMaterialType::Stone);
    EXPECT_FALSE(generation.FitWindow(rows)) << "a window at rest is left alone";

    // Three defects at once: the first row lacks a cell, the second has a wrong RowId, and the
    // third row is missing.
    std::vector<RowInfo> shortRows = FieldFromText({"s.", "s.s"});
    shortRows[1].RowId = 5;
    EXPECT_TRUE(generation.FitWindow(shortRows));
    ASSERT_EQ(shortRows.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(shortRows[static_cast<std::size_t>(r)].RowId, r);
        ASSERT_EQ(shortRows[static_cast<std::size_t>(r)].CelIInfos.size(), 3u);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(shortRows[static_cast<std::size_t>(r)].CelIInfos[static_cast<std::size_t>(c)].ColumnId, c);
    }
    // The scripted source answers 0 when it has no draws left, and a draw of 0 is ground.
    EXPECT_EQ(shortRows[0].CelIInfos[2].CellMaterialType, CellMaterialType::Ground) << "the missing cell is drawn";
}

// Marks of a grid as text: 'R' road, 'B' blocked, '-' neither.
std::vector<std::string> Marks(const RoadGrid& grid) {
    std::vector<std::string> out;
    for (const auto& row : grid) {
        std::string line;
        // Road is tested first, so a cell carrying both marks would show as 'R'. An open pocket
        // off the road shows as '-'.
        for (const RoadCell& cell : row) line += cell.Road ? 'R' : (cell.Blocked ? 'B' : '-');
        out.push_back(line);
    }
    return out;
}

RoadGrid GridFromText(const std::vector<std::string>& rows) {
    RoadGrid grid;
    for (const std::string& text : rows) {
        std::vector<RoadCell> row;
        // Anything but '.' is a closed, usable cell; both marks start out unset.
        for (char c : text) row.push_back({c != '.', false, false});
        grid.push_back(row);
    }
    return grid;
}

TEST(MineRoad, RoadJoinsTheTopRowAndBlockedCellsTouchNoRoad) {
    struct Case {
        const char* name;
        std::vector<std::string> field;
        std::vector<std::string> marks;
    };
    // A closed cell is blocked when none of its four side neighbours is road; corners do not
    // count. In "shaft" the bottom corners touch the road just diagonally, hence "B-B". In the
    // second case the pocket in the last row has no link to the top, so the cells beside it stay
    // blocked.
    const Case cases[] = {
        {"shaft", {"g.g", "g.g", "ggg"}, {"-R-", "-R-", "B-B"}},
        {"lone pocket is not road", {"..g", "ggg", "g.g"}, {"RR-", "--B", "B-B"}},
        {"pocket joined from the side", {"g.gg", "g...", "gggg"}, {"-R--", "-RRR", "B---"}},
        {"closed top row", {"ggg", "g.g", "ggg"}, {"BBB", "B-B", "BBB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoadGrid grid = GridFromText(c.field);
        MineRoadRules::CheckRoad(grid);
        // Run twice because a single check can leave part of a winding road unmarked, as the next
        // test shows.
        MineRoadRules::CheckRoad(grid);
        MineRoadRules::CheckBlockedCells(grid);
        EXPECT_EQ(Marks(grid), c.marks);
    }
}

TEST(MineRoad, AWindingPathTakesMoreThanOneCheck) {
    RoadGrid grid = GridFromText({".ggg", ".g..", "...g"});
    MineRoadRules::CheckRoad(grid);
    // The first check gets down the left side, along the bottom and up to row 1, column 2, but
    // leaves column 3 of that row. The second check reaches it from its marked left neighbour.
    EXPECT_EQ(Marks(grid), (std::vector<std::string>{"R---", "R-R-", "RRR-"}));
    MineRoadRules::CheckRoad(grid);
    EXPECT_EQ(Marks(grid), (std::vector<std::string>{"R---", "R-RR", "RRR-"}));
}

TEST(MineRoad, RoadMarksStayAndBlockedMarksFollowTheRoad) {
    RoadGrid grid = GridFromText({"g.g", "ggg"});
    MineRoadRules::CheckRoad(grid);
    MineRoadRules::CheckBlockedCells(grid);
    EXPECT_TRUE(grid[1][0].Blocked);
    EXPECT_FALSE(MineRoadRules::RowHasRoad(grid, 1));
    // The cell under the shaft opens: the road reaches the bottom and frees its neighbours.
    grid[1][1].Usable = false;
    MineRoadRules::CheckRoad(grid);
    // Has to follow CheckRoad. It also removes old marks: both neighbours were blocked before and
    // now touch the road.
    MineRoadRules::CheckBlockedCells(grid);
    EXPECT_TRUE(MineRoadRules::RowHasRoad(grid, 1));
    EXPECT_FALSE(grid[1][0].Blocked);
    EXPECT_FALSE(grid[1][2].Blocked);
    EXPECT_FALSE(MineRoadRules::RowHasRoad(grid, 2)) << "a row outside the grid has no road";
}

// Writes ids as "row,column", which keeps their order and makes a failed comparison readable.
std::vector<std::string> Cells(const std::vector<CellId>& cells) {
    std::vector<std::string> out;
    for (CellId id : cells) out.push_back(std::to_string(id.Row) + "," + std::to_string(id.Column));
    return out;
}

TEST(MineToolPatterns, DrillTakesTheColumnWidenedInTheBottomRow) {
    const std::vector<int> rowIds = {0, 1, 2, 3, 4, 5, 6};
    // Seven rows give seven cells in column 2, and the last row adds columns 1 and 3, nine in all.
    EXPECT_EQ(Cells(MineToolPatterns::Drill(2, rowIds, 6)),
              (std::vector<std::string>{"0,2", "1,2", "2,2", "3,2", "4,2", "5,2", "6,1", "6,2", "6,3"}));
    const auto left = MineToolPatterns::Drill(0, rowIds, 6);
    // At the edge the side cell outside the field is dropped, leaving eight. Asserting the size
    // first makes the indexes 6 and 7 below valid.
    ASSERT_EQ(left.size(), 8u);
    EXPECT_EQ(Cells({left[6], left[7]}), (std::vector<std::string>{"6,0", "6,1"}));
    const auto right = MineToolPatterns::Drill(5, rowIds, 6);
    ASSERT_EQ(right.size(), 8u);
    EXPECT_EQ(Cells({right[6], right[7]}), (std::vector<std::string>{"6,4", "6,5"}));
}

TEST(MineToolPatterns, ExplosivesTakeADiamondInsideTheWindow) {
    const std::vector<int> rowIds = {0, 1, 2, 3, 4, 5, 6};
    struct Case {
        CellId target;
        std::vector<std::string> cells;
    };
    // With radius 2 a cell is hit when its row distance plus column distance is at most 2. In the
    // open that is 1 + 3 + 5 + 3 + 1 = 13 cells; in the corner {0, 0} it is 3 + 2 + 1 = 6. The
    // order is row by row, left to right.
    const Case cases[] = {
        {{3, 3}, {"1,3", "2,2", "2,3", "2,4", "3,1", "3,2", "3,3", "3,4", "3,5", "4,2", "4,3", "4,4", "5,3"}},
        {{0, 0}, {"0,0", "0,1", "0,2", "1,0", "1,1", "2,0"}},
        {{6, 5}, {"4,5", "5,4", "5,5", "6,3", "6,4", "6,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.Row << "," << c.target.Column);
        // The field is 6 columns wide and the last argument is the radius.
        EXPECT_EQ(Cells(MineToolPatterns::Explosives(c.target, rowIds, 6, 2)), c.cells);
    }
}

}  // namespace
}  // namespace cv::test
