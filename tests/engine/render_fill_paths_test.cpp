// The software renderer's quick paths must draw what the slow ones drew: vertical gradients
// as rows, the text rim as one mask, translucent fills that skip the pixels an opaque panel
// drawn later replaces, and icons as turned copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/render/gradient_quad.h"
#include "engine/render/outline_mask.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/text_painter.h"
#include "render_test_fixture.h"

namespace cv {
namespace {

using testing_support::RenderTest;

// Small scenes are drawn into pixels and held against a second source: a formula worked out in the
// test, or the same scene rebuilt so that a quick path cannot apply. The builders at the top make
// meshes and boxes, the parameterised suites feed them through a draw list to the fixture's
// renderer, and the resulting images are compared pixel by pixel. Where a path may skip work, the
// renderer's counters from the latest draw are read as well, because equal images alone cannot
// show which path ran. Those counters have to be checked before the next draw.
constexpr Color TopRed{1, 0, 0, 1};
constexpr Color BottomBlue{0, 0, 1, 1};

// An upright quad from (x0, y0) to (x1, y1), coloured by corner: left-top, right-top,
// right-bottom, left-bottom.
DrawMeshCmd Quad(float x0, float y0, float x1, float y1, Color lt, Color rt, Color rb, Color lb) {
    DrawMeshCmd mesh;
    mesh.Vertices = {{x0, y0, lt, 0, 0}, {x1, y0, rt, 1, 0}, {x1, y1, rb, 1, 1}, {x0, y1, lb, 0, 1}};
    // Both triangles share the diagonal from corner 0 to corner 2 and run the same way round, so
    // together they cover the box once.
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

DrawMeshCmd Sky(float x0, float y0, float x1, float y1) {
    return Quad(x0, y0, x1, y1, TopRed, TopRed, BottomBlue, BottomBlue);
}

// Rounds to the nearest level, halves away from zero: 0.5 gives 127.5 and so 128. Nothing is
// clamped, so the input has to lie within 0 to 1.
int Channel(float v) {
    return static_cast<int>(std::lround(v * 255.0f));
}

// What one mesh should turn into. The row and column fields keep their zeros when Rows is false,
// since the test returns before it reads them.
struct BandCase {
    const char* Name;
    DrawMeshCmd Mesh;
    bool Rows;  // drawn as bands of rows
    int FirstRow = 0;
    int EndRow = 0;  // one past the last
    int X = 0;
    int W = 0;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.Name;
}

// The corner colours alone would pass as a vertical gradient; the icon is the one difference from
// the plain Sky mesh, so it must be the reason for the refusal.
DrawMeshCmd Textured() {
    DrawMeshCmd mesh = Sky(10, 20, 110, 120);
    mesh.Icon = "wood";
    return mesh;
}

// Six indices and the same bounding box as a full quad, but the lower left half stays bare. A
// check that only counted indices or looked at the corners' extent would wrongly fill the whole
// box.
DrawMeshCmd OneTriangleTwice() {
    DrawMeshCmd mesh = Sky(10, 20, 110, 120);
    mesh.Indices = {0, 1, 2, 0, 1, 2};
    return mesh;
}

// The corners sit at the middles of the sides of the box from (10, 20) to (110, 120), so the shape
// covers just half of that box although its colours run from red to blue.
DrawMeshCmd Diamond() {
    DrawMeshCmd mesh;
    mesh.Vertices = {
        {60, 20, TopRed, 0, 0}, {110, 70, TopRed, 0, 0}, {60, 120, BottomBlue, 0, 0}, {10, 70, BottomBlue, 0, 0}};
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

class GradientBandsTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(GradientBandsTest, UprightTopToBottomShadesBecomeRowsOthersDoNot) {
    const BandCase& c = GetParam();
    std::vector<int> indices = c.Mesh.Indices;
    // The list starts with a stale band. No case begins at row 1, so the check on the first band
    // fails if the function appends to old content instead of replacing it.
    std::vector<GradientBand> bands{{1, 1, 1, 1, {}}};
    ASSERT_EQ(VerticalGradientBands(c.Mesh, indices, 200, 160, bands), c.Rows);
    if (!c.Rows) return;
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.front().Y, c.FirstRow);
    // Walks down the expected rows: each band has to start where the one before ended, and the sum
    // of the heights has to arrive at EndRow. That catches gaps and overlaps alike.
    int row = c.FirstRow;
    for (const GradientBand& band : bands) {
        EXPECT_EQ(band.Y, row) << "bands follow each other without gaps";
        EXPECT_EQ(band.X, c.X);
        EXPECT_EQ(band.W, c.W);
        row += band.H;
    }
    EXPECT_EQ(row, c.EndRow);
    // Neighbouring rows of equal colour must share a band. The clipped case needs this: its shade
    // spreads 255 levels over 300 rows, less than one level a row, so some neighbours round to the
    // same colour.
    for (std::size_t i = 1; i < bands.size(); ++i) EXPECT_NE(bands[i].Fill, bands[i - 1].Fill) << "bands merge";
}

// A pixel belongs to the box when its centre does. In HalfPixelEdges the left edge 10.4 takes in
// centre 10.5 and the right edge 110.6 takes in 110.5, giving columns 10 to 110, 101 in all. The
// top edge 20.6 leaves out centre 20.5, so the rows start at 21, and the bottom edge 119.4 leaves
// out 119.5, so they end before 119.
INSTANTIATE_TEST_SUITE_P(
    Meshes, GradientBandsTest,
    ::testing::Values(BandCase{"Sky", Sky(10, 20, 110, 120), true, 20, 120, 10, 100},
                      BandCase{"HalfPixelEdges", Sky(10.4f, 20.6f, 110.6f, 119.4f), true, 21, 119, 10, 101},
                      BandCase{"ClippedToTheTarget", Sky(-30, -50, 260, 250), true, 0, 160, 0, 200},
                      BandCase{"TrianglesListedTheOtherWay",
                               [] {
                                   DrawMeshCmd m = Sky(10, 20, 110, 120);
                                   // Splits the box along its other diagonal, from corner 1 to
                                   // corner 3, and winds both triangles the opposite way. Neither
                                   // may matter to the result.
                                   m.Indices = {3, 1, 0, 3, 2, 1};
                                   return m;
                               }(),
                               true, 20, 120, 10, 100},
                      BandCase{"LeftToRightShade", Quad(10, 20, 110, 120, TopRed, BottomBlue, BottomBlue, TopRed),
                               false},
                      BandCase{"OneCornerOff", Quad(10, 20, 110, 120, TopRed, TopRed, BottomBlue, TopRed), false},
                      BandCase{"Turned", Diamond(), false}, BandCase{"Textured", Textured(), false},
                      BandCase{"NotCoveringTheBox", OneTriangleTwice(), false}));

TEST(GradientBandsTest, EachRowTakesTheColourAtItsCentre) {
    // Five colour levels a row: half a row off would be two or three levels off.
    const DrawMeshCmd mesh = Sky(0, 0, 50, 51);
    std::vector<GradientBand> bands;
    ASSERT_TRUE(VerticalGradientBands(mesh, mesh.Indices, 50, 160, bands));
    // At five levels a row no two rows share a colour, so nothing merges and each of the 51 rows
    // keeps a band of its own.
    ASSERT_EQ(bands.size(), 51u);
    for (const GradientBand& band : bands) {
        for (int row = band.Y; row < band.Y + band.H; ++row) {
            const float t = (static_cast<float>(row) + 0.5f) / 51.0f;
            // The exact value falls on a half in each row: row 0 has t = 0.5 / 51, which is 2.5
            // levels of blue. One level of tolerance lets it round either way, yet still rejects a
            // colour taken at the row's edge, 2.5 levels off.
            EXPECT_NEAR(band.Fill.r, Channel(1.0f - t), 1) << row;
            EXPECT_NEAR(band.Fill.b, Channel(t), 1) << row;
            EXPECT_EQ(band.Fill.a, 255);
        }
    }
}

TEST_F(RenderTest, GradientsFillRowsOfOneColourInsideTheirBox) {
    DrawList list = BlackList();
    list.Commands.emplace_back(Sky(20, 10, 180, 150));
    const PixelImage image = Draw(list);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Rgba8 p = image.At(x, y);
            const bool inside = x >= 20 && x < 180 && y >= 10 && y < 150;
            if (!inside) {
                ASSERT_TRUE(IsBlack(p)) << x << "," << y;
                continue;
            }
            // The shade is measured from the box's top, not the window's. The first row, y = 10,
            // has t = 0.5 / 140, so red is 254 and blue 1.
            const float t = (static_cast<float>(y) + 0.5f - 10.0f) / 140.0f;
            ASSERT_NEAR(p.r, Channel(1.0f - t), 1) << x << "," << y;
            ASSERT_NEAR(p.b, Channel(t), 1) << x << "," << y;
            ASSERT_EQ(p.g, 0);
        }
    }
}

TEST_F(RenderTest, TranslucentGradientsBlendOverWhatIsBelow) {
    DrawList list = BlackList();
    list.ClearColor = Color{1, 1, 1, 1};
    // Half red over white keeps red full, 127.5 + 127.5, while green gets only the white's half,
    // about 128. An opaque fill would leave green at 0, so green is the channel that shows
    // blending took place.
    list.Commands.emplace_back(Quad(0, 0, Width, Height, TopRed.WithAlpha(0.5f), TopRed.WithAlpha(0.5f),
                                    BottomBlue.WithAlpha(0.5f), BottomBlue.WithAlpha(0.5f)));
    const PixelImage image = Draw(list);
    const Rgba8 top = image.At(100, 0);
    EXPECT_NEAR(top.r, 255, 2);
    EXPECT_NEAR(top.g, 128, 3) << "white shows through half";
    const Rgba8 bottom = image.At(100, Height - 1);
    EXPECT_NEAR(bottom.b, 255, 2);
    EXPECT_NEAR(bottom.g, 128, 3);
}

TEST(OutlineMaskTest, OnePixelStampsEightNeighboursRimAway) {
    const std::uint8_t dot[1] = {255};
    OutlineMask mask;
    // The arguments are the coverage bytes, their width, height and pitch, the rim, the opacity
    // and the mask to fill. A rim of 2 pads the single pixel by 2 on each side, hence 5 by 5.
    BuildOutlineMask(dot, 1, 1, 1, 2.0f, 1.0f, mask);
    ASSERT_EQ(mask.Pad, 2);
    ASSERT_EQ(mask.Width, 5);
    ASSERT_EQ(mask.Height, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The stamps land at columns and rows 0, 2 and 4. The middle one is left out because a
            // zero offset is the text itself, which is not part of the rim.
            const bool stamped = (x % 2 == 0) && (y % 2 == 0) && !(x == 2 && y == 2);
            EXPECT_EQ(mask.Coverage[static_cast<std::size_t>(y * 5 + x)], stamped ? 255 : 0) << x << "," << y;
        }
    }
}

