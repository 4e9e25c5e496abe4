/*
 * Checks the lookups that decide which rank and upgrade levels a building can see and reach. Rank
 * entries come from the building's rank plus an offset, filtered by the level of the village the
 * player is in; upgrade levels come from the stored count plus an offset. On these rest the checks
 * whether a level is held back by rank, which levels belong to a rank, and whether other buildings
 * meet an upgrade's requirements. Expected entries are compared by address, so they must be the
 * record's own elements and not copies.
 */
#include <gtest/gtest.h>

#include <climits>

#include "building_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

// A sawmill: rank 1 free of level, rank 2 needs village level 2; the first upgrade "speed"
// is held back by rank, the second "crew" is not (its level 0 needs no rank).
BuildingInfo Sawmill() {
    BuildingInfo info;
    info.name = "sawmill_1_1";
    info.Variables = KeyValueList::Parse("production=2, duration=10, resource=Wood");
    // Rank 3 asks for no village level, so it remains visible even when rank 2 is hidden.
    info.Ranks = {Rank(1, "wood=100, time=60"), Rank(2, "wood=200", 2), Rank(3, "wood=300")};
    // A building with no stored count stands at level index 0, so the next level to buy is index
    // 1. The order of the two upgrades matters, because some checks treat the first one
    // differently.
    info.Upgrades = {
        Upgrade("speed", {"duration"}, {Level(1, "", {9}), Level(1, "wood=10", {8}), Level(2, "wood=20", {7}),
                                        Level(3, "wood=30", {6})}),
        Upgrade("crew", {"workers"}, {Level(0, "", {1}), Level(2, "gold=1", {2})}),
    };
    return info;
}

using BuildingRanks = BuildingTest;

TEST_F(BuildingRanks, RankEntriesFollowTheBuildingsRank) {
    const BuildingInfo info = Sawmill();
    Building& unbuilt = Place(info, 0);
    // The offset is added to the building's rank: 0 + 0 names no rank, while 0 + 1 names rank 1,
    // the first entry. For the built one, 1 - 1 again names none.
    EXPECT_EQ(BuildingHelper::GetRank(unbuilt, info, 0), nullptr);
    ASSERT_NE(BuildingHelper::GetRank(unbuilt, info, 1), nullptr);
    EXPECT_EQ(BuildingHelper::GetRank(unbuilt, info, 1), &info.Ranks[0]);
    Building& built = Place(info, 1);
    EXPECT_EQ(BuildingHelper::GetRank(built, info, 0), &info.Ranks[0]);
    EXPECT_EQ(BuildingHelper::GetRank(built, info, -1), nullptr);
}

TEST_F(BuildingRanks, EntriesAboveTheVillageLevelAreInvisible) {
    const BuildingInfo info = Sawmill();
    Building& building = Place(info, 1);
    village->Level = 1;
    EXPECT_EQ(BuildingHelper::GetRank(building, info, 1), nullptr);
    village->Level = 2;
    EXPECT_EQ(BuildingHelper::GetRank(building, info, 1), &info.Ranks[1]);
    // A building already at that rank reads it as missing while the level is short.
    Building& ahead = Place(info, 2);
    village->Level = 1;
    EXPECT_EQ(BuildingHelper::GetRank(ahead, info, 0), nullptr);
    // Each entry is judged by its own requirement. At level 1, rank 2 is hidden but rank 3 is not,
    // so the next rank can be found where the current one cannot.
    EXPECT_EQ(BuildingHelper::GetRank(ahead, info, 1), &info.Ranks[2]);
    // Without a current village no entry is passed over.
    GameContext::SetPlayerSource(nullptr);
    EXPECT_EQ(BuildingHelper::GetRank(ahead, info, 0), &info.Ranks[1]);
}

TEST_F(BuildingRanks, TheLevelIsAlwaysTheCurrentVillages) {
    const BuildingInfo info = Sawmill();
    Location& other = AddLocation("village_2", 5);
    // The building stands in a level 5 village, yet rank 2 stays hidden until the player enters
    // it, because the level 0 village is the current one.
    Building& building = AddSlot(other, "sawmill_1", &info, 1);
    village->Level = 0;
    EXPECT_EQ(BuildingHelper::GetRank(building, info, 1), nullptr);
    Enter(other);
    EXPECT_EQ(BuildingHelper::GetRank(building, info, 1), &info.Ranks[1]);
}

