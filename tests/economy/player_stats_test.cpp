/*
 * Counts things by name in the player's Stats list and reads them back. The Stat overloads take a
 * single name and amount, a whole key-value list, or a mine cell, and they add to the same list,
 * which GetStat reads without creating entries. Cells are counted under the names of their
 * enumeration values, so a changed name would count under a new key.
 */
#include <gtest/gtest.h>

#include "economy/player.h"

namespace cv {
namespace {

TEST(PlayerStats, CountersIgnoreCaseAndOnlyGrow) {
    Player player;
    EXPECT_EQ(player.Stat("wood", 2), 2.0f);
    // The amount's sign is dropped: -3 adds 3 to the 2 already there, and the new total of 5 is
    // returned.
    EXPECT_EQ(player.Stat("Wood", -3), 5.0f);
    ASSERT_EQ(player.Stats.size(), 1u);
    EXPECT_EQ(player.Stats[0].Type, "wood");
    EXPECT_EQ(player.GetStat("WOOD"), 5.0f);
    EXPECT_EQ(player.GetStat("stone"), 0.0f);
    EXPECT_EQ(player.Stats.size(), 1u);  // reading creates nothing
    player.Stat("Gem", 1);
    EXPECT_EQ(player.Stats[1].Type, "Gem");  // the first spelling is kept
}

TEST(PlayerStats, ListsCountEveryItemButTheExcludedOne) {
    Player player;
    // Time is left out because the exclusion ignores case, and gold=-2 counts as 2.
    player.Stat(KeyValueList::Parse("wood=3, Time=60, gold=-2"), "time");
    EXPECT_EQ(player.GetStat("wood"), 3.0f);
    EXPECT_EQ(player.GetStat("gold"), 2.0f);
    EXPECT_EQ(player.GetStat("time"), 0.0f);
    player.Stat(KeyValueList::Parse("time=5"), "");
    EXPECT_EQ(player.GetStat("time"), 5.0f);
}

struct CellCase {
    CellMaterialType material;
    CellBonusType bonus;
    std::vector<std::string> counted;
};

class PlayerCellStats : public ::testing::TestWithParam<CellCase> {};

// Counting the same cell twice must give totals of 2 without adding new entries. Comparing by
// index also fixes the order, material before bonus.
TEST_P(PlayerCellStats, CountMaterialAndBonusByName) {
    Player player;
    CellInfo cell;
    cell.CellMaterialType = GetParam().material;
    cell.CellBonusType = GetParam().bonus;
    player.Stat(cell);
    player.Stat(cell);
    ASSERT_EQ(player.Stats.size(), GetParam().counted.size());
    for (std::size_t i = 0; i < player.Stats.size(); ++i) {
        EXPECT_EQ(player.Stats[i].Type, GetParam().counted[i]);
        EXPECT_EQ(player.Stats[i].Count, 2.0f);
    }
}

// None and values outside the enumerations add nothing, so the last case, with 9 and -1, leaves
// Stats empty.
INSTANTIATE_TEST_SUITE_P(
    Cells, PlayerCellStats,
    ::testing::Values(CellCase{CellMaterialType::None, CellBonusType::None, {}},
                      CellCase{CellMaterialType::Ground, CellBonusType::None, {"Ground"}},
                      CellCase{CellMaterialType::UnbreakableStone, CellBonusType::GemRed, {"UnbreakableStone", "GemRed"}},
                      CellCase{CellMaterialType::None, CellBonusType::ResourcesBox, {"ResourcesBox"}},
                      CellCase{CellMaterialType::Stone, CellBonusType::Shovel, {"Stone", "Shovel"}},
                      CellCase{static_cast<CellMaterialType>(9), static_cast<CellBonusType>(-1), {}}));

TEST(MineNames, EnumerationNamesAndUnknownValues) {
    EXPECT_STREQ(CellMaterialName(CellMaterialType::Ground), "Ground");
    EXPECT_STREQ(CellBonusName(CellBonusType::GemGreen), "GemGreen");
    EXPECT_STREQ(CellBonusName(CellBonusType::Explosives), "Explosives");
    // An unknown value yields an empty string, not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(CellMaterialName(static_cast<CellMaterialType>(4)), "");
    EXPECT_STREQ(CellBonusName(static_cast<CellBonusType>(9)), "");
}

}  // namespace
}  // namespace cv
