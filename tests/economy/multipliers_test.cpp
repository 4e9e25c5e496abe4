/*
 * Checks how a registry of named factors stores its entries and multiplies those that apply to a
 * slash-separated path. Entries go in through SetMultiplier, which adds, updates, drops or parses
 * them, and come out as a product from GetMultiplierValueFor or as a list from GetMultipliersFor.
 * Targets are either whole paths, compared without regard to case, or patterns with a star, which
 * compare a prefix and a variable case-sensitively. The last test links a village with
 * SetLocation, after which the final bool of the set and remove calls chooses between the
 * village's own registry and the player's.
 */
#include <gtest/gtest.h>

#include "economy/multipliers.h"
#include "economy/player.h"

namespace cv {
namespace {

// Leaves ExactTarget and FilterTarget at their defaults, because SetMultiplier works them out from
// the target. An omitted variable stays nullopt rather than becoming an empty string.
Multipliers::Multiplier Make(std::string source, std::string target, float value,
                             std::optional<std::string> variable = std::nullopt) {
    Multipliers::Multiplier m;
    m.Source = std::move(source);
    m.Target = std::move(target);
    m.Value = value;
    m.Variable = std::move(variable);
    return m;
}

// The second call with the same source and target replaces 1.5 with 2.0 instead of stacking to
// 3.0, so the list stays at one entry. Setting 1.0 then deletes it.
TEST(MultipliersSet, UpdatesInPlaceAndAFactorOfOneRemoves) {
    Multipliers registry;
    registry.SetMultiplier(Make("S", "sawmill_1_1/production", 1.5f), false);
    registry.SetMultiplier(Make("S", "sawmill_1_1/production", 2.0f), false);
    ASSERT_EQ(registry.List.size(), 1u);
    EXPECT_EQ(registry.List[0].Value, 2.0f);
    EXPECT_TRUE(registry.List[0].ExactTarget);
    registry.SetMultiplier(Make("S", "sawmill_1_1/production", 1.0f), false);
    EXPECT_TRUE(registry.List.empty());
    // One is matched with a tolerance: 1.00005 counts as no change and stores nothing, while 1.001
    // is far enough away to be kept.
    registry.SetMultiplier(Make("T", "sawmill_1_1/production", 1.00005f), false);
    EXPECT_TRUE(registry.List.empty());
    registry.SetMultiplier(Make("T", "sawmill_1_1/production", 1.001f), false);
    EXPECT_EQ(registry.List.size(), 1u);
}

// Identity and lookup follow different rules. Spellings that differ in case make separate entries,
// yet a lookup ignores case for exact targets and so gathers them all.
TEST(MultipliersSet, SourceAndTargetIdentifyAnEntryExactly) {
    Multipliers registry;
    registry.SetMultiplier(Make("S", "a/production", 2.0f), false);
    registry.SetMultiplier(Make("s", "a/production", 3.0f), false);
    registry.SetMultiplier(Make("S", "A/production", 5.0f), false);
    EXPECT_EQ(registry.List.size(), 3u);
    // Both exact entries apply to the path whatever its case: 2 * 3 * 5.
    EXPECT_FLOAT_EQ(registry.GetMultiplierValueFor("a/PRODUCTION"), 30.0f);
    // Takes out the factor 3 of the lower-case s alone, leaving 2 * 5 = 10. Removing an unknown
    // source changes nothing.
    registry.RemoveMultiplier("s", "a/production", "", false);
    EXPECT_FLOAT_EQ(registry.GetMultiplierValueFor("a/production"), 10.0f);
    registry.RemoveMultiplier("nobody", "a/production", "", false);
    EXPECT_EQ(registry.List.size(), 2u);
}

// The first two fields go in; filter and parsedVariable are what the stored entry must hold
// afterwards.
struct PatternCase {
    const char* target;
    std::optional<std::string> variable;
    std::string filter;
    std::optional<std::string> parsedVariable;
};

class MultiplierPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(MultiplierPattern, FillsFilterAndVariable) {
    Multipliers registry;
    registry.SetMultiplier(Make("S", GetParam().target, 2.0f, GetParam().variable), false);
    ASSERT_EQ(registry.List.size(), 1u);
    const auto& m = registry.List[0];
    EXPECT_FALSE(m.ExactTarget);
    EXPECT_EQ(m.FilterTarget, GetParam().filter);
    EXPECT_EQ(m.Variable, GetParam().parsedVariable);
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiplierPattern,
                         ::testing::Values(PatternCase{"*", "production", "", "production"},
                                           PatternCase{"house*/workers", std::nullopt, "house", "workers"},
                                           PatternCase{"house*/workers/", "x", "house", "workers"},
                                           PatternCase{"saw**/a/duration", std::nullopt, "saw", "duration"},
                                           PatternCase{"farm*", "spend", "farm", "spend"}));

// sawmill_1_1/production meets both entries, 2.0 * 1.5 = 3.0, while the farm meets just the
// pattern. A duration path matches neither and gets the neutral factor 1.
TEST(MultipliersLookup, PatternAndExactCompound) {
    Multipliers registry;
    registry.SetMultiplier(Make("boost", "*", 2.0f, "production"), false);
    registry.SetMultiplier(Make("mill", "sawmill_1_1/production", 1.5f), false);
    EXPECT_FLOAT_EQ(registry.GetMultiplierValueFor("sawmill_1_1/production"), 3.0f);
    EXPECT_FLOAT_EQ(registry.GetMultiplierValueFor("farm_1_1/production"), 2.0f);
    EXPECT_FLOAT_EQ(registry.GetMultiplierValueFor("sawmill_1_1/duration"), 1.0f);
    // Parts after the second are not examined by a pattern.
    EXPECT_FLOAT_EQ(registry.GetMultiplierValueFor("x/production/more"), 2.0f);
}

// granted and variable form the stored entry and asked is the path looked up. name becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct MatchCase {
    const char* name;
    const char* granted;
    std::optional<std::string> variable;
    const char* asked;
    bool applies;
};

class MultiplierMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MultiplierMatch, AppliesOnlyWhereItShould) {
    const auto& c = GetParam();
    Multipliers registry;
    registry.SetMultiplier(Make("S", c.granted, 4.0f, c.variable), false);
    // The factor 4 cannot be confused with the neutral 1, and the list lookup has to agree with
    // the product about whether the entry applies.
    EXPECT_EQ(registry.GetMultiplierValueFor(c.asked), c.applies ? 4.0f : 1.0f);
    EXPECT_EQ(registry.GetMultipliersFor(c.asked).size(), c.applies ? 1u : 0u);
}

