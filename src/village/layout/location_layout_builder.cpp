/*
 * Walks the layout records once and creates the matching nodes, returning plain pointers to those
 * that later code needs; they are good only while the nodes live. The order of building matters in
 * two places: the ground comes before the clouds, which are given its renderer, and the waypoints
 * come before the cats, which start on them. Building art gets its depth from a walk over the
 * finished subtree, decorations from a sorter component on each node.
 */
#include "village/layout/location_layout_builder.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/sprite_renderer.h"
#include "engine/input/world_collider.h"
#include "engine/scene/animator.h"
#include "engine/scene/node.h"
#include "village/layout/rank_piece.h"
#include "village/widgets/cloud_view.h"
#include "village/widgets/sprite_sorter.h"
#include "village/widgets/unit_view.h"
#include "village/widgets/units_parent_singleton.h"
#include "village/widgets/waypoint_view.h"
#include "village/widgets/wheat_swing.h"

namespace cv {
namespace {

// The placeholder shows where a view catches taps until the village screen makes it see-through.
constexpr Color PlaceholderColor{1.0f, 1.0f, 1.0f, 0.3f};

// The position is local to the parent. The default depth of 0 is a starting value that SetOrder or
// a SpriteSorter replaces where height decides the depth.
Node* Child(Node* parent, std::string name, Vec2 at, float z = 0.0f) {
    Node* n = parent->CreateChild(std::move(name));
    n->SetLocalPosition({at.x, at.y, z});
    return n;
}

SpriteRenderer* ShapeSprite(Node* n, SpriteShape shape, Vec2 size, Color color, int sortingOrder) {
    auto* sprite = n->AddComponent<SpriteRenderer>();
    sprite->SetShape(shape);
    sprite->SetSize(size);
    sprite->SetColor(color);
    sprite->SetSortingOrder(sortingOrder);
    return sprite;
}

// An icon standing on its bottom centre, lifted above its node without moving the node.
SpriteRenderer* IconSprite(Node* n, const std::string& icon, float scale, float lift = 0.0f, bool flipX = false) {
    auto* sprite = n->AddComponent<SpriteRenderer>();
    sprite->SetIcon(icon);
    sprite->SetSize({scale, scale});
    // The pivot is a fraction of the picture's size, so the lift is divided by the scale: lift 1
    // at scale 2 gives -0.5, which puts the bottom edge half a picture, or 1 unit, above the node.
    // A scale of 0 would divide by zero.
    sprite->SetPivot({0.5f, -lift / scale});
    sprite->SetFlipX(flipX);
    return sprite;
}

void BuildShape(Node* ground, const GroundShape& shape, std::size_t index) {
    const std::string name = std::string(GroundShapeKindName(shape.Kind)) + std::to_string(index);
    if (shape.Kind == GroundShapeKind::Path) {
        // Straight legs, with a disc at every bend (and at the ends when they are round).
        Node* path = Child(ground, name, {});
        const std::vector<Vec2>& points = shape.Points;
        // Comparing k + 1 avoids the unsigned wrap that size() - 1 would give for an empty list.
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            const Vec2 d = points[k + 1] - points[k];
            // A leg sits at the middle of its two points and is turned along them. From (0, 0) to
            // (3, 4) that is position (1.5, 2), length 5 and about 53 degrees.
            Node* leg = Child(path, "Leg" + std::to_string(k), (points[k] + points[k + 1]) * 0.5f);
            leg->SetLocalRotation(std::atan2(d.y, d.x) * 180.0f / Pi);
            ShapeSprite(leg, SpriteShape::Rect, {d.Magnitude(), shape.Width}, shape.Fill, GroundShapeSortingOrder);
        }
        for (std::size_t k = 0; k < points.size(); ++k) {
            // A path of one point has no legs and counts as an end, so it draws one disc or, with
            // square ends, nothing. Elsewhere the disc is as wide as the path and fills the notch
            // between two legs.
            const bool end = k == 0 || k + 1 == points.size();
            if (end && !shape.RoundEnds) continue;
            ShapeSprite(Child(path, "Joint" + std::to_string(k), points[k]), SpriteShape::Ellipse,
                        {shape.Width, shape.Width}, shape.Fill, GroundShapeSortingOrder);
        }
        return;
    }
    Node* n = Child(ground, name, shape.Center);
    n->SetLocalRotation(shape.Rotation);
    const SpriteShape kind = shape.Kind == GroundShapeKind::Ellipse       ? SpriteShape::Ellipse
                             : shape.Kind == GroundShapeKind::RoundedRect ? SpriteShape::RoundedRect
                                                                          : SpriteShape::Rect;
    SpriteRenderer* sprite = ShapeSprite(n, kind, shape.Size, shape.Fill, GroundShapeSortingOrder);
    sprite->SetCornerRadius(shape.Radius);
}

SpriteRenderer* BuildGround(Node* parent, const LayoutGround& ground) {
    // Farther than any art (whose depth is its height): a tap goes to the ground only where no
    // building is, also in the upper half of a village, where buildings' depths are positive.
    Node* n = Child(parent, "Ground", {}, GroundDepth);
    SpriteRenderer* picture = ShapeSprite(n, SpriteShape::Rect, ground.Size, ground.Fill, GroundSortingOrder);
    n->AddComponent<WorldCollider>()->SetSize(ground.Size);
    for (std::size_t i = 0; i < ground.Shapes.size(); ++i) BuildShape(n, ground.Shapes[i], i);
    return picture;
}

// The caller has already placed the node at the art's offset, so just the children's offsets are
// applied here, each relative to its parent picture.
void BuildArt(Node* n, const LayoutArt& art) {
    IconSprite(n, art.Icon, art.Scale, art.Lift, art.FlipX);
    for (const LayoutArt& child : art.Children) BuildArt(Child(n, child.Icon, child.Offset), child);
}

BuiltBuildingView BuildBuilding(Node* parent, const LayoutBuildingView& layout) {
    BuiltBuildingView built;
    built.SlotId = layout.SlotId;
    built.View = Child(parent, layout.SlotId, layout.Position);
    if (layout.PlaceholderSize) {
        const Vec2 size = *layout.PlaceholderSize;
        // The box has to stand on the building's foot point, so the picture gets a bottom pivot
        // and the collider is raised by half its height. A size of 4 by 3 gives an offset of 1.5,
        // and both cover heights 0 to 3.
        ShapeSprite(built.View, SpriteShape::Rect, size, PlaceholderColor, 0)->SetPivot({0.5f, 0.0f});
        auto* collider = built.View->AddComponent<WorldCollider>();
        collider->SetSize(size);
        collider->SetOffset({0.0f, size.y * 0.5f});
    }
    // The view's own anchors are added before those of the pieces, because the last shown one
    // counts and a piece must be able to override them.
    for (std::size_t i = 0; i < layout.NotificatorPivots.size(); ++i) {
        built.NotificatorPivots.push_back(
            Child(built.View, "NotificatorPivot" + std::to_string(i), layout.NotificatorPivots[i]));
    }
    for (std::size_t i = 0; i < layout.CenterPivots.size(); ++i) {
        built.CenterPivots.push_back(Child(built.View, "CenterPivot" + std::to_string(i), layout.CenterPivots[i]));
    }
    for (const LayoutRankPiece& piece : layout.RankPieces) {
        Node* n =
            Child(built.View, RankPiece::NameFor(piece.Condition, piece.Value, piece.OnlyWhileBuild), piece.Art.Offset);
        auto* rule = n->AddComponent<RankPiece>();
        rule->SetValue(piece.Value);
        rule->SetCondition(piece.Condition);
        rule->SetOnlyWhileBuild(piece.OnlyWhileBuild);
        built.Pieces.push_back(rule);
        BuildArt(n, piece.Art);
        // Hung under the piece's node, so the anchor is measured from the piece's offset, not from
        // the building's foot.
        if (piece.NotificatorPivot)
            built.NotificatorPivots.push_back(Child(n, "NotificatorPivot", *piece.NotificatorPivot));
        if (piece.CenterPivot) built.CenterPivots.push_back(Child(n, "CenterPivot", *piece.CenterPivot));
    }
    // Has to come last: the walk reaches just the children that exist now, and art added after it
    // would keep its depth of 0.
    SetOrder(built.View);
    return built;
}

void BuildDecorations(Node* parent, const std::vector<LayoutDecoration>& decorations) {
    for (const LayoutDecoration& d : decorations) {
        // Copy k stands k steps away: three copies from (1, 5) with step (2, 0) stand at x 1, 3
        // and 5. A Repeat of 0 or less builds none.
        for (int k = 0; k < d.Repeat; ++k) {
            Node* n = Child(parent, d.Icon, d.Position + d.Step * static_cast<float>(k));
            IconSprite(n, d.Icon, d.Scale, d.Lift, d.FlipX);
            n->AddComponent<SpriteSorter>();
            if (d.Sway != 0.0f) {
                auto* swing = n->AddComponent<WheatSwing>();
                swing->SetAmplitude(d.Sway);
                swing->SetDuration(d.SwayDuration);
            }
        }
    }
}

// Works in two passes, views first and links second, so that a waypoint may link to one listed
// after it. The views keep the order of the records, which lets one index serve both lists.
std::vector<WaypointView*> BuildWaypoints(Node* parent, const std::vector<LayoutWaypoint>& waypoints) {
    std::vector<WaypointView*> views;
    for (const LayoutWaypoint& w : waypoints) {
        auto* view = Child(parent, w.Id, w.Position)->AddComponent<WaypointView>();
        view->SetDelay(w.Delay);
        views.push_back(view);
    }
    // Returns the first waypoint with the id, or -1 when there is none.
    auto indexOf = [&waypoints](const std::string& id) {
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            if (waypoints[i].Id == id) return static_cast<int>(i);
        }
        return -1;
    };
    // Links go both ways; one written from each end still makes one link.
    std::set<std::pair<int, int>> linked;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        for (const std::string& target : waypoints[i].Links) {
            const int a = static_cast<int>(i), b = indexOf(target);
            // The pair is stored smaller index first, so links 0 to 1 and 1 to 0 both become (0,
            // 1) and the second insert fails. Unknown targets and self links are dropped before
            // the insert is tried.
            if (b < 0 || b == a || !linked.insert({std::min(a, b), std::max(a, b)}).second) continue;
            views[static_cast<std::size_t>(a)]->AddNext(views[static_cast<std::size_t>(b)]);
            views[static_cast<std::size_t>(b)]->AddNext(views[static_cast<std::size_t>(a)]);
        }
    }
    return views;
}

