/*
 * Builds the world map window: a scrolling painted landscape, a pin for each entry of the Pins
 * table, and controls fixed over it. Siblings are created back to front: ground, river and roads,
 * decorations, then the pins. Roads refer to pins by id, and road lines, paw prints and bridges
 * are computed from those tables, so moving a pin moves its roads with it. BuildMapView collects
 * the pieces that change at run time, hands them to the MapViewController on the window, and
 * leaves the window inactive.
 */
#include "village/windows/map_view_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/game_scroll_rect.h"
#include "village/widgets/fly_sin_view.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/pulse_animation_view.h"
#include "village/widgets/rounded_rect.h"
#include "village/windows/map_location_pin.h"
#include "village/windows/map_view_controller.h"
#include "village/windows/new_location_view.h"

namespace cv {
namespace {

// The gap from the screen edges shared by the close button, the header and the new-village card.
constexpr float Margin = 28.0f;
constexpr Vec2 CloseSize{190.0f, 176.0f};
constexpr Vec2 HeaderSize{560.0f, 140.0f};
constexpr Vec2 PanelSize{1010.0f, 440.0f};
constexpr float SlotSize = 122.0f;
// Also the size of the pin's own node, so offsets from the pin's centre are offsets from the
// badge's centre.
constexpr float BadgeSize = 180.0f;
constexpr Color Backdrop = Color::Rgb(0xD8C39A);
constexpr Color RoadEdge = Color::Rgb(0xCFAF7C);
constexpr Color RoadFill = Color::Rgb(0xF3E0B5);
constexpr Color Water = Color::Rgb(0x7FC8EE);
constexpr Color WaterEdge = Color::Rgb(0x5FA4CF);
constexpr Color WaterShine = Color::Rgb(0xBFE6F8);
constexpr Color Plank = Color::Rgb(0xA8774C);
constexpr Color PlankDark = Color::Rgb(0x7E5536);

// ---- drawing helpers (positions in map units from the map's lower-left corner)

// A thick line through points with round joints and ends: the roads and the river.
class MapStroke : public MeshGraphic {
  public:
    // Keeps the points in map units; vertices are made later in PopulateMesh, which adds the
    // node's own origin.
    void SetStroke(std::vector<Vec2> value, float lineWidth) {
        points = std::move(value);
        width = lineWidth;
        SetVerticesDirty();
    }

  protected:
    // Draws a quad for each span and a 14-sided disc on each point. The discs fill the wedges left
    // open between spans at a bend and round off the two ends. The pieces overlap, so the colour
    // should be opaque, or the joints would show through as darker spots. A road of 25 points
    // takes 24 * 4 + 25 * 15 = 471 vertices.
    void PopulateMesh(MeshBuilder& mesh) override {
        mesh.Clear();
        // No points leave an empty mesh; a single point has no span and draws as a dot.
        if (points.empty()) return;
        // The node fills the map, so its lower-left corner is the map's origin.
        const Vec2 origin = GetRectTransform()->GetRect().Min();
        const Color c = GetColor();
        const float half = width * 0.5f;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec2 a = origin + points[i];
            const Vec2 b = origin + points[i + 1];
            const Vec2 dir = (b - a).Normalized();
            // The direction turned a quarter left and scaled to half the width: a span running
            // right at width 44 gives (0, 22), so the quad reaches 22 above and 22 below the line.
            const Vec2 n{-dir.y * half, dir.x * half};
            const int v0 = mesh.AddVertex(a + n, c);
            const int v1 = mesh.AddVertex(b + n, c);
            const int v2 = mesh.AddVertex(b - n, c);
            const int v3 = mesh.AddVertex(a - n, c);
            mesh.AddTriangle(v0, v1, v2);
            mesh.AddTriangle(v0, v2, v3);
        }
        constexpr int Segments = 14;
        for (const Vec2& p : points) {
            const Vec2 centre = origin + p;
            const int middle = mesh.AddVertex(centre, c);
            const int first = mesh.VertexCount();
            for (int k = 0; k < Segments; ++k) {
                const float angle = 6.2831853f * static_cast<float>(k) / Segments;
                mesh.AddVertex(centre + Vec2{std::cos(angle), std::sin(angle)} * half, c);
            }
            // The modulo closes the disc: at k = 13 the second rim vertex wraps back to the first.
            for (int k = 0; k < Segments; ++k) mesh.AddTriangle(middle, first + k, first + (k + 1) % Segments);
        }
    }

  private:
    std::vector<Vec2> points;
    float width = 10.0f;
};

// The position is the piece's centre, measured from its parent's lower-left corner, so pieces
// inside a pin or the field patch use that parent's units.
RectTransform* At(Node* parent, const std::string& name, Vec2 at, Vec2 size) {
    return ui::MakeFixed(parent, name, {0.0f, 0.0f}, at, size);
}

// The returned shape sits on a child that fills the placed holder; to move or turn the whole
// piece, use the holder, as the field patch does. It takes no raycasts, so the art does not catch
// taps or drags meant for the map.
ShapeGraphic* Blob(Node* parent, const std::string& name, Vec2 at, Vec2 size, Color color,
                   ShapeKind kind = ShapeKind::Ellipse, float radius = 0.0f) {
    RectTransform* rt = At(parent, name, at, size);
    ShapeGraphic* shape = ui::MakeShape(rt->node(), "Shape", kind, color, radius);
    shape->SetRaycastTarget(false);
    return shape;
}

// The size is the side of a square centred on the position.
Image* Deco(Node* parent, const char* icon, Vec2 at, float size, float alpha = 1.0f) {
    RectTransform* rt = At(parent, "Deco", at, {size, size});
    Image* image = ui::MakeIcon(rt->node(), "Icon", icon);
    image->SetRaycastTarget(false);
    image->SetAlpha(alpha);
    return image;
}

// The node fills its parent instead of going through At, because MapStroke takes its origin from
// its own rect; a smaller node would shift the line.
void Stroke(Node* parent, const char* name, const std::vector<Vec2>& points, float width, Color color) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* stroke = rt->node()->AddComponent<MapStroke>();
    stroke->SetColor(color);
    stroke->SetRaycastTarget(false);
    stroke->SetStroke(points, width);
}

