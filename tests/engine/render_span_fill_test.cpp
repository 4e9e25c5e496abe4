// Solid triangles as pixel rows (the software renderer's fill).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <utility>

#include "engine/render/shape_mesh.h"
#include "engine/render/span_fill.h"

namespace cv {
namespace {

// Adds up widths without looking for overlap, so it matches the size of a Pixels set exactly when
// no pixel is repeated.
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
    // The shared diagonal runs through pixel centres such as (5.5, 5.5), so each of those pixels
    // must go to one triangle and not to both or neither.
    buffer.AddTriangle({0, 0}, {10, 0}, {10, 10});
    buffer.AddTriangle({0, 0}, {10, 10}, {0, 10});
    EXPECT_EQ(Pixels(buffer.Spans()).size(), 100u);
    // Row 5 is split at the diagonal: columns 0 to 4 come from the second triangle and 5 to 9 from
    // the first. Merging must join such neighbours into one span of 10.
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
    // Centres 0.5 and 1.5 are in on both axes, 2.5 is out, which leaves columns and rows 0 and 1.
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
    // About 9600 - 773 = 8827 pixels; the 2% margin absorbs the polygon arcs and the pixels cut by
    // the outline.
    const float area = 120.0f * 80.0f - (4.0f - Pi) * 30.0f * 30.0f;
    EXPECT_NEAR(static_cast<float>(unique), area, area * 0.02f);
    const auto& merged = buffer.Merged();
    EXPECT_EQ(static_cast<std::size_t>(Covered(merged)), unique);
    // The box runs from y 4.7 to 84.7, so the row centres 5.5 to 84.5 are inside, which makes 80
    // rows.
    EXPECT_EQ(merged.size(), 80u) << "a convex shape is one span per row";
}

TEST(SpanFillTest, RowsAndColumnsStayWithinTheBounds) {
    SpanBuffer buffer;
    buffer.SetBounds(50, 40);
    // The long edge lies on x + y = 100, and the far corner of the bounds sums to 90, so the
    // triangle covers the whole 50 by 40 area after clipping.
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
    // Converting NaN or infinity to an int is undefined in C++, so such corners have to be dropped
    // before any row or column is worked out from them.
    buffer.AddTriangle({0, 0}, {std::numeric_limits<float>::quiet_NaN(), 5}, {5, 5});
    buffer.AddTriangle({0, 0}, {std::numeric_limits<float>::infinity(), 5}, {5, 5});
    EXPECT_TRUE(buffer.Spans().empty());
}

// The ring starts at the right-hand point and is left open: the last point does not repeat the
// first, so a user has to wrap around to close it.
std::vector<Vec2> Ellipse(Vec2 c, float rx, float ry, int n) {
    std::vector<Vec2> ring;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(n);
        ring.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
    return ring;
}

struct PolygonCase {
    const char* Name;
    std::vector<Vec2> Ring;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in
// listings and failures, in place of a dump of the struct's bytes.
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.Name; }

class MonotonePolygonTest : public ::testing::TestWithParam<PolygonCase> {};

// A fan about a point inside is what ellipses and boxes are drawn as: the polygon must cover
// exactly the pixels of its fan, one span a row.
TEST_P(MonotonePolygonTest, CoversWhatItsFanCoversOneSpanARow) {
    const std::vector<Vec2>& ring = GetParam().Ring;
    // The hub is the average of the corners. The rings listed below are convex, so it lies inside
    // and the fan's triangles do not overlap.
    Vec2 hub{0, 0};
    for (const Vec2& p : ring) hub = hub + p;
    hub = hub * (1.0f / static_cast<float>(ring.size()));
    SpanBuffer fan;
    fan.SetBounds(80, 60);
    // The modulo closes the ring with a triangle from the last corner back to the first.
    for (std::size_t i = 0; i < ring.size(); ++i) fan.AddTriangle(hub, ring[i], ring[(i + 1) % ring.size()]);
    SpanBuffer polygon;
    polygon.SetBounds(80, 60);
    polygon.AddMonotonePolygon(ring);
    EXPECT_EQ(Pixels(polygon.Spans()), Pixels(fan.Spans()));
    // Strictly rising rows prove two things at once: no row has a second span, and the spans come
    // in order.
    for (std::size_t i = 1; i < polygon.Spans().size(); ++i) {
        EXPECT_GT(polygon.Spans()[i].Y, polygon.Spans()[i - 1].Y) << "one span a row, top to bottom";
    }
    // Reversing the ring flips its winding, which swaps the left and right sides but must not
    // change the pixels.
    std::vector<Vec2> reversed(ring.rbegin(), ring.rend());
    SpanBuffer backwards;
    backwards.SetBounds(80, 60);
    backwards.AddMonotonePolygon(reversed);
    EXPECT_EQ(Pixels(backwards.Spans()), Pixels(fan.Spans())) << "either way round";
}

// FlatTopAndBottom has edges at y 5.5 and 33.5, right on row centres, so row 5 counts and row 33
// does not. PastTheBounds reaches x 110 and y 80 in an 80 by 60 buffer. StraightRunsOnTheSides has
// a corner in the middle of a straight edge.
INSTANTIATE_TEST_SUITE_P(
    Polygons, MonotonePolygonTest,
    ::testing::Values(PolygonCase{"Ellipse", Ellipse({40.3f, 30.6f}, 30.2f, 20.7f, 48)},
                      PolygonCase{"SmallCircle", Ellipse({10.5f, 10.5f}, 3.1f, 3.1f, 12)},
                      PolygonCase{"Square", {{10, 10}, {50, 10}, {50, 40}, {10, 40}}},
                      PolygonCase{"FlatTopAndBottom",
                                  {{12.2f, 5.5f}, {30.7f, 5.5f}, {44, 20}, {30.7f, 33.5f}, {12.2f, 33.5f}, {3, 20}}},
                      PolygonCase{"PastTheBounds", Ellipse({70, 50}, 40, 30, 32)},
                      PolygonCase{"StraightRunsOnTheSides", {{10, 10}, {20, 10}, {30, 10}, {30, 30}, {10, 30}}}));

struct ShadedCase {
    const char* Name;
    Vec2 A, B, C;
};

void PrintTo(const ShadedCase& c, std::ostream* os) { *os << c.Name; }

class ShadedTriangleTest : public ::testing::TestWithParam<ShadedCase> {};

// A fading edge is shaded pixel by pixel, but it must cover exactly the pixels of a solid
// triangle, or panels would show seams or double edges where the two meet.
TEST_P(ShadedTriangleTest, CoversWhatASolidTriangleCoversWithInterpolatedShades) {
    const ShadedCase& c = GetParam();
    SpanBuffer solid;
    solid.SetBounds(60, 50);
    solid.AddTriangle(c.A, c.B, c.C);
    std::vector<ShadedSpan> shaded;
    // Runs on the buffer that already holds the solid triangle, so both use the same bounds. The
    // shaded spans go to the separate list; if they were added to the buffer as well, the
    // duplicate check in Pixels would fail.
    solid.AddShadedTriangle(c.A, c.B, c.C, 0.0f, 1.0f, 0.5f, 16, shaded);
    std::vector<PixelSpan> asSpans;
    for (const ShadedSpan& s : shaded) asSpans.push_back({s.X, s.Y, s.W});
    // Pixels with a level near 0 need spans too. In Upright the centre (5.5, 5.5) has the value
    // 0.5/40 + 0.5 * 0.5/35, about 0.02, or 0.3 of a level, and still has to be listed.
    EXPECT_EQ(Pixels(asSpans), Pixels(solid.Spans()));
    // The shade at each pixel is the corners' values interpolated at its centre.
    const float det = (c.B.x - c.A.x) * (c.C.y - c.A.y) - (c.C.x - c.A.x) * (c.B.y - c.A.y);
    for (const ShadedSpan& s : shaded) {
        for (int x = s.X; x < s.X + s.W; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(s.Y) + 0.5f};
            const float wb = ((p.x - c.A.x) * (c.C.y - c.A.y) - (c.C.x - c.A.x) * (p.y - c.A.y)) / det;
            const float wc = ((c.B.x - c.A.x) * (p.y - c.A.y) - (p.x - c.A.x) * (c.B.y - c.A.y)) / det;
            // Corner A has the value 0, so its weight drops out of the sum.
            const float value = wb * 1.0f + wc * 0.5f;
            // A span has one level for all its pixels, so each pixel is checked. Rounding to the
            // nearest of 16 steps is off by at most 0.5, and the extra 0.01 is for float error.
            EXPECT_NEAR(s.Level, value * 16.0f, 0.51f) << x << "," << s.Y;
        }
    }
}

