#include "engine/render/span_fill.h"

#include <algorithm>
#include <cmath>

namespace cv {
namespace {
// x of the edge at height y. Endpoints are put in one fixed order first, so two triangles that
// share the edge compute exactly the same x.
float EdgeX(Vec2 p, Vec2 q, float y) {
    if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
    return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
}
}  // namespace

void SpanBuffer::AddTriangle(Vec2 a, Vec2 b, Vec2 c) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
        !std::isfinite(c.x) || !std::isfinite(c.y)) {
        return;
    }
    const float top = std::min({a.y, b.y, c.y});
    const float bottom = std::max({a.y, b.y, c.y});
    // Rows whose centre (y + 0.5) lies in [top, bottom).
    const int firstRow = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
    const int endRow = std::min(boundsH, static_cast<int>(std::ceil(bottom - 0.5f)));
    const Vec2 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (int row = firstRow; row < endRow; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        float xs[2];
        int found = 0;
        for (const auto& e : edges) {
            const float y0 = std::min(e[0].y, e[1].y);
            const float y1 = std::max(e[0].y, e[1].y);
            if (y0 == y1 || y < y0 || y >= y1) continue;  // half-open: a vertex row counts once
            if (found < 2) xs[found] = EdgeX(e[0], e[1], y);
            ++found;
        }
        if (found != 2) continue;
        const float left = std::min(xs[0], xs[1]);
        const float right = std::max(xs[0], xs[1]);
        const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(boundsW, static_cast<int>(std::ceil(right - 0.5f)));
        if (x1 > x0) spans.push_back({x0, row, x1 - x0});
    }
}

const std::vector<PixelSpan>& SpanBuffer::Merged() {
    if (spans.empty()) return spans;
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
    std::vector<std::size_t> next(rowStart.begin(), rowStart.end() - 1);
    for (const PixelSpan& span : spans) sorted[next[static_cast<std::size_t>(span.Y - minRow)]++] = span;
    for (std::size_t row = 0; row + 1 < rowStart.size(); ++row) {
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(rowStart[row]),
                  sorted.begin() + static_cast<std::ptrdiff_t>(rowStart[row + 1]),
                  [](const PixelSpan& p, const PixelSpan& q) { return p.X < q.X; });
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

}  // namespace cv
