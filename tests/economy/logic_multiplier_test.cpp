/*
 * Checks the behaviour that turns a building's variables into multipliers and stores them in the
 * village's registry or the player-wide one. The target, variable, source and global texts are
 * lists split at bars and paired by position; a source names a factor that is read from the
 * building at its present rank and upgrades. Multipliers are granted on binding and refreshed when
 * the building changes, until OnDestroy cuts that link and leaves the stored values as they are.
 */
#include <gtest/gtest.h>

#include "economy/logic/multiplier_building_logic.h"
#include "logic_fixture.h"

namespace cv {
namespace {

using namespace cv::testing;

class MultiplierBuilding : public LogicTest {
protected:
    // "target" = "*", "variable" = "production", "source" = bonus; rank 1 sets bonus to 1.2,
    // the first bought level of its upgrade to 1.3.
    BuildingInfo& mill =
        AddInfo("mill_1_1", "MultiplierBuildingLogic", "target=*, variable=production, source=bonus");

    void SetUp() override {
        LogicTest::SetUp();
        // These lines replace the plain rank that AddInfo gives. Level 0 of the upgrade sets no
        // value, so the rank's 1.2 holds until level 1 is bought.
        mill.Ranks = {Rank(1, "", 0, {"bonus"}, {1.2f})};
        mill.Upgrades = {Upgrade("bonus_up", {"bonus"}, {Level(0, ""), Level(1, "", {1.3f})})};
    }

    // The result points into the registry's own list, so look it up again after a change that may
    // alter the list.
    static const Multipliers::Multiplier* Find(const Multipliers& registry, const std::string& source) {
        for (const auto& m : registry.List) {
            if (m.Source == source) return &m;
        }
        return nullptr;
    }
};

TEST_F(MultiplierBuilding, GrantsAtItsRankAndFollowsItsUpgrades) {
    // The slot id is given explicitly because it becomes part of the multiplier's Source,
    // "mill_1/bonus". The default id would depend on how many slots the village has.
    auto bound = Bind<MultiplierBuildingLogic>(mill, 0, 0, "mill_1");
    EXPECT_TRUE(village->Multipliers.List.empty());

    bound.building->SetRank(1);
    ASSERT_EQ(village->Multipliers.List.size(), 1u);
    // This reference goes into the list, so it is read only before the upgrade below changes the
    // registry.
    const Multipliers::Multiplier& granted = village->Multipliers.List[0];
    EXPECT_EQ(granted.Source, "mill_1/bonus");
    EXPECT_EQ(granted.Target, "*");
    EXPECT_EQ(granted.Variable, "production");
    EXPECT_FALSE(granted.ExactTarget);
    EXPECT_FLOAT_EQ(granted.Value, 1.2f);
    EXPECT_TRUE(player.Multipliers.List.empty());
    // A lookup through the player also sees the current village's registry, and the target "*"
    // matches a building of another type.
    EXPECT_FLOAT_EQ(player.Multipliers.GetMultiplierValueFor("sawmill_1_1/production"), 1.2f);

    ASSERT_TRUE(BuildingHelper::Upgrade(player, *bound.building, mill, mill.Upgrades[0]));
    // The refreshed multiplier replaces the old one under the same source. A second entry would
    // make the size 2 and leave 1.2 in first place.
    ASSERT_EQ(village->Multipliers.List.size(), 1u);
    EXPECT_FLOAT_EQ(village->Multipliers.List[0].Value, 1.3f);

    // After leaving, what was granted stays but no longer follows the building.
    bound.logic->OnDestroy();
    // Without the upgrade the factor would fall back to 1.2, and the next two calls both announce
    // a change. A value still at 1.3 shows that no one recomputed it.
    bound.building->Upgrades().items.clear();
    bound.building->Upgrades().Add("other", 1.0f);
    bound.building->SetRank(1);
    EXPECT_FLOAT_EQ(village->Multipliers.List[0].Value, 1.3f);
}

TEST_F(MultiplierBuilding, RankZeroTakesNothingBack) {
    auto bound = Bind<MultiplierBuildingLogic>(mill, 1, 0, "mill_1");
    // Going down to rank 0 skips granting but does not remove or alter the earlier entry.
    bound.building->SetRank(0);
    ASSERT_NE(Find(village->Multipliers, "mill_1/bonus"), nullptr);
    EXPECT_FLOAT_EQ(Find(village->Multipliers, "mill_1/bonus")->Value, 1.2f);
}

TEST_F(MultiplierBuilding, AnUndefinedFactorIsStoredAsZero) {
    BuildingInfo& info =
        AddInfo("mill_1_2", "MultiplierBuildingLogic", "target=*, variable=production, source=nothing");
    // Neither the variables nor the rank define "nothing". The lookup gives zero, and that is
    // stored as it is, not skipped or replaced by a neutral 1.
    Bind(info, 1, 0, "mill_2");
    const Multipliers::Multiplier* granted = Find(village->Multipliers, "mill_2/nothing");
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->Value, 0.0f);
}

// A null target, variable or source leaves that variable out of the record, in the same way as
// global.
struct ListCase {
    const char* name;
    const char* target;
    const char* variable;
    const char* source;
    const char* global;             // nullptr: no "global" variable
    std::vector<bool> forLocation;  // one per granted multiplier; empty: nothing granted
};

class MultiplierLists : public LogicTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MultiplierLists, ParallelListsDecideWhatIsGrantedAndWhere) {
    const ListCase& c = GetParam();
    BuildingInfo& info = AddInfo("mill_1_1", "MultiplierBuildingLogic", "a=1.5, b=2");
    // SetText is used because Parse would lower-case the texts, and "True" or "tRUE" would then no
    // longer test how capitals are read.
    if (c.target) SetText(info, "target", c.target);
    if (c.variable) SetText(info, "variable", c.variable);
    if (c.source) SetText(info, "source", c.source);
    if (c.global) SetText(info, "global", c.global);
    auto bound = Bind<MultiplierBuildingLogic>(info, 1, 0, "mill_1");