// A scaled text keeps its rim whole window pixels wide, a fraction of a raster pixel: such a
// stamp falls between two pixels.
TEST(OutlineMaskTest, AFractionalStepSplitsEachStampBetweenPixels) {
    const std::uint8_t dot[1] = {255};
    OutlineMask mask;
    BuildOutlineMask(dot, 1, 1, 1, 1.5f, 1.0f, mask);
    // The padding is the rim rounded up, 1.5 to 2, so that the outer half of a split stamp still
    // has a pixel to land on.
    ASSERT_EQ(mask.Pad, 2);
    ASSERT_EQ(mask.Width, 5);
    auto at = [&](int x, int y) { return static_cast<int>(mask.Coverage[static_cast<std::size_t>(y * 5 + x)]); };
    // The row of the dot: the left and right stamps, each half on two pixels.
    EXPECT_NEAR(at(0, 2), 128, 1);
    EXPECT_NEAR(at(1, 2), 128, 1);
    EXPECT_EQ(at(2, 2), 0);
    EXPECT_NEAR(at(3, 2), 128, 1);
    EXPECT_NEAR(at(4, 2), 128, 1);
    // A diagonal stamp spreads over four pixels.
    EXPECT_NEAR(at(3, 3), 64, 1);
    EXPECT_NEAR(at(4, 4), 64, 1);
}

