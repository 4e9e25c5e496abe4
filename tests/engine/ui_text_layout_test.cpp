// Text layout with the estimate measurer (half an em per character, 1.2 em per line), and the
// Text element's alignment, truncation and preferred sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/icon_metrics.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_measurer.h"
#include "scene_test_support.h"

namespace cv::test {
namespace {

// Joins the pieces of each line into one string, with icon ids in brackets. The list is sized from
// the line count and not from the pieces, so a blank line, which has no text to add, still shows
// up as an empty string.
std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> lines(static_cast<std::size_t>(r.LineCount()));
    for (const TextPiece& p : r.Pieces) lines[static_cast<std::size_t>(p.Line)] += p.IsIcon ? "[" + p.Text + "]" : p.Text;
    return lines;
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
        float width;
    };
    // Font size 10: 5 units per character.
    const Case cases[] = {
        {"hello world", 0, {"hello world"}, 55},
        {"hello world", 40, {"hello", "world"}, 25},
        {"hello world", 55, {"hello world"}, 55},
        {"a b c d e f", 15, {"a b", "c d", "e f"}, 15},
        {"   lead", 100, {"   lead"}, 35},
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}, 20},
        {"one\n\ntwo", 100, {"one", "", "two"}, 15},
        {"trail   ", 100, {"trail"}, 25},
        {"Ж и в", 100, {"Ж и в"}, 25},  // code points, not bytes
    };
    // A maximum width of 0 means no wrapping. At width 40 the 55-unit "hello world" breaks at its
    // space, which is dropped, and the result is as wide as its longest line, 25; at exactly 55 it
    // still fits. Leading spaces count towards the width, 7 characters * 5 = 35, while trailing
    // ones do not.
    const EstimateTextMeasurer measurer;
    for (const Case& c : cases) {
        TextLayoutSettings s;
        s.FontSize = 10;
        s.MaxWidth = c.maxWidth;
        const TextLayoutResult r = LayoutRichText(ParseRichText(c.text), s, measurer);
        EXPECT_EQ(Lines(r), c.lines) << c.text;
        EXPECT_NEAR(r.Width, c.width, 1e-3f) << c.text;
        // Blank lines take a full line height: "one", an empty line and "two" come to 3 * 12 = 36.
        EXPECT_NEAR(r.Height, 12.0f * static_cast<float>(c.lines.size()), 1e-3f) << c.text;
    }
}

TEST(TextLayoutTest, StylesSplitPiecesAndSizesShareTheBaseline) {
    const EstimateTextMeasurer measurer;
    TextLayoutSettings s;
    s.FontSize = 10;
    const TextLayoutResult r = LayoutRichText(ParseRichText("ab<b>cd</b><size=20>E</size>"), s, measurer);
    ASSERT_EQ(r.Pieces.size(), 3u);
    EXPECT_EQ(r.Pieces[0].Text, "ab");
    EXPECT_NEAR(r.Pieces[0].Width, 10.0f, 1e-4f);
    EXPECT_TRUE(r.Pieces[1].Bold);
    EXPECT_NEAR(r.Pieces[1].X, 10.0f, 1e-4f);
    EXPECT_NEAR(r.Pieces[1].Width, 11.0f, 1e-4f);  // bold is 0.55 em
    EXPECT_NEAR(r.Pieces[2].X, 21.0f, 1e-4f);
    EXPECT_EQ(r.Pieces[2].FontSize, 20.0f);
    // The line is as high as its biggest part; smaller parts sit on its bottom.
    EXPECT_NEAR(r.Height, 24.0f, 1e-4f);
    EXPECT_NEAR(r.Pieces[0].Y, 12.0f, 1e-4f);
    EXPECT_NEAR(r.Pieces[2].Y, 0.0f, 1e-4f);
}

TEST(TextLayoutTest, InlineIconsTakeTheirAspectRatio) {
    // The provider gives an icon's width divided by its height. At font size 10 the "wide" icon is
    // therefore 20 by 10 and the other one 10 by 10.
    IconMetrics::SetProvider([](std::string_view id) { return id == "wide" ? 2.0f : 1.0f; });
    const EstimateTextMeasurer measurer;
    TextLayoutSettings s;
    s.FontSize = 10;
    const TextLayoutResult r = LayoutRichText(ParseRichText("<sprite name=\"wide\"> x<sprite name=\"gem\">"), s, measurer);
    // The provider is shared state, so it is cleared before the first ASSERT, which would leave
    // the test early on failure and let the provider reach later tests.
    IconMetrics::SetProvider(nullptr);
    ASSERT_EQ(r.Pieces.size(), 3u);
    EXPECT_TRUE(r.Pieces[0].IsIcon);
    EXPECT_NEAR(r.Pieces[0].Width, 20.0f, 1e-4f);
    // The text piece is a space and an x, 10 wide, so it runs from 20 to 30, where the second icon
    // begins.
    EXPECT_NEAR(r.Pieces[1].X, 20.0f, 1e-4f);
    EXPECT_NEAR(r.Pieces[2].X, 30.0f, 1e-4f);
    EXPECT_NEAR(r.Pieces[2].Width, 10.0f, 1e-4f);
    EXPECT_NEAR(r.Pieces[2].Height, 10.0f, 1e-4f);
    EXPECT_NEAR(r.Pieces[2].Y, 1.0f, 1e-4f);  // centred in its 12-unit line
}