    // The computed list is in the order of the paired entries, so its index matches forLocation.
    const auto granted = bound.logic->GetMultipliers();
    ASSERT_EQ(granted.size(), c.forLocation.size());
    std::size_t villageCount = 0;
    for (std::size_t i = 0; i < granted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(granted[i].ForLocation, c.forLocation[i]);
        villageCount += c.forLocation[i] ? 1 : 0;
        const Multipliers& registry = c.forLocation[i] ? village->Multipliers : player.Multipliers;
        bool found = false;
        for (const auto& m : registry.List) found = found || m.Source == granted[i].Multiplier.Source;
        EXPECT_TRUE(found) << granted[i].Multiplier.Source;
    }
    // The search above proves only that each multiplier is where it belongs. The two sizes prove
    // that none was also stored in the other registry.
    EXPECT_EQ(village->Multipliers.List.size(), villageCount);
    EXPECT_EQ(player.Multipliers.List.size(), granted.size() - villageCount);
}

// A missing global entry means the village: "true" for two targets makes only the first
// player-wide. Empty entries are dropped before pairing, so "|true" also applies to the first
// target, not the second. When variables or sources are fewer than targets nothing is granted, not
// even the pairs that would be complete.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiplierLists,
    ::testing::Values(
        ListCase{"NoGlobal", "*", "production", "a", nullptr, {true}},
        ListCase{"CapitalTrue", "*", "production", "a", "True", {false}},
        ListCase{"BlanksAroundTrue", "*", "production", "a", "  tRUE ", {false}},
        ListCase{"Yes", "*", "production", "a", "yes", {true}},
        ListCase{"False", "*", "production", "a", "FALSE", {true}},
        ListCase{"ShortGlobal", "sawmill*|farm*", "production|duration", "a|b", "true", {false, true}},
        ListCase{"EmptyEntriesDropped",
                 "|sawmill*||farm*|",
                 "production|duration",
                 "a||b",
                 "|true",
                 {false, true}},
        ListCase{"TargetsOutnumberVariables", "sawmill*|farm*", "production", "a|b", nullptr, {}},
        ListCase{"SourcesShort", "sawmill*|farm*", "production|duration", "a", nullptr, {}},
        ListCase{"BlankTarget", "  ", "production", "a", nullptr, {}},
        ListCase{"OnlyBars", "||", "production", "a", nullptr, {}},
        ListCase{"NoSource", "*", "production", nullptr, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cv
