#pragma once
// The rule of one piece of a building's art on the village screen: shown at certain ranks of the
// building, or only while the building is being built. The pieces are the direct children of a
// building view; the village screen checks each against its building every frame, the layout
// previews apply a rank to all of them at once (ShowBuildingRank).
#include <string>

#include "engine/scene/component.h"
#include "village/layout/location_layout.h"

namespace cv {

class Building;
struct BuildingInfo;

class BuildingRankViewController : public Component {
  public:
    int Value() const { return value; }
    void SetValue(int rank) { value = rank; }
    RankCondition Condition() const { return condition; }
    void SetCondition(RankCondition value) { condition = value; }
    bool OnlyWhileBuild() const { return onlyWhileBuild; }
    void SetOnlyWhileBuild(bool value) { onlyWhileBuild = value; }

    bool ShownAt(int rank, bool underConstruction) const {
        return IsRankPieceShown(condition, value, onlyWhileBuild, rank, underConstruction);
    }
    // Shows or hides its node.
    void Apply(int rank, bool underConstruction);
    // The village screen's test: a construction piece hides while no construction time has run
    // yet or none runs; every other piece shows exactly when its condition holds for the rank.
    void Check(const Building& building, const BuildingInfo& buildingInfo);
    bool GetState(int rank) const { return RankConditionHolds(condition, value, rank); }
    // Depth by height for the piece and everything under it.
    void InitOrder();

    // A readable name for the rule: "Rank=0", "Rank>=2", "WhileBuilding Rank>=0".
    static std::string NameFor(RankCondition condition, int value, bool onlyWhileBuild);

  private:
    int value = 0;
    RankCondition condition = RankCondition::Equals;
    bool onlyWhileBuild = false;
};

// The layout's name for the same component.
using RankPiece = BuildingRankViewController;

// Shows or hides every rank piece among the view's direct children for the building's rank and
// whether its construction runs.
void ShowBuildingRank(Node* view, int rank, bool underConstruction);

}  // namespace cv
