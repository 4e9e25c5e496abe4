// Solid triangles as pixel rows (the software renderer's fill).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "engine/render/shape_mesh.h"
#include "engine/render/span_fill.h"

namespace cv {
namespace {

int Covered(const std::vector<PixelSpan>& spans) {
    int n = 0;
    for (const PixelSpan& s : spans) n += s.W;
    return n;
}

// Every pixel of the spans, failing on a pixel covered twice.
std::set<std::pair<int, int>> Pixels(const std::vector<PixelSpan>& spans) {
    std::set<std::pair<int, int>> pixels;
    for (const PixelSpan& s : spans) {
        for (int x = s.X; x < s.X + s.W; ++x) EXPECT_TRUE(pixels.insert({x, s.Y}).second) << x << "," << s.Y;
    }
    return pixels;
}

TEST(SpanFillTest, TwoTrianglesMakeASquareWithoutOverlap) {
    SpanBuffer buffer;
    buffer.AddTriangle({0, 0}, {10, 0}, {10, 10});
    buffer.AddTriangle({0, 0}, {10, 10}, {0, 10});
    EXPECT_EQ(Pixels(buffer.Spans()).size(), 100u);
    const auto& merged = buffer.Merged();
    ASSERT_EQ(merged.size(), 10u);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(merged[row].Y, row);
        EXPECT_EQ(merged[row].X, 0);
        EXPECT_EQ(merged[row].W, 10);
    }
}

TEST(SpanFillTest, PixelsCountWhenTheirCentreIsInside) {
    SpanBuffer buffer;
    // Edges on pixel centres: the left and top ones are in, the right and bottom ones out.
    buffer.AddTriangle({0.5f, 0.5f}, {2.5f, 0.5f}, {2.5f, 2.5f});
    buffer.AddTriangle({0.5f, 0.5f}, {2.5f, 2.5f}, {0.5f, 2.5f});
    const std::set<std::pair<int, int>> expected{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(Pixels(buffer.Spans()), expected);
}

TEST(SpanFillTest, AFanOfManyTrianglesCoversItsShapeOnce) {
    ShapeMesh mesh;
    AppendRoundedRect(mesh, {3.3f, 4.7f, 120.0f, 80.0f}, 30.0f);
    SpanBuffer buffer;
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        buffer.AddTriangle(mesh.Points[mesh.Indices[i]], mesh.Points[mesh.Indices[i + 1]],
                           mesh.Points[mesh.Indices[i + 2]]);
    }
    const std::size_t unique = Pixels(buffer.Spans()).size();  // fails on any double cover
    const float area = 120.0f * 80.0f - (4.0f - Pi) * 30.0f * 30.0f;
    EXPECT_NEAR(static_cast<float>(unique), area, area * 0.02f);
    const auto& merged = buffer.Merged();
    EXPECT_EQ(static_cast<std::size_t>(Covered(merged)), unique);
    EXPECT_EQ(merged.size(), 80u) << "a convex shape is one span per row";
}

TEST(SpanFillTest, RowsAndColumnsStayWithinTheBounds) {
    SpanBuffer buffer;
    buffer.SetBounds(50, 40);
    buffer.AddTriangle({-100, -100}, {200, -100}, {-100, 200});
    for (const PixelSpan& s : buffer.Spans()) {
        EXPECT_GE(s.X, 0);
        EXPECT_LE(s.X + s.W, 50);
        EXPECT_GE(s.Y, 0);
        EXPECT_LT(s.Y, 40);
    }
    EXPECT_EQ(Covered(buffer.Spans()), 50 * 40);
}

TEST(SpanFillTest, DegenerateAndNonFiniteTrianglesCoverNothing) {
    SpanBuffer buffer;
    buffer.AddTriangle({0, 0}, {10, 10}, {20, 20});  // a line
    buffer.AddTriangle({0, 5}, {10, 5}, {20, 5});
    buffer.AddTriangle({0, 0}, {std::numeric_limits<float>::quiet_NaN(), 5}, {5, 5});
    buffer.AddTriangle({0, 0}, {std::numeric_limits<float>::infinity(), 5}, {5, 5});
    EXPECT_TRUE(buffer.Spans().empty());
}

}  // namespace
}  // namespace cv
