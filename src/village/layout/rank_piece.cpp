/*
 * Switches the nodes of a building's art on and off by rank and construction state. Apply and
 * ShowBuildingRank take both as plain arguments, while Check derives them from a live Building,
 * whose running build timer stands for construction.
 */
#include "village/layout/rank_piece.h"

#include "economy/player.h"
#include "engine/scene/node.h"
#include "village/layout/location_layout_builder.h"

namespace cv {

void RankPiece::Apply(int rank, bool underConstruction) {
    node()->SetActive(ShownAt(rank, underConstruction));
}

void BuildingRankViewController::Check(const Building& building, const BuildingInfo&) {
    // The rank condition applies to construction pieces too: with Value 2 and Equals, a running
    // timer at rank 1 still hides the piece.
    const bool shown = onlyWhileBuild ? building.BuildTimerValue > 0.0f && GetState(building.rank) : GetState(building.rank);
    // Touches the node only on a change, since this runs every frame.
    if (node()->ActiveSelf() != shown) node()->SetActive(shown);
}

void BuildingRankViewController::InitOrder() { SetOrder(node()); }

std::string RankPiece::NameFor(RankCondition condition, int value, bool onlyWhileBuild) {
    const char* op = "=";
    switch (condition) {
        case RankCondition::Less:
            op = "<";
            break;
        case RankCondition::LessOrEquals:
            op = "<=";
            break;
        case RankCondition::Equals:
            op = "=";
            break;
        case RankCondition::MoreOfEquals:
            op = ">=";
            break;
        case RankCondition::More:
            op = ">";
            break;
    }
    return std::string(onlyWhileBuild ? "WhileBuilding " : "") + "Rank" + op + std::to_string(value);
}

void ShowBuildingRank(Node* view, int rank, bool underConstruction) {
    if (view == nullptr) return;
    for (int i = 0; i < view->ChildCount(); ++i) {
        // Children without a RankPiece are left as they are.
        if (RankPiece* piece = view->GetChild(i)->GetComponent<RankPiece>()) piece->Apply(rank, underConstruction);
    }
}

}  // namespace cv