// The mask against the eight stamps blended over each other one by one, as eight draws blend.
TEST(OutlineMaskTest, CombinesLikeEightTranslucentStampsDrawnInTurn) {
    const int w = 7, h = 5, pitch = 9, rim = 1;                                 // whole pixels: the stamps land exactly
    // Rows are 9 bytes apart but only 7 wide. The two spare bytes hold 77, so reading with the
    // width in place of the pitch would bring wrong coverage into the mask.
    std::vector<std::uint8_t> glyphs(static_cast<std::size_t>(pitch * h), 77);  // padding is not read
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            glyphs[static_cast<std::size_t>(y * pitch + x)] = static_cast<std::uint8_t>((x * 53 + y * 97) % 256);
    }
    const float opacity = 0.6f;
    OutlineMask mask;
    BuildOutlineMask(glyphs.data(), w, h, pitch, static_cast<float>(rim), opacity, mask);
    ASSERT_EQ(mask.Width, w + 2 * rim);
    ASSERT_EQ(mask.Height, h + 2 * rim);
    std::vector<float> layered(static_cast<std::size_t>(mask.Width * mask.Height), 0.0f);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Adding the rim moves the glyph into the padded mask, and dx or dy times the
                    // rim then shifts the stamp. The smallest index is 0, reached by the stamp up
                    // and to the left.
                    float& dst =
                        layered[static_cast<std::size_t>((y + rim + dy * rim) * mask.Width + x + rim + dx * rim)];
                    const float a = opacity * glyphs[static_cast<std::size_t>(y * pitch + x)] / 255.0f;
                    // Ordinary over-blending: two full stamps at opacity 0.6 give 0.6 + 0.6 * 0.4
                    // = 0.84, not 1.2. The result does not depend on the order of the stamps,
                    // which is why one mask can stand for all of them.
                    dst = a + dst * (1.0f - a);
                }
            }
        }
    }
    for (std::size_t i = 0; i < layered.size(); ++i) {
        EXPECT_NEAR(mask.Coverage[i], layered[i] * 255.0f, 1.0f) << i;
    }
}