void BuildCats(Node* parent, const LayoutCats& cats, const std::vector<WaypointView*>& waypoints) {
    Node* holder = parent->CreateChild("Cats");
    // The holder and its component are made even when no cat will walk.
    holder->AddComponent<UnitsParentSingleton>();
    if (waypoints.empty() || cats.Icons.empty()) return;
    for (int i = 0; i < cats.Count; ++i) {
        Node* cat = holder->CreateChild("Cat" + std::to_string(i));
        SpriteRenderer* picture =
            IconSprite(cat, cats.Icons[static_cast<std::size_t>(i) % cats.Icons.size()], cats.Scale);
        auto* animator = cat->AddComponent<Animator>();
        auto* unit = cat->AddComponent<UnitView>();
        // Not all at one pace, so they do not walk in step.
        unit->SetSpeed(cats.Speed * (0.85f + 0.15f * static_cast<float>(i % 3)));
        unit->SetAnimator(animator);
        unit->SetPicture(picture);
        // Spreads the cats evenly over the list: 3 cats on 6 waypoints start at 0, 2 and 4, and 6
        // cats on 3 start at 0, 0, 1, 1, 2, 2. Since i is below Count, the index stays below the
        // number of waypoints.
        unit->SetStartWaypoint(
            waypoints[static_cast<std::size_t>(i) * waypoints.size() / static_cast<std::size_t>(cats.Count)]);
    }
}