// A band of ground across the whole map, blending from one colour at its foot to another at its top.
void Band(Node* parent, float y0, float y1, Color bottom, Color top) {
    // A band from 800 to 1280 is placed by its centre, y = 1040, with a height of 480.
    RectTransform* rt = At(parent, "Band", {MapSize.x * 0.5f, (y0 + y1) * 0.5f}, {MapSize.x, y1 - y0});
    ShapeGraphic* shape = ui::MakeShape(rt->node(), "Shape", ShapeKind::VerticalGradient, Color::White());
    // SetGradient is given the top colour first, the reverse of this function's own order.
    shape->SetGradient(top, bottom);
    shape->SetRaycastTarget(false);
}

// Samples a quadratic curve at steps + 1 points, both ends included, so 24 steps give 25 points.
// At t = 0.5 the weights are 0.25, 0.5 and 0.25: the curve leans towards the control point but
// gets only halfway to it from the straight line. steps must be at least 1, since it is a divisor.
std::vector<Vec2> Bezier(Vec2 a, Vec2 control, Vec2 b, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float u = 1.0f - t;
        out.push_back(a * (u * u) + control * (2.0f * u * t) + b * (t * t));
    }
    return out;
}

// A smooth line through every point (Catmull-Rom), `steps` samples per span.
std::vector<Vec2> Smooth(const std::vector<Vec2>& p, int steps) {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // The end points stand in for their own missing neighbours, so the first and last spans
        // can be computed and the line reaches both ends.
        const Vec2 p0 = p[i == 0 ? 0 : i - 1];
        const Vec2 p1 = p[i];
        const Vec2 p2 = p[i + 1];
        const Vec2 p3 = p[std::min(i + 2, p.size() - 1)];
        // t stops short of 1 because the next span starts on that same point; only the final point
        // is added after the loops. Ten points at 8 steps give 9 * 8 + 1 = 73.
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / steps;
            const float t2 = t * t;
            const float t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    // Reads the last element, so the input must hold at least one point.
    out.push_back(p.back());
    return out;
}

// Where two lines cross, and the direction of the first one there.
bool Crossing(const std::vector<Vec2>& a, const std::vector<Vec2>& b, Vec2& at, Vec2& direction) {
    // Tests each span of the first line against each span of the second and stops at the first hit
    // along the first line; a later crossing is not reported.
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        for (std::size_t j = 0; j + 1 < b.size(); ++j) {
            const Vec2 r = a[i + 1] - a[i];
            const Vec2 s = b[j + 1] - b[j];
            const float denom = r.x * s.y - r.y * s.x;
            // The cross product of the two directions is zero for parallel spans, which have no
            // single meeting point, and the next two lines divide by it.
            if (std::fabs(denom) < 1e-6f) continue;
            const Vec2 q = b[j] - a[i];
            const float t = (q.x * s.y - q.y * s.x) / denom;
            const float u = (q.x * r.y - q.y * r.x) / denom;
            // t and u are fractions along each span, and both must lie within 0 to 1 for the spans
            // themselves to meet. From (0, 0) along (10, 0) against (5, -5) along (0, 10), denom
            // is 100 and both come to 0.5, so the hit is at (5, 0).
            if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) continue;
            at = a[i] + r * t;
            direction = r.Normalized();
            return true;
        }
    }
    // Without a crossing the two outputs keep whatever they held, so callers must check the
    // result.
    return false;
}

// ---- the map's places

struct PinSpot {
    // One string with three uses: the pin node's name, the location id the pin looks up, and the
    // key that Roads refers to.
    const char* id;
    Vec2 at;
    Color face;  // the badge of a reached place
    const char* icon;
};

// Positions are badge centres. An id that the game data lacks leaves its pin hidden after Init,
// though roads to it are still drawn. The order here is the order of the controller's pin list.
constexpr PinSpot Pins[] = {
    {"village_1", {281.0f, 530.0f}, Color::Rgb(0xD7F0B0), "village_1"},
    {"village_2", {792.0f, 1030.0f}, Color::Rgb(0xC2E3A4), "village_2"},
    {"village_3", {302.0f, 1530.0f}, Color::Rgb(0xF7E3A0), "village_3"},
    {"castle", {828.0f, 1580.0f}, Color::Rgb(0xF6D0D0), "castle"},
    {"village_4", {734.0f, 2190.0f}, Color::Rgb(0xFFD9B0), "village_4"},
    {"village_5", {404.0f, 2620.0f}, Color::Rgb(0xD6EEFA), "village_5"},
};

// An unknown id gives the map's lower-left corner instead of failing, so a mistyped road end shows
// up as a road running there.
Vec2 PinAt(const char* id) {
    for (const PinSpot& spot : Pins) {
        if (std::string(id) == spot.id) return spot.at;
    }
    return {};
}

// Road control points: each road bends through the middle control of a quadratic curve.
struct Road {
    const char* from;
    const char* to;
    Vec2 control;
};

