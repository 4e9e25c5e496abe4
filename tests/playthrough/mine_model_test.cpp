// The bot's mine: hits, openings, the road reaching the bottom row, bonuses and the drill, on
// cell tables that make every draw the same.
#include "playthrough/mine_model.h"

#include <gtest/gtest.h>

#include <ostream>

#include "economy/player.h"
#include "economy/random_source.h"

namespace cv::playthrough {
namespace {

MineResourcesInfo Tables(CellMaterialType material, int maxDamage, CellBonusType bonus) {
    MineResourcesInfo info;
    info.CellMaterialInfos.push_back({material, "m", maxDamage, 100});
    info.CellBonusInfos.push_back({bonus, "b", 1});
    return info;
}

struct MineTest : ::testing::Test {
    Balance balance;
    Player player;
    SeededRandom random{7};
};

TEST_F(MineTest, PicksDownTheShaftAndScrollsOneMetreForEveryBottomCellOpened) {
    const auto tables = Tables(CellMaterialType::Stone, 2, CellBonusType::None);
    MineModel mine(balance, tables, random);
    player.Wallet.Add("pick", 6.0f);

    const auto visit = mine.Visit(player, 100, false);

    // A new field has an open shaft down the middle to the row above the last; stone takes two
    // hits, and each cell opened below the shaft lets the road reach the bottom row.
    EXPECT_EQ(visit.PickUses, 6);
    EXPECT_EQ(visit.CellsOpened, 3);
    EXPECT_EQ(visit.Scrolls, 3);
    EXPECT_EQ(player.DeepAmount, 9);
    EXPECT_EQ(player.Wallet.Get("pick"), 0.0f);
    EXPECT_EQ(player.GetStat("Cell"), 3.0f);
    EXPECT_EQ(player.GetStat("Stone"), 3.0f);
    ASSERT_EQ(player.RowInfos.size(), static_cast<std::size_t>(MineModel::Rows));
    for (int row = 0; row < MineModel::Rows; ++row) EXPECT_EQ(player.RowInfos[row].RowId, row);
}

struct BonusCase {
    CellBonusType Bonus;
    const char* Resource;
    float WalletAfter;  // after three openings with three picks
    float StatAfter;
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.Resource; }

class MineBonus : public MineTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(MineBonus, OpeningACellGrantsItsBonusAsTheMineDoes) {
    const BonusCase& c = GetParam();
    const auto tables = Tables(CellMaterialType::Ground, 1, c.Bonus);
    MineModel mine(balance, tables, random);
    Multipliers::Multiplier gems;
    gems.Target = "mine_gems_x";
    gems.Source = "test";
    gems.Value = 2.0f;
    player.Multipliers.SetMultiplier(gems, false);
    player.Wallet.Add("pick", 3.0f);

    const auto visit = mine.Visit(player, 3, false);

    EXPECT_EQ(visit.CellsOpened, 3);
    EXPECT_EQ(player.Wallet.Get(c.Resource), c.WalletAfter);
    EXPECT_EQ(player.GetStat(c.Resource), c.StatAfter);
    EXPECT_EQ(player.GetStat("Ground"), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, MineBonus,
                         ::testing::Values(
                             // Three picks found for each one spent.
                             BonusCase{CellBonusType::Pick, "pick", 3.0f + 9.0f - 3.0f, 3.0f},
                             // "mine_gems_x" gems each, counted with the amount and once as a bonus.
                             BonusCase{CellBonusType::Gem, "gem", 6.0f, 9.0f},
                             BonusCase{CellBonusType::Drill, "drill", 6.0f, 3.0f},
                             // Shown and counted, never granted.
                             BonusCase{CellBonusType::Shovel, "shovel", 0.0f, 3.0f}));

TEST_F(MineTest, UsesOneDrillWhenThePickHasNothingItCanBreak) {
    const auto tables = Tables(CellMaterialType::UnbreakableStone, 0, CellBonusType::None);
    MineModel mine(balance, tables, random);
    player.Wallet.Add("pick", 5.0f);
    player.Wallet.Add("drill", 2.0f);

    const auto visit = mine.Visit(player, 5, false);

    // The drill takes a whole column and three cells of the bottom row; the road then reaches
    // the bottom and the field scrolls once.
    EXPECT_EQ(visit.PickUses, 0);
    EXPECT_EQ(visit.DrillUses, 1);
    EXPECT_EQ(visit.CellsOpened, MineModel::Rows + 1);
    EXPECT_EQ(visit.Scrolls, 1);
    EXPECT_EQ(player.Wallet.Get("pick"), 5.0f);
    EXPECT_EQ(player.Wallet.Get("drill"), 1.0f);
    EXPECT_EQ(player.GetStat("UnbreakableStone"), static_cast<float>(visit.CellsOpened));
}

}  // namespace
}  // namespace cv::playthrough