// Stored upgrade text and the whole level count expected from it.
struct LevelCountCase {
    const char* upgrades;
    int expected;
};

class UpgradeLevelCount : public BuildingTest, public ::testing::WithParamInterface<LevelCountCase> {};

TEST_P(UpgradeLevelCount, RoundsHalvesToEven) {
    const BuildingInfo info = Sawmill();
    Building& building = Place(info, 1, GetParam().upgrades);
    EXPECT_EQ(BuildingHelper::GetUpgradeLevelIndex(building, info, "speed"), GetParam().expected) << GetParam().upgrades;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. Stored keys match
// in either case, a missing key counts as 0, values too large for an int stop at its limits, and
// NaN gives 0. The count is not cut to the levels that exist: 1e20 yields INT_MAX although "speed"
// has four.
INSTANTIATE_TEST_SUITE_P(Stored, UpgradeLevelCount,
                         ::testing::Values(LevelCountCase{"", 0}, LevelCountCase{"speed=2.5", 2},
                                           LevelCountCase{"speed=3.5", 4}, LevelCountCase{"speed=0.5", 0},
                                           LevelCountCase{"speed=1.5", 2}, LevelCountCase{"speed=2.4", 2},
                                           LevelCountCase{"speed=2.6", 3}, LevelCountCase{"speed=-0.5", 0},
                                           LevelCountCase{"speed=-1.5", -2}, LevelCountCase{"SPEED=3", 3},
                                           LevelCountCase{"crew=3", 0}, LevelCountCase{"speed=1e20", INT_MAX},
                                           LevelCountCase{"speed=-1e20", INT_MIN},
                                           LevelCountCase{"speed=NaN", 0}));

TEST_F(BuildingRanks, UpgradeLevelsByCountAndOffset) {
    const BuildingInfo info = Sawmill();
    Building& building = Place(info, 1, "speed=2");
    // The index is count plus offset: 2 + 0 and 2 + 1 fall on entries, while 2 + 2 = 4 is past the
    // end and 2 - 3 = -1 is before the start; both give null. "crew" has no stored count and so
    // reads index 0.
    EXPECT_EQ(BuildingHelper::GetUpgradeLevel(building, info, "speed", 0), &info.Upgrades[0].Levels[2]);
    EXPECT_EQ(BuildingHelper::GetUpgradeLevel(building, info, "speed", 1), &info.Upgrades[0].Levels[3]);
    EXPECT_EQ(BuildingHelper::GetUpgradeLevel(building, info, "speed", 2), nullptr);
    EXPECT_EQ(BuildingHelper::GetUpgradeLevel(building, info, "speed", -3), nullptr);
    EXPECT_EQ(BuildingHelper::GetUpgradeLevel(building, info, "Speed", 0), nullptr);  // upgrade ids are exact
    EXPECT_EQ(BuildingHelper::GetUpgradeLevel(building, info, "crew", 0), &info.Upgrades[1].Levels[0]);
}

TEST_F(BuildingRanks, OnlyTheFirstUpgradeCanBeHeldBackByRank) {
    BuildingInfo info = Sawmill();
    const Building& building = Place(info, 1);
    // This asks whether rank can matter to the upgrade at all, not whether it holds it back now.
    // It takes the first upgrade with a non-zero rank on its level 0; a zero there, or no levels
    // at all, gives false.
    EXPECT_TRUE(BuildingHelper::IsUpgradeCanBeLimitedByRank(building, info, "speed"));
    EXPECT_FALSE(BuildingHelper::IsUpgradeCanBeLimitedByRank(building, info, "crew"));
    EXPECT_FALSE(BuildingHelper::IsUpgradeCanBeLimitedByRank(building, info, "nothing"));
    info.Upgrades[1].Levels[0].RankRequired = 3;  // the second never can, whatever it requires
    EXPECT_FALSE(BuildingHelper::IsUpgradeCanBeLimitedByRank(building, info, "crew"));
    info.Upgrades[0].Levels[0].RankRequired = 0;
    EXPECT_FALSE(BuildingHelper::IsUpgradeCanBeLimitedByRank(building, info, "speed"));
    info.Upgrades[0].Levels.clear();
    EXPECT_FALSE(BuildingHelper::IsUpgradeCanBeLimitedByRank(building, info, "speed"));
}

// One building state, the upgrade asked about, and the two answers expected.
struct LimitCase {
    int rank;
    const char* upgrades;
    const char* id;
    bool limited;
    bool canBeUpgraded;
};

class UpgradeLimitedByRank : public BuildingTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(UpgradeLimitedByRank, ComparesTheNextLevelWithTheCurrentRank) {
    const LimitCase& c = GetParam();
    const BuildingInfo info = Sawmill();
    // Rank 2 needs village level 2. In the fixture's level 1 village the rank 2 buildings would
    // have no current rank entry and would read as limited whatever their upgrades.
    village->Level = 5;
    const Building& building = Place(info, c.rank, c.upgrades);
    EXPECT_EQ(BuildingHelper::IsUpgradeLimitedByRank(building, info, c.id), c.limited);
    // In these cases the answer is the opposite of being limited. The call receives no player, so
    // the price plays no part in it.
    EXPECT_EQ(BuildingHelper::CanBeUpgraded(building, info, c.id), c.canBeUpgraded);
}

// The next level's required rank is compared with the current rank, and equal is enough. With
// "speed=1" the next is index 2, which needs rank 2: rank 1 is limited, rank 2 is not. A missing
// next level, rank entry or upgrade counts as limited too.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeLimitedByRank,
    ::testing::Values(LimitCase{1, "", "speed", false, true},             // next needs rank 1
                      LimitCase{1, "speed=1", "speed", true, false},      // next needs rank 2
                      LimitCase{2, "speed=1", "speed", false, true},
                      LimitCase{3, "speed=3", "speed", true, false},      // no next level
                      LimitCase{0, "", "speed", true, false},             // no current rank entry
                      LimitCase{1, "", "crew", true, false},              // the second still compares ranks
                      LimitCase{2, "", "crew", false, true},
                      LimitCase{2, "", "nothing", true, false}));

