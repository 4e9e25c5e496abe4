// The mine tables' lookups and weighted picks, walked with scripted draws.
#include "economy/mine_resources_info.h"

#include <gtest/gtest.h>

#include "queued_random.h"

namespace cv::testing {
namespace {

// The third field is fixed at 1, since these tests depend only on types and weights.
CellMaterialInfo Material(CellMaterialType type, int probability, const char* icon = "") {
    return {type, icon, 1, probability};
}

CellBonusInfo Bonus(CellBonusType type, int probability, const char* icon = "") {
    return {type, icon, probability};
}

// The entry a walk returned, as its index in the table (-1 for none).
template <typename Info>
int IndexOf(const std::vector<Info>& table, const Info* found) {
    // The subtraction is valid only for a pointer into this very table, so the walks must return
    // the entry itself and not a copy.
    return found ? static_cast<int>(found - table.data()) : -1;
}

TEST(MineResourcesInfoTest, LookupsFindTheFirstEntryOfTheType) {
    MineResourcesInfo info;
    info.MineToolInfos = {{MineToolType::Pick, "pick"}, {MineToolType::Pick, "second"}};
    info.CellMaterialInfos = {Material(CellMaterialType::Stone, 1, "a"), Material(CellMaterialType::Stone, 1, "b")};
    info.CellBonusInfos = {Bonus(CellBonusType::Gem, 1, "gem"), Bonus(CellBonusType::Gem, 1, "other")};

    // Addresses are compared, not contents, so the check tells the first entry from a second one
    // of the same type.
    EXPECT_EQ(info.GetMineToolInfo(MineToolType::Pick), &info.MineToolInfos[0]);
    EXPECT_EQ(info.GetCellMaterialInfo(CellMaterialType::Stone), &info.CellMaterialInfos[0]);
    EXPECT_EQ(info.GetCellBonusInfo(CellBonusType::Gem), &info.CellBonusInfos[0]);
    // A type without an entry gives null, and None gets no special treatment. Callers have to be
    // ready for it.
    EXPECT_EQ(info.GetMineToolInfo(MineToolType::Drill), nullptr);
    EXPECT_EQ(info.GetCellMaterialInfo(CellMaterialType::Ground), nullptr);
    EXPECT_EQ(info.GetCellBonusInfo(CellBonusType::None), nullptr);
}

// The draw is scripted as a, so each case names the exact point where the walk should stop.
struct MaterialDraw {
    bool isFirstTime;
    int a;
    int expected;  // index in the table, -1 for none
};

// Stone 30, Ground 40 (60 on the first field), UnbreakableStone 10, None 20.
TEST(MineResourcesInfoTest, MaterialWalkReturnsTheFirstEntryWhoseRunningSumReachesTheDraw) {
    MineResourcesInfo info;
    info.CellMaterialInfos = {Material(CellMaterialType::Stone, 30), Material(CellMaterialType::Ground, 40),
                              Material(CellMaterialType::UnbreakableStone, 10), Material(CellMaterialType::None, 20)};
    // Without the first-field bonus the running sums are 30, 70, 80 and 100, and a draw equal to a
    // sum still belongs to that entry: 30 stops at Stone, 31 moves on to Ground. Zero also falls
    // to the first entry.
    const MaterialDraw cases[] = {
        {false, 0, 0},
        {false, 30, 0},
        {false, 31, 1},
        {false, 70, 1},
        {false, 71, 2},
        {false, 80, 2},
        {false, 81, 3},
        {false, 100, 3},
        // Ground alone counts x1.5 on the first field: sums 30, 90, 100, 120.
        {true, 30, 0},
        {true, 31, 1},
        {true, 90, 1},
        {true, 91, 2},
        {true, 100, 2},
    };
    for (const auto& c : cases) {
        QueuedRandom random;
        random.Ints = {c.a};
        const CellMaterialInfo* found = info.GetRandomMaterialInfo(c.isFirstTime, random);
        EXPECT_EQ(IndexOf(info.CellMaterialInfos, found), c.expected) << "first " << c.isFirstTime << " a " << c.a;
        // The range stays 0 to 100 whatever the weights add up to. On the first field they reach
        // 120, so a draw stops at index 2 at the latest and the last entry is not reached.
        EXPECT_EQ(random.Draws, std::vector{IntDraw(0, 100)});
    }
}

TEST(MineResourcesInfoTest, MaterialWalkEndsWithNoneWhenTheWeightsFallShort) {
    MineResourcesInfo info;
    // Ground 1 twice: 1.5 and 3.0 on the first field; a whole-number sum would stop at 2.
    info.CellMaterialInfos = {Material(CellMaterialType::Ground, 1), Material(CellMaterialType::Ground, 1)};
    // On the first field 3 is met by the second sum, 3.0, while 4 lies past it and finds nothing.
    // Otherwise the sums are 1 and 2, so 2 finds the second entry and 3 finds none.
    const MaterialDraw cases[] = {{true, 3, 1}, {true, 4, -1}, {false, 2, 1}, {false, 3, -1}};
    for (const auto& c : cases) {
        QueuedRandom random;
        random.Ints = {c.a};
        EXPECT_EQ(IndexOf(info.CellMaterialInfos, info.GetRandomMaterialInfo(c.isFirstTime, random)), c.expected)
            << "first " << c.isFirstTime << " a " << c.a;
    }
    MineResourcesInfo empty;
    QueuedRandom random;
    random.Ints = {0};
    // Even a draw of 0 finds nothing here, because there is no entry whose sum could meet it.
    EXPECT_EQ(empty.GetRandomMaterialInfo(true, random), nullptr);
}

TEST(MineResourcesInfoTest, BonusMaxWeightCountsTheFirstEntryOfEveryType) {
    MineResourcesInfo info;
    // A later Gem entry is never looked up; GemGreen and most tools have no entry at all.
    info.CellBonusInfos = {Bonus(CellBonusType::None, 50), Bonus(CellBonusType::Gem, 10), Bonus(CellBonusType::Gem, 99),
                           Bonus(CellBonusType::GemRed, 1), Bonus(CellBonusType::Shovel, 7)};
    // 50 + 10 + 1 + 7 = 68: the second Gem entry's 99 is left out, and types without an entry add
    // nothing.
    EXPECT_EQ(info.GetBonusMaxProbabilityWeight(), 68);
    EXPECT_EQ(MineResourcesInfo().GetBonusMaxProbabilityWeight(), 0);
}

TEST(MineResourcesInfoTest, BonusWalkDrawsUpToTheMaxWeightAndSumsInArrayOrder) {
    MineResourcesInfo info;
    // Running sums 50, 60, 159, 160, 167; the draw is bounded by 68, the first-entry total.
    info.CellBonusInfos = {Bonus(CellBonusType::None, 50), Bonus(CellBonusType::Gem, 10), Bonus(CellBonusType::Gem, 99),
                           Bonus(CellBonusType::GemRed, 1), Bonus(CellBonusType::Shovel, 7)};
    // The walk itself does add the second Gem entry, so draws from 61 to 68 stop there, at a
    // running sum of 159. With 68 as the upper bound, the entries after it are not reached in this
    // table.
    const struct {
        int a;
        int expected;
    } cases[] = {{0, 0}, {50, 0}, {51, 1}, {60, 1}, {61, 2}, {68, 2}};
    for (const auto& c : cases) {
        QueuedRandom random;
        random.Ints = {c.a};
        EXPECT_EQ(IndexOf(info.CellBonusInfos, info.GetRandomBonusInfo(random)), c.expected) << "a " << c.a;
        // The upper bound is the first-entry total, not the 167 that the whole table sums to.
        EXPECT_EQ(random.Draws, std::vector{IntDraw(0, 68)});
    }
}

TEST(MineResourcesInfoTest, BonusWalkOfAnEmptyTableFindsNone) {
    MineResourcesInfo info;
    QueuedRandom random;
    // The total weight is 0, yet one draw from 0 to 0 is still made and has to be scripted.
    random.Ints = {0};
    EXPECT_EQ(info.GetRandomBonusInfo(random), nullptr);
    EXPECT_EQ(random.Draws, std::vector{IntDraw(0, 0)});
}

}  // namespace
}  // namespace cv::testing