struct OutlineCase {
    const char* Name;
    float TextAlpha;
    float OutlineAlpha;
    float FontSize;
    // Colour levels. A size drawn scaled from a stepped raster lands on whole pixels once
    // instead of eight times, which moves a letter's edge by up to a pixel here and there.
    int MostApart;
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.Name;
}

class OutlineTest : public RenderTest, public ::testing::WithParamInterface<OutlineCase> {};

// The rim as it was drawn before it became one mask: the text stamped eight times around itself
// in the outline colour, then the text.
TEST_P(OutlineTest, OneMaskDrawsTheRimOfEightStamps) {
    const OutlineCase& c = GetParam();
    DrawTextCmd text;
    text.Text = "Okay";
    text.X = 12.4f;
    text.Y = 30.0f;
    text.FontSize = c.FontSize;
    text.TextColor = Color{1, 1, 0.6f, c.TextAlpha};
    text.Outline = true;
    text.OutlineColor = Color{0.3f, 0.1f, 0.05f, c.OutlineAlpha};
    DrawList outlined = BlackList();
    outlined.ClearColor = Color{0.2f, 0.5f, 0.9f, 1};
    outlined.Commands.emplace_back(text);
    const PixelImage once = Draw(outlined);

    DrawList stamped = outlined;
    stamped.Commands.clear();
    // The rim has to match the one the renderer picks, or the two images differ in shape. It is a
    // fourteenth of the raster size in whole pixels: 40 gives 2.86, so 3. The lower bound keeps a
    // rim for sizes that would round to 0.
    const float rim = std::max(1.0f, std::round(static_cast<float>(TextPainter::RasterSize(c.FontSize)) / 14.0f));
    DrawTextCmd stamp = text;
    stamp.Outline = false;
    // The rim fades along with the text: in the FadedButton case each stamp has an alpha of 0.45 *
    // 0.5 = 0.225.
    stamp.TextColor = text.OutlineColor.WithAlpha(text.OutlineColor.a * text.TextColor.a);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            stamp.X = text.X + static_cast<float>(dx) * rim;
            stamp.Y = text.Y + static_cast<float>(dy) * rim;
            stamped.Commands.emplace_back(stamp);
        }
    }
    // The text goes on last, at its own place, because the stamps overlap the inside of the
    // letters and would otherwise tint them.
    DrawTextCmd plain = text;
    plain.Outline = false;
    stamped.Commands.emplace_back(plain);
    const PixelImage eight = Draw(stamped);

    ASSERT_EQ(once.Pixels.size(), eight.Pixels.size());
    // Each of the eight blends rounds down a little, the mask's one blend once: the two stay a
    // few levels apart, a little more where the faint stamps pile up.
    int changed = 0;
    long total = 0;
    int rimPixels = 0;
    for (std::size_t i = 0; i < once.Pixels.size(); ++i) {
        const Rgba8 a = once.Pixels[i];
        const Rgba8 b = eight.Pixels[i];
        const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        ASSERT_LE(most, c.MostApart) << "pixel " << i % Width << "," << i / Width;
        // The background's blue is about 230 and the text's 153, so no mix of those two falls
        // below 150. Only the dark outline colour can pull a pixel under it.
        rimPixels += (b.b < 150) ? 1 : 0;  // darker than the blue background
        // Pixel 0 lies clear of the text and serves as the background colour. Averaging only over
        // pixels that differ from it keeps the large empty area from hiding a real difference.
        if (!(b == eight.Pixels[0])) {
            ++changed;
            total += most;
        }
    }
    EXPECT_GT(rimPixels, 100) << "the rim shows";
    ASSERT_GT(changed, 0);
    EXPECT_LT(static_cast<double>(total) / changed, 3.0) << "on average over the text";
}

// The scaled title allows 96 levels at a single pixel, so for that case the average limit of 3 is
// the tighter check.
INSTANTIATE_TEST_SUITE_P(Texts, OutlineTest,
                         ::testing::Values(OutlineCase{"Opaque", 1.0f, 1.0f, 40.0f, 10},
                                           OutlineCase{"TranslucentRim", 1.0f, 0.8f, 40.0f, 10},
                                           OutlineCase{"FadedButton", 0.5f, 0.45f, 36.0f, 10},
                                           OutlineCase{"ScaledTitleWideRim", 1.0f, 0.9f, 75.0f, 96}));