// Sliver is two units high, so the row centres 10.5 and 11.5 are the ones it can reach.
// PastTheBounds sticks out on all four sides of the 60 by 50 area.
INSTANTIATE_TEST_SUITE_P(Triangles, ShadedTriangleTest,
                         ::testing::Values(ShadedCase{"Upright", {5, 5}, {45, 5}, {5, 40}},
                                           ShadedCase{"Slanted", {10.3f, 2.7f}, {52.1f, 20.4f}, {3.6f, 44.9f}},
                                           ShadedCase{"Sliver", {2, 10}, {58, 11.5f}, {30, 12}},
                                           ShadedCase{"PastTheBounds", {-20, -5}, {80, 10}, {10, 70}}));

TEST(SpanFillTest, ASolidCoreAndAShadedRimShareNoPixelAndLeaveNoGap) {
    // A square core and a fading frame around it, split into triangles along shared edges.
    const Vec2 in[4] = {{10.4f, 10.6f}, {40.2f, 10.6f}, {40.2f, 35.3f}, {10.4f, 35.3f}};
    const Vec2 out[4] = {{9.1f, 9.3f}, {41.5f, 9.3f}, {41.5f, 36.6f}, {9.1f, 36.6f}};
    SpanBuffer buffer;
    buffer.SetBounds(60, 50);
    buffer.AddTriangle(in[0], in[1], in[2]);
    buffer.AddTriangle(in[0], in[2], in[3]);
    std::vector<ShadedSpan> rim;
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        // Each side of the frame is a four-cornered strip cut along in[k] to out[n]. Inner corners
        // get 1 and outer ones 0, so the shade fades outwards. The strip shares in[k] to in[n]
        // with the core and its short ends with the neighbouring strips, which is where gaps or
        // double pixels would appear.
        buffer.AddShadedTriangle(in[k], out[k], out[n], 1.0f, 0.0f, 0.0f, 64, rim);
        buffer.AddShadedTriangle(in[k], out[n], in[n], 1.0f, 0.0f, 1.0f, 64, rim);
    }
    std::vector<PixelSpan> all = buffer.Spans();
    for (const ShadedSpan& s : rim) all.push_back({s.X, s.Y, s.W});
    const auto pixels = Pixels(all);  // fails on a pixel covered twice
    // Every pixel whose centre is inside the outer square, and no other.
    int inside = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            // Uses the fill's own edge rule: left and top in, right and bottom out. Column 41 has
            // its centre right on x = 41.5 and is left out, giving columns 9 to 40 and rows 9 to
            // 36, or 896 pixels.
            if (cx >= 9.1f && cx < 41.5f && cy >= 9.3f && cy < 36.6f) {
                ++inside;
                EXPECT_EQ(pixels.count({x, y}), 1u) << x << "," << y;
            }
        }
    }
    // With every inside pixel already found above, equal counts mean that nothing outside was
    // drawn.
    EXPECT_EQ(static_cast<int>(pixels.size()), inside);
}