// The castle is a side branch from village_3; the road onward to village_4 starts at village_3
// too.
constexpr Road Roads[] = {
    {"village_1", "village_2", {648.0f, 580.0f}},  {"village_2", "village_3", {720.0f, 1400.0f}},
    {"village_3", "castle", {562.0f, 1440.0f}},     {"village_3", "village_4", {404.0f, 2100.0f}},
    {"village_4", "village_5", {756.0f, 2550.0f}},
};

std::vector<Vec2> RiverLine() {
    // Runs downstream from the lake and ends at x = -58, outside the map, so that the rounded end
    // is cut off by the map's mask and the river seems to flow on.
    return Smooth({{957.0f, 2530.0f},
                   {929.0f, 2360.0f},
                   {961.0f, 2170.0f},
                   {918.0f, 1995.0f},
                   {778.0f, 1905.0f},
                   {590.0f, 1922.0f},
                   {404.0f, 1892.0f},
                   {216.0f, 1928.0f},
                   {65.0f, 1882.0f},
                   {-58.0f, 1900.0f}},
                  8);
}

void BuildGround(Node* art) {
    // Each band starts in the colour the one below ended with, such as 0xAAD77A at y = 800, so no
    // seam shows. Change a boundary's height or colour in both of its bands.
    Band(art, 0.0f, 800.0f, Color::Rgb(0xC4E690), Color::Rgb(0xAAD77A));
    Band(art, 800.0f, 1280.0f, Color::Rgb(0xAAD77A), Color::Rgb(0x85BE68));
    Band(art, 1280.0f, 1460.0f, Color::Rgb(0x85BE68), Color::Rgb(0xD8CE80));
    Band(art, 1460.0f, 1840.0f, Color::Rgb(0xD8CE80), Color::Rgb(0xE8C670));
    Band(art, 1840.0f, 2020.0f, Color::Rgb(0xE8C670), Color::Rgb(0xEAAE68));
    Band(art, 2020.0f, 2380.0f, Color::Rgb(0xEAAE68), Color::Rgb(0xE39A5F));
    Band(art, 2380.0f, 2530.0f, Color::Rgb(0xE39A5F), Color::Rgb(0xEEF4F8));
    Band(art, 2530.0f, MapSize.y, Color::Rgb(0xEEF4F8), Color::Rgb(0xDCEBF6));

    // Hills, and the castle's own hill.
    Blob(art, "Hill", {86.0f, 260.0f}, {513.0f, 320.0f}, Color::Rgb(0xB6DD82));
    Blob(art, "Hill", {1022.0f, 800.0f}, {403.0f, 280.0f}, Color::Rgb(0x9ED06F));
    Blob(art, "Hill", {128.0f, 1130.0f}, {549.0f, 380.0f}, Color::Rgb(0x8DC46D));
    Blob(art, "Hill", {1053.0f, 1280.0f}, {448.0f, 300.0f}, Color::Rgb(0x78B360));
    Blob(art, "CastleHill", {836.0f, 1530.0f}, {476.0f, 360.0f}, Color::Rgb(0xA9CC72));
    Blob(art, "CastleHillTop", {836.0f, 1560.0f}, {329.0f, 220.0f}, Color::Rgb(0xB9D682));

    // A patchwork of fields by the brook: ripe and green plots with furrows between them, set a
    // little askew as fields are.
    RectTransform* patch = At(art, "Fields", {549.0f, 1720.0f}, {250.0f, 162.0f});
    // Turning the holder turns furrows, plots and wheat together, as they are its children, placed
    // in its own 250 by 162 units.
    patch->node()->SetLocalRotation(-8.0f);
    Node* fields = patch->node();
    Blob(fields, "Furrows", {125.0f, 81.0f}, {250.0f, 162.0f}, Color::Rgb(0xB8934A), ShapeKind::Box, 24.0f);
    constexpr std::uint32_t Plots[] = {0xF2D46E, 0xC9DC7E, 0xE5B552, 0xF4E19A};
    for (int i = 0; i < 4; ++i) {
        // Even indices are the left column and the first two the upper row, so i = 2 lands at (64,
        // 43), lower left. The 112 by 66 plots leave a 10-unit strip of furrow between columns and
        // between rows.
        const Vec2 at{i % 2 == 0 ? 64.0f : 186.0f, i < 2 ? 119.0f : 43.0f};
        Blob(fields, "Plot", at, {112.0f, 66.0f}, Color::Rgb(Plots[i]), ShapeKind::Box, 16.0f);
    }
    // The wheat stands on plots 0 and 3, the upper left and lower right.
    Deco(fields, "wheat", {64.0f, 119.0f}, 50.0f);
    Deco(fields, "wheat", {186.0f, 43.0f}, 50.0f);

    // The terraces of the autumn hills: ridges stepping up the slope.
    for (int i = 0; i < 4; ++i) {
        const float step = static_cast<float>(i);
        // Each ridge lies over the one before, 62 higher and 80 narrower, so a strip of the lower
        // one stays visible. The last, at i = 3, is centred on (200, 2266) and 280 wide.
        Blob(art, "Terrace", {230.0f - 10.0f * step, 2080.0f + 62.0f * step}, {520.0f - 80.0f * step, 150.0f},
             Color::Rgb(i % 2 == 0 ? 0xDC8C4C : 0xEFAE6C));
    }

    Blob(art, "SnowHill", {115.0f, 2530.0f}, {403.0f, 220.0f}, Color::Rgb(0xFAFCFE));
    Blob(art, "SnowHill", {720.0f, 2720.0f}, {430.0f, 240.0f}, Color::Rgb(0xF4F8FC));

    // The pond of the first meadow and the frozen lake the river springs from.
    Blob(art, "PondBank", {763.0f, 440.0f}, {311.0f, 210.0f}, Color::Rgb(0xE9DDB0));
    // Slightly smaller than the bank and set 4 higher, which leaves 18 units of bank below the
    // water and 10 above.
    Blob(art, "Pond", {763.0f, 444.0f}, {288.0f, 182.0f}, Water);
    Blob(art, "PondShine", {728.0f, 468.0f}, {137.0f, 60.0f}, WaterShine);
    // The river's first point, (957, 2530), lies inside this ellipse, so the river, drawn later,
    // starts within the lake.
    Blob(art, "Lake", {961.0f, 2545.0f}, {220.0f, 130.0f}, Color::Rgb(0xCFEAF7));
}

