#pragma once
// The rule of one piece of a building's art on the village screen: shown at certain ranks of the
// building, or only while the building is being built. The pieces are the direct children of a
// building view; ShowBuildingRank applies a rank to all of them at once.
#include <string>

#include "engine/scene/component.h"
#include "village/layout/location_layout.h"

namespace cv {

class RankPiece : public Component {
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

    // A readable name for the rule: "Rank=0", "Rank>=2", "WhileBuilding Rank>=0".
    static std::string NameFor(RankCondition condition, int value, bool onlyWhileBuild);

  private:
    int value = 0;
    RankCondition condition = RankCondition::Equals;
    bool onlyWhileBuild = false;
};

// Shows or hides every rank piece among the view's direct children for the building's rank and
// whether its construction runs.
void ShowBuildingRank(Node* view, int rank, bool underConstruction);

}  // namespace cv