TEST_F(BuildingRanks, AllUpgradesLimitedLooksAtTheFirstOnly) {
    const BuildingInfo info = Sawmill();
    // The next level of "speed" needs rank 1 and that of "crew" rank 2, so at rank 1 the first
    // upgrade alone makes the answer false. With "speed=1" its next level needs rank 2, and the
    // answer turns true. A record without upgrades counts as fully limited.
    EXPECT_FALSE(BuildingHelper::IsAllUpgradeLimitedByRank(Place(info, 1), info));
    EXPECT_TRUE(BuildingHelper::IsAllUpgradeLimitedByRank(Place(info, 1, "speed=1"), info));
    BuildingInfo bare;
    bare.name = "bare";
    EXPECT_TRUE(BuildingHelper::IsAllUpgradeLimitedByRank(Place(bare, 1), bare));
}

// A building rank, the rank each level requires, the index of the highest level within reach, and
// the first and last index of the levels that require exactly this rank.
struct MaxLevelCase {
    int rank;
    std::vector<int> required;
    int expectedIndex;  // -1: none
    std::pair<int, int> ofCurrentRank;
};

class UpgradeLevelsOfRank : public BuildingTest, public ::testing::WithParamInterface<MaxLevelCase> {};

TEST_P(UpgradeLevelsOfRank, MaxReachableAndTheRankSpan) {
    const MaxLevelCase& c = GetParam();
    BuildingInfo info = Sawmill();
    // The extra rank gives a rank 4 building a current entry although no level requires rank 4.
    // That separates "no level of this rank" from "no rank entry".
    info.Ranks.push_back(Rank(4, ""));
    village->Level = 5;
    info.Upgrades[0].Levels.clear();
    for (int required : c.required) info.Upgrades[0].Levels.push_back(Level(required, ""));
    const Building& building = Place(info, c.rank);
    const BuildingUpgradeInfoLevel* max = BuildingHelper::GetMaxUpgradeLimitedByRank(building, info, "speed");
    if (c.expectedIndex < 0) {
        EXPECT_EQ(max, nullptr);
    } else {
        // Compares addresses, so the index matters even where neighbouring levels require the same
        // rank.
        EXPECT_EQ(max, &info.Upgrades[0].Levels[c.expectedIndex]);
    }
    EXPECT_EQ(BuildingHelper::GetLevelsOfCurrentRank(building, info, "speed"), c.ofCurrentRank);
}