void BuildRiverAndRoads(Node* art) {
    const std::vector<Vec2> river = RiverLine();
    // Three strokes over one line, widest first; 118 under 96 leaves 11 units of bank on each
    // side.
    Stroke(art, "RiverBank", river, 118.0f, WaterEdge);
    Stroke(art, "River", river, 96.0f, Water);
    Stroke(art, "RiverShine", river, 30.0f, WaterShine);

    std::vector<std::vector<Vec2>> lines;
    // The sampled lines are kept, so that prints and bridges are placed on the same points the
    // roads are drawn from.
    for (const Road& road : Roads) lines.push_back(Bezier(PinAt(road.from), road.control, PinAt(road.to), 24));
    // All the edges go down before any fill. Drawn road by road, one road's edge would cut across
    // another's surface where they meet at a pin. The widths 60 and 44 leave an 8-unit border on
    // each side.
    for (const auto& line : lines) Stroke(art, "RoadEdge", line, 60.0f, RoadEdge);
    for (const auto& line : lines) Stroke(art, "Road", line, 44.0f, RoadFill);

    // Paw prints along each road, away from the pins at its ends.
    for (const auto& line : lines) {
        float travelled = 0.0f;
        float nextPrint = 150.0f;
        float length = 0.0f;
        // The full length is needed before placing, to know where to stop 150 short of the far
        // end.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) length += Vec2::Distance(line[i], line[i + 1]);
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const float step = Vec2::Distance(line[i], line[i + 1]);
            // nextPrint and travelled are both distances from the road's start, so their
            // difference over step is the fraction along this span: a print due at 150, with 130
            // travelled and a step of 40, falls at 0.5. A road 500 long gets prints at 150, 245
            // and 340; one of 300 or less gets none. The loop allows several prints in one long
            // span.
            while (nextPrint <= travelled + step && nextPrint < length - 150.0f) {
                const Vec2 at = Vec2::Lerp(line[i], line[i + 1], (nextPrint - travelled) / step);
                Deco(art, "pawprints", at, 34.0f, 0.3f);
                nextPrint += 95.0f;
            }
            travelled += step;
        }
    }

    // A plank bridge where the road crosses the river.
    for (const auto& line : lines) {
        Vec2 at, direction;
        // Roads that stay on one side of the river get no bridge. The road from village_3 to
        // village_4 has its ends on opposite banks.
        if (!Crossing(line, river, at, direction)) continue;
        RectTransform* bridge = At(art, "Bridge", at, {190.0f, 86.0f});
        // Converts radians to degrees and turns the long side along the road; a road heading
        // straight up gives 90. Crossing squarely, the 190-unit length reaches 36 past the
        // 118-wide bank stroke on each side.
        bridge->node()->SetLocalRotation(std::atan2(direction.y, direction.x) * 57.29578f);
        ShapeGraphic* rails = ui::MakeShape(bridge->node(), "Rails", ShapeKind::Box, PlankDark, 16.0f);
        rails->SetRaycastTarget(false);
        ShapeGraphic* deck = ui::MakeShape(bridge->node(), "Deck", ShapeKind::Box, Plank, 10.0f);
        // The insets leave the darker shape showing as rails, 12 wide along the sides and 6 at the
        // ends.
        deck->GetRectTransform()->Stretch(6.0f, 12.0f, 6.0f, 12.0f);
        deck->SetRaycastTarget(false);
        for (int k = 0; k < 5; ++k) {
            // The gaps stand at -64, -32, 0, 32 and 64 from the middle; at 60 high they stay
            // within the deck's 86 - 24 = 62.
            RectTransform* gap = ui::MakeFixed(bridge->node(), "Gap", {0.5f, 0.5f},
                                               {-64.0f + 32.0f * static_cast<float>(k), 0.0f}, {5.0f, 60.0f});
            ui::MakeShape(gap->node(), "Shape", ShapeKind::Box, PlankDark)->SetRaycastTarget(false);
        }
    }
}

