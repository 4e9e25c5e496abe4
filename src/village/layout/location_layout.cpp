/*
 * Holds the rules of the layout records: names to and from enum values, whether a rank piece is
 * visible, and the ground's rectangle. Both name tables are indexed by the enum's number, so their
 * order must match the enums, and a change to one needs the same change in the other.
 */
#include "village/layout/location_layout.h"

#include <array>

namespace cv {
namespace {

constexpr std::array<std::string_view, RankConditionCount> ConditionNames = {"Less", "LessOrEquals", "Equals",
                                                                             "MoreOfEquals", "More"};
constexpr std::array<std::string_view, 4> ShapeNames = {"Rect", "RoundedRect", "Ellipse", "Path"};

}  // namespace

std::string_view RankConditionName(RankCondition condition) {
    // A negative value turns into a huge index here, so the one upper bound test catches both
    // ends.
    const auto index = static_cast<std::size_t>(condition);
    return index < ConditionNames.size() ? ConditionNames[index] : std::string_view();
}

std::optional<RankCondition> RankConditionFromName(std::string_view name) {
    for (std::size_t i = 0; i < ConditionNames.size(); ++i) {
        if (ConditionNames[i] == name) return static_cast<RankCondition>(i);
    }
    return std::nullopt;
}

bool RankConditionHolds(RankCondition condition, int value, int rank) {
    switch (condition) {
        case RankCondition::Less:
            return rank < value;
        case RankCondition::LessOrEquals:
            return rank <= value;
        case RankCondition::Equals:
            return rank == value;
        case RankCondition::MoreOfEquals:
            return rank >= value;
        case RankCondition::More:
            return rank > value;
    }
    return false;
}

bool IsRankPieceShown(RankCondition condition, int value, bool onlyWhileBuild, int rank, bool underConstruction) {
    // The construction flag only narrows the condition: an Equals 2 piece with it set shows at
    // rank 2 while building, and not at rank 3.
    if (onlyWhileBuild && !underConstruction) return false;
    return RankConditionHolds(condition, value, rank);
}

std::string_view GroundShapeKindName(GroundShapeKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < ShapeNames.size() ? ShapeNames[index] : std::string_view();
}

std::optional<GroundShapeKind> GroundShapeKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < ShapeNames.size(); ++i) {
        if (ShapeNames[i] == name) return static_cast<GroundShapeKind>(i);
    }
    return std::nullopt;
}

Rect LocationLayout::GroundBounds() const {
    // Corner first, then size: a 40 by 20 ground gives -20, -10, 40, 20.
    return {-Ground.Size.x * 0.5f, -Ground.Size.y * 0.5f, Ground.Size.x, Ground.Size.y};
}

}  // namespace cv
