// Text on the real fonts: font choice per glyph, layouts and their cache, the measurer the UI
// uses, and the texture cache behind text drawing.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/render/font_library.h"
#include "engine/render/sdl_text_measurer.h"
#include "engine/render/text_painter.h"
#include "engine/render/text_shaper.h"
#include "render_test_fixture.h"

namespace cv {
namespace {

using testing_support::RenderTest;

// Fields not set here keep the defaults of DrawTextCmd.
DrawTextCmd TextCmd(const std::string& text, float x, float y, float size, Color color = Color::White()) {
    DrawTextCmd cmd;
    cmd.Text = text;
    cmd.X = x;
    cmd.Y = y;
    cmd.FontSize = size;
    cmd.TextColor = color;
    return cmd;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Stops a test here when the fonts are not found, instead of letting it fail later on some
        // odd width.
        ASSERT_TRUE(fonts.HasText());
        ASSERT_TRUE(fonts.HasEmoji());
    }
    // Must stay above the shaper, which is built from it: members are initialised in the order
    // they are declared and destroyed in reverse.
    FontLibrary fonts;
    TextShaper shaper{fonts};
};

struct FaceCase {
    std::string Text;
    bool Bold;
    // One face for each piece of the layout, in order; neighbouring characters with the same face
    // share a piece.
    std::vector<FontFace> Faces;
};

// Short names for the cases in test listings.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << "\"" << c.Text << "\"" << (c.Bold ? " bold" : ""); }

// FontTest already derives from the GoogleTest base class, so the parameter comes from the
// interface alone; TestWithParam would bring in that base a second time.
class FontFaceChoiceTest : public FontTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FontFaceChoiceTest, PicksTheRoundedFontThenTheFallbackThenEmoji) {
    const ShapedText& layout = shaper.Layout(GetParam().Text, 24, GetParam().Bold);
    std::vector<FontFace> faces;
    for (const ShapedPiece& piece : layout.Pieces) faces.push_back(piece.Face);
    EXPECT_EQ(faces, GetParam().Faces);
}

// Spaces do not start a piece of their own: in "5 ★" the space stays with the 5, and in the bold
// "⏳ 3:00" it stays with the emoji. Bold changes the letters' face, while emoji have a single face
// for both weights.
INSTANTIATE_TEST_SUITE_P(
    Texts, FontFaceChoiceTest,
    ::testing::Values(FaceCase{"Cat Village", false, {FontFace::Regular}},
                      FaceCase{"Кошачья деревня", false, {FontFace::Regular}},  // Comfortaa has Cyrillic
                      FaceCase{"Bold", true, {FontFace::Bold}},
                      FaceCase{"5 ★", false, {FontFace::Regular, FontFace::FallbackRegular}},
                      FaceCase{"+12 🪵", false, {FontFace::Regular, FontFace::Emoji}},
                      FaceCase{"⏳ 3:00", true, {FontFace::Emoji, FontFace::Bold}}));

TEST_F(FontTest, LayoutsPlacePiecesSideBySideAndScaleEmojiToTheLine) {
    const ShapedText& layout = shaper.Layout("ab 💎 cd", 32, false);
    ASSERT_EQ(layout.Pieces.size(), 3u);
    // Each piece must start where the widths before it end, so there are no gaps or overlaps, and
    // the total is the layout's width.
    float x = 0.0f;
    for (const ShapedPiece& piece : layout.Pieces) {
        EXPECT_FLOAT_EQ(piece.X, x);
        x += piece.Width;
    }
    EXPECT_FLOAT_EQ(layout.Width, x);
    const ShapedPiece& emoji = layout.Pieces[1];
    EXPECT_EQ(emoji.Face, FontFace::Emoji);
    EXPECT_FLOAT_EQ(emoji.Height, layout.LineHeight);
    // The emoji keeps its proportions when fitted to the line: its width is 1.0625 times the line
    // height, so a line height of 40 would give 42.5.
    EXPECT_NEAR(emoji.Width, layout.LineHeight * 136.0f / 128.0f, 0.5f);
    EXPECT_FLOAT_EQ(layout.Height, layout.LineHeight);
}

