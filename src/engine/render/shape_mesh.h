#pragma once
// Geometry of filled shapes as triangle lists, in window pixels (y down): rounded rectangles
// drawn with SDL_RenderGeometry, and the placeholder of a missing icon.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace cv {

struct ShapeMesh {
    std::vector<Vec2> Points;
    std::vector<int> Indices;  // three per triangle
    void Clear() {
        Points.clear();
        Indices.clear();
    }
};

// Arc segments per corner for a radius in pixels: enough that the curve looks round, few enough
// for hundreds of panels a frame.
int CornerSegments(float radiusPixels);

// Appends a rounded rectangle (x, y is its top-left corner) as a fan around its centre. The
// radius is clamped to half the shorter side; 0 gives a plain quad of two triangles.
void AppendRoundedRect(ShapeMesh& mesh, Rect rect, float radius);

}  // namespace cv
