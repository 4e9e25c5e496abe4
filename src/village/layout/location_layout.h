#pragma once
// The layout of one village (or the castle), loaded from "Locations/" + id: the ground picture
// and its shapes, one building view per slot with its rank-dependent art, decorations, the
// waypoints cats walk on, the cats, the clouds, and where the camera opens. Plain records; the
// loader fills them, the checks compare them with the balance, the builder turns them into nodes.
//
// Coordinates are world units; the ground is centred on the layout's origin, y grows upwards.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace cv {

// When a rank piece is shown, tested against the building's rank r. The numbers are the ones a
// layout may write instead of the names.
enum class RankCondition {
    Less = 0,          // r < value
    LessOrEquals = 1,  // r <= value
    Equals = 2,        // r == value
    MoreOfEquals = 3,  // r >= value
    More = 4,          // r > value
};

inline constexpr int RankConditionCount = 5;

std::string_view RankConditionName(RankCondition condition);
std::optional<RankCondition> RankConditionFromName(std::string_view name);
bool RankConditionHolds(RankCondition condition, int value, int rank);
// A piece for a construction hides whenever none runs, whatever its condition says; any other
// piece is shown exactly when its condition holds.
bool IsRankPieceShown(RankCondition condition, int value, bool onlyWhileBuild, int rank, bool underConstruction);

// One picture: an icon standing on its bottom centre.
struct LayoutArt {
    std::string Icon;
    Vec2 Offset;         // from its owner; the depth of the picture follows this point's height
    float Scale = 1.0f;  // the icon's size in world units
    float Lift = 0.0f;   // drawn this far above its point, without changing its depth (a flag on a roof)
    bool FlipX = false;
    std::vector<LayoutArt> Children;  // drawn with it, offsets from its point
};

// A piece of a building's art shown only at certain ranks, or only while a construction runs.
struct LayoutRankPiece {
    int Value = 0;
    RankCondition Condition = RankCondition::Equals;
    bool OnlyWhileBuild = false;
    LayoutArt Art;
    // Anchors that count only while this piece is shown (a taller rank lifts its info panel).
    std::optional<Vec2> NotificatorPivot;
    std::optional<Vec2> CenterPivot;

    bool ShownAt(int rank, bool underConstruction) const {
        return IsRankPieceShown(Condition, Value, OnlyWhileBuild, rank, underConstruction);
    }
};

struct LayoutBuildingView {
    std::string SlotId;
    Vec2 Position;  // the building's foot point
    // A see-through box over the building that catches taps; none gives no tap area.
    std::optional<Vec2> PlaceholderSize;
    // Anchors in the view's own frame, always shown (the pieces may add their own).
    std::vector<Vec2> NotificatorPivots;
    std::vector<Vec2> CenterPivots;
    std::vector<LayoutRankPiece> RankPieces;
};

enum class GroundShapeKind { Rect, RoundedRect, Ellipse, Path };

std::string_view GroundShapeKindName(GroundShapeKind kind);
std::optional<GroundShapeKind> GroundShapeKindFromName(std::string_view name);

// A filled shape painted on the ground, in list order over the ground colour.
struct GroundShape {
    GroundShapeKind Kind = GroundShapeKind::Rect;
    Color Fill;
    Vec2 Center;               // Rect, RoundedRect, Ellipse
    Vec2 Size{1.0f, 1.0f};     // Rect, RoundedRect, Ellipse
    float Rotation = 0.0f;     // degrees, counter-clockwise; Rect, RoundedRect, Ellipse
    float Radius = 0.0f;       // RoundedRect corners
    std::vector<Vec2> Points;  // Path: the line it follows
    float Width = 1.0f;        // Path: its width; bends are round
    bool RoundEnds = true;     // Path: false ends it square, for a lane or brook that leaves the map
};

struct LayoutGround {
    Vec2 Size{1.0f, 1.0f};
    Color Fill;
    std::vector<GroundShape> Shapes;
};

// One decoration, or a row of equal ones (Repeat copies, each Step further).
struct LayoutDecoration {
    std::string Icon;
    Vec2 Position;
    float Scale = 1.0f;
    float Lift = 0.0f;  // drawn this far above its point, depth unchanged (leaves over a tree's crown)
    float Sway = 0.0f;  // degrees; 0 stands still
    float SwayDuration = 5.0f;
    bool FlipX = false;
    int Repeat = 1;
    Vec2 Step;
};

// A point of the cats' paths. Links go both ways.
struct LayoutWaypoint {
    std::string Id;
    Vec2 Position;
    std::vector<std::string> Links;
    float Delay = 1.0f;  // the pause of a cat here, seconds
};

struct LayoutCats {
    int Count = 0;
    std::vector<std::string> Icons;  // used in turn
    float Speed = 1.0f;
    float Scale = 1.0f;
};

struct LayoutCloud {
    Vec2 Position;
    float Speed = 0.5f;  // units per second; negative drifts left
    float Scale = 1.0f;
};

struct LocationLayout {
    Color SkyColor = Color::Rgb(0xA9DDF5);
    LayoutGround Ground;
    std::vector<LayoutBuildingView> Buildings;
    std::vector<LayoutDecoration> Decorations;
    std::vector<LayoutWaypoint> Waypoints;
    LayoutCats Cats;
    std::vector<LayoutCloud> Clouds;
    std::optional<Vec2> LoadCenterPoint;
    float StartZoomOffset = 2.0f;

    // The ground's rectangle (centred on the origin).
    Rect GroundBounds() const;
};

}  // namespace cv