DrawMeshCmd RoundedPanel(Rect box, float radius, Color color) {
    ShapeMesh shape;
    AppendRoundedRect(shape, box, radius);
    DrawMeshCmd mesh;
    for (Vec2 p : shape.Points) mesh.Vertices.push_back({p.x, p.y, color, 0, 0});
    mesh.Indices = shape.Indices;
    return mesh;
}

// Triangles of one colour: fans about a hub, and other tilings.
struct TilingCase {
    const char* Name;
    std::vector<Vec2> Points;
    std::vector<int> Indices;
};

void PrintTo(const TilingCase& c, std::ostream* os) {
    *os << c.Name;
}

// The outline fanned from the hub (point 0).
TilingCase FanCase(const char* name, Vec2 hub, std::vector<Vec2> outline) {
    TilingCase c{name, {hub}, {}};
    const int n = static_cast<int>(outline.size());
    c.Points.insert(c.Points.end(), outline.begin(), outline.end());
    // The remainder closes the ring: with 24 corners the last triangle is 0, 24, 1. Outline
    // corners are numbered from 1 because the hub takes index 0.
    for (int i = 0; i < n; ++i) c.Indices.insert(c.Indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    return c;
}

// Even corners lie at the outer radius and odd ones at the inner, so equal radii give an ellipse,
// stretched 1.3 times sideways. The corner count should be even; with an odd one the first and
// last corners would both be outer ones.
std::vector<Vec2> Flower(Vec2 centre, int corners, float outer, float inner) {
    std::vector<Vec2> ring;
    for (int i = 0; i < corners; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(corners);
        const float r = i % 2 == 0 ? outer : inner;
        ring.push_back({centre.x + std::cos(a) * r * 1.3f, centre.y + std::sin(a) * r});
    }
    return ring;
}

// Two equal triangles side by side, each split into three about its middle.
TilingCase TwoShapes() {
    TilingCase c{"TwoShapesInOneMesh", {}, {}};
    for (float dx : {0.0f, 100.0f}) {
        // Indices count from the start of the whole mesh, so the second shape's begin at 4. The
        // two shapes share no point, and the mesh therefore has two hubs and two separate
        // outlines.
        const int base = static_cast<int>(c.Points.size());
        c.Points.insert(c.Points.end(),
                        {{dx + 40.0f, 30.0f}, {dx + 20.2f, 20.3f}, {dx + 80.6f, 30.1f}, {dx + 25.4f, 60.7f}});
        c.Indices.insert(c.Indices.end(),
                         {base, base + 1, base + 2, base, base + 2, base + 3, base, base + 3, base + 1});
    }
    return c;
}

class TilingTest : public RenderTest, public ::testing::WithParamInterface<TilingCase> {};

// Meshes that tile an outline may be filled as the outline's polygon; what they cover must not
// change, whatever the outline.
TEST_P(TilingTest, AWholeMeshCoversWhatItsTrianglesCoverOneByOne) {
    const TilingCase& c = GetParam();
    // The colour is opaque, so a pixel hit by two neighbouring triangles looks the same as one hit
    // once. The comparison is then about coverage alone.
    const Color color{1, 0.5f, 0.25f, 1};
    DrawMeshCmd mesh;
    for (const Vec2& p : c.Points) mesh.Vertices.push_back({p.x, p.y, color, 0, 0});
    mesh.Indices = c.Indices;
    DrawList whole = BlackList();
    whole.Commands.emplace_back(mesh);
    const PixelImage drawn = Draw(whole);
    DrawList pieces = BlackList();
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        DrawMeshCmd one;
        // Each piece keeps the full vertex list, so the original indices stay valid and the
        // corners are exactly those of the whole mesh.
        one.Vertices = mesh.Vertices;
        one.Indices = {mesh.Indices[i], mesh.Indices[i + 1], mesh.Indices[i + 2]};
        pieces.Commands.emplace_back(one);
    }
    const PixelImage reference = Draw(pieces);
    ASSERT_EQ(drawn.Pixels.size(), reference.Pixels.size());
    int lit = 0;
    for (std::size_t i = 0; i < drawn.Pixels.size(); ++i) {
        ASSERT_EQ(drawn.Pixels[i], reference.Pixels[i]) << "pixel " << i % Width << "," << i / Width;
        lit += IsBlack(drawn.Pixels[i]) ? 0 : 1;
    }
    // Guards against two images that agree only because nothing was drawn.
    EXPECT_GT(lit, 1000);
}