// The spans of each list are ordered by row and then by column, and do not overlap within a list.
struct SubtractCase {
    const char* Name;
    std::vector<PixelSpan> From;
    std::vector<PixelSpan> Cover;
    std::vector<PixelSpan> Left;
};

void PrintTo(const SubtractCase& c, std::ostream* os) { *os << c.Name; }

class SubtractSpansTest : public ::testing::TestWithParam<SubtractCase> {};

TEST_P(SubtractSpansTest, LeavesExactlyThePixelsTheCoverMisses) {
    const SubtractCase& c = GetParam();
    std::vector<PixelSpan> out{{99, 99, 1}};  // replaced, not appended to
    SubtractSpans(c.From, c.Cover, out);
    // Fatal on a mismatch, since the loop indexes both lists. Comparing span by span also pins the
    // order and the splitting, which the pixel sets below cannot see.
    ASSERT_EQ(out.size(), c.Left.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].X, c.Left[i].X) << i;
        EXPECT_EQ(out[i].Y, c.Left[i].Y) << i;
        EXPECT_EQ(out[i].W, c.Left[i].W) << i;
    }
    // The same as a pixel-by-pixel difference.
    std::set<std::pair<int, int>> expected = Pixels(c.From);
    // Erasing a pixel that is not in the set does nothing, so a cover may reach past the spans it
    // cuts.
    for (const auto& p : Pixels(c.Cover)) expected.erase(p);
    EXPECT_EQ(Pixels(out), expected);
}

// In ManyHoles the span 0 to 20 loses 1-3, 5-6 and 10-13, leaving 0-1, 3-5, 6-10 and 13-20, ends
// excluded. In TwoSpansOneCover the cover 2-8 trims the end of the first span and the start of the
// second, so a cover cannot be dropped once one span has used it.
INSTANTIATE_TEST_SUITE_P(
    Spans, SubtractSpansTest,
    ::testing::Values(
        SubtractCase{"NoCover", {{0, 0, 10}, {2, 1, 5}}, {}, {{0, 0, 10}, {2, 1, 5}}},
        SubtractCase{"CoverOnOtherRows", {{0, 1, 10}}, {{0, 0, 10}, {0, 2, 10}}, {{0, 1, 10}}},
        SubtractCase{"MiddleCutOut", {{0, 0, 10}}, {{3, 0, 4}}, {{0, 0, 3}, {7, 0, 3}}},
        SubtractCase{"WhollyCovered", {{2, 0, 5}}, {{0, 0, 10}}, {}},
        SubtractCase{"CoverOverlapsBothEnds", {{0, 0, 10}}, {{-5, 0, 7}, {8, 0, 5}}, {{2, 0, 6}}},
        SubtractCase{"ManyHoles",
                     {{0, 0, 20}},
                     {{1, 0, 2}, {5, 0, 1}, {10, 0, 3}},
                     {{0, 0, 1}, {3, 0, 2}, {6, 0, 4}, {13, 0, 7}}},
        SubtractCase{"TwoSpansOneCover", {{0, 0, 4}, {6, 0, 4}}, {{2, 0, 6}}, {{0, 0, 2}, {8, 0, 2}}},
        SubtractCase{"ShadowBelowAPanel",
                     {{0, 0, 10}, {0, 1, 10}, {0, 2, 10}},
                     {{1, 0, 8}, {1, 1, 8}},
                     {{0, 0, 1}, {9, 0, 1}, {0, 1, 1}, {9, 1, 1}, {0, 2, 10}}}));

}  // namespace
}  // namespace cv