// A joined sequence is one picture (a black cat, not a cat beside a black square): the text
// library must shape it, on every platform the game ships on.
TEST_F(FontTest, JoinedEmojiSequencesAreOnePicture) {
    for (const char* sequence : {"🐈‍⬛", "🐻‍❄️"}) {
        const ShapedText& layout = shaper.Layout(sequence, 32, false);
        ASSERT_EQ(layout.Pieces.size(), 1u) << sequence;
        EXPECT_EQ(layout.Pieces[0].Face, FontFace::Emoji) << sequence;
        // The piece count alone is not enough, as two separate emoji in the same face would also
        // form one piece; they would be about twice this wide.
        EXPECT_NEAR(layout.Width, layout.LineHeight * 136.0f / 128.0f, 0.5f) << sequence;
    }
}

TEST_F(FontTest, LineBreaksStackLines) {
    // This reference is still read after the next Layout call, so a cached layout has to stay in
    // place when another one is added.
    const ShapedText& one = shaper.Layout("wide line", 20, false);
    const ShapedText& two = shaper.Layout("wide line\nx", 20, false);
    EXPECT_FLOAT_EQ(two.Height, 2.0f * one.LineHeight);
    // The layout is as wide as its widest line, and the short second line adds nothing.
    EXPECT_FLOAT_EQ(two.Width, one.Width);
    ASSERT_EQ(two.Pieces.size(), 2u);
    EXPECT_FLOAT_EQ(two.Pieces[1].X, 0.0f);
    EXPECT_GT(two.Pieces[1].Y, two.Pieces[0].Y);
}

TEST_F(FontTest, LayoutsAreCachedByTextSizeAndWeight) {
    shaper.Layout("Hello", 20, false);
    EXPECT_EQ(shaper.CacheMisses(), 1u);
    shaper.Layout("Hello", 20, false);
    EXPECT_EQ(shaper.CacheHits(), 1u);
    // Size, weight and text are changed one at a time, and each change must miss: 1 + 3 = 4
    // misses, with the hit count still at 1.
    shaper.Layout("Hello", 21, false);
    shaper.Layout("Hello", 20, true);
    shaper.Layout("Hello!", 20, false);
    EXPECT_EQ(shaper.CacheMisses(), 4u);
    EXPECT_EQ(shaper.CacheHits(), 1u);
}

TEST_F(FontTest, MeasurerScalesWithTheSizeAndMatchesTheLayouts) {
    SdlTextMeasurer measurer(shaper);
    const float small = measurer.Width("Sawmill level 3", 20.0f, false);
    const float large = measurer.Width("Sawmill level 3", 40.0f, false);
    EXPECT_GT(small, 50.0f);
    // Glyph widths need not double exactly between two sizes, hence a margin around 2 instead of
    // equality.
    EXPECT_NEAR(large / small, 2.0f, 0.06f);
    EXPECT_GT(measurer.Width("Sawmill level 3", 40.0f, true), large * 0.98f);
    EXPECT_LT(measurer.Width("Saw", 40.0f, false), large);
    EXPECT_FLOAT_EQ(measurer.Width("Hello", 36.0f, false), shaper.Layout("Hello", 36, false).Width);
    // Fractional sizes are measured at the nearest whole size and scaled.
    EXPECT_NEAR(measurer.Width("Hello", 36.4f, false), shaper.Layout("Hello", 36, false).Width * 36.4f / 36.0f, 1e-3f);
    EXPECT_FLOAT_EQ(measurer.Width("", 36.0f, false), 0.0f);
    EXPECT_FLOAT_EQ(measurer.Width("Hello", 0.0f, false), 0.0f);
    EXPECT_NEAR(measurer.LineHeight(40.0f) / measurer.LineHeight(20.0f), 2.0f, 0.1f);
    EXPECT_GT(measurer.LineHeight(20.0f), 20.0f);
}