void BuildCloud(Node* parent, const LayoutCloud& cloud, std::size_t index, SpriteRenderer* ground) {
    Node* n = Child(parent, "Cloud" + std::to_string(index), cloud.Position);
    const float s = cloud.Scale;
    const Color white{1.0f, 1.0f, 1.0f, 0.92f};
    const struct {
        const char* name;
        Vec2 at, size;
        Color color;
    } puffs[] = {{"Shade", {0.1f, -0.18f}, {2.2f, 0.7f}, Color::Rgb(0xE2ECF5, 0.9f)},
                 {"Left", {-0.6f, -0.05f}, {1.1f, 0.75f}, white},
                 {"Right", {0.65f, 0.0f}, {1.2f, 0.8f}, white},
                 {"Top", {0.0f, 0.22f}, {1.3f, 1.0f}, white}};
    for (const auto& puff : puffs) {
        // Offsets and sizes scale together, so the cloud keeps its form: at scale 2 the left puff
        // sits at (-1.2, -0.1) and measures 2.2 by 1.5.
        ShapeSprite(Child(n, puff.name, puff.at * s), SpriteShape::Ellipse, puff.size * s, puff.color,
                    CloudSortingOrder);
    }
    auto* view = n->AddComponent<CloudView>();
    view->SetSpeed(cloud.Speed);
    view->SetGround(ground);
}

}  // namespace

// The result points into Buildings, so it must not be kept after that list changes or its owner
// goes away.
const BuiltBuildingView* BuiltLocationLayout::FindBuilding(std::string_view slotId) const {
    for (const BuiltBuildingView& view : Buildings) {
        if (view.SlotId == slotId) return &view;
    }
    return nullptr;
}

// A node is set before its children because the depth is a world value: moving a parent afterwards
// would shift children that were already right.
void SetOrder(Node* node) {
    if (node == nullptr) return;
    SpriteSorter::Apply(node);
    for (int i = 0; i < node->ChildCount(); ++i) SetOrder(node->GetChild(i));
}

BuiltLocationLayout BuildLocationLayout(Node* parent, const LocationLayout& layout) {
    BuiltLocationLayout built;
    built.StartZoomOffset = layout.StartZoomOffset;
    built.Ground = BuildGround(parent, layout.Ground);

    Node* buildings = parent->CreateChild("Buildings");
    for (const LayoutBuildingView& view : layout.Buildings) built.Buildings.push_back(BuildBuilding(buildings, view));

    BuildDecorations(parent->CreateChild("Decorations"), layout.Decorations);
    built.Waypoints = BuildWaypoints(parent->CreateChild("Waypoints"), layout.Waypoints);
    BuildCats(parent, layout.Cats, built.Waypoints);

    Node* clouds = parent->CreateChild("Clouds");
    for (std::size_t i = 0; i < layout.Clouds.size(); ++i) BuildCloud(clouds, layout.Clouds[i], i, built.Ground);

    // Without a point in the layout the pointer stays null, and callers have to test for it.
    if (layout.LoadCenterPoint) built.LoadCenterPoint = Child(parent, "LoadCenterPoint", *layout.LoadCenterPoint);
    return built;
}

}  // namespace cv