TEST(TextLayoutTest, LinesAlignWithinTheBox) {
    const EstimateTextMeasurer measurer;
    struct Case {
        TextAnchor alignment;
        float firstX, secondX;
    };
    // Each line is placed by its own width, 25 and 20 in a box of 100: centred they start at 75 /
    // 2 = 37.5 and 80 / 2 = 40, right-aligned at 75 and 80. Only the horizontal half of the anchor
    // matters to these checks.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 37.5f, 40}, {TextAnchor::LowerRight, 75, 80}};
    for (const Case& c : cases) {
        TextLayoutSettings s;
        s.FontSize = 10;
        s.BoxWidth = 100;
        s.Alignment = c.alignment;
        const TextLayoutResult r = LayoutRichText(ParseRichText("abcde\nabcd"), s, measurer);
        ASSERT_EQ(r.Pieces.size(), 2u);
        EXPECT_NEAR(r.Pieces[0].X, c.firstX, 1e-4f);
        EXPECT_NEAR(r.Pieces[1].X, c.secondX, 1e-4f);
    }
}

// Gives a full em per byte and two em per line, ignoring bold, so its results cannot be mistaken
// for those of the default estimate.
class CountingMeasurer : public TextMeasurer {
public:
    float Width(std::string_view utf8, float fontSize, bool) const override {
        return static_cast<float>(utf8.size()) * fontSize;
    }
    float LineHeight(float fontSize) const override { return fontSize * 2; }
};

using TextElementTest = SceneFixture;

TEST_F(TextElementTest, PreferredSizeUsesTheInstalledMeasurer) {
    Node* canvas = MakeCanvas()->node();
    Text* label = MakeRect(canvas, "Label", {0, 0}, {1000, 100})->node()->AddComponent<Text>();
    label->SetFontSize(10);
    label->SetText("abc de");
    EXPECT_NEAR(label->PreferredWidth(), 30.0f, 1e-4f);
    EXPECT_NEAR(label->PreferredHeight(), 12.0f, 1e-4f);
    CountingMeasurer counting;
    // Takes the address of a local, so it must be uninstalled before the test returns. The label
    // is not touched in between, so its preferred sizes have to follow the measurer: six
    // characters go from 30 to 60 wide, and the line from 12 to 20 high.
    TextMeasurer::Install(&counting);
    EXPECT_NEAR(label->PreferredWidth(), 60.0f, 1e-4f);
    EXPECT_NEAR(label->PreferredHeight(), 20.0f, 1e-4f);
    // Null brings the estimate measurer back.
    TextMeasurer::Install(nullptr);
    EXPECT_NEAR(label->PreferredWidth(), 30.0f, 1e-4f);
}

TEST_F(TextElementTest, TruncateDropsLinesThatDoNotFitAndAlignmentPlacesTheRest) {
    Node* canvas = MakeCanvas()->node();
    Text* label = MakeRect(canvas, "Label", {0, 0}, {20, 30})->node()->AddComponent<Text>();
    label->SetFontSize(10);
    label->SetText("aaaa bbbb cccc");  // three lines of 12 at width 20
    label->SetAlignment(TextAnchor::LowerCenter);
    std::vector<TextPiece> pieces = label->PlacedPieces();
    ASSERT_EQ(pieces.size(), 3u) << "overflow shows every line";
    // Lower alignment puts the bottom of the text on the bottom of the box, so the 36 units of
    // text start 6 above the top of the 30-unit box.
    EXPECT_NEAR(pieces[0].Y, 30.0f - 36.0f, 1e-4f);
    // Two lines take 24 of the 30 units and a third would need 36, so the last line is dropped.
    // Alignment then works on what is left: 30 - 24 = 6.
    label->SetVerticalOverflow(VerticalWrapMode::Truncate);
    pieces = label->PlacedPieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].Text, "bbbb");
    EXPECT_NEAR(pieces[0].Y, 6.0f, 1e-4f);  // two lines of 12 at the bottom of 30
    label->SetWrap(false);
    pieces = label->PlacedPieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].X, (20.0f - 70.0f) * 0.5f, 1e-4f) << "an unwrapped line overflows both sides";
    EXPECT_EQ(label->PlainText(), "aaaa bbbb cccc");
}

}  // namespace
}  // namespace cv::test
