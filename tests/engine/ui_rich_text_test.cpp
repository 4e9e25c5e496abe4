// Rich-text markup: tags, colours, sizes, inline icons, and what is left as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rich_text.h"

namespace cv {
namespace {

// Leaves the kind, colour and size at RichSpan's defaults, so the helpers below that start from it
// change only the fields their own tag sets.
RichSpan TextSpan(std::string text, bool bold = false) {
    RichSpan s;
    s.Text = std::move(text);
    s.Bold = bold;
    return s;
}
RichSpan Colored(std::string text, Color c, bool bold = false) {
    RichSpan s = TextSpan(std::move(text), bold);
    s.HasColor = true;
    s.SpanColor = c;
    return s;
}
// An absolute size goes in Size with the scale left at 1, while a percentage goes in SizeScale
// with Size at 0: 50% is expected as size 0, scale 0.5.
RichSpan Sized(std::string text, float size, float scale = 1.0f) {
    RichSpan s = TextSpan(std::move(text));
    s.Size = size;
    s.SizeScale = scale;
    return s;
}
RichSpan Sprite(std::string id) {
    RichSpan s;
    s.Type = RichSpan::Kind::Sprite;
    s.Text = std::move(id);
    return s;
}
// A break carries no text and, as built here, no colour; a break inside an open colour tag has to
// have the colour added by the test.
RichSpan Break() {
    RichSpan s;
    s.Type = RichSpan::Kind::LineBreak;
    return s;
}

const Color Green = Color::Rgb(0x58C867);
const Color Lime = Color::Rgb(0x5FFF00);

TEST(RichTextTest, ParsesTheMarkupTheGameUses) {
    struct Case {
        const char* input;
        std::vector<RichSpan> expected;
    };
    RichSpan limeAfterBreak = Colored("+1", Lime);
    // Expected spans are in source order, and an empty input gives no span at all rather than one
    // empty span. An eight-digit colour ends in alpha, so 80 hex is 128 and becomes 128 / 255,
    // about 0.502. Closing an inner tag restores only that style: after the colour ends inside the
    // bold tag, the text is still bold. A carriage return with its line feed makes one break, not
    // two.
    const Case cases[] = {
        {"plain", {TextSpan("plain")}},
        {"", {}},
        {"a <b>bold</b> word", {TextSpan("a "), TextSpan("bold", true), TextSpan(" word")}},
        {"Increases wood by <color=#58C867>+5</color>",
         {TextSpan("Increases wood by "), Colored("+5", Green)}},
        {"<color=#5FFF00>+1</color>\n01m 16s", {Colored("+1", Lime), Break(), TextSpan("01m 16s")}},
        {"<color=#FF000080>half</color>", {Colored("half", Color{1, 0, 0, 128 / 255.0f})}},
        {"<color=\"#58C867\">q</color>", {Colored("q", Green)}},
        {"<color=red>r</color>", {Colored("r", Color{1, 0, 0, 1})}},
        {"<sprite name=\"gem\"> 12", {Sprite("gem"), TextSpan(" 12")}},
        {"<sprite name=wood>", {Sprite("wood")}},
        {"<sprite=\"stone\">", {Sprite("stone")}},
        {"<size=48>Big</size> small", {Sized("Big", 48), TextSpan(" small")}},
        {"<size=50%>half</size>", {Sized("half", 0, 0.5f)}},
        {"<b><color=#58C867>both</color> bold</b>", {Colored("both", Green, true), TextSpan(" bold", true)}},
        {"line\r\nnext", {TextSpan("line"), Break(), TextSpan("next")}},
        {"a<br>b", {TextSpan("a"), Break(), TextSpan("b")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRichText(c.input), c.expected) << c.input;
    }
}

TEST(RichTextTest, UnknownAndMalformedTagsStayAsText) {
    struct Case {
        const char* input;
        std::vector<RichSpan> expected;
    };
    // A rejected tag joins the text around it in a single span instead of being cut out as its own
    // piece. In the row with two opening brackets only the first is literal, because the second
    // still starts a valid bold tag.
    const Case cases[] = {
        {"<i>slanted</i>", {TextSpan("<i>slanted</i>")}},
        {"1 < 2 and 3 > 2", {TextSpan("1 < 2 and 3 > 2")}},
        {"<color=#GGHHII>x</color>", {TextSpan("<color=#GGHHII>x")}},  // the closer closes nothing
        {"<color=>x", {TextSpan("<color=>x")}},
        {"<size=abc>x", {TextSpan("<size=abc>x")}},
        {"<size=-4>x", {TextSpan("<size=-4>x")}},
        {"<sprite>", {TextSpan("<sprite>")}},
        {"<sprite name=\"\">", {TextSpan("<sprite name=\"\">")}},
        {"a <b", {TextSpan("a <b")}},
        {"<<b>x</b>", {TextSpan("<"), TextSpan("x", true)}},
        {"<>", {TextSpan("<>")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRichText(c.input), c.expected) << c.input;
    }
}

TEST(RichTextTest, UnclosedTagsLastToTheEndAndStrayClosersAreDropped) {
    EXPECT_EQ(ParseRichText("<b>open to the end"), (std::vector<RichSpan>{TextSpan("open to the end", true)}));
    // A line feed does not end a style, and the break span itself carries the open colour, so the
    // lambda adds that colour to a bare Break().
    EXPECT_EQ(ParseRichText("<color=#58C867>green\nstill green"),
              (std::vector<RichSpan>{Colored("green", Green), [] {
                                         RichSpan b = Break();
                                         b.HasColor = true;
                                         b.SpanColor = Green;
                                         return b;
                                     }(),
                                     Colored("still green", Green)}));
    // Dropped closers do not split the text either: the three letters come back as one span, not
    // three.
    EXPECT_EQ(ParseRichText("x</b>y</color>z</size>"), (std::vector<RichSpan>{TextSpan("xyz")}));
}

TEST(RichTextTest, PlainTextModeKeepsTagsButBreaksLines) {
    // The second argument turns tag parsing off, so the bold tags come through as characters, but
    // the line feed still makes a break.
    EXPECT_EQ(ParseRichText("<b>a</b>\nb", false), (std::vector<RichSpan>{TextSpan("<b>a</b>"), Break(), TextSpan("b")}));
}

TEST(RichTextTest, StripRemovesMarkupAndIcons) {
    // The icon adds nothing to the result, not even a placeholder, so the space that followed it
    // now leads the string. The line break comes back as a line feed.
    EXPECT_EQ(StripRichText("<sprite name=\"gem\"> <b>12</b> <color=#58C867>gems</color>\nnow"), " 12 gems\nnow");
    EXPECT_EQ(StripRichText("<i>kept</i>"), "<i>kept</i>");
}

}  // namespace
}  // namespace cv