// These positions are written out, not derived from the pins, roads or river. The boat at (670,
// 1916) is afloat only because RiverLine passes there, so moving either means checking the pieces
// nearby.
void BuildDecorations(Node* art) {
    struct Piece {
        const char* icon;
        Vec2 at;
        float size;
    };
    static constexpr Piece Pieces[] = {
        // Whisker Meadow: flowers, the pond's duck, a rabbit.
        {"flowers", {430.0f, 150.0f}, 56.0f},  {"clover", {620.0f, 90.0f}, 50.0f},
        {"tulip", {150.0f, 100.0f}, 50.0f},    {"bush", {900.0f, 120.0f}, 70.0f},
        {"tree", {65.0f, 820.0f}, 130.0f},     {"tree", {525.0f, 320.0f}, 120.0f},
        {"flowers", {108.0f, 700.0f}, 60.0f},  {"flowers", {460.0f, 410.0f}, 54.0f},
        {"tulip", {180.0f, 330.0f}, 52.0f},    {"sunflower", {80.0f, 490.0f}, 70.0f},
        {"blossom", {944.0f, 630.0f}, 86.0f}, {"butterfly", {417.0f, 670.0f}, 50.0f},
        {"rabbit", {504.0f, 820.0f}, 60.0f},   {"duck", {720.0f, 450.0f}, 62.0f},
        {"lotus", {821.0f, 415.0f}, 46.0f},   {"loot", {1000.0f, 330.0f}, 120.0f},
        // Mossy Hollow: firs and mushrooms.
        {"fir", {108.0f, 990.0f}, 130.0f},     {"fir", {194.0f, 1160.0f}, 116.0f},
        {"fir", {58.0f, 1240.0f}, 104.0f},     {"fir", {1000.0f, 980.0f}, 124.0f},
        {"fir", {1022.0f, 1190.0f}, 110.0f},    {"fir", {460.0f, 960.0f}, 96.0f},
        {"mushroom", {576.0f, 1100.0f}, 62.0f}, {"mushroom", {404.0f, 1220.0f}, 54.0f},
        {"mushroom", {914.0f, 850.0f}, 50.0f}, {"hedgehog", {288.0f, 1060.0f}, 60.0f},
        {"owl", {1000.0f, 1330.0f}, 58.0f},
        // Purrbrook: wheat by the brook, a sheep, a boat and a swan on the water.
        {"wheat", {86.0f, 1760.0f}, 60.0f},   {"wheat", {238.0f, 1650.0f}, 56.0f},
        {"sheep", {490.0f, 1620.0f}, 66.0f},
        {"sunflower", {72.0f, 1600.0f}, 62.0f}, {"boat", {670.0f, 1916.0f}, 70.0f},
        {"swan", {173.0f, 1926.0f}, 56.0f},    {"fish", {302.0f, 1900.0f}, 40.0f},
        {"flag", {957.0f, 1650.0f}, 60.0f},   {"guard", {691.0f, 1500.0f}, 56.0f},
        // Tabby Terraces: maples, leaves, pumpkins, a squirrel.
        {"maple", {1044.0f, 2240.0f}, 84.0f},  {"maple", {504.0f, 2300.0f}, 90.0f},
        {"fallen_leaves", {404.0f, 2060.0f}, 56.0f}, {"pumpkin", {598.0f, 2210.0f}, 62.0f},
        {"apple", {879.0f, 2350.0f}, 52.0f},  {"squirrel", {93.0f, 2350.0f}, 58.0f},
        {"deer", {871.0f, 2080.0f}, 66.0f},
        // Frostpaw Peak: mountains, firs in the snow, a snowman.
        {"mountain", {130.0f, 2760.0f}, 300.0f}, {"mountain", {691.0f, 2790.0f}, 270.0f},
        {"mountain", {979.0f, 2760.0f}, 300.0f}, {"snowman", {180.0f, 2520.0f}, 84.0f},
        {"fir", {590.0f, 2620.0f}, 90.0f},     {"fir", {65.0f, 2620.0f}, 84.0f},
        {"snowflake", {547.0f, 2760.0f}, 44.0f}, {"snowflake", {849.0f, 2600.0f}, 40.0f},
        {"penguin", {1030.0f, 2460.0f}, 56.0f}, {"ice", {961.0f, 2550.0f}, 52.0f},
        {"cloud", {86.0f, 2880.0f}, 170.0f},  {"cloud", {892.0f, 2890.0f}, 150.0f},
    };
    // Pieces are made in table order, so where two overlap the later one lies on top.
    for (const Piece& piece : Pieces) Deco(art, piece.icon, piece.at, piece.size);
}

// ---- pins

Text* Label(Node* parent, const char* name, const std::string& text, float size, Color color, bool bold = true) {
    Text* label = ui::MakeLabel(parent, name, text, size, color, TextAnchor::MiddleCenter, bold);
    // A pin's plate is sized from the title's preferred width, which counts on the name staying on
    // one line.
    label->SetWrap(false);
    label->SetRaycastTarget(false);
    return label;
}