TEST_F(FontTest, MissingFontFilesFallBackToTheOthers) {
    FontFiles files = FontFiles::System();
    // Both primary weights point at missing files, so the width measured below has to come from
    // the remaining fonts.
    files.Regular = "/nonexistent/Regular.ttf";
    files.Bold = "/nonexistent/Bold.ttf";
    FontLibrary partial(files);
    EXPECT_TRUE(partial.HasText());
    TextShaper partialShaper(partial);
    EXPECT_GT(partialShaper.Measure("Hello", 20, false).x, 10.0f);

    // With no files named there is no face to draw with, and a layout has to come out empty
    // instead of failing.
    FontFiles none;
    FontLibrary empty(none);
    EXPECT_FALSE(empty.HasText());
    EXPECT_FALSE(empty.HasEmoji());
    TextShaper emptyShaper(empty);
    EXPECT_TRUE(emptyShaper.Layout("Hello", 20, false).Pieces.empty());
}

TEST_F(RenderTest, TextTexturesAreMadeOnceAndServeEveryColour) {
    DrawList list = BlackList();
    list.Commands.emplace_back(TextCmd("Wood", 0, 0, 24));
    list.Commands.emplace_back(TextCmd("Stone", 0, 40, 24, Color{1, 0, 0, 1}));
    list.Commands.emplace_back(TextCmd("Wood", 0, 80, 24, Color{0, 1, 0, 1}));  // same text, other colour
    // The first frame misses on "Wood" and "Stone" and hits on the second "Wood", as the colour is
    // not part of the key.
    Draw(list);
    TextureCache& textures = renderer->Textures();
    EXPECT_EQ(textures.Size(), 2u) << "one white texture per text, tinted when drawn";
    const std::size_t misses = textures.Misses();
    const std::size_t hits = textures.Hits();
    EXPECT_EQ(misses, 2u);
    EXPECT_EQ(hits, 1u);
    Draw(list);
    EXPECT_EQ(textures.Misses(), misses);
    // All three commands find their texture in the second frame, which takes the hits from 1 to 4.
    EXPECT_EQ(textures.Hits(), hits + 3);

    DrawList other = BlackList();
    other.Commands.emplace_back(TextCmd("Wood", 0, 0, 30));  // another size is another texture
    Draw(other);
    EXPECT_EQ(textures.Size(), 3u);
}

TEST_F(RenderTest, TheTextureBudgetEvictsTheOldestTexts) {
    TextureCache& textures = renderer->Textures();
    DrawList first = BlackList();
    first.Commands.emplace_back(TextCmd("first text", 0, 0, 40));
    Draw(first);
    const std::size_t oneText = textures.BytesUsed();
    ASSERT_GT(oneText, 0u);
    // Room for two and a half texts, measured from a real one because the size in bytes depends on
    // the font.
    textures.SetBudget(oneText * 2 + oneText / 2);
    // Each text gets a frame of its own, which leaves the first text as the least recently used
    // when room runs out.
    for (const char* t : {"second text", "third text", "fourth text"}) {
        DrawList list = BlackList();
        list.Commands.emplace_back(TextCmd(t, 0, 0, 40));
        Draw(list);
    }
    EXPECT_LE(textures.BytesUsed(), oneText * 2 + oneText / 2 + oneText / 4);
    EXPECT_GE(textures.Evictions(), 1u);
    // Counting from zero makes the one miss below belong to the redraw of the first text, which
    // proves it was evicted.
    textures.ResetCounters();
    Draw(first);  // evicted: made again, and still drawn
    EXPECT_EQ(textures.Misses(), 1u);
    EXPECT_EQ(renderer->LastStats().Texts, 1u);
}

TEST_F(RenderTest, EmojiInsideTextKeepTheirColoursWhileLettersAreTinted) {
    DrawList list = BlackList();
    list.Commands.emplace_back(TextCmd("AA 💎", 0, 40, 48, Color{1, 0, 0, 1}));
    const PixelImage image = Draw(list);
    EXPECT_GT(Count(image, 0, 0, Width, Height, [](Rgba8 p) { return p.r > 200 && p.g < 30 && p.b < 30; }), 50);
    // A red tint multiplies blue by 0, so pixels with more blue than red show that the emoji was
    // drawn untinted.
    EXPECT_GT(Count(image, 0, 0, Width, Height, [](Rgba8 p) { return p.b > p.r + 60; }), 100)
        << "the gem stays blue inside red text";
}