// For {1, 1, 2, 3} at rank 1 the highest level within reach is index 1, and the span is 0 to 1. At
// rank 4 all levels are in reach, so the highest is index 3, but none requires rank 4 and the span
// is {-1, 0}. At rank 0 there is no current entry, and the span is {0, 0} instead.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradeLevelsOfRank,
                         ::testing::Values(MaxLevelCase{1, {1, 1, 2, 3}, 1, {0, 1}},
                                           MaxLevelCase{2, {1, 1, 2, 3}, 2, {2, 2}},
                                           MaxLevelCase{3, {1, 1, 2, 3}, 3, {3, 3}},
                                           MaxLevelCase{4, {1, 1, 2, 3}, 3, {-1, 0}},
                                           MaxLevelCase{1, {2, 3}, -1, {-1, 0}},
                                           MaxLevelCase{1, {}, -1, {-1, 0}},
                                           MaxLevelCase{0, {1, 1}, -1, {0, 0}}));

TEST_F(BuildingRanks, UnknownUpgradeHasNoLevelSpan) {
    const BuildingInfo info = Sawmill();
    const Building& building = Place(info, 1);
    EXPECT_EQ(BuildingHelper::GetMaxUpgradeLimitedByRank(building, info, "nothing"), nullptr);
    // A failed lookup gives {0, 0}, as for an unbuilt building, and not the {-1, 0} of a rank
    // without levels.
    EXPECT_EQ(BuildingHelper::GetLevelsOfCurrentRank(building, info, "nothing"), std::make_pair(0, 0));
}

// The requirement text of an upgrade and whether it is expected to be held back.
struct DependCase {
    const char* dependsOn;
    bool limited;
};

class UpgradeDepends : public BuildingTest, public ::testing::WithParamInterface<DependCase> {};

TEST_P(UpgradeDepends, EveryRequirementMustHold) {
    // The neighbours the requirements point at: a rank 2 sawmill with "speed" at 1, a farm not yet
    // built, and a well whose id has a capital. They need no data record, since rank and stored
    // upgrades are what is looked at.
    Building& sawmill = AddSlot(*village, "sawmill_1", nullptr, 2);
    sawmill.Upgrades().Add("speed", 1);
    AddSlot(*village, "farm_1", nullptr, 0);
    AddSlot(*village, "Well_1", nullptr, 1);
    BuildingInfo info;
    info.name = "mill_1_1";
    info.Upgrades = {Upgrade("size", {"production"}, {Level(0, "", {1})}, true, GetParam().dependsOn)};
    const Building& building = Place(info, 1);
    EXPECT_EQ(BuildingHelper::IsUpgradeLimitedByDepend(player, building, info, "size"), GetParam().limited)
        << GetParam().dependsOn;
}

// A key names a village, or "this", then a slot, then optionally an upgrade or "rank". The value
// is a minimum: "speed" at 1 meets 0.5 and 1 but not 2, and rank 2 meets 2 but not 3. One unmet
// item in a list is enough to hold the upgrade back, and an entry that does not exist fails even a
// requirement of 0.
INSTANTIATE_TEST_SUITE_P(
    Requirements, UpgradeDepends,
    ::testing::Values(DependCase{"", false}, DependCase{"this/sawmill_1=1", false},
                      DependCase{"this/farm_1=1", true},  // not built
                      DependCase{"this/sawmill_1=1, this/sawmill_1/speed=2", true},
                      DependCase{"this/sawmill_1=1, this/sawmill_1/speed=1", false},
                      DependCase{"village_1/sawmill_1/speed=0.5", false},
                      DependCase{"this/sawmill_1/rank=2", false}, DependCase{"this/sawmill_1/rank=3", true},
                      DependCase{"this/sawmill_1/size=0", true},  // no such entry
                      DependCase{"village_9/sawmill_1=1", true}, DependCase{"this/nothing=1", true},
                      DependCase{"village_1=1", true},  // a village alone names no slot
                      DependCase{"this/well_1=1", true},  // ids with capitals cannot be reached
                      DependCase{"this/sawmill_1/=1", true}));

TEST_F(BuildingRanks, DependsOnAnUnknownUpgradeIsNotHeldBack) {
    const BuildingInfo info = Sawmill();
    // The opposite of the rank check, where an unknown upgrade counts as limited.
    EXPECT_FALSE(BuildingHelper::IsUpgradeLimitedByDepend(player, Place(info, 1), info, "nothing"));
}

}  // namespace
}  // namespace cv
