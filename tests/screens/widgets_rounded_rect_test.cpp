// The rounded rectangle's mesh: radius fitting, segment counts, sharp corners, vertex and
// triangle counts, and where the vertices lie.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "shell/shell_test_support.h"
#include "shell/shell_ui.h"
#include "village/widgets/rounded_rect.h"

namespace cv::test {
namespace {

class RoundedRectTest : public ShellWorld {
  protected:
    // A rounded rectangle of the given size on a canvas; the window sets the scale factor
    // (540 x 960 gives 0.5, 1080 x 1920 gives 1).
    RoundedRect* Make(Vec2 size, Vec2 window = {1080.0f, 1920.0f}) {
        Screen::SetSize(window);
        if (canvas == nullptr) {
            SceneManager::Main().Register("Screen",
                                          [this](Scene& s) { canvas = ui::MakeCanvas(s, "Canvas"); });
            SceneManager::Main().LoadScene("Screen");
            SceneManager::Main().LoadPendingNow();
        }
        RectTransform* rt = ui::MakeFixed(canvas, "Shape", {0.5f, 0.5f}, {0.0f, 0.0f}, size);
        return rt->node()->AddComponent<RoundedRect>();
    }

    // The segments a corner of radius r gets, as the game defines it.
    static int Segments(float r, float unitsPerPixel) {
        return static_cast<int>(std::floor(std::sqrt(r / unitsPerPixel) * 0.7853982f)) + 1;
    }

