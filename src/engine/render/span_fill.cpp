#include "engine/render/span_fill.h"

#include <algorithm>
#include <cmath>

namespace cv {
namespace {
// A triangle's edge as x over y. Its endpoints are put in one fixed order first, so two
// triangles that share the edge compute exactly the same x on every row.
struct Edge {
    float x0 = 0, y0 = 0, slope = 0;
    Edge(Vec2 p, Vec2 q) {
        if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
        x0 = p.x;
        y0 = p.y;
        slope = (q.x - p.x) / (q.y - p.y);
    }
    float X(float y) const { return x0 + (y - y0) * slope; }
};
}  // namespace

template <typename Row>
void SpanBuffer::ForEachRow(Vec2 a, Vec2 b, Vec2 c, Row row) const {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
        !std::isfinite(c.x) || !std::isfinite(c.y)) {
        return;
    }
    // Top to bottom. Rows whose centre (y + 0.5) lies in [top, bottom) are covered: between the
    // long edge and the upper short edge down to the middle corner, the lower one after it.
    if (b.y < a.y) std::swap(a, b);
    if (c.y < b.y) std::swap(b, c);
    if (b.y < a.y) std::swap(a, b);
    if (!(c.y > a.y)) return;  // flat: no row centre is inside
    const int firstRow = std::max(0, static_cast<int>(std::ceil(a.y - 0.5f)));
    const int endRow = std::min(boundsH, static_cast<int>(std::ceil(c.y - 0.5f)));
    if (firstRow >= endRow) return;
    const Edge along(a, c);
    const Edge upper = b.y > a.y ? Edge(a, b) : along;
    const Edge lower = c.y > b.y ? Edge(b, c) : along;
    for (int y = firstRow; y < endRow; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        const float x1 = along.X(centre);
        const float x2 = centre < b.y ? upper.X(centre) : lower.X(centre);
        const float left = std::min(x1, x2);
        const float right = std::max(x1, x2);
        const int from = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        const int to = std::min(boundsW, static_cast<int>(std::ceil(right - 0.5f)));
        if (to > from) row(y, from, to);
    }
}

void SpanBuffer::AddTriangle(Vec2 a, Vec2 b, Vec2 c) {
    ForEachRow(a, b, c, [this](int y, int x0, int x1) { spans.push_back({x0, y, x1 - x0}); });
}

void SpanBuffer::AddMonotonePolygon(const std::vector<Vec2>& corners) {
    const std::size_t n = corners.size();
    if (n < 3) return;
    std::size_t top = 0;
    std::size_t bottom = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return;
        if (corners[i].y < corners[top].y) top = i;
        if (corners[i].y > corners[bottom].y) bottom = i;
    }
    const float topY = corners[top].y;
    const float bottomY = corners[bottom].y;
    if (!(bottomY > topY)) return;
    const int firstRow = std::max(0, static_cast<int>(std::ceil(topY - 0.5f)));
    const int endRow = std::min(boundsH, static_cast<int>(std::ceil(bottomY - 0.5f)));
    // Two chains run from the top corner down to the bottom one, one each way round; on each
    // row the edge of each chain that spans the row's centre gives one end of the span.
    struct Chain {
        const std::vector<Vec2>& c;
        std::size_t at;
        std::size_t step;  // 1 forwards, n - 1 backwards
        std::size_t Next() const { return (at + step) % c.size(); }
        // Moves on to the edge whose y range [from, to) holds `y`; false past the bottom.
        bool Reach(float y, std::size_t bottom) {
            while (at != bottom && !(y < c[Next()].y)) at = Next();
            return at != bottom;
        }
    };
    Chain forward{corners, top, 1};
    Chain backward{corners, top, n - 1};
    for (int y = firstRow; y < endRow; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        if (centre < topY) continue;
        if (!forward.Reach(centre, bottom) || !backward.Reach(centre, bottom)) break;
        const float x1 = Edge(corners[forward.at], corners[forward.Next()]).X(centre);
        const float x2 = Edge(corners[backward.at], corners[backward.Next()]).X(centre);
        const int from = std::max(0, static_cast<int>(std::ceil(std::min(x1, x2) - 0.5f)));
        const int to = std::min(boundsW, static_cast<int>(std::ceil(std::max(x1, x2) - 0.5f)));
        if (to > from) spans.push_back({from, y, to - from});
    }
}