// Builds one pin as a badge with its plate, gold line and marks hung around it, then gives the
// parts that change to a MapLocationPin. The marks and the gold line start inactive; the pin's
// refresh shows those that apply. New children lie over earlier ones, so the order of the blocks
// matters.
MapLocationPin* BuildPin(Node* map, const PinSpot& spot) {
    RectTransform* root = At(map, spot.id, spot.at, {BadgeSize, BadgeSize});
    Node* pin = root->node();

    Blob(pin, "Shadow", {BadgeSize * 0.5f, 4.0f}, {170.0f, 46.0f}, palette::Shadow);
    ui::MakeShape(pin, "Ring", ShapeKind::Ellipse, palette::Paper);
    ShapeGraphic* face = ui::MakeShape(pin, "face", ShapeKind::Ellipse, spot.face);
    face->GetRectTransform()->Stretch(12.0f, 12.0f, 12.0f, 12.0f);
    Image* icon = ui::MakeIcon(pin, "icon", spot.icon);
    icon->GetRectTransform()->Stretch(36.0f, 36.0f, 36.0f, 36.0f);
    icon->SetRaycastTarget(false);

    // The name on a paper plate under the badge (it takes taps too).
    RectTransform* plate = ui::MakeFixed(pin, "Plate", {0.5f, 0.5f}, {0.0f, -132.0f}, {340.0f, 74.0f});
    ShapeGraphic* plateShadow = ui::MakeShape(plate->node(), "Shadow", ShapeKind::Box, palette::Shadow, 30.0f);
    plateShadow->GetRectTransform()->Stretch(-2.0f, -8.0f, -2.0f, 2.0f);
    plateShadow->SetRaycastTarget(false);
    // Shadow and title are switched off for raycasts but this fill is not, so it is what a tap on
    // the name lands on.
    ui::MakeShape(plate->node(), "Fill", ShapeKind::Box, palette::Paper, 30.0f);
    // The raw id is a placeholder: Init puts the localised name in its place and then fits the
    // plate, whose 340 is just a starting width.
    Text* title = Label(plate->node(), "title", spot.id, 38.0f, palette::Cocoa);
    title->GetRectTransform()->Stretch(14.0f, 0.0f, 14.0f, 0.0f);

    // What a completed village sends the castle each day.
    RectTransform* perDay = ui::MakeFixed(pin, "perDayGo", {0.5f, 0.5f}, {0.0f, -208.0f}, {250.0f, 64.0f});
    ShapeGraphic* pill = ui::MakeShape(perDay->node(), "Fill", ShapeKind::Box, Color::Rgb(0xFFE7A3), 32.0f);
    pill->SetRaycastTarget(false);
    Image* coin = ui::MakeIcon(perDay->node(), "Icon", "gold");
    ui::Place(coin->GetRectTransform(), {0.0f, 0.5f}, {40.0f, 0.0f}, {48.0f, 48.0f});
    coin->SetRaycastTarget(false);
    Text* perDayValue = Label(perDay->node(), "perDayValue", "", 34.0f, palette::Cocoa);
    // The coin covers 16 to 64 from the left edge, so an inset of 70 keeps the amount clear of it.
    perDayValue->GetRectTransform()->Stretch(70.0f, 0.0f, 14.0f, 0.0f);
    perDay->node()->SetActive(false);

    // The padlock of a place not reached yet.
    RectTransform* lock = ui::MakeFixed(pin, "lockedMark", {0.5f, 0.5f}, {62.0f, -52.0f}, {76.0f, 76.0f});
    ShapeGraphic* lockBack = ui::MakeShape(lock->node(), "Back", ShapeKind::Ellipse, palette::Slate);
    lockBack->SetRaycastTarget(false);
    Image* padlock = ui::MakeIcon(lock->node(), "Icon", "lock");
    padlock->GetRectTransform()->Stretch(14.0f, 14.0f, 14.0f, 14.0f);
    padlock->SetRaycastTarget(false);
    lock->node()->SetActive(false);

    // "New!" over the village on offer, gently breathing.
    RectTransform* ribbon = ui::MakeFixed(pin, "upcomingMark", {0.5f, 0.5f}, {0.0f, 118.0f}, {170.0f, 64.0f});
    ShapeGraphic* ribbonFill = ui::MakeShape(ribbon->node(), "Fill", ShapeKind::Box, palette::Terracotta, 32.0f);
    ribbonFill->SetRaycastTarget(false);
    Text* ribbonText = Label(ribbon->node(), "Label", "New!", 36.0f, palette::White);
    ribbonText->SetOutline(true);
    auto* breathe = ribbon->node()->AddComponent<PulseAnimationView>();
    breathe->SetSizes({1.0f, 1.06f});
    breathe->SetDuration(1.4f);
    ribbon->node()->SetActive(false);

    // "You are here" bobbing over the current village.
    RectTransform* marker = ui::MakeFixed(pin, "currentPin", {0.5f, 0.5f}, {0.0f, 136.0f}, {280.0f, 74.0f});
    // The sway sits on an inner node, so bubble, tip and label move as one while the marker itself
    // keeps its place and its active flag for the pin to switch.
    RectTransform* bob = ui::MakeFixed(marker->node(), "Bob", {0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 74.0f});
    auto* sway = bob->node()->AddComponent<FlySinView>();
    sway->SetAmplitude(8.0f);
    sway->SetPeriod(1.6f);
    RectTransform* tip = ui::MakeFixed(bob->node(), "Tip", {0.5f, 0.0f}, {0.0f, 2.0f}, {30.0f, 30.0f});
    // A square turned onto its corner, centred 2 above the bubble's lower edge. Its half diagonal
    // is about 21, so some 19 units stick out below as a pointer; the bubble, made later in the
    // same colour, covers the rest.
    tip->node()->SetLocalRotation(45.0f);
    auto* tipShape = tip->node()->AddComponent<RoundedRect>();
    tipShape->SetColor(palette::Forest);
    tipShape->SetRadius(4.0f);
    tipShape->SetRaycastTarget(false);
    auto* bubble = ui::MakeRect(bob->node(), "Bubble")->node()->AddComponent<RoundedRect>();
    bubble->SetColor(palette::Forest);
    // Half the 74-unit height, which makes the ends full half circles.
    bubble->SetRadius(37.0f);
    bubble->SetRaycastTarget(false);
    Text* here = Label(bob->node(), "Label", "You are here", 34.0f, palette::White);
    here->GetRectTransform()->Stretch(12.0f, 0.0f, 12.0f, 0.0f);
    marker->node()->SetActive(false);

    // A small target just inside the badge's top edge, so the hint points at the badge and not at
    // the middle of the whole pin.
    RectTransform* hintAnchor = ui::MakeFixed(pin, "HintAnchor", {0.5f, 1.0f}, {0.0f, -6.0f}, {10.0f, 10.0f});

    auto* component = pin->AddComponent<MapLocationPin>();
    component->SetId(spot.id);
    component->SetType(MapLocationPin::MapPinType::Location);
    // The face already has this colour, but the pin repaints it while locked or upcoming and needs
    // the value to come back to.
    component->SetOpenColor(spot.face);
    MapLocationPin::Parts parts;
    parts.title = title;
    parts.perDayValue = perDayValue;
    parts.perDayGo = perDay->node();
    parts.currentPin = marker->node();
    parts.lockedMark = lock->node();
    parts.upcomingMark = ribbon->node();
    parts.face = face;
    parts.icon = icon;
    parts.hintAnchor = hintAnchor;
    parts.plate = plate;
    component->SetParts(parts);
    return component;
}