    Node* canvas = nullptr;
};

TEST_F(RoundedRectTest, RadiiShrinkToFitTheRectangle) {
    RoundedRect* shape = Make({100.0f, 20.0f});
    shape->SetRadius(15.0f);
    for (float r : shape->FittedRadii(100.0f, 20.0f)) EXPECT_FLOAT_EQ(r, 10.0f);

    // Pairs are fitted in order: top and bottom against the width, then the sides against the
    // height (the second step sees the radii the first one left).
    shape->SetRadius(60.0f, 60.0f, 10.0f, 10.0f);  // RT, LT, LB, RB
    const auto fitted = shape->FittedRadii(100.0f, 80.0f);
    // Width: RT + LT = 120 > 100, both become 50. Height: LT + LB = 60, RB + RT = 60, both fit.
    EXPECT_FLOAT_EQ(fitted[RoundedRect::RT], 50.0f);
    EXPECT_FLOAT_EQ(fitted[RoundedRect::LT], 50.0f);
    EXPECT_FLOAT_EQ(fitted[RoundedRect::LB], 10.0f);
    EXPECT_FLOAT_EQ(fitted[RoundedRect::RB], 10.0f);

    const auto tall = shape->FittedRadii(100.0f, 40.0f);
    // After the width step RT = LT = 50; LT + LB = 60 > 40 scales both by 40/60; RB + RT the same.
    EXPECT_NEAR(tall[RoundedRect::LT], 50.0f * 40.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(tall[RoundedRect::LB], 10.0f * 40.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(tall[RoundedRect::RB], 10.0f * 40.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(tall[RoundedRect::RT], 50.0f * 40.0f / 60.0f, 1e-4f);
}

struct SegmentCase {
    float radius;
    float scaleFactor;
    int segments;
};

class SegmentCountTest : public RoundedRectTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentCountTest, SegmentsGrowWithTheRadiusInScreenPixels) {
    const SegmentCase c = GetParam();
    RoundedRect* shape = Make({400.0f, 400.0f}, {1080.0f * c.scaleFactor, 1920.0f * c.scaleFactor});
    shape->SetRadius(c.radius);
    shape->Mesh();
    EXPECT_FLOAT_EQ(shape->UnitsPerPixel(), 1.0f / c.scaleFactor);
    EXPECT_EQ(shape->RadiusToSegmentsCount(c.radius), c.segments);
}

// Hand-worked: sqrt(16) * 0.785 = 3.14 -> 4; sqrt(32) * 0.785 = 4.44 -> 5; sqrt(1) -> 1;
// sqrt(100) * 0.785 = 7.85 -> 8; sqrt(8) * 0.785 = 2.22 -> 3.
INSTANTIATE_TEST_SUITE_P(Radii, SegmentCountTest,
                         ::testing::Values(SegmentCase{16.0f, 1.0f, 4}, SegmentCase{16.0f, 2.0f, 5},
                                           SegmentCase{1.0f, 1.0f, 1}, SegmentCase{100.0f, 1.0f, 8},
                                           SegmentCase{16.0f, 0.5f, 3}));

struct MeshCase {
    const char* name;
    float radius;
    bool smooth;
};

class MeshCountTest : public RoundedRectTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshCountTest, VertexAndTriangleCountsOfAFullMesh) {
    const MeshCase c = GetParam();
    RoundedRect* shape = Make({300.0f, 200.0f});
    shape->SetRadius(c.radius);
    shape->SetSmoothEdge(c.smooth);
    const MeshBuilder& mesh = shape->Mesh();
    const int n = Segments(c.radius, 1.0f);
    // Per corner: the centre and n + 1 arc vertices, n fan triangles; the fringe adds n
    // vertices and 2n - 1 triangles. Across the corners: 2 triangles, and 2 per side.
    const int vertices = 4 * (n + 2 + (c.smooth ? n : 0));
    const int triangles = 2 + 8 + 4 * n + (c.smooth ? 4 * (2 * n - 1) : 0);
    EXPECT_EQ(mesh.VertexCount(), vertices);
    EXPECT_EQ(mesh.TriangleCount(), triangles);
    for (int index : mesh.Indices) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, mesh.VertexCount());
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshCountTest,
                         ::testing::Values(MeshCase{"Smooth16", 16.0f, true},
                                           MeshCase{"Plain16", 16.0f, false},
                                           MeshCase{"Smooth60", 60.0f, true},
                                           MeshCase{"Plain60", 60.0f, false},
                                           MeshCase{"SmoothTiny", 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundedRectTest, ARadiusAtOrBelowTheMinimumIsASharpCorner) {
    RoundedRect* shape = Make({200.0f, 100.0f});
    for (float tiny : {0.001f, 0.0f}) {
        shape->SetRadius(20.0f, tiny, 20.0f, 20.0f);
        shape->SetSmoothEdge(false);
        const MeshBuilder& mesh = shape->Mesh();
        const int n = Segments(20.0f, 1.0f);
        EXPECT_EQ(mesh.VertexCount(), 3 * (n + 2) + 1);
        // That one vertex is the rectangle's own corner.
        bool cornerFound = false;
        for (const UiVertex& v : mesh.Vertices) {
            cornerFound = cornerFound || (std::fabs(v.Position.x + 100.0f) < 1e-4f &&
                                          std::fabs(v.Position.y - 50.0f) < 1e-4f);
        }
        EXPECT_TRUE(cornerFound) << "radius " << tiny;
    }
    shape->SetRadius(0.0f);
    EXPECT_EQ(shape->Mesh().VertexCount(), 4) << "four sharp corners: a plain rectangle";
    EXPECT_EQ(shape->Mesh().TriangleCount(), 10);
}

TEST_F(RoundedRectTest, ArcsFollowTheCornersAndTheFringeFadesOut) {
    RoundedRect* shape = Make({300.0f, 200.0f});
    shape->SetRadius(40.0f);
    shape->SetColor(Color{1.0f, 0.5f, 0.25f, 1.0f});
    const MeshBuilder& mesh = shape->Mesh();
    const int n = Segments(40.0f, 1.0f);
    const int perCorner = 2 * n + 2;
    // Right-top corner: centre at (150 - 40, 100 - 40); first arc vertex on the top edge, last
    // on the right edge; inner arc vertices one pixel inside the radius; fringe transparent.
    const Vec2 c{110.0f, 60.0f};
    EXPECT_NEAR(mesh.Vertices[0].Position.x, c.x, 1e-4f);
    EXPECT_NEAR(mesh.Vertices[0].Position.y, c.y, 1e-4f);
    EXPECT_NEAR(mesh.Vertices[1].Position.x, 110.0f, 1e-3f);
    EXPECT_NEAR(mesh.Vertices[1].Position.y, 100.0f, 1e-3f);
    EXPECT_NEAR(mesh.Vertices[n + 1].Position.x, 150.0f, 1e-3f);
    EXPECT_NEAR(mesh.Vertices[n + 1].Position.y, 60.0f, 1e-3f);
    for (int i = 2; i <= n; ++i) {
        EXPECT_NEAR(Vec2::Distance(mesh.Vertices[i].Position, c), 39.0f, 1e-3f);
        EXPECT_FLOAT_EQ(mesh.Vertices[i].VertexColor.a, 1.0f);
    }
    for (int i = n + 2; i < perCorner; ++i) {
        EXPECT_FLOAT_EQ(mesh.Vertices[i].VertexColor.a, 0.0f);
        EXPECT_GT(Vec2::Distance(mesh.Vertices[i].Position, c), 40.0f);
    }
    // Left-bottom corner (the third): centre at (-110, -60), arc from the bottom edge to the left.
    const int lb = 2 * perCorner;
    EXPECT_NEAR(mesh.Vertices[lb].Position.x, -110.0f, 1e-4f);
    EXPECT_NEAR(mesh.Vertices[lb + 1].Position.y, -100.0f, 1e-3f);
    EXPECT_NEAR(mesh.Vertices[lb + n + 1].Position.x, -150.0f, 1e-3f);
    // Nothing but the fringe goes outside the rectangle.
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= n + 1; ++i) {
            const Vec2 p = mesh.Vertices[k * perCorner + i].Position;
            EXPECT_LE(std::fabs(p.x), 150.0f + 1e-3f);
            EXPECT_LE(std::fabs(p.y), 100.0f + 1e-3f);
        }
    }
}

TEST_F(RoundedRectTest, WithSeparateRadiiEachFanCentreLeansTowardsItsCorner) {
    RoundedRect* shape = Make({300.0f, 200.0f});
    shape->SetSmoothEdge(false);
    shape->SetRadius(40.0f, 20.0f, 20.0f, 20.0f);
    EXPECT_FALSE(shape->IsSameRadius());
    const MeshBuilder& mesh = shape->Mesh();
    // Moved by r / 2 along the diagonal towards the right-top corner.
    const float lean = 20.0f * std::sqrt(0.5f);
    EXPECT_NEAR(mesh.Vertices[0].Position.x, 110.0f + lean, 1e-3f);
    EXPECT_NEAR(mesh.Vertices[0].Position.y, 60.0f + lean, 1e-3f);
    // The left-top fan (the next corner) leans up and to the left.
    const int lt = Segments(40.0f, 1.0f) + 2;
    EXPECT_NEAR(mesh.Vertices[lt].Position.x, -130.0f - 10.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(mesh.Vertices[lt].Position.y, 80.0f + 10.0f * std::sqrt(0.5f), 1e-3f);

    shape->SetRadius(25.0f, 25.0f, 25.0f, 25.0f);
    EXPECT_TRUE(shape->IsSameRadius());
    EXPECT_NEAR(shape->Mesh().Vertices[0].Position.x, 125.0f, 1e-4f) << "equal radii: the centre stays";
}

TEST_F(RoundedRectTest, TheMeshFollowsTheCanvasScale) {
    RoundedRect* shape = Make({300.0f, 200.0f}, {1080.0f, 1920.0f});
    shape->SetRadius(16.0f);
    shape->SetSmoothEdge(false);
    const int atOne = shape->Mesh().VertexCount();
    Screen::SetSize({2160.0f, 3840.0f});
    Step();
    const int atTwo = shape->Mesh().VertexCount();
    EXPECT_EQ(atOne, 4 * (Segments(16.0f, 1.0f) + 2));
    EXPECT_EQ(atTwo, 4 * (Segments(16.0f, 0.5f) + 2));
}

}  // namespace
}  // namespace cv::test
