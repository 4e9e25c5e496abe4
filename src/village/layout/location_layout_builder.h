#pragma once
// Turns a layout into nodes under a parent (the layout's origin is the parent's). The tree:
//
//   Ground                 the ground picture (its bounds limit the camera); tap area
//     Rect0, Ellipse1, Path2/Leg0, Path2/Joint1 ...   the ground shapes in list order
//   Buildings
//     <slot id>            one view per building, e.g. "sawmill_1"; its optional placeholder (drawn
//                          faintly until the village screen makes it see-through) and tap area
//       NotificatorPivot0, CenterPivot0 ...   the view's own anchors
//       Rank=0, Rank>=2, WhileBuilding Rank>=0 ...   rank pieces (RankPiece), named by their rule
//         <icon>           the piece's extra pictures; NotificatorPivot / CenterPivot anchors
//   Decorations/<icon>     swaying ones carry a WheatSwing
//   Waypoints/<id>
//   Cats/Cat0 ...          walking cats, started on the waypoints in turn
//   Clouds/Cloud0 ...
//   LoadCenterPoint        only when the layout sets one
//
// Depth: ground and clouds by sorting order (behind and above everything); everything else
// takes its height as depth, so art higher on the screen lies behind art lower down.
#include <string_view>
#include <vector>

#include "village/layout/location_layout.h"

namespace cv {

class Node;
class BuildingRankViewController;
using RankPiece = BuildingRankViewController;
class SpriteRenderer;
class WaypointView;

inline constexpr int GroundSortingOrder = -2;
inline constexpr int GroundShapeSortingOrder = -1;
inline constexpr int CloudSortingOrder = 10;
// The ground's depth: behind every piece of art, which takes its height as depth.
inline constexpr float GroundDepth = 10000.0f;

struct BuiltBuildingView {
    std::string SlotId;
    Node* View = nullptr;
    // The view's own anchors, then each piece's, in layout order (the last shown one counts).
    std::vector<Node*> NotificatorPivots;
    std::vector<Node*> CenterPivots;
    std::vector<RankPiece*> Pieces;
};

struct BuiltLocationLayout {
    SpriteRenderer* Ground = nullptr;
    std::vector<BuiltBuildingView> Buildings;
    std::vector<WaypointView*> Waypoints;
    Node* LoadCenterPoint = nullptr;
    float StartZoomOffset = 2.0f;

    const BuiltBuildingView* FindBuilding(std::string_view slotId) const;
};

BuiltLocationLayout BuildLocationLayout(Node* parent, const LocationLayout& layout);

// Depth by height for a node and all its descendants: (x, y, z) becomes (x, y, y) in world space.
void SetOrder(Node* node);

}  // namespace cv