// The cases go from convex to hard. In Dented the line between two outer corners passes at 60 *
// cos(15°), about 58 before the stretch, so inner corners at 52 lie inside it and the outline is
// no longer convex. Star does the same far more deeply.
INSTANTIATE_TEST_SUITE_P(
    Meshes, TilingTest,
    ::testing::Values(FanCase("Ellipse", {100.3f, 80.6f}, Flower({100.3f, 80.6f}, 24, 60.0f, 60.0f)),
                      FanCase("Dented", {100.3f, 80.6f}, Flower({100.3f, 80.6f}, 24, 60.0f, 52.0f)),
                      FanCase("Star", {100.3f, 80.6f}, Flower({100.3f, 80.6f}, 24, 60.0f, 25.0f)),
                      // Not convex, but every row crosses it once.
                      FanCase("NotchedBox", {60.5f, 70.5f},
                              {{20.2f, 20.7f},
                               {120.4f, 20.7f},
                               {120.4f, 55.1f},
                               {95.3f, 70.2f},
                               {120.4f, 90.6f},
                               {120.4f, 130.3f},
                               {20.2f, 130.3f}}),
                      // A row crosses it twice.
                      FanCase("Hook", {60.5f, 90.5f},
                              {{20.2f, 20.7f},
                               {150.4f, 20.7f},
                               {150.4f, 60.1f},
                               {90.3f, 80.2f},
                               {150.4f, 70.6f},
                               {150.4f, 130.3f},
                               {20.2f, 130.3f}}),
                      TwoShapes()));

// A panel whose edge fades out over a pixel: a solid core and a frame of triangles from the
// core's corners (at the panel's opacity) out to clear corners.
DrawMeshCmd FadingPanel(float opacity) {
    // Both arrays list their corners in the same order, so inner corner k belongs to outer corner
    // k, 1.3 pixels further out on each axis.
    const Vec2 in[4] = {{30.4f, 20.6f}, {150.2f, 20.6f}, {150.2f, 120.3f}, {30.4f, 120.3f}};
    const Vec2 out[4] = {{29.1f, 19.3f}, {151.5f, 19.3f}, {151.5f, 121.6f}, {29.1f, 121.6f}};
    DrawMeshCmd mesh;
    for (const Vec2& p : in) mesh.Vertices.push_back({p.x, p.y, Color{1, 1, 1, opacity}, 0, 0});
    for (const Vec2& p : out) mesh.Vertices.push_back({p.x, p.y, Color{1, 1, 1, 0}, 0, 0});
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        // One side of the frame as two triangles; inner corners are 0 to 3, outer ones 4 to 7. The
        // last side wraps round to the first corner: k = 3 gives 3, 7, 4 and 3, 4, 0.
        mesh.Indices.insert(mesh.Indices.end(), {k, 4 + k, 4 + n, k, 4 + n, n});
    }
    return mesh;
}

class FadingEdgeTest : public RenderTest, public ::testing::WithParamInterface<float> {};

TEST_P(FadingEdgeTest, CoreIsEvenAndTheEdgeFadesWithoutASeam) {
    const float opacity = GetParam();
    const int core = Channel(opacity);
    DrawList list = BlackList();
    list.Commands.emplace_back(FadingPanel(opacity));
    const PixelImage image = Draw(list);
    int edge = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int v = image.At(x, y).r;
            const float cx = x + 0.5f, cy = y + 0.5f;
            // Pixel centres decide, with the left and top edges included and the right and bottom
            // ones not, so a centre on a shared edge belongs to one side only.
            const bool inCore = cx >= 30.4f && cx < 150.2f && cy >= 20.6f && cy < 120.3f;
            const bool inPanel = cx >= 29.1f && cx < 151.5f && cy >= 19.3f && cy < 121.6f;
            if (inCore) {
                ASSERT_NEAR(v, core, 1) << "a gap or a doubled pixel at " << x << "," << y;
            } else if (inPanel) {
                ASSERT_LE(v, core + 1) << x << "," << y;
                edge += v > 0 ? 1 : 0;
            } else {
                ASSERT_EQ(v, 0) << x << "," << y;
            }
        }
    }
    // By the same centre rule the panel covers 122 by 103 pixels and the core 120 by 99, which
    // leaves 686 edge pixels. The faintest may round to 0, so the limit is well below that.
    EXPECT_GT(edge, 300) << "the edge is shaded, not cut off";
}

// Half opacity is what exposes a doubled pixel: blended twice it reaches 0.75, or 191 instead of
// 128. At full opacity a second blend changes nothing, and only gaps would show.
INSTANTIATE_TEST_SUITE_P(Opacities, FadingEdgeTest, ::testing::Values(1.0f, 0.5f));

// A soft shadow under a panel: the panel is drawn over most of it.
struct ShadowCase {
    const char* Name;
    Color Panel;
    bool ClipBetween;  // a clip change between the shadow and the panel
    bool Skips;        // whether shadow pixels are left out
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.Name;
}

