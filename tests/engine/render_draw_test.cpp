// The renderer on a headless software window: each kind of draw command lands the expected
// pixels.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/draw/draw_list.h"
#include "engine/render/screenshot.h"
#include "engine/render/shape_mesh.h"
#include "render_test_fixture.h"

namespace cv {
namespace {

using testing_support::RenderTest;

constexpr Rgba8 Red{255, 0, 0, 255};
constexpr Rgba8 Blue{0, 0, 255, 255};

// X and Y are the top left corner in pixels with y down, and the rotation is in degrees about the
// centre of the box.
DrawRectCmd RectCmd(float x, float y, float w, float h, Color fill, float rotation = 0.0f) {
    DrawRectCmd cmd;
    cmd.X = x;
    cmd.Y = y;
    cmd.W = w;
    cmd.H = h;
    cmd.Fill = fill;
    cmd.Rotation = rotation;
    return cmd;
}

// Tint, flip and the UV range keep their defaults, and the tests that need them set them on the
// returned command.
DrawIconCmd IconCmd(const std::string& icon, float x, float y, float w, float h) {
    DrawIconCmd cmd;
    cmd.Icon = icon;
    cmd.X = x;
    cmd.Y = y;
    cmd.W = w;
    cmd.H = h;
    return cmd;
}

struct PixelProbe {
    int X, Y;
    bool Filled;  // red expected, else the black background
};

struct RectCase {
    const char* Name;
    DrawRectCmd Cmd;
    std::vector<PixelProbe> Probes;
};

// Short names for the cases in test listings.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.Name; }

// RenderTest is already a gtest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class RenderRectTest : public RenderTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RenderRectTest, FillsExactlyItsBox) {
    DrawList list = BlackList();
    list.Commands.emplace_back(GetParam().Cmd);
    const PixelImage image = Draw(list);
    ASSERT_EQ(image.Width, Width);
    // The size is checked first and stops the test, so the probes below read inside the image.
    ASSERT_EQ(image.Height, Height);
    for (const PixelProbe& p : GetParam().Probes) {
        const Rgba8 got = image.At(p.X, p.Y);
        if (p.Filled) {
            EXPECT_EQ(got, Red) << "at " << p.X << "," << p.Y;
        } else {
            EXPECT_TRUE(IsBlack(got)) << "at " << p.X << "," << p.Y;
        }
    }
}

// The plain box covers x 20 to 69 and y 30 to 69, since 20 + 50 = 70 is the first column outside.
// In the rotated case the corners of the turned square lie 30 * sqrt(2), about 42, from the
// centre. So (60, 23), 37 above it, is filled although the unturned box starts at y 30, and (32,
// 32) is empty.
INSTANTIATE_TEST_SUITE_P(
    Rects, RenderRectTest,
    ::testing::Values(
        RectCase{"Plain", RectCmd(20, 30, 50, 40, Color{1, 0, 0, 1}),
                 {{20, 30, true}, {69, 69, true}, {45, 50, true}, {19, 50, false}, {70, 50, false},
                  {45, 29, false}, {45, 70, false}}},
        // Turned 45 degrees about its centre (60, 60): the centre stays, the box corners are
        // left, and points straight out from the centre beyond the box are reached.
        RectCase{"Rotated", RectCmd(30, 30, 60, 60, Color{1, 0, 0, 1}, 45.0f),
                 {{60, 60, true}, {32, 32, false}, {87, 87, false}, {60, 23, true}, {97, 60, true}}},
        RectCase{"Invisible", RectCmd(20, 30, 50, 40, Color{1, 0, 0, 0}), {{45, 50, false}}},
        RectCase{"Empty", RectCmd(20, 30, 0, 40, Color{1, 0, 0, 1}), {{20, 50, false}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RenderTest, TranslucentFillsBlendOverWhatIsBelow) {
    DrawList list = BlackList();
    // Half-transparent white over black gives 0.5 * 255 = 127.5 in each channel, and the tolerance
    // of 2 allows for rounding.
    list.Commands.emplace_back(RectCmd(0, 0, 100, 100, Color{1, 1, 1, 0.5f}));
    const Rgba8 p = Draw(list).At(50, 50);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_NEAR(p.g, 128, 2);
    EXPECT_NEAR(p.b, 128, 2);
}

TEST_F(RenderTest, ClearColourFillsTheFrame) {
    DrawList list = BlackList();
    list.ClearColor = Color::Rgb(0x336699);
    const PixelImage image = Draw(list);
    EXPECT_EQ(image.At(0, 0), (Rgba8{0x33, 0x66, 0x99, 255}));
    // The opposite corner shows that the clear reaches the last row and column.
    EXPECT_EQ(image.At(Width - 1, Height - 1), (Rgba8{0x33, 0x66, 0x99, 255}));
}

TEST_F(RenderTest, EmojiIconsDrawInColour) {
    // An icon entry holds an emoji first and an image file second. Here the file is left empty, so
    // the emoji is drawn.
    icons.Set("gem", {"💎", ""});
    DrawList list = BlackList();
    list.Commands.emplace_back(IconCmd("gem", 20, 20, 100, 100));
    const PixelImage image = Draw(list);
    const int drawn = Count(image, 20, 20, 120, 120, [](Rgba8 p) { return !IsBlack(p); });
    const int blue = Count(image, 20, 20, 120, 120, [](Rgba8 p) { return p.b > p.r + 60; });
    // At least a third of the 100 by 100 box must be covered, which leaves room for the shape of
    // the gem and its margins.
    EXPECT_GT(drawn, 100 * 100 / 3);
    EXPECT_GT(blue, 1000) << "the gem is blue: the emoji kept its own colours";
    // The box ends at x 120, so everything to the right of it must still be black.
    EXPECT_EQ(Count(image, 121, 0, Width, Height, [](Rgba8 p) { return !IsBlack(p); }), 0);
    EXPECT_EQ(renderer->LastStats().Placeholders, 0u);
}

TEST_F(RenderTest, IconsAreFoundByTheirAssetPathToo) {
    icons.Set("gem", {"💎", ""});
    DrawList list = BlackList();
    list.Commands.emplace_back(IconCmd("2d/Icons/gem", 0, 0, 80, 80));
    Draw(list);
    // A path that was not matched to the "gem" entry would be drawn as a placeholder and counted
    // here.
    EXPECT_EQ(renderer->LastStats().Placeholders, 0u);
    EXPECT_EQ(renderer->LastStats().Icons, 1u);
}

TEST_F(RenderTest, ImageIconsAreTintedAndCutByTheirUvRange) {
    // The picture is red on the left and blue on the right, so a colour at a given x tells which
    // part of the picture was drawn there. The four icons below do not overlap.
    icons.Set("halves", {"", WriteImage("halves.png", 8, 8, Red, Blue)});
    DrawList list = BlackList();
    DrawIconCmd full = IconCmd("halves", 0, 0, 100, 40);
    list.Commands.emplace_back(full);
    DrawIconCmd half = IconCmd("halves", 0, 60, 100, 40);
    half.U1 = 0.5f;  // a horizontal fill at one half: only the left (red) half, in the left half of the box
    list.Commands.emplace_back(half);
    DrawIconCmd flipped = IconCmd("halves", 0, 110, 100, 40);
    // The flip swaps the halves within the same box: blue is now at x 10 and red at x 90.
    flipped.FlipX = true;
    flipped.Tint = Color{1, 1, 1, 1};
    list.Commands.emplace_back(flipped);
    DrawIconCmd tinted = IconCmd("halves", 120, 0, 60, 40);
    // The tint multiplies each channel. Red (1, 0, 0) times (0, 1, 1) is black, while blue (0, 0,
    // 1) stays as it is.
    tinted.Tint = Color{0, 1, 1, 1};  // takes the red out: the red half turns black
    list.Commands.emplace_back(tinted);
    const PixelImage image = Draw(list);
    EXPECT_EQ(image.At(10, 20), Red);
    EXPECT_EQ(image.At(90, 20), Blue);
    EXPECT_EQ(image.At(10, 80), Red);
    EXPECT_EQ(image.At(40, 80), Red);
    // The half icon stops at 0.5 * 100 = 50 and is not stretched over its box, or x 60 and x 90
    // would be red.
    EXPECT_TRUE(IsBlack(image.At(60, 80)));
    EXPECT_TRUE(IsBlack(image.At(90, 80)));
    EXPECT_EQ(image.At(10, 130), Blue);
    EXPECT_EQ(image.At(90, 130), Red);
    EXPECT_TRUE(IsBlack(image.At(125, 20)));
    EXPECT_EQ(image.At(175, 20), Blue);
}

TEST_F(RenderTest, MissingIconsDrawAPlaceholderAndWarnOnce) {
    DrawList list = BlackList();
    list.Commands.emplace_back(IconCmd("no_such_icon", 20, 20, 100, 100));
    Draw(list);
    // The second frame is there to show that the warning is not repeated. The statistics cover one
    // frame only, so the placeholder count is 1 and not 2.
    const PixelImage image = Draw(list);
    EXPECT_EQ(renderer->LastStats().Placeholders, 1u);
    // A grey square with a white "?" in the middle.
    const Rgba8 edge = image.At(30, 70);
    EXPECT_GT(edge.r, 120);
    // Nearly equal channels mean grey, whatever its exact shade.
    EXPECT_NEAR(edge.r, edge.g, 6);
    EXPECT_NEAR(edge.g, edge.b, 8);
    EXPECT_GT(Count(image, 40, 40, 100, 100, [](Rgba8 p) { return p.r > 240 && p.g > 240 && p.b > 240; }), 30);
    EXPECT_TRUE(IsBlack(image.At(21, 21))) << "the square's corners are rounded";
    int warnings = 0;
    for (const LogLine& line : Log::History()) {
        warnings += line.Text.find("no_such_icon") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderTest, UnreadableImageFilesDrawThePlaceholderAndWarnOnce) {
    // Unlike an unknown name, this icon has an entry, but its file does not exist. The warning is
    // therefore looked for by the file name.
    icons.Set("broken", {"", "images/not_there.png"});
    DrawList list = BlackList();
    list.Commands.emplace_back(IconCmd("broken", 0, 0, 50, 50));
    Draw(list);
    Draw(list);
    EXPECT_EQ(renderer->LastStats().Placeholders, 1u);
    int warnings = 0;
    for (const LogLine& line : Log::History()) warnings += line.Text.find("not_there.png") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderTest, TextDrawsInsideItsBoxInItsColour) {
    DrawList list = BlackList();
    DrawTextCmd text;
    text.Text = "Hello";
    text.X = 10;
    text.Y = 20;
    text.W = 120;
    text.H = 40;
    text.FontSize = 32;
    text.TextColor = Color{1, 0, 0, 1};
    list.Commands.emplace_back(text);
    const PixelImage image = Draw(list);
    // The same shaper measures the text at the same size, so the expected box follows the font and
    // no widths are fixed here.
    const Vec2 size = renderer->Shaper().Measure("Hello", 32, false);
    ASSERT_GT(size.x, 40.0f);
    // The measured size is rounded up and given 2 pixels of slack.
    const int x1 = 10 + static_cast<int>(std::ceil(size.x)) + 2;
    const int y1 = 20 + static_cast<int>(std::ceil(size.y)) + 2;
    const int lit = Count(image, 10, 20, x1, y1, [](Rgba8 p) { return !IsBlack(p); });
    EXPECT_GT(lit, 150);
    // The whole frame has exactly as many lit pixels as the measured box, so none can lie outside
    // it.
    EXPECT_EQ(Count(image, 0, 0, Width, Height, [](Rgba8 p) { return !IsBlack(p); }), lit)
        << "nothing outside the measured box";
    EXPECT_GT(Count(image, 10, 20, x1, y1, [](Rgba8 p) { return p.r > 200 && p.g < 40 && p.b < 40; }), 40);
    // Red text over black never has more green than red, even at its soft edges.
    EXPECT_EQ(Count(image, 0, 0, Width, Height, [](Rgba8 p) { return p.g > p.r; }), 0) << "no other colour";
}

TEST_F(RenderTest, OutlinedTextHasADarkRimAroundLightLetters) {
    DrawList list = BlackList();
    // The background is blue so that black pixels can only come from the outline. White letters
    // are told apart from it by their red channel.
    list.ClearColor = Color{0, 0, 1, 1};
    DrawTextCmd text;
    text.Text = "Ok";
    text.X = 10;
    text.Y = 10;
    text.FontSize = 48;
    text.TextColor = Color{1, 1, 1, 1};
    text.Outline = true;
    text.OutlineColor = Color{0, 0, 0, 1};
    list.Commands.emplace_back(text);
    const PixelImage image = Draw(list);
    EXPECT_GT(Count(image, 0, 0, Width, Height, [](Rgba8 p) { return p.r > 240 && p.b > 240; }), 50);
    EXPECT_GT(Count(image, 0, 0, Width, Height, [](Rgba8 p) { return IsBlack(p); }), 50);
}

TEST_F(RenderTest, ClipRectanglesLimitDrawingAndPopRestores) {
    DrawList list = BlackList();
    DrawPushClipCmd clip;
    clip.X = 0;
    clip.Y = 0;
    clip.W = 100;
    clip.H = 80;
    list.Commands.emplace_back(clip);
    list.Commands.emplace_back(RectCmd(0, 0, Width, Height, Color{1, 0, 0, 1}));
    // A pop without values leaves no clip at all, so the next rectangle can draw at x 150, outside
    // the first clip.
    list.Commands.emplace_back(DrawPopClipCmd{});
    list.Commands.emplace_back(RectCmd(150, 100, 20, 20, Color{0, 0, 1, 1}));
    DrawPushClipCmd empty;
    empty.X = 10;
    empty.Y = 120;
    list.Commands.emplace_back(empty);  // nothing shows through an empty clip
    list.Commands.emplace_back(RectCmd(0, 110, 60, 40, Color{1, 0, 0, 1}));
    // The pop command itself carries the clip to go back to. This one, 50 pixels wide, was never
    // pushed, yet it limits the next rectangle: blue at x 25, black at x 100.
    DrawPopClipCmd restore;
    restore.HasClip = true;
    restore.X = 0;
    restore.Y = 0;
    restore.W = 50;
    restore.H = Height;
    list.Commands.emplace_back(restore);
    list.Commands.emplace_back(RectCmd(0, 150, Width, 10, Color{0, 0, 1, 1}));
    const PixelImage image = Draw(list);
    // The probes follow the commands in order: inside the first clip, to its right, below it,
    // after the plain pop, under the empty clip, and on both sides of the restored one.
    EXPECT_EQ(image.At(50, 40), Red);
    EXPECT_TRUE(IsBlack(image.At(150, 40)));
    EXPECT_TRUE(IsBlack(image.At(50, 90)));
    EXPECT_EQ(image.At(160, 110), Blue);
    EXPECT_TRUE(IsBlack(image.At(20, 130)));
    EXPECT_EQ(image.At(25, 155), Blue);
    EXPECT_TRUE(IsBlack(image.At(100, 155)));
}

TEST_F(RenderTest, MeshesDrawTheirTrianglesAndSkipBadIndices) {
    DrawList list = BlackList();
    DrawMeshCmd mesh;
    const Color green{0, 1, 0, 1};
    mesh.Vertices = {{0, 0, green, 0, 0}, {200, 0, green, 1, 0}, {0, 160, green, 0, 1}};
    // There are only vertices 0 to 2, so the second triangle with index 99 and the third with -1
    // are left out whole. The first is still drawn and the mesh is counted.
    mesh.Indices = {0, 1, 2, 0, 1, 99, -1, 0, 1};
    list.Commands.emplace_back(mesh);
    const PixelImage image = Draw(list);
    EXPECT_EQ(image.At(20, 20), (Rgba8{0, 255, 0, 255}));
    // The long side runs from (200, 0) to (0, 160). For this point 190 / 200 + 150 / 160 is about
    // 1.9, and more than 1 is outside.
    EXPECT_TRUE(IsBlack(image.At(190, 150)));
    EXPECT_EQ(renderer->LastStats().Meshes, 1u);
}

TEST_F(RenderTest, TranslucentFansBlendEachPixelOnce) {
    DrawList list = BlackList();
    DrawMeshCmd mesh;
    ShapeMesh shape;
    // The fractional position puts the edges between pixel centres, where neighbouring triangles
    // could cover a pixel twice or miss it.
    AppendRoundedRect(shape, {10.3f, 10.6f, 150.0f, 120.0f}, 40.0f);
    for (Vec2 p : shape.Points) mesh.Vertices.push_back({p.x, p.y, Color{1, 1, 1, 0.5f}, 0, 0});
    mesh.Indices = shape.Indices;
    list.Commands.emplace_back(mesh);
    const PixelImage image = Draw(list);
    // Inside, every pixel is the same half grey: a seam between triangles would be lighter.
    int inside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Rgba8 p = image.At(x, y);
            if (IsBlack(p)) continue;
            ++inside;
            // One blend gives 127.5. A pixel drawn by two triangles would get 0.5 + 0.25 = 0.75 of
            // white, about 191. The first wrong pixel ends the test.
            ASSERT_NEAR(p.r, 128, 2) << "at " << x << "," << y;
        }
    }
    // The expected area is the box less what the round corners cut off: four squares of 40 by 40
    // minus a full circle of radius 40. That is 18000 - 1373, about 16627 pixels, and a missing
    // triangle or a gap would show in the count.
    EXPECT_NEAR(inside, 150.0 * 120.0 - (4.0 - Pi) * 40.0 * 40.0, 300.0);
}

TEST_F(RenderTest, MeshesWithVertexColoursAreShaded) {
    DrawList list = BlackList();
    DrawMeshCmd mesh;
    mesh.Vertices = {{0, 0, Color{1, 0, 0, 1}, 0, 0}, {200, 0, Color{0, 0, 1, 1}, 0, 0},
                     {200, 160, Color{0, 0, 1, 1}, 0, 0}, {0, 160, Color{1, 0, 0, 1}, 0, 0}};
    // Both triangles share the diagonal from vertex 0 to vertex 2. The colour depends only on x,
    // so the shading runs across it without a step.
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    list.Commands.emplace_back(mesh);
    const PixelImage image = Draw(list);
    // At x 5 of 200 only 2.5 percent of the way to blue is done, so red is still about 249. In the
    // middle both channels are near 127.
    EXPECT_GT(image.At(5, 80).r, 230);
    EXPECT_GT(image.At(195, 80).b, 230);
    const Rgba8 middle = image.At(100, 80);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_NEAR(middle.b, 128, 12);
}

TEST_F(RenderTest, TexturedMeshesSampleTheirIcon) {
    icons.Set("halves", {"", WriteImage("halves.png", 8, 8, Red, Blue)});
    DrawList list = BlackList();
    DrawMeshCmd mesh;
    mesh.Icon = "halves";
    const Color white{1, 1, 1, 1};
    // The last two values of a vertex are its place in the picture, from 0 to 1. White vertices
    // leave the picture's colours unchanged.
    mesh.Vertices = {{0, 0, white, 0, 0}, {100, 0, white, 1, 0}, {100, 100, white, 1, 1}, {0, 100, white, 0, 1}};
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    list.Commands.emplace_back(mesh);
    const PixelImage image = Draw(list);
    EXPECT_EQ(image.At(10, 50), Red);
    EXPECT_EQ(image.At(90, 50), Blue);
}

TEST_F(RenderTest, FramesSurviveAPngRoundTrip) {
    DrawList list = BlackList();
    list.Commands.emplace_back(RectCmd(10, 10, 50, 50, Color{1, 0, 0, 1}));
    list.Commands.emplace_back(RectCmd(100, 60, 30, 30, Color{0, 0, 1, 1}));
    const PixelImage drawn = Draw(list);
    const std::string path = (folder / "frame.png").string();
    std::string error;
    // The screenshot is read from the SDL renderer, so it has to follow the draw with no other
    // frame between them.
    ASSERT_TRUE(SaveScreenshot(window.SdlRenderer(), path, &error)) << error;
    PixelImage loaded;
    ASSERT_TRUE(LoadPng(path, loaded, &error)) << error;
    ASSERT_EQ(loaded.Width, drawn.Width);
    ASSERT_EQ(loaded.Height, drawn.Height);
    EXPECT_EQ(loaded.At(30, 30), Red);
    EXPECT_EQ(loaded.At(110, 70), Blue);
    // PNG loses nothing, so the pixels must match exactly and not just nearly.
    EXPECT_TRUE(loaded.Pixels == drawn.Pixels);
    EXPECT_FALSE(LoadPng((folder / "missing.png").string(), loaded, &error));
    // The message has to name the file, so a failed load can be traced from the error text.
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    // Saving does not create missing folders; it fails and returns false.
    EXPECT_FALSE(SavePng(drawn, (folder / "no_folder" / "x.png").string(), &error));
}

}  // namespace
}  // namespace cv