// ---- the window's own controls

HoldableButton* BuildCloseButton(Node* window) {
    HoldableButtonLook look;
    look.Normal = palette::Terracotta;
    look.Radius = 40.0f;
    // The offsets place the centre: -28 - 95 = -123 across and 28 + 88 = 116 up, which puts the
    // button's edges exactly Margin from the right and bottom of the screen.
    HoldableButton* button = MakeHoldableButton(window, "closeButton", "", {1.0f, 0.0f},
                                                {-Margin - CloseSize.x * 0.5f, Margin + CloseSize.y * 0.5f},
                                                CloseSize, look);
    button->SetHoldeable(false);
    RectTransform* content = button->Visual()->Content();
    // The icon and caption below take the place of the button's own text, so its label, if there
    // is one, is hidden.
    if (Node* empty = content->node()->Find("Label")) empty->SetActive(false);
    Image* picture = ui::MakeIcon(content->node(), "Icon", "close");
    ui::Place(picture->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -64.0f}, {84.0f, 84.0f});
    Text* caption = ui::MakeLabel(content->node(), "Caption", "Close", 32.0f, palette::White,
                                  TextAnchor::MiddleCenter, true);
    caption->SetOutline(true);
    caption->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.55f});
    caption->SetWrap(false);
    ui::Place(caption->GetRectTransform(), {0.5f, 0.0f}, {0.0f, 30.0f}, {CloseSize.x - 12.0f, 44.0f});
    return button;
}

Node* BuildHeader(Node* window) {
    // The height comes from CloseSize, not HeaderSize: both are centred at 28 + 88 = 116 and so
    // line up, although one is 140 high and the other 176.
    RectTransform* header = ui::MakePanel(window, "header", {0.0f, 0.0f},
                                          {Margin + HeaderSize.x * 0.5f, Margin + CloseSize.y * 0.5f}, HeaderSize,
                                          palette::Paper, 44.0f);
    Image* icon = ui::MakeIcon(header->node(), "Icon", "map");
    ui::Place(icon->GetRectTransform(), {0.0f, 0.5f}, {86.0f, 0.0f}, {96.0f, 96.0f});
    Text* title = ui::MakeLabel(header->node(), "title", "World map", 56.0f, palette::Cocoa, TextAnchor::MiddleLeft,
                                true);
    // With the pivot on the left edge, 156 is where the text starts, 22 past the icon's right side
    // at 134. The width of 560 - 176 = 384 leaves 20 free at the right.
    ui::Place(title->GetRectTransform(), {0.0f, 0.5f}, {156.0f, 0.0f}, {HeaderSize.x - 176.0f, 80.0f},
              {0.0f, 0.5f});
    title->SetWrap(false);
    // Runs once the panel and its children exist, so the header lets taps and drags through to the
    // map under it.
    for (Graphic* graphic : header->node()->GetComponentsInChildren<Graphic>(true)) graphic->SetRaycastTarget(false);
    return header->node();
}

