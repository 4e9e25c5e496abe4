/*
 * Recognises a mesh that is an upright rectangle with one colour along its top edge and one along
 * its bottom, then cuts it into bands of equal rows. The checks on shape, corners, colours and
 * triangles all come before the first band is written. A false result therefore leaves the output
 * empty, while true with no bands means the rectangle covers no pixel centre in the target.
 */
#include "engine/render/gradient_quad.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace cv {
namespace {

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

Rgba8Color ToRgba8(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

bool VerticalGradientBands(const DrawMeshCmd& mesh, const std::vector<int>& indices, int width, int height,
                           std::vector<GradientBand>& out) {
    out.clear();
    const std::vector<DrawVertex>& v = mesh.Vertices;
    if (!mesh.Icon.empty() || v.size() != 4 || indices.size() != 6) return false;
    float left = v[0].X, right = v[0].X, top = v[0].Y, bottom = v[0].Y;
    for (const DrawVertex& p : v) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    // The comparisons are negated so that a NaN extent is refused along with a zero one.
    if (!(right > left) || !(bottom > top) || !std::isfinite(right - left) || !std::isfinite(bottom - top)) {
        return false;
    }
    // One vertex on each corner, and the colour set by the row alone.
    int corners = 0;
    const Color* topColor = nullptr;
    const Color* bottomColor = nullptr;
    for (const DrawVertex& p : v) {
        const bool atLeft = p.X == left, atRight = p.X == right, atTop = p.Y == top, atBottom = p.Y == bottom;
        if (!(atLeft || atRight) || !(atTop || atBottom)) return false;
        // Bit 0 of the corner number means right and bit 1 means bottom, so the bottom right
        // vertex sets bit 3. Two vertices on one corner leave another bit unset, and the 0xF test
        // fails.
        corners |= 1 << ((atRight ? 1 : 0) + (atBottom ? 2 : 0));
        // A reference to the pointer: the first vertex on an edge stores its colour there, and the
        // second must match it.
        const Color*& edge = atTop ? topColor : bottomColor;
        if (edge != nullptr && !(*edge == p.VertexColor)) return false;
        edge = &p.VertexColor;
    }
    if (corners != 0xF) return false;
    // Two triangles covering the rectangle once: they share one diagonal, so each leaves out
    // one corner and they leave out different ones.
    int missing[2] = {-1, -1};
    for (int t = 0; t < 2; ++t) {
        int used = 0;
        for (int k = 0; k < 3; ++k) used |= 1 << indices[static_cast<std::size_t>(t * 3 + k)];
        if (std::popcount(static_cast<unsigned>(used)) != 3) return false;
        // Indices 0, 1, 2 give the mask 0111, whose one clear bit among four is 3, the corner left
        // out. The shift relies on indices of 0 to 3.
        missing[t] = std::countr_zero(static_cast<unsigned>(~used & 0xF));
    }
    if (missing[0] == missing[1]) return false;
    const DrawVertex& m0 = v[static_cast<std::size_t>(missing[0])];
    const DrawVertex& m1 = v[static_cast<std::size_t>(missing[1])];
    if (m0.X == m1.X || m0.Y == m1.Y) return false;  // not opposite corners

    // Gives the first pixel whose centre is on or past the edge. With left 2.5 and right 4.5 the
    // columns are 2 and 3, so rectangles that share an edge never fill the same column twice.
    const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(right - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(bottom - 0.5f)));
    if (x1 <= x0) return true;
    for (int row = y0; row < y1; ++row) {
        const float t = Clamp01((static_cast<float>(row) + 0.5f - top) / (bottom - top));
        const Rgba8Color fill = ToRgba8(Lerp(*topColor, *bottomColor, t));
        // Rows are visited in order without gaps, so growing the last band by one always adds
        // exactly this row.
        if (!out.empty() && out.back().Fill == fill) {
            ++out.back().H;
        } else {
            out.push_back({x0, row, x1 - x0, 1, fill});
        }
    }
    return true;
}

}  // namespace cv
