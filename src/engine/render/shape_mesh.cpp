/*
 * Appends shapes to a mesh that may already hold others, offsetting new indices by the points
 * present. A rectangle whose corners are too small to curve becomes two triangles; otherwise a
 * centre point and four arcs make a fan.
 */
#include "engine/render/shape_mesh.h"

#include <algorithm>
#include <cmath>

namespace cv {

int CornerSegments(float radiusPixels) {
    if (radiusPixels <= 0.5f) return 0;
    // Segments grow with the square root: radius 4 gives 3, radius 16 gives 6, and above 100 the
    // cap of 16 holds.
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(radiusPixels) * 1.5f)), 2, 16);
}

void AppendRoundedRect(ShapeMesh& mesh, Rect rect, float radius) {
    if (rect.w <= 0.0f || rect.h <= 0.0f) return;
    radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    const int base = static_cast<int>(mesh.Points.size());
    const int segments = CornerSegments(radius);
    if (segments == 0) {
        mesh.Points.insert(mesh.Points.end(), {{rect.x, rect.y},
                                               {rect.x + rect.w, rect.y},
                                               {rect.x + rect.w, rect.y + rect.h},
                                               {rect.x, rect.y + rect.h}});
        mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    mesh.Points.push_back(rect.Center());
    // Corner centres clockwise from the top-left, each with the angle its arc starts at
    // (y down, so angles turn clockwise on screen).
    const Vec2 centres[4] = {{rect.x + radius, rect.y + radius},
                             {rect.x + rect.w - radius, rect.y + radius},
                             {rect.x + rect.w - radius, rect.y + rect.h - radius},
                             {rect.x + radius, rect.y + rect.h - radius}};
    const float startAngles[4] = {Pi, 1.5f * Pi, 0.0f, 0.5f * Pi};
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= segments; ++s) {
            // Both ends of the quarter turn are included, so the straight sides are simply the
            // edges from one arc's last point to the next arc's first.
            const float angle = startAngles[corner] + 0.5f * Pi * static_cast<float>(s) / segments;
            mesh.Points.push_back(
                {centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
    }
    const int outline = 4 * (segments + 1);
    for (int i = 0; i < outline; ++i) {
        // The modulo closes the fan: with 3 segments there are 16 outline points, and the last
        // triangle joins base + 16 to base + 1.
        mesh.Indices.insert(mesh.Indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % outline});
    }
}

}  // namespace cv