// Builds the card for a newly opened village, inactive and with an empty title and slots for the
// view to fill. It stands on the same bottom margin as the header and the close button and is
// created after them, so it lies on top where they overlap.
NewLocationView* BuildNewLocationView(Node* window) {
    RectTransform* card = ui::MakeFixed(window, "newLocationView", {0.5f, 0.0f},
                                        {0.0f, Margin + PanelSize.y * 0.5f}, PanelSize);
    Node* c = card->node();
    RoundedRect* shadow = ui::MakeRect(c, "Shadow")->node()->AddComponent<RoundedRect>();
    shadow->SetColor(palette::Shadow);
    shadow->SetRadius(56.0f);
    shadow->GetRectTransform()->Stretch(-6.0f, -16.0f, -6.0f, 4.0f);
    shadow->SetRaycastTarget(false);
    // Rim and Fill are the card's raycast surfaces: shadow, texts, slots and the travel button are
    // all switched off, so a tap on any of those reaches the card itself.
    RoundedRect* rim = ui::MakeRect(c, "Rim")->node()->AddComponent<RoundedRect>();
    rim->SetColor(palette::Honey);
    rim->SetRadius(56.0f);
    RoundedRect* fill = ui::MakeRect(c, "Fill")->node()->AddComponent<RoundedRect>();
    fill->SetColor(palette::Cream);
    fill->SetRadius(46.0f);
    fill->GetRectTransform()->Stretch(12.0f, 12.0f, 12.0f, 12.0f);

    Text* caption = Label(c, "caption", "A new village is open!", 38.0f, palette::Terracotta);
    ui::Place(caption->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -54.0f}, {PanelSize.x - 60.0f, 50.0f});
    Text* title = Label(c, "title", "", 64.0f, palette::Cocoa);
    ui::Place(title->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -118.0f}, {PanelSize.x - 60.0f, 80.0f});

    RectTransform* sprites = ui::MakeFixed(c, "sprites", {0.5f, 1.0f}, {0.0f, -236.0f}, {PanelSize.x - 60.0f, SlotSize});
    auto* row = sprites->node()->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(22.0f);
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    // With size control and expansion off, slots keep their own 122 units; three of them take 3 *
    // 122 + 2 * 22 = 410 of the row's 950.
    row->SetChildControlSize(false, false);
    row->SetChildForceExpand(false, false);
    for (int i = 0; i < NewLocationSlots; ++i) {
        // The position given here does not matter, since the row's layout places the slots.
        RectTransform* slot = ui::MakeFixed(sprites->node(), "slot_" + std::to_string(i), {0.5f, 0.5f}, {0.0f, 0.0f},
                                            {SlotSize, SlotSize});
        ShapeGraphic* back = ui::MakeShape(slot->node(), "Back", ShapeKind::Ellipse, palette::Peach);
        back->SetRaycastTarget(false);
        Image* image = ui::MakeIcon(slot->node(), "image", "");
        image->GetRectTransform()->Stretch(18.0f, 18.0f, 18.0f, 18.0f);
        image->SetRaycastTarget(false);
        slot->node()->SetActive(false);
    }

    // The call to move on, breathing so the eye finds it.
    RectTransform* travel = ui::MakeFixed(c, "travel", {0.5f, 0.0f}, {0.0f, 78.0f}, {600.0f, 104.0f});
    RoundedRect* travelBase = ui::MakeRect(travel->node(), "Base")->node()->AddComponent<RoundedRect>();
    travelBase->SetColor(palette::Moss);
    travelBase->SetRadius(44.0f);
    travelBase->SetRaycastTarget(false);
    RoundedRect* travelFace = ui::MakeRect(travel->node(), "Face")->node()->AddComponent<RoundedRect>();
    travelFace->SetColor(palette::Leaf);
    travelFace->SetRadius(44.0f);
    // The 8 units left free at the bottom let the darker base show as the button's lip. The label
    // has the same inset, which centres it on the face and not on the whole button.
    travelFace->GetRectTransform()->Stretch(0.0f, 8.0f, 0.0f, 0.0f);
    travelFace->SetRaycastTarget(false);
    Text* go = Label(travel->node(), "Label", "Tap to travel", 46.0f, palette::White);
    go->SetOutline(true);
    go->SetOutlineColor(Color{0.2f, 0.1f, 0.05f, 0.55f});
    go->GetRectTransform()->Stretch(20.0f, 8.0f, 90.0f, 0.0f);
    Image* arrow = ui::MakeIcon(travel->node(), "Icon", "arrow");
    // Raised by 4, half the lip's 8, to sit level with the middle of the face.
    ui::Place(arrow->GetRectTransform(), {1.0f, 0.5f}, {-66.0f, 4.0f}, {64.0f, 64.0f});
    arrow->SetRaycastTarget(false);
    // On the travel node itself, so base, face, text and arrow swell together, from 600 to 618
    // wide at 1.03.
    auto* pulse = travel->node()->AddComponent<PulseAnimationView>();
    pulse->SetSizes({1.0f, 1.03f});
    pulse->SetDuration(1.4f);

    auto* view = c->AddComponent<NewLocationView>();
    view->SetParts(title, sprites->node());
    c->SetActive(false);
    return view;
}

}  // namespace

// Puts the window under the given parent, or on a canvas of its own in the active scene when
// parent is null. Without a parent or an active scene it returns null, so callers must check. The
// balance is only passed on to the controller.
Node* BuildMapView(Node* parent, const Balance* balance) {
    Node* window = nullptr;
    if (parent != nullptr) {
        window = ui::MakeRect(parent, "MapViewController")->node();
    } else {
        Scene* scene = SceneManager::Main().ActiveScene();
        if (scene == nullptr) return nullptr;
        window = ui::MakeCanvas(*scene, "MapViewController", MapViewController::SortingOrder);
    }
    // On the root so that it covers map, pins and controls alike; pins ask for the group state at
    // their node before they act on a tap.
    auto* group = window->AddComponent<CanvasGroup>();

    // The viewport fills the screen; its colour shows only past the map's edges.
    RectTransform* viewport = ui::MakeRect(window, "scrollView");
    // The art takes no raycasts, so this image is what a drag between the pins lands on.
    auto* ground = viewport->node()->AddComponent<Image>();
    ground->SetColor(Backdrop);
    viewport->node()->AddComponent<RectMask2D>();
    auto* scroll = viewport->node()->AddComponent<GameScrollRect>();
    viewport->node()->AddComponent<GameScrollRectParams>();
    // A view wider than the map (landscape) shows it in the middle; the art stays inside its edges.
    RectTransform* content = ui::MakeFixed(viewport->node(), "map", {0.5f, 0.0f}, {0.0f, 0.0f}, MapSize, {0.5f, 0.0f});
    // A second mask on the map itself, since hills and the river's end reach past its sides and
    // would show on the backdrop in a wide view.
    content->node()->AddComponent<RectMask2D>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);

    Node* art = ui::MakeRect(content->node(), "Art")->node();
    BuildGround(art);
    BuildRiverAndRoads(art);
    BuildDecorations(art);
    std::vector<MapLocationPin*> pins;
    // Pins are siblings of Art, made after it, so they scroll with the map and lie over all of its
    // drawing.
    for (const PinSpot& spot : Pins) pins.push_back(BuildPin(content->node(), spot));

    Node* header = BuildHeader(window);
    HoldableButton* close = BuildCloseButton(window);
    NewLocationView* panel = BuildNewLocationView(window);

    auto* map = window->AddComponent<MapViewController>();
    MapViewController::Parts parts;
    parts.scrollView = scroll;
    parts.closeButton = close->node();
    parts.header = header;
    parts.newLocationView = panel;
    parts.group = group;
    parts.pins = pins;
    map->SetParts(parts);
    map->SetBalance(balance);
    // The handler holds a bare pointer to the controller, which is sound as long as button and
    // controller stay in this one window tree.
    close->OnClick().Subscribe([map](HoldableButton&) { map->Hide(); });
    // If pins are initialised while the window is closed, each refreshes once, and its repeat
    // waits for OnEnable.
    window->SetActive(false);
    return window;
}

}  // namespace cv
