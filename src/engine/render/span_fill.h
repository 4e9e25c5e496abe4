#pragma once
// Triangles as rows of pixels, for the software renderer: a blended solid mesh filled as one
// rectangle per row is many times faster there than SDL's triangle path, which blends each
// triangle through a scratch surface of its bounding box. Pixels are covered when their centre
// is inside (left and top edges in, right and bottom out), so triangles that share an edge
// never cover a pixel twice and translucent fans show no seams.
#include <cstddef>
#include <vector>

#include "engine/math.h"

namespace cv {

struct PixelSpan {
    int X = 0;
    int Y = 0;
    int W = 0;  // pixels from X; a span is one row high
};

class SpanBuffer {
public:
    // Limits the rows and columns considered (the render target), so far-off geometry costs
    // nothing.
    void SetBounds(int width, int height) {
        boundsW = width;
        boundsH = height;
    }
    void Clear() { spans.clear(); }
    void AddTriangle(Vec2 a, Vec2 b, Vec2 c);
    // Sorts the spans by row and joins the ones that touch, so a convex shape is one span a row.
    const std::vector<PixelSpan>& Merged();
    const std::vector<PixelSpan>& Spans() const { return spans; }

private:
    std::vector<PixelSpan> spans;
    std::vector<PixelSpan> sorted;       // scratch of Merged, kept to spare allocations
    std::vector<std::size_t> rowStart;   // likewise
    int boundsW = 1 << 20;
    int boundsH = 1 << 20;
};

}  // namespace cv
