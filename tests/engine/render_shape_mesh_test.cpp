/*
 * Checks the triangle meshes made for rounded rectangles by measuring them instead of comparing
 * exact points. Each case's mesh is tested for valid indices, points within the box, total area
 * and coverage of chosen points. Further tests cover empty boxes, several shapes in one mesh and
 * how the number of corner segments follows the radius.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/render/shape_mesh.h"

namespace cv {
namespace {

// Half the cross product of two edges; the absolute value makes the winding irrelevant.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) { return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f; }

// Splits each triangle at p: inside, the three parts add up to the whole, outside they add up to
// more. Flat triangles are skipped, as points on their line would match a whole of 0.
bool Covers(const ShapeMesh& mesh, Vec2 p) {
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const Vec2 a = mesh.Points[mesh.Indices[i]], b = mesh.Points[mesh.Indices[i + 1]], c = mesh.Points[mesh.Indices[i + 2]];
        const float whole = TriangleArea(a, b, c);
        if (whole <= 0.0f) continue;
        if (std::fabs(TriangleArea(p, b, c) + TriangleArea(a, p, c) + TriangleArea(a, b, p) - whole) < 1e-2f) return true;
    }
    return false;
}

// Overlapping triangles count twice here, so a mesh that covers itself comes out too large.
float Area(const ShapeMesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        area += TriangleArea(mesh.Points[mesh.Indices[i]], mesh.Points[mesh.Indices[i + 1]], mesh.Points[mesh.Indices[i + 2]]);
    }
    return area;
}

struct RoundedCase {
    Rect Box;
    float Radius;
    // A radius of 500 on a 300x60 box becomes 30, and a negative one becomes 0.
    float EffectiveRadius;  // after clamping to half the shorter side
};

// Short names for the cases in test listings.
void PrintTo(const RoundedCase& c, std::ostream* os) { *os << c.Box.w << "x" << c.Box.h << " r" << c.Radius; }

class RoundedRectTest : public ::testing::TestWithParam<RoundedCase> {};

TEST_P(RoundedRectTest, CoversTheBoxButNotItsCorners) {
    const RoundedCase& c = GetParam();
    ShapeMesh mesh;
    AppendRoundedRect(mesh, c.Box, c.Radius);
    ASSERT_FALSE(mesh.Indices.empty());
    ASSERT_EQ(mesh.Indices.size() % 3, 0u);
    // Fatal checks, because Area and Covers below use these indices on Points without a range
    // test.
    for (int index : mesh.Indices) {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(mesh.Points.size()));
    }
    for (Vec2 p : mesh.Points) {
        EXPECT_GE(p.x, c.Box.x - 1e-3f);
        EXPECT_LE(p.x, c.Box.x + c.Box.w + 1e-3f);
        EXPECT_GE(p.y, c.Box.y - 1e-3f);
        EXPECT_LE(p.y, c.Box.y + c.Box.h + 1e-3f);
    }
    const float r = c.EffectiveRadius;
    // Area of a rounded rectangle: the box less four corner squares plus four quarter discs; the
    // polygon of the arcs is a little smaller than the true curve.
    const float exact = c.Box.w * c.Box.h - (4.0f - Pi) * r * r;
    EXPECT_NEAR(Area(mesh), exact, exact * 0.01f + 0.5f);
    EXPECT_TRUE(Covers(mesh, c.Box.Center()));
    EXPECT_TRUE(Covers(mesh, {c.Box.x + c.Box.w * 0.5f, c.Box.y + 0.5f}));  // middle of the top edge
    // With radius 24 this point is about 33.5 from the arc's centre, so it is cut off; with radius
    // 0 it is still in the box.
    const Vec2 corner{c.Box.x + 0.3f, c.Box.y + 0.3f};
    EXPECT_EQ(Covers(mesh, corner), r < 0.5f) << "the very corner is cut exactly when rounded";
}

INSTANTIATE_TEST_SUITE_P(Boxes, RoundedRectTest,
                         ::testing::Values(RoundedCase{{10, 20, 200, 100}, 0.0f, 0.0f},
                                           RoundedCase{{10, 20, 200, 100}, 24.0f, 24.0f},
                                           RoundedCase{{0, 0, 80, 80}, 40.0f, 40.0f},     // a disc
                                           RoundedCase{{0, 0, 300, 60}, 500.0f, 30.0f},   // a pill
                                           RoundedCase{{5, 5, 40, 40}, -3.0f, 0.0f}));

TEST(RoundedRectTest, EmptyBoxesAddNothingAndMeshesAppend) {
    ShapeMesh mesh;
    AppendRoundedRect(mesh, {0, 0, 0, 10}, 4.0f);
    AppendRoundedRect(mesh, {0, 0, 10, -1}, 4.0f);
    EXPECT_TRUE(mesh.Points.empty());
    AppendRoundedRect(mesh, {0, 0, 10, 10}, 0.0f);
    AppendRoundedRect(mesh, {100, 0, 10, 10}, 0.0f);
    // A square box takes four points and two triangles, so two boxes give 8 points and 12 indices.
    ASSERT_EQ(mesh.Points.size(), 8u);
    EXPECT_EQ(mesh.Indices.size(), 12u);
    EXPECT_TRUE(Covers(mesh, {105, 5}));  // the second quad's indices point at its own points
}

TEST(RoundedRectTest, CornerSegmentsGrowWithTheRadiusWithinBounds) {
    EXPECT_EQ(CornerSegments(0.0f), 0);
    EXPECT_GE(CornerSegments(2.0f), 2);
    EXPECT_LE(CornerSegments(4000.0f), 16);
    EXPECT_LT(CornerSegments(4.0f), CornerSegments(100.0f));
}

}  // namespace
}  // namespace cv
