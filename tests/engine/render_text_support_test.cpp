// UTF-8 decoding, splitting text between fonts, and the LRU cache behind the text caches.
#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/font_face.h"
#include "engine/render/lru_cache.h"
#include "engine/render/utf8.h"

namespace cv {
namespace {

struct DecodeCase {
    std::string Text;
    std::vector<char32_t> Expected;
};

// Short names for the cases in test listings.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.Expected.size() << " code points from " << c.Text.size() << " bytes"; }

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesAndReplacesBadBytes) {
    const DecodeCase& c = GetParam();
    const auto points = DecodeUtf8CodePoints(c.Text);
    std::vector<char32_t> values;
    std::size_t covered = 0;
    for (const auto& p : points) {
        values.push_back(p.Value);
        EXPECT_EQ(p.Offset, covered) << "code points must tile the text";
        covered += p.Length;
    }
    EXPECT_EQ(values, c.Expected);
    EXPECT_EQ(covered, c.Text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8DecodeTest,
    ::testing::Values(DecodeCase{"", {}}, DecodeCase{"Ab", {U'A', U'b'}}, DecodeCase{"Жё", {0x416, 0x451}},
                      DecodeCase{"€", {0x20AC}}, DecodeCase{"💎", {0x1F48E}},
                      DecodeCase{"\xFF" "a", {0xFFFD, U'a'}},                 // stray byte
                      DecodeCase{"\xE2\x82", {0xFFFD, 0xFFFD}},               // cut short at the end
                      DecodeCase{"\xC0\xAF", {0xFFFD, 0xFFFD}},               // overlong '/'
                      DecodeCase{"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},   // a surrogate
                      DecodeCase{"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}));  // past U+10FFFF

// A coverage table standing in for the fonts: the primary face has Latin and Cyrillic, the
// fallback adds symbols, the emoji face has pictographs.
bool FakeCoverage(FontFace face, char32_t c) {
    const bool latinOrCyrillic = c < 0x250 || (c >= 0x400 && c <= 0x4FF);
    switch (face) {
        case FontFace::Regular:
        case FontFace::Bold: return latinOrCyrillic;
        case FontFace::FallbackRegular:
        case FontFace::FallbackBold: return latinOrCyrillic || c == 0x2605 || c == 0x2116;
        case FontFace::Emoji: return c >= 0x1F300 || c == 0x2B50 || c == 0x2764 || c == 0x23F3 || c == 0x20E3;
    }
    return false;
}

struct SplitCase {
    std::string Text;
    bool Bold;
    std::vector<std::pair<FontFace, std::string>> Expected;
};

// Short names for the cases in test listings.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << "\"" << c.Text << "\"" << (c.Bold ? " bold" : ""); }

class SplitByFaceTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitByFaceTest, GivesEachRunAFaceThatHasItsGlyphs) {
    const SplitCase& c = GetParam();
    std::vector<std::pair<FontFace, std::string>> got;
    for (const FaceRun& run : SplitByFace(c.Text, c.Bold, FakeCoverage)) {
        got.emplace_back(run.Face, c.Text.substr(run.Offset, run.Length));
    }
    EXPECT_EQ(got, c.Expected);
}

using F = FontFace;
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitByFaceTest,
    ::testing::Values(
        SplitCase{"", false, {}},
        SplitCase{"Hello Мир", false, {{F::Regular, "Hello Мир"}}},
        SplitCase{"Hello", true, {{F::Bold, "Hello"}}},
        SplitCase{"★ 5", false, {{F::FallbackRegular, "★ "}, {F::Regular, "5"}}},  // a space joins the run before
        SplitCase{"a★b", true, {{F::Bold, "a"}, {F::FallbackBold, "★"}, {F::Bold, "b"}}},
        SplitCase{"12 💎 gems", false, {{F::Regular, "12 "}, {F::Emoji, "💎"}, {F::Regular, " gems"}}},
        SplitCase{"💎💎", false, {{F::Emoji, "💎💎"}}},
        // Emoji selectors and joiners stay with the emoji they change.
        SplitCase{"❤️!", false, {{F::Emoji, "❤️"}, {F::Regular, "!"}}},
        SplitCase{"👨‍🌾", false, {{F::Emoji, "👨‍🌾"}}},
        // A character no face has goes to the primary face, which draws its missing-glyph box.
        SplitCase{"a\xE4\xB8\x80", false, {{F::Regular, "a\xE4\xB8\x80"}}}));

TEST(LruCacheTest, CountsHitsAndMissesAndEvictsTheLeastRecentlyUsed) {
    std::vector<int> released;
    LruCache<int> cache(10, [&](int& v) { released.push_back(v); });
    cache.Insert("a", 1, 4);
    cache.Insert("b", 2, 4);
    ASSERT_NE(cache.Find("a"), nullptr);  // a is now newer than b
    EXPECT_EQ(cache.Find("zzz"), nullptr);
    cache.Insert("c", 3, 4);  // 12 > 10: b goes
    EXPECT_EQ(released, std::vector<int>{2});
    EXPECT_FALSE(cache.Contains("b"));
    EXPECT_TRUE(cache.Contains("a"));
    EXPECT_TRUE(cache.Contains("c"));
    EXPECT_EQ(cache.Used(), 8u);
    EXPECT_EQ(cache.Hits(), 1u);
    EXPECT_EQ(cache.Misses(), 1u);
    EXPECT_EQ(cache.Evictions(), 1u);
}

TEST(LruCacheTest, ReplacingAKeyReleasesTheOldValueAndAnOversizedEntryStays) {
    std::vector<int> released;
    LruCache<int> cache(10, [&](int& v) { released.push_back(v); });
    cache.Insert("a", 1, 3);
    cache.Insert("a", 5, 3);
    EXPECT_EQ(released, std::vector<int>{1});
    EXPECT_EQ(cache.Used(), 3u);
    EXPECT_EQ(*cache.Find("a"), 5);
    cache.Insert("huge", 9, 50);  // alone over budget: everything else goes, it stays
    EXPECT_TRUE(cache.Contains("huge"));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Used(), 50u);
    cache.Clear();
    EXPECT_EQ(released, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(cache.Used(), 0u);
}

TEST(LruCacheTest, LoweringTheBudgetEvictsOldestFirst) {
    LruCache<int> cache(100, nullptr);
    for (int i = 0; i < 5; ++i) cache.Insert(std::to_string(i), i, 10);
    cache.Find("0");  // the oldest becomes the newest
    cache.SetBudget(25);
    EXPECT_TRUE(cache.Contains("0"));
    EXPECT_TRUE(cache.Contains("4"));
    EXPECT_FALSE(cache.Contains("1"));
    EXPECT_FALSE(cache.Contains("3"));
    EXPECT_EQ(cache.Used(), 20u);
}

}  // namespace
}  // namespace cv
