/*
 * Builds the mesh of a box, an ellipse or a vertical gradient inside the component's rect, and
 * tells whether a point lies on the shape. Boxes and ellipses are fans of triangles around a
 * centre vertex; the gradient is two triangles. HitTest works from the rect and corner radius
 * rather than from the mesh, so a change to an outline must be made in both places.
 */
#include "shell/shape_graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace cv {
namespace {

constexpr int CornerSegments = 8;
constexpr int EllipseSegments = 48;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void ShapeGraphic::PopulateMesh(MeshBuilder& mesh) {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->GetRect();
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    switch (kind) {
        case ShapeKind::Box:
            BuildBox(mesh, r);
            break;
        case ShapeKind::Ellipse:
            BuildEllipse(mesh, r);
            break;
        case ShapeKind::VerticalGradient:
            BuildGradient(mesh, r);
            break;
    }
}

void ShapeGraphic::BuildBox(MeshBuilder& mesh, const Rect& r) const {
    // At most half the shorter side, or the corner centres would cross: a 100 by 40 box with
    // radius 30 gets 20.
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const Vec2 centre = r.Center();
    const int hub = mesh.AddVertex(centre, color);
    // The outline, corner by corner, counter-clockwise from the right-top corner.
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius}};
    const int first = mesh.VertexCount();
    for (int corner = 0; corner < 4; ++corner) {
        // A square corner needs one vertex, a rounded one needs 9, both ends included.
        const int steps = radius > 0.0f ? CornerSegments : 0;
        for (int i = 0; i <= steps; ++i) {
            // Counted in quarter turns: corner 1 at step 4 of 8 is 1.5 * 90 = 135 degrees, the
            // middle of the left-top corner.
            const float a = (corner + (steps > 0 ? static_cast<float>(i) / steps : 0.0f)) * Pi * 0.5f;
            mesh.AddVertex(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius, color);
        }
    }
    const int last = mesh.VertexCount() - 1;
    for (int i = first; i < last; ++i) mesh.AddTriangle(hub, i, i + 1);
    // Closes the gap between the last outline vertex and the first.
    mesh.AddTriangle(hub, last, first);
}

void ShapeGraphic::BuildEllipse(MeshBuilder& mesh, const Rect& r) const {
    const Vec2 centre = r.Center();
    const int hub = mesh.AddVertex(centre, color);
    const int first = mesh.VertexCount();
    for (int i = 0; i < EllipseSegments; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / EllipseSegments;
        mesh.AddVertex(centre + Vec2{std::cos(a) * r.w * 0.5f, std::sin(a) * r.h * 0.5f}, color);
    }
    for (int i = 0; i < EllipseSegments; ++i) {
        // The remainder leads the last triangle back to the first vertex: 47 + 1 becomes 0.
        mesh.AddTriangle(hub, first + i, first + (i + 1) % EllipseSegments);
    }
}

void ShapeGraphic::BuildGradient(MeshBuilder& mesh, const Rect& r) const {
    // color tints and fades the gradient, alpha included; white leaves it as set.
    const Color top = Multiply(topColor, color);
    const Color bottom = Multiply(bottomColor, color);
    const int a = mesh.AddVertex({r.x, r.y}, bottom);
    const int b = mesh.AddVertex({r.x, r.y + r.h}, top);
    const int c = mesh.AddVertex({r.x + r.w, r.y + r.h}, top);
    const int d = mesh.AddVertex({r.x + r.w, r.y}, bottom);
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(c, d, a);
}

bool ShapeGraphic::HitTest(Vec2 p) const {
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) return false;
    const Rect r = rt->GetRect();
    if (!r.Contains(p)) return false;
    if (kind == ShapeKind::Ellipse) {
        const Vec2 c = r.Center();
        // Scales the ellipse to a unit circle. In a 200 by 100 rect, a point 50 right and 25 up
        // gives 0.25 + 0.25, a hit; 80 and 40 give 1.28, a miss. The lower bound avoids dividing
        // by zero.
        const float dx = (p.x - c.x) / std::max(r.w * 0.5f, 1e-4f);
        const float dy = (p.y - c.y) / std::max(r.h * 0.5f, 1e-4f);
        return dx * dx + dy * dy <= 1.0f;
    }
    if (kind == ShapeKind::Box && cornerRadius > 0.0f) {
        const float radius = std::min(cornerRadius, std::min(r.w, r.h) * 0.5f);
        // Finds the nearest point of the rect shrunk by the radius, so only the corners can miss.
        // With radius 20, a point 2 units in from both sides is 18 and 18 away: 648 is more than
        // 400, a miss.
        const float cx = std::clamp(p.x, r.x + radius, r.x + r.w - radius);
        const float cy = std::clamp(p.y, r.y + radius, r.y + r.h - radius);
        return (p - Vec2{cx, cy}).SqrMagnitude() <= radius * radius;
    }
    return true;
}

}  // namespace cv
