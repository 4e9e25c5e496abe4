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

// A run of pixels of one shade: Level of the levels a shaded triangle was split into.
struct ShadedSpan {
    int X = 0;
    int Y = 0;
    int W = 0;
    int Level = 0;
};

// The pixels of `from` that `cover` leaves uncovered, into `out` (replacing what it held). Both
// lists are as Merged() gives them: by row, then by x, not overlapping. A translucent shadow
// need not blend the pixels that the opaque panel drawn over it replaces anyway.
void SubtractSpans(const std::vector<PixelSpan>& from, const std::vector<PixelSpan>& cover,
                   std::vector<PixelSpan>& out);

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
    // A polygon that every row crosses once (corners in order, either way round: a convex one,
    // or one whose outline falls from its top corner to its bottom one on both sides) as one
    // span a row: what triangles tiling it cover, without a span per triangle to sort and join.
    void AddMonotonePolygon(const std::vector<Vec2>& corners);
    // A triangle whose corners carry values (va, vb, vc in 0..1, the fading edge's opacity),
    // appended to `out` as runs of pixels whose value at the centre rounds to the same of
    // `levels` steps. It covers the pixels AddTriangle would, so it joins the solid rows of a
    // shape without a gap or an overlap.
    void AddShadedTriangle(Vec2 a, Vec2 b, Vec2 c, float va, float vb, float vc, int levels,
                           std::vector<ShadedSpan>& out) const;
    // Sorts the spans by row and joins the ones that touch, so a convex shape is one span a row.
    const std::vector<PixelSpan>& Merged();
    const std::vector<PixelSpan>& Spans() const { return spans; }

private:
    // Calls row(y, x0, x1) for each row of pixels whose centres are inside the triangle.
    template <typename Row>
    void ForEachRow(Vec2 a, Vec2 b, Vec2 c, Row row) const;

    std::vector<PixelSpan> spans;
    std::vector<PixelSpan> sorted;       // scratch of Merged, kept to spare allocations
    std::vector<std::size_t> rowStart;   // likewise
    std::vector<std::size_t> next;       // likewise
    int boundsW = 1 << 20;
    int boundsH = 1 << 20;
};

}  // namespace cv
