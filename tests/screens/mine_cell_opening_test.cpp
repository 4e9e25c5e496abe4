// What opening a mine cell pays and records, and the pick bar's countdown text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/timer.h"
#include "mine/mine_cell_opening.h"
#include "mine/mine_pick_refill_text.h"
#include "mine_test_support.h"
#include "shell/data_files.h"

namespace cv::test {
namespace {

// Describes one bonus and what opening its cell must yield, for the parameterised test of
// MineCellOpening::OpenCell. That test puts the bonus into a small field, opens the cell and
// compares wallet, statistics, found tool and flights with the case. Separate tests cover a box
// with a reward and cells outside the field. The last test checks PickRefillText, which turns the
// pick count and the timer into the pick bar's text.
struct OpeningCase {
    const char* name;
    CellBonusType bonus;
    float gemsMultiplier;  // 1: none set
    std::string resource;  // the wallet entry that grows
    float gained;
    MineToolType tool;
    int flights;
};

class MineCellOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(MineCellOpeningTest, PaysTheBonusMarksTheRecordOpenAndCountsTheDig) {
    const OpeningCase& c = GetParam();
    Player player;
    // Cell {1, 2} is the right-hand cell of the lower row; its neighbour {1, 1} is closed too,
    // which lets the test check that it stays closed.
    player.RowInfos = FieldFromText({"g.g", "ggg"});
    player.RowInfos[1].CelIInfos[2].CellBonusType = c.bonus;
    if (c.gemsMultiplier != 1.0f) {
        Multipliers::Multiplier m;
        m.Target = "mine_gems_x";
        m.Source = "test";
        m.Value = c.gemsMultiplier;
        player.Multipliers.SetMultiplier(m, false);
    }
    // The gain is measured as a difference, so whatever a new player already owns does not matter.
    const float before = player.Wallet.Get(c.resource);
    bool boxAsked = false;
    // Stands in for the drawing of a box reward and notes whether it was asked for. It returns no
    // value, so the box case pays nothing.
    const CellOpening opening = MineCellOpening::OpenCell(player, {1, 2}, [&boxAsked] {
        boxAsked = true;
        return std::optional<ResourceList>();
    });
    EXPECT_TRUE(opening.Opened);
    EXPECT_EQ(player.RowInfos[1].CelIInfos[2].CellStateType, CellStateType::Open);
    EXPECT_EQ(player.RowInfos[1].CelIInfos[1].CellStateType, CellStateType::Usable) << "only that cell";
    EXPECT_FLOAT_EQ(player.Wallet.Get(c.resource) - before, c.gained);
    EXPECT_EQ(opening.FoundTool, c.tool);
    EXPECT_EQ(static_cast<int>(opening.Flights.size()), c.flights);
    // The reward is drawn for a box and for no other bonus.
    EXPECT_EQ(boxAsked, c.bonus == CellBonusType::ResourcesBox);
    EXPECT_FLOAT_EQ(player.GetStat("Cell"), 1.0f);
    EXPECT_FLOAT_EQ(player.GetStat("Ground"), 1.0f);
    if (c.bonus != CellBonusType::None) {
        const bool gem = c.bonus == CellBonusType::GemGreen || c.bonus == CellBonusType::Gem ||
                         c.bonus == CellBonusType::GemRed;
        // The cell's own count plus, for gems, the amount granted.
        EXPECT_FLOAT_EQ(player.GetStat(CellBonusName(c.bonus)), 1.0f + (gem ? c.gained : 0.0f));
    }
}

// Drill, pick and explosives are reported as a found tool and start no flight, while the shovel
// flies like a gem and is not reported as a tool. The case names become part of the test names, so
// they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bonuses, MineCellOpeningTest,
    ::testing::Values(OpeningCase{"red_gem", CellBonusType::GemRed, 1.0f, "GemRed", 1.0f, MineToolType::None, 1},
                      OpeningCase{"green_gem_x3", CellBonusType::GemGreen, 3.0f, "gemgreen", 3.0f, MineToolType::None, 1},
                      OpeningCase{"gem", CellBonusType::Gem, 1.0f, "gem", 1.0f, MineToolType::None, 1},
                      OpeningCase{"drill", CellBonusType::Drill, 1.0f, "drill", 2.0f, MineToolType::Drill, 0},
                      OpeningCase{"pick", CellBonusType::Pick, 1.0f, "pick", 3.0f, MineToolType::Pick, 0},
                      OpeningCase{"explosives", CellBonusType::Explosives, 1.0f, "explosives", 1.0f,
                                  MineToolType::Explosives, 0},
                      OpeningCase{"shovel", CellBonusType::Shovel, 1.0f, "shovel", 1.0f, MineToolType::None, 1},
                      OpeningCase{"empty_box", CellBonusType::ResourcesBox, 1.0f, "wood", 0.0f, MineToolType::None, 0},
                      OpeningCase{"nothing", CellBonusType::None, 1.0f, "gem", 0.0f, MineToolType::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MineCellOpening, ABoxPaysItsRewardButNotItsTime) {
    Player player;
    player.RowInfos = FieldFromText({"g.g"});
    player.RowInfos[0].CelIInfos[0].CellBonusType = CellBonusType::ResourcesBox;
    const CellOpening opening = MineCellOpening::OpenCell(player, {0, 0}, [] {
        ResourceList reward;
        // Purse-wide resources: village ones (wood) go to the current village, which this player lacks.
        reward.items = {{"time", 60.0f}, {"gold", 12.0f}, {"shovel", 4.0f}};
        return std::optional<ResourceList>(reward);
    });
    EXPECT_FLOAT_EQ(player.Wallet.Get("gold"), 12.0f);
    EXPECT_FLOAT_EQ(player.Wallet.Get("shovel"), 4.0f);
    EXPECT_FLOAT_EQ(player.Wallet.Get("time"), 0.0f);
    EXPECT_FLOAT_EQ(player.GetStat("gold"), 12.0f);
    EXPECT_FLOAT_EQ(player.GetStat("time"), 0.0f);
    EXPECT_EQ(opening.Flights.size(), 3u);
    EXPECT_EQ(player.RowInfos[0].CelIInfos[0].CellStateType, CellStateType::Open);
}

TEST(MineCellOpening, ACellOutsideTheFieldChangesNothing) {
    Player player;
    player.RowInfos = FieldFromText({"gg"});
    // The field has one row of two cells: {1, 0} lies one row too low and {0, 2} one column too
    // far right. The null callback is fine because no box is reached.
    EXPECT_FALSE(MineCellOpening::OpenCell(player, {1, 0}, nullptr).Opened);
    EXPECT_FALSE(MineCellOpening::OpenCell(player, {0, 2}, nullptr).Opened);
    EXPECT_FLOAT_EQ(player.GetStat("Cell"), 0.0f);
}

TEST(MinePickRefill, ShowsMaxOrTheTimeToTheNextPick) {
    BalanceLoadResult loaded = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
    ASSERT_TRUE(loaded.Ok());
    const Balance& balance = *loaded.Balance;
    Player player;
    Timer timer;
    timer.Id = "pick";
    // Without a timer, or with a timer whose Info is not set, there is no text at all, which
    // differs from an empty one.
    EXPECT_EQ(PickRefillText(player, balance, nullptr), std::nullopt);
    EXPECT_EQ(PickRefillText(player, balance, &timer), std::nullopt) << "no game-data record";
    timer.Info = balance.FindTimer("pick");
    ASSERT_NE(timer.Info, nullptr);
    const float duration = timer.Info->Duration;
    struct Case {
        float picks;
        float left;
        const char* text;
    };
    // Ten picks or more give MAX whatever the timer says. Below that the time left is rounded up
    // to whole seconds: 75.2 becomes 76, shown as 01m 16s.
    const Case cases[] = {
        {10.0f, 30.0f, "MAX"},
        {12.0f, 30.0f, "MAX"},
        {9.0f, 75.2f, "<color=#5FFF00>+1</color>\n01m 16s"},
        {0.0f, 5.0f, "<color=#5FFF00>+1</color>\n00m 05s"},
        {9.0f, duration, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // Adds the difference to reach the wanted count, so going from 12 to 9 picks adds -3.
        player.Wallet.Add("pick", c.picks - player.Wallet.Get("pick"));
        // Time holds what has passed, so the time left is the duration minus it.
        timer.Time = duration - c.left;
        const std::optional<std::string> text = PickRefillText(player, balance, &timer);
        ASSERT_TRUE(text.has_value());
        if (c.text != nullptr) {
            EXPECT_EQ(*text, c.text);
        } else {
            // Cuts off fractions where the tested text rounds up, so the two agree as long as the
            // duration is a whole number of seconds.
            const int s = static_cast<int>(duration);
            char expected[64];
            std::snprintf(expected, sizeof expected, "<color=#5FFF00>+1</color>\n%02dm %02ds", s / 60, s % 60);
            EXPECT_EQ(*text, expected);
        }
    }
}

}  // namespace
}  // namespace cv::test
