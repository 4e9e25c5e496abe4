// Which piece of a building's art shows at which rank, and while a construction runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/node.h"
#include "village/layout/location_layout.h"
#include "village/layout/rank_piece.h"

namespace cv::test {
namespace {

// Checks the rule that decides whether a piece of building art shows, first as plain functions and
// then on scene nodes. One table of conditions drives both function tests, so a condition added to
// the enum is covered by them once it has a row here. The node test hangs rules under a view,
// applies a rank with ShowBuildingRank and reads the nodes' own active flags. The last test pins
// the text built from a rule.
struct ConditionRow {
    RankCondition Condition;
    const char* Name;
    bool AtRank1, AtRank2, AtRank3;  // against the value 2
};

// The rank stands on the left of the comparison: Less against 2 asks 1 < 2 at rank 1, which holds,
// and 3 < 2 at rank 3, which does not. No two rows have the same three answers, so mixing up two
// conditions fails the table.
const ConditionRow conditionRows[] = {
    {RankCondition::Less, "Less", true, false, false},
    {RankCondition::LessOrEquals, "LessOrEquals", true, true, false},
    {RankCondition::Equals, "Equals", false, true, false},
    {RankCondition::MoreOfEquals, "MoreOfEquals", false, true, true},
    {RankCondition::More, "More", false, false, true},
};

TEST(RankCondition, TheConditionTable) {
    for (const ConditionRow& row : conditionRows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(RankConditionHolds(row.Condition, 2, 1), row.AtRank1);
        EXPECT_EQ(RankConditionHolds(row.Condition, 2, 2), row.AtRank2);
        EXPECT_EQ(RankConditionHolds(row.Condition, 2, 3), row.AtRank3);
        EXPECT_EQ(RankConditionName(row.Condition), row.Name);
        EXPECT_EQ(RankConditionFromName(row.Name), row.Condition);
    }
    EXPECT_EQ(RankConditionFromName("equals"), std::nullopt) << "names are written exactly";
}

TEST(RankCondition, APieceForAConstructionHidesWithoutOneWhateverItsCondition) {
    for (const ConditionRow& row : conditionRows) {
        SCOPED_TRACE(row.Name);
        // Starts at 0, a rank the table has no column for, so the expected value comes from
        // RankConditionHolds itself.
        for (int rank = 0; rank <= 3; ++rank) {
            EXPECT_FALSE(IsRankPieceShown(row.Condition, 2, true, rank, false));
            EXPECT_EQ(IsRankPieceShown(row.Condition, 2, true, rank, true), RankConditionHolds(row.Condition, 2, rank));
            EXPECT_EQ(IsRankPieceShown(row.Condition, 2, false, rank, true), RankConditionHolds(row.Condition, 2, rank))
                << "an ordinary piece does not care about the construction";
        }
    }
}

TEST(RankPiece, ShowBuildingRankSwitchesTheViewsOwnPiecesOnly) {
    Node view("sawmill_1");
    auto piece = [&view](Node* parent, RankCondition condition, int value, bool whileBuild) {
        Node* n = parent->CreateChild(RankPiece::NameFor(condition, value, whileBuild));
        auto* rule = n->AddComponent<RankPiece>();
        rule->SetCondition(condition);
        rule->SetValue(value);
        rule->SetOnlyWhileBuild(whileBuild);
        return n;
    };
    Node* plot = piece(&view, RankCondition::Equals, 0, false);
    Node* mill = piece(&view, RankCondition::MoreOfEquals, 1, false);
    Node* scaffold = piece(&view, RankCondition::MoreOfEquals, 0, true);
    // A piece nested in another piece's art is not the view's: the outer one decides for it.
    Node* nested = piece(mill, RankCondition::Equals, 0, false);

    // At rank 0 with a construction running, 0 == 0 shows the plot, 0 >= 1 fails and hides the
    // mill, and 0 >= 0 shows the scaffold.
    ShowBuildingRank(&view, 0, true);
    EXPECT_TRUE(plot->ActiveSelf());
    EXPECT_FALSE(mill->ActiveSelf());
    EXPECT_TRUE(scaffold->ActiveSelf());

    // The scaffold's condition still holds here, 2 >= 0, so only the missing construction can hide
    // it.
    ShowBuildingRank(&view, 2, false);
    EXPECT_FALSE(plot->ActiveSelf());
    EXPECT_TRUE(mill->ActiveSelf());
    EXPECT_FALSE(scaffold->ActiveSelf());
    // Its own rule, 2 == 0, would have switched it off, so an active flag shows that the rule was
    // not applied.
    EXPECT_TRUE(nested->ActiveSelf()) << "left alone";
}

TEST(RankPiece, NamesSayTheRule) {
    EXPECT_EQ(RankPiece::NameFor(RankCondition::Equals, 0, false), "Rank=0");
    EXPECT_EQ(RankPiece::NameFor(RankCondition::Less, 3, false), "Rank<3");
    EXPECT_EQ(RankPiece::NameFor(RankCondition::LessOrEquals, 3, false), "Rank<=3");
    EXPECT_EQ(RankPiece::NameFor(RankCondition::MoreOfEquals, 2, false), "Rank>=2");
    EXPECT_EQ(RankPiece::NameFor(RankCondition::More, 1, true), "WhileBuilding Rank>1");
}

}  // namespace
}  // namespace cv::test