// A pattern needs a second part to compare its variable with, so looting_x alone is out of its
// reach although an exact entry of that name matches. An exact target does not extend to deeper
// paths: shovel/max leaves shovel/max/x at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiplierMatch,
    ::testing::Values(MatchCase{"ExactIgnoresCase", "Sawmill_1_1/Production", {}, "sawmill_1_1/production", true},
                      MatchCase{"PrefixIsCaseSensitive", "Saw*/production", {}, "sawmill_1_1/production", false},
                      MatchCase{"PrefixMatches", "saw*/production", {}, "sawmill_1_1/production", true},
                      MatchCase{"VariableIsCaseSensitive", "*", "production", "a/Production", false},
                      MatchCase{"PatternNeedsTwoParts", "*", "looting_x", "looting_x", false},
                      MatchCase{"ExactOnOnePart", "looting_x", {}, "looting_x", true},
                      MatchCase{"ExactIsWholePath", "shovel/max", {}, "shovel/max/x", false},
                      MatchCase{"PatternWithoutVariable", "*", {}, "a/production", false},
                      MatchCase{"EmptySecondPart", "*", "", "a/", true},
                      MatchCase{"BlankAsked", "*", "production", "  ", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A blank path matches nothing, not even an entry whose target is equally blank.
TEST(MultipliersLookup, BlankTargetGivesOne) {
    Multipliers registry;
    registry.SetMultiplier(Make("S", "", 3.0f), false);
    EXPECT_EQ(registry.GetMultiplierValueFor(""), 1.0f);
    EXPECT_TRUE(registry.GetMultipliersFor("").empty());
}

TEST(MultipliersVillage, VillageScopeFollowsTheLinkedVillage) {
    // Declared before the registry that is given their addresses, so the villages outlive it.
    Location villageA, villageB;
    villageA.Id = "village_a";
    villageB.Id = "village_b";
    Multipliers player;
    player.SetMultiplier(Make("dropped", "a/production", 2.0f), true);  // no village linked
    EXPECT_TRUE(player.List.empty());

    // From here on, calls with true go to villageA: S lands in its list while P stays with the
    // player. A lookup combines both lists, 3 * 5 = 15.
    player.SetLocation(&villageA);
    player.SetMultiplier(Make("S", "a/production", 3.0f), true);
    player.SetMultiplier(Make("P", "a/production", 5.0f), false);
    EXPECT_TRUE(villageA.Multipliers.List.size() == 1 && player.List.size() == 1);
    EXPECT_FLOAT_EQ(player.GetMultiplierValueFor("a/production"), 15.0f);
    const auto found = player.GetMultipliersFor("a/production");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Source, "S");  // the village's first
    EXPECT_EQ(found[1]->Source, "P");

    // Switching villages changes which list is consulted and leaves the entries where they are:
    // villageB has none, so P's 5 remains, and going back to villageA finds S again.
    player.SetLocation(&villageB);
    EXPECT_FLOAT_EQ(player.GetMultiplierValueFor("a/production"), 5.0f);
    player.SetLocation(&villageA);
    EXPECT_FLOAT_EQ(player.GetMultiplierValueFor("a/production"), 15.0f);
    player.RemoveMultiplier("S", "a/production", "", true);
    EXPECT_TRUE(villageA.Multipliers.List.empty());
}

}  // namespace
}  // namespace cv