class ShadowSkipTest : public RenderTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowSkipTest, LeavesOutOnlyPixelsAnOpaquePanelReplaces) {
    const ShadowCase& c = GetParam();
    const Color shadow{0.25f, 0.15f, 0.08f, 0.22f};
    // Builds the same picture with or without the clip change, so the fenced version gives the
    // expected pixels for the other.
    auto build = [&](bool fence) {
        DrawList list = BlackList();
        list.ClearColor = Color{0.9f, 0.8f, 0.6f, 1};
        list.Commands.emplace_back(RoundedPanel({16.3f, 24.7f, 150, 100}, 20, shadow));
        if (fence) {
            // A clip the size of the window changes no pixel, but ends the look-ahead.
            DrawPushClipCmd all;
            all.W = Width;
            all.H = Height;
            list.Commands.emplace_back(all);
            list.Commands.emplace_back(DrawPopClipCmd{});
        }
        DrawRectCmd between;  // drawn between the two; the panel covers part of it too
        between.X = 60;
        between.Y = 10;
        between.W = 20;
        between.H = 140;
        between.Fill = Color{0, 0.6f, 0, 0.5f};
        list.Commands.emplace_back(between);
        list.Commands.emplace_back(RoundedPanel({12.0f, 14.2f, 150, 100}, 20, c.Panel));
        return list;
    };
    const PixelImage reference = Draw(build(true));
    // Confirms that the reference really was drawn without skipping; otherwise the image would be
    // compared with the output of the same quick path.
    EXPECT_EQ(renderer->LastStats().CoveredPixelsSkipped, 0u);
    const PixelImage image = Draw(build(c.ClipBetween));
    if (c.Skips) {
        // Shadow and panel overlap in about 145 by 89 pixels, some 13000 before the rounded
        // corners are taken off, so 8000 is a cautious lower limit.
        EXPECT_GT(renderer->LastStats().CoveredPixelsSkipped, 100u * 80u);
    } else {
        EXPECT_EQ(renderer->LastStats().CoveredPixelsSkipped, 0u);
    }
    ASSERT_EQ(image.Pixels.size(), reference.Pixels.size());
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
        ASSERT_EQ(image.Pixels[i], reference.Pixels[i]) << "pixel " << i % Width << "," << i / Width;
    }
    // The shadow still shows where the panel does not cover it.
    EXPECT_NE(image.At(100, 122), (Rgba8{230, 204, 153, 255}));
}

INSTANTIATE_TEST_SUITE_P(Panels, ShadowSkipTest,
                         ::testing::Values(ShadowCase{"OpaquePanel", Color{1, 0.97f, 0.9f, 1}, false, true},
                                           ShadowCase{"TranslucentPanel", Color{1, 0.97f, 0.9f, 0.9f}, false, false},
                                           ShadowCase{"ClipInBetween", Color{1, 0.97f, 0.9f, 1}, true, false}));

// A backdrop that fills the window hides everything drawn before it, which is then not drawn.
struct BackdropCase {
    const char* Name;
    DrawCommand Backdrop;
    bool InClip;
    bool Hides;
};

void PrintTo(const BackdropCase& c, std::ostream* os) {
    *os << c.Name;
}

DrawRectCmd Box(float x, float y, float w, float h, Color fill, float rotation = 0.0f) {
    DrawRectCmd rect;
    rect.X = x;
    rect.Y = y;
    rect.W = w;
    rect.H = h;
    rect.Fill = fill;
    rect.Rotation = rotation;
    return rect;
}

class BackdropTest : public RenderTest, public ::testing::WithParamInterface<BackdropCase> {};

constexpr float W = 200;  // the test window's size
constexpr float H = 160;