TEST_F(RenderTest, RussianTextDrawsGlyphs) {
    DrawList list = BlackList();
    list.Commands.emplace_back(TextCmd("Кошачья", 0, 20, 32));
    const PixelImage image = Draw(list);
    // The measured width limits the count to the area the text should fill, so glyphs drawn
    // elsewhere do not help.
    const int width = static_cast<int>(renderer->Shaper().Measure("Кошачья", 32, false).x);
    EXPECT_GT(width, 80);
    // The threshold of 128 leaves out the faint pixels of smoothed glyph edges.
    EXPECT_GT(Count(image, 0, 20, width, 60, [](Rgba8 p) { return p.r > 128; }), 150);
}

}  // namespace
}  // namespace cv

namespace cv {
namespace {

using testing_support::RenderTest;

TEST(TextRasterSizeTest, IsExactForSmallTextAndSteppedAbove) {
    // 0.2 is raised to 1 and 600 is held at the maximum. In between, the raster can be larger than
    // asked (33 to 34) or smaller (130 to 128), so drawing has to scale either way.
    const std::pair<float, int> cases[] = {{0.2f, 1}, {12.0f, 12}, {12.4f, 12}, {32.0f, 32}, {33.0f, 34},
                                           {63.0f, 64}, {65.0f, 64}, {100.0f, 100}, {130.0f, 128},
                                           {600.0f, FontLibrary::MaxPixelSize}};
    for (const auto& [size, raster] : cases) EXPECT_EQ(TextPainter::RasterSize(size), raster) << size;
}

TEST(FontLibraryLimitTest, KeepsABoundedNumberOfFontsOpen) {
    Log::SetEcho(false);
    FontLibrary fonts;
    // The pointers are checked but not kept, because opening more sizes may close older fonts and
    // leave such pointers dangling.
    for (int size = 10; size < 110; ++size) ASSERT_NE(fonts.Font(FontFace::Regular, size), nullptr) << size;
    EXPECT_LE(fonts.OpenFontCount(), FontLibrary::MaxOpenFonts);
    EXPECT_NE(fonts.Font(FontFace::Regular, 10), nullptr) << "a closed size opens again";
}

TEST_F(RenderTest, AnAnimatedTextSizeReusesAFewRasters) {
    // 0.5 is exact in binary, so the loop does reach 80. Rounding to whole sizes would still make
    // 41 textures, so the limit of 22 requires coarser steps.
    for (float size = 40.0f; size <= 80.0f; size += 0.5f) {
        DrawList list = BlackList();
        list.Commands.emplace_back(TextCmd("Bump", 0, 0, size));
        Draw(list);
    }
    EXPECT_LE(renderer->Textures().Size(), 22u) << "81 sizes drawn";
}

TEST_F(RenderTest, ScaledRastersAreDrawnAtTheAskedSize) {
    // 70 px text comes from the 72 px raster, shrunk to 70/72 of it.
    auto litWidth = [this](float size) {
        DrawList list = BlackList();
        list.Commands.emplace_back(TextCmd("HH", 0, 0, size));
        const PixelImage image = Draw(list);
        // These start values lose to the first lit pixel. If nothing is lit, the result is
        // negative and the check on at72 fails. The text must fit in the 200 pixel window, or
        // clipping would hide the difference in width.
        int left = image.Width;
        int right = -1;
        for (int y = 0; y < image.Height; ++y) {
            for (int x = 0; x < image.Width; ++x) {
                if (image.At(x, y).r > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return static_cast<float>(right - left + 1);
    };
    const float at72 = litWidth(72.0f);
    const float at70 = litWidth(70.0f);
    ASSERT_GT(at72, 40.0f);
    // 70 / 72 is about 0.972, and the margin ends at 0.992, so a raster drawn without shrinking,
    // with a ratio of 1, would fail.
    EXPECT_NEAR(at70 / at72, 70.0f / 72.0f, 0.02f);
}

}  // namespace
}  // namespace cv