void SpanBuffer::AddShadedTriangle(Vec2 a, Vec2 b, Vec2 c, float va, float vb, float vc, int levels,
                                   std::vector<ShadedSpan>& out) const {
    // The value is a plane over the triangle: v(x, y) = va + gx (x - a.x) + gy (y - a.y).
    const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(det) > 1e-12f) || levels <= 0) return;
    const float gx = ((vb - va) * (c.y - a.y) - (vc - va) * (b.y - a.y)) / det;
    const float gy = ((vc - va) * (b.x - a.x) - (vb - va) * (c.x - a.x)) / det;
    const float scale = static_cast<float>(levels);
    ForEachRow(a, b, c, [&](int y, int x0, int x1) {
        const float rowValue = va + gy * (static_cast<float>(y) + 0.5f - a.y);
        for (int x = x0; x < x1; ++x) {
            const float v = rowValue + gx * (static_cast<float>(x) + 0.5f - a.x);
            // Rounded to the nearest shade (v is 0 or more, give or take a rounding error).
            const int level = std::clamp(static_cast<int>(v * scale + 0.5f), 0, levels);
            if (!out.empty() && out.back().Y == y && out.back().X + out.back().W == x && out.back().Level == level) {
                ++out.back().W;
            } else {
                out.push_back({x, y, 1, level});
            }
        }
    });
}

const std::vector<PixelSpan>& SpanBuffer::Merged() {
    if (spans.empty()) return spans;
    // A polygon's rows come one span a row, top to bottom: already merged.
    bool oneARow = true;
    for (std::size_t i = 1; i < spans.size() && oneARow; ++i) oneARow = spans[i].Y > spans[i - 1].Y;
    if (oneARow) return spans;
    // Rows are few and known: place the spans row by row (a counting sort), then order the
    // handful of spans within each row by x.
    int minRow = spans.front().Y;
    int maxRow = spans.front().Y;
    for (const PixelSpan& span : spans) {
        minRow = std::min(minRow, span.Y);
        maxRow = std::max(maxRow, span.Y);
    }
    rowStart.assign(static_cast<std::size_t>(maxRow - minRow) + 2, 0);
    for (const PixelSpan& span : spans) ++rowStart[static_cast<std::size_t>(span.Y - minRow) + 1];
    for (std::size_t i = 1; i < rowStart.size(); ++i) rowStart[i] += rowStart[i - 1];
    sorted.resize(spans.size());
    next.assign(rowStart.begin(), rowStart.end() - 1);
    for (const PixelSpan& span : spans) sorted[next[static_cast<std::size_t>(span.Y - minRow)]++] = span;
    for (std::size_t row = 0; row + 1 < rowStart.size(); ++row) {
        // Most rows hold a handful of spans, which an insertion sort orders fastest; a fan about
        // a centre crosses many on each row.
        const std::size_t first = rowStart[row];
        const std::size_t end = rowStart[row + 1];
        if (end - first > 12) {
            std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(first),
                      sorted.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const PixelSpan& p, const PixelSpan& q) { return p.X < q.X; });
            continue;
        }
        for (std::size_t i = first + 1; i < end; ++i) {
            const PixelSpan span = sorted[i];
            std::size_t j = i;
            for (; j > first && sorted[j - 1].X > span.X; --j) sorted[j] = sorted[j - 1];
            sorted[j] = span;
        }
    }
    spans.clear();
    for (const PixelSpan& span : sorted) {
        if (!spans.empty() && spans.back().Y == span.Y && spans.back().X + spans.back().W >= span.X) {
            PixelSpan& last = spans.back();
            last.W = std::max(last.X + last.W, span.X + span.W) - last.X;
        } else {
            spans.push_back(span);
        }
    }
    return spans;
}

void SubtractSpans(const std::vector<PixelSpan>& from, const std::vector<PixelSpan>& cover,
                   std::vector<PixelSpan>& out) {
    out.clear();
    std::size_t c = 0;
    for (const PixelSpan& span : from) {
        while (c < cover.size() && cover[c].Y < span.Y) ++c;
        int x = span.X;
        const int end = span.X + span.W;
        // Cover spans of this row, left to right; the earlier ones may reach into this span.
        for (std::size_t k = c; k < cover.size() && cover[k].Y == span.Y && x < end; ++k) {
            const int coverEnd = cover[k].X + cover[k].W;
            if (coverEnd <= x) continue;
            if (cover[k].X >= end) break;
            if (cover[k].X > x) out.push_back({x, span.Y, cover[k].X - x});
            x = std::max(x, coverEnd);
        }
        if (x < end) out.push_back({x, span.Y, end - x});
    }
}

}  // namespace cv