TEST_P(BackdropTest, HidesWhatIsBelowOnlyWhenItCoversEveryPixel) {
    const BackdropCase& c = GetParam();
    // The cases are written with W and H as fixed numbers. If the fixture's window had another
    // size, a backdrop meant to fill it, or to miss by half a pixel, would no longer do so.
    ASSERT_EQ(static_cast<float>(Width), W);
    ASSERT_EQ(static_cast<float>(Height), H);
    auto build = [&](bool fenced) {
        DrawList list = BlackList();
        list.ClearColor = Color{1, 0, 0, 1};
        if (fenced) {
            // Inside a clip the size of the window nothing counts as a backdrop: all is drawn.
            DrawPushClipCmd all;
            all.W = W;
            all.H = H;
            // This clip is not popped, so it still holds when the backdrop comes. Closing it here
            // would put the backdrop outside it and let it count.
            list.Commands.emplace_back(all);
        }
        // The only command ahead of the backdrop when no clip is added, which is why a hiding
        // backdrop is expected to skip exactly one.
        list.Commands.emplace_back(Box(0, 0, 40, 40, Color{0, 0, 1, 1}));  // a blue corner below
        if (c.InClip) {
            DrawPushClipCmd clip;
            // The backdrop reaches only the columns from 50 on, so the blue corner, 40 wide, has
            // to stay visible.
            clip.X = 50;
            clip.W = 150;
            clip.H = H;
            list.Commands.emplace_back(clip);
        }
        list.Commands.push_back(c.Backdrop);
        if (c.InClip) list.Commands.emplace_back(DrawPopClipCmd{});
        list.Commands.emplace_back(Box(150, 100, 20, 20, Color{1, 1, 1, 1}));  // drawn on top
        return list;
    };
    const PixelImage reference = Draw(build(true));
    EXPECT_EQ(renderer->LastStats().HiddenCommandsSkipped, 0u);
    const DrawList list = build(false);
    const PixelImage image = Draw(list);
    EXPECT_EQ(renderer->LastStats().HiddenCommandsSkipped, c.Hides ? 1u : 0u);
    // The command count covers the whole list, including a command that was skipped as hidden.
    EXPECT_EQ(renderer->LastStats().Commands, list.Commands.size());
    ASSERT_EQ(image.Pixels.size(), reference.Pixels.size());
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
        ASSERT_EQ(image.Pixels[i], reference.Pixels[i]) << "pixel " << i % Width << "," << i / Width;
    }
    EXPECT_EQ(image.At(160, 110), (Rgba8{255, 255, 255, 255})) << "what comes after shows";
}

// PixelShort ends at 159.5 in a window 160 high, so the last row is not fully covered. Turned is
// far larger than the window, yet a rotated box is expected not to count. TranslucentCorner shows
// that one corner with alpha below 1 rules out the whole quad.
INSTANTIATE_TEST_SUITE_P(
    Backdrops, BackdropTest,
    ::testing::Values(BackdropCase{"WindowSized", Box(0, 0, W, H, Color{0, 1, 0, 1}), false, true},
                      BackdropCase{"Larger", Box(-50, -80, 400, 500, Color{0, 1, 0, 1}), false, true},
                      BackdropCase{"OpaqueQuad",
                                   Quad(-1, -1, W + 1, H + 1, Color{0, 1, 0, 1}, Color{0, 1, 0, 1}, Color{0, 1, 0, 1},
                                        Color{0, 1, 0, 1}),
                                   false, true},
                      BackdropCase{"PixelShort", Box(0, 0, W, H - 0.5f, Color{0, 1, 0, 1}), false, false},
                      BackdropCase{"Translucent", Box(0, 0, W, H, Color{0, 1, 0, 0.5f}), false, false},
                      BackdropCase{"Turned", Box(-300, -300, 800, 800, Color{0, 1, 0, 1}, 10.0f), false, false},
                      BackdropCase{"InsideAClip", Box(0, 0, W, H, Color{0, 1, 0, 1}), true, false},
                      BackdropCase{"TranslucentCorner",
                                   Quad(0, 0, W, H, Color{0, 1, 0, 0.5f}, Color{0, 1, 0, 1}, Color{0, 1, 0, 1},
                                        Color{0, 1, 0, 1}),
                                   false, false}));

TEST_F(RenderTest, TurnedIconsTurnClockwiseAboutTheirBox) {
    constexpr Rgba8 Red{255, 0, 0, 255};
    constexpr Rgba8 Blue{0, 0, 255, 255};
    // Red fills the left half of the picture and blue the right, so the two colours tell which way
    // the icon was turned.
    icons.Set("halves", {"", WriteImage("halves.png", 8, 8, Red, Blue)});
    DrawList list = BlackList();
    DrawIconCmd icon;
    icon.Icon = "halves";
    icon.X = 40;
    icon.Y = 20;
    icon.W = 100;
    icon.H = 100;
    icon.Rotation = 90;  // the left (red) half turns to the top
    list.Commands.emplace_back(icon);
    const PixelImage image = Draw(list);
    // The box is centred on (90, 70), and the two samples lie 35 pixels above and below that.
    // Turning the other way would swap their colours.
    EXPECT_EQ(image.At(90, 35), Red);
    EXPECT_EQ(image.At(90, 105), Blue);
    // A quarter turn of a square fills the same box, columns 40 to 139, so points 10 pixels beyond
    // either side must stay black.
    EXPECT_TRUE(IsBlack(image.At(30, 70)));
    EXPECT_TRUE(IsBlack(image.At(150, 70)));
}

}  // namespace
}  // namespace cv
