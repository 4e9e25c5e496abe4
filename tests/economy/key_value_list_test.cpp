/*
 * Pins down how a key/value list is searched, compared, changed, copied and turned into text and
 * back. Keys enter a list by two routes that behave differently: FromData keeps them as given,
 * capitals and duplicates included, while Parse and Add store new keys in lower case. Several
 * tests rest on that difference, since some lookups ignore the case of the stored key and others
 * do not. An item holds a number and, if its value could not be read as one, a text; adding and
 * writing work on the number alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "economy/key_value_list.h"

namespace cv {
namespace {

// Builds the list straight from items, past the lower-casing of Parse and Add, so that tests can
// hold keys with capitals and repeated keys.
KeyValueList FromData(std::initializer_list<KeyValueItem> items) { return KeyValueList(std::vector(items)); }

// Get ignores case on both sides and stops at the first match, so "WOOD" gives 5 and the 9 behind
// it is out of reach. A blank name matches nothing and gives the default.
TEST(KeyValueListLookup, GetFindsFirstMatchIgnoringCaseElseDefault) {
    const KeyValueList list = FromData({{"Wood", 5}, {"wood", 9}, {"stone", 2}});
    EXPECT_EQ(list.Get("WOOD"), 5.0f);
    EXPECT_EQ(list.Get("stone", 7), 2.0f);
    EXPECT_EQ(list.Get("gem", 7), 7.0f);
    EXPECT_EQ(list.Get("", 7), 7.0f);
    EXPECT_EQ(list.Get("   ", 7), 7.0f);
}

TEST(KeyValueListLookup, ContainsKeyComparesTheStoredKeyAsItStands) {
    const KeyValueList list = FromData({{"Wood", 5}, {"stone", 2}});
    EXPECT_FALSE(list.ContainsKey("wood"));
    EXPECT_FALSE(list.ContainsKey("Wood"));  // the asked name is lower-cased, the stored one is not
    EXPECT_TRUE(list.ContainsKey("STONE"));
    EXPECT_FALSE(list.ContainsKey(" "));
    // Get finds the entry that ContainsKey just denied, so a false from ContainsKey does not mean
    // that Get would return its default.
    EXPECT_EQ(list.Get("wood"), 5.0f);
}

// The default stands in for a missing key only. A key that is present with a number gives no value
// at all, even when a default was passed, so callers must handle both outcomes.
TEST(KeyValueListLookup, GetStringReturnsTextValuesOnly) {
    KeyValueList list = KeyValueList::Parse("resource=Wood, production=2");
    EXPECT_EQ(list.GetString("RESOURCE"), "wood");
    EXPECT_EQ(list.GetString("production", "x"), std::nullopt);  // a number carries no text
    EXPECT_EQ(list.GetString("missing", "x"), "x");
    EXPECT_EQ(list.GetString("", "x"), "x");
}

// One row of the Has table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct HasCase {
    const char* name;
    std::vector<KeyValueItem> items;
    const char* type;
    float value;
    bool expected;
};

class KeyValueListHas : public ::testing::TestWithParam<HasCase> {};

TEST_P(KeyValueListHas, ComparesTheFirstMatch) {
    const auto& c = GetParam();
    EXPECT_EQ(KeyValueList(c.items).Has(c.type, c.value), c.expected);
}

// An absent key counts as 0 when 0 is asked, but it does not satisfy a negative amount: -1 fails
// on an empty list, while a held -2 does satisfy -3. With duplicate keys the first decides, so 1
// fails against 5 although a later entry holds 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueListHas,
    ::testing::Values(HasCase{"ZeroOnEmpty", {}, "wood", 0, true}, HasCase{"ZeroBlankKey", {}, "", 0, true},
                      HasCase{"BlankKey", {{"wood", 9}}, "", 5, false},
                      HasCase{"Equal", {{"wood", 5}}, "Wood", 5, true},
                      HasCase{"JustShort", {{"wood", 5}}, "wood", 5.01f, false},
                      HasCase{"Missing", {{"wood", 5}}, "stone", 1, false},
                      HasCase{"FirstOfTwoDecides", {{"wood", 1}, {"WOOD", 10}}, "wood", 5, false},
                      HasCase{"NegativeAsked", {}, "wood", -1, false},
                      HasCase{"NegativeHeld", {{"wood", -2}}, "wood", -3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty demand is met by any purse, and an item asking for 0 is met without an entry, as gem
// shows. One short item, stone 2 against 3, fails the whole list.
TEST(KeyValueListHas, WholeListNeedsEveryItem) {
    const KeyValueList purse = FromData({{"wood", 5}, {"stone", 2}});
    EXPECT_TRUE(purse.Has(KeyValueList()));
    EXPECT_TRUE(purse.Has(FromData({{"wood", 5}, {"stone", 1}, {"gem", 0}})));
    EXPECT_FALSE(purse.Has(FromData({{"wood", 5}, {"stone", 3}})));
    EXPECT_TRUE(purse.Has(KeyValueItem("Stone", 2)));
}

TEST(KeyValueListChange, AddAppendsLowerCasedAndFiresOncePerCall) {
    KeyValueList list;
    int fired = 0;
    list.OnChange.Subscribe([&](KeyValueList& changed) {
        EXPECT_EQ(&changed, &list);
        ++fired;
    });
    list.Add("Wood", 3);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list[0].Type, "wood");
    EXPECT_EQ(list[0].Value, 3.0f);
    EXPECT_EQ(fired, 1);
    list.Add("WOOD", 2);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list[0].Value, 5.0f);
    EXPECT_EQ(fired, 2);
    // A blank key is dropped before anything changes, so neither the count nor the number of
    // notices moves.
    list.Add("   ", 4);
    list.Add("", 4);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(fired, 2);
    list.Add("gem", 0);  // a zero amount still makes the entry
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(fired, 3);
}

TEST(KeyValueListChange, SubGoesBelowZeroAndItemsWork) {
    KeyValueList list;
    // Subtracting from a missing key creates the entry below zero: 0 - 4 = -4. Nothing clamps the
    // value, so callers that must not overspend have to ask Has first.
    list.Sub("stone", 4);
    EXPECT_EQ(list.Get("stone"), -4.0f);
    KeyValueItem item = KeyValueItem::Parse("Stone=1");
    list.Add(&item);
    EXPECT_EQ(list.Get("stone"), -3.0f);
    list.Sub(&item);
    EXPECT_EQ(list.Get("stone"), -4.0f);
    // The casts pick the pointer overloads. A null item is ignored and leaves the list as it was.
    list.Add(static_cast<const KeyValueItem*>(nullptr));
    list.Sub(static_cast<const KeyValueItem*>(nullptr));
    EXPECT_EQ(list.Count(), 1u);
    // Text values are not carried over by Add.
    KeyValueItem text = KeyValueItem::Parse("gem=lots");
    list.Add(&text);
    // The entry for gem exists with the number 0 but without its text, which is why no value comes
    // back instead of the default "none".
    EXPECT_EQ(list.GetString("gem", "none"), std::nullopt);
}

// Add looks for the key without regard to case and raises the first match, 1 + 2 = 3; the later
// duplicate keeps its 10.
TEST(KeyValueListChange, AddUpdatesTheFirstOfDuplicateKeys) {
    KeyValueList list = FromData({{"Wood", 1}, {"wood", 10}});
    list.Add("wood", 2);
    EXPECT_EQ(list[0].Value, 3.0f);
    EXPECT_EQ(list[0].Type, "Wood");  // an existing entry keeps its spelling
    EXPECT_EQ(list[1].Value, 10.0f);
}

TEST(KeyValueListChange, MultSkipsExcludedAndOptionallyNegativesWithoutNotice) {
    auto make = [] { return FromData({{"time", 30}, {"Wood", 10}, {"gem", -1}}); };
    KeyValueList positive = make();
    int fired = 0;
    positive.OnChange.Subscribe([&](KeyValueList&) { ++fired; });
    // The arguments are the factor, whether to leave negative values alone, and a key to leave
    // out, matched without regard to case. Here wood doubles to 20, while time and gem stay.
    positive.Mult(2, true, "TIME");
    EXPECT_EQ(positive.Get("time"), 30.0f);
    EXPECT_EQ(positive.Get("wood"), 20.0f);
    EXPECT_EQ(positive.Get("gem"), -1.0f);
    KeyValueList all = make();
    all.Mult(2, false, "time");
    EXPECT_EQ(all.Get("gem"), -2.0f);
    EXPECT_EQ(all.Get("time"), 30.0f);
    // Scaling raises no notice, unlike Add, so a subscriber does not hear of the new values from
    // Mult.
    EXPECT_EQ(fired, 0);
}

TEST(KeyValueListCopy, CopiesItemsAsTheyStandButNotTheCallback) {
    KeyValueList source = FromData({{"Wood", 1}, {"wood", 2}});
    int fired = 0;
    source.OnChange.Subscribe([&](KeyValueList&) { ++fired; });
    KeyValueList copy(source);
    ASSERT_EQ(copy.Count(), 2u);
    EXPECT_EQ(copy[0].Type, "Wood");
    // The copy starts without subscribers, so changing it does not call the one that listens to
    // the source.
    copy.Add("wood", 1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(source[0].Value, 1.0f);  // items are copies, not shared
}

TEST(KeyValueTextForm, ReadsTheDocumentedExample) {
    const KeyValueList list = KeyValueList::Parse("  Wood  =  12.5  ,stone=3,,gem=lots");
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list[0].Type, "wood");
    EXPECT_EQ(list[0].Value, 12.5f);
    EXPECT_FALSE(list[0].StringValue.has_value());
    EXPECT_EQ(list[1].Type, "stone");
    EXPECT_EQ(list[1].Value, 3.0f);
    EXPECT_EQ(list[2].Type, "gem");
    EXPECT_EQ(list[2].Value, 0.0f);
    EXPECT_EQ(list[2].StringValue, "lots");
    // Writing rounds 12.5 to 13 and puts the number 0 in place of the text "lots", so text values
    // do not survive being written.
    EXPECT_EQ(list.ToString(), "wood=13, stone=3, gem=0");
}

struct ItemCase {
    const char* text;
    const char* type;
    float value;
    std::optional<std::string> stringValue;
};

class KeyValueItemParse : public ::testing::TestWithParam<ItemCase> {};

TEST_P(KeyValueItemParse, SplitsKeyAndValue) {
    const auto& c = GetParam();
    const KeyValueItem item = KeyValueItem::Parse(c.text);
    EXPECT_EQ(item.Type, c.type) << c.text;
    EXPECT_EQ(item.Value, c.value) << c.text;
    EXPECT_EQ(item.StringValue, c.stringValue) << c.text;
}

// Anything after a second "=" is ignored: "a=1=2" reads as 1. Parentheses mean a negative number
// and commas may group thousands, so "(1,500)" is -1500, and an exponent is accepted. A space
// inside the digits makes the value text, with 0 as its number.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueItemParse,
    ::testing::Values(ItemCase{"a", "a", 0, std::nullopt}, ItemCase{"a=1=2", "a", 1, std::nullopt},
                      ItemCase{"a=x=2", "a", 0, "x"}, ItemCase{"   ", "", 0, std::nullopt},
                      ItemCase{" GEM = Lots ", "gem", 0, "lots"}, ItemCase{"a=", "a", 0, ""},
                      ItemCase{"=5", "", 5, std::nullopt}, ItemCase{"Gold=(1,500)", "gold", -1500, std::nullopt},
                      ItemCase{"x = 2e3", "x", 2000, std::nullopt}, ItemCase{"x=1 000", "x", 0, "1 000"},
                      ItemCase{"Big Tree=4", "big tree", 4, std::nullopt}));

// A piece with no characters is skipped, but a piece of spaces becomes an item with a blank key
// and the value 0, which is why "  ,x=1" counts two.
TEST(KeyValueTextForm, SplitsAtCommasKeepingBlankPieces) {
    EXPECT_EQ(KeyValueList::Parse("").Count(), 0u);
    EXPECT_EQ(KeyValueList::Parse(",,,").Count(), 0u);
    const KeyValueList blanks = KeyValueList::Parse("  ,x=1");
    ASSERT_EQ(blanks.Count(), 2u);
    EXPECT_EQ(blanks[0].Type, "");
    EXPECT_EQ(blanks[0].Value, 0.0f);
    EXPECT_EQ(blanks[1].Type, "x");
    EXPECT_EQ(blanks[1].Value, 1.0f);
    // Pieces are not merged, and a thousands comma splits the piece.
    const KeyValueList twice = KeyValueList::Parse("wood=1,wood=2,gold=1,500");
    ASSERT_EQ(twice.Count(), 4u);
    EXPECT_EQ(twice.Get("wood"), 1.0f);
    EXPECT_EQ(twice[2].Value, 1.0f);
    EXPECT_EQ(twice[3].Type, "500");
}

struct WriteCase {
    std::vector<KeyValueItem> items;
    const char* expected;
};

class KeyValueListToString : public ::testing::TestWithParam<WriteCase> {};

TEST_P(KeyValueListToString, WritesKeysAsStoredAndWholeNumbers) {
    EXPECT_EQ(KeyValueList(GetParam().items).ToString(), GetParam().expected);
}

// Halves round away from zero, in both directions: 2.5 is written as 3 and -2.5 as -3.
INSTANTIATE_TEST_SUITE_P(Cases, KeyValueListToString,
                         ::testing::Values(WriteCase{{}, ""}, WriteCase{{{"wood", 2.5f}}, "wood=3"},
                                           WriteCase{{{"wood", -2.5f}}, "wood=-3"},
                                           WriteCase{{{"Wood", 1.4f}, {"time", 30}}, "Wood=1, time=30"},
                                           WriteCase{{{"", 0}}, "=0"}));

// One trip through text loses fractions and texts: 2.5 becomes 3, -7.5 becomes -8 and gem becomes
// 0. A second trip changes nothing more, since the values are whole by then, so both texts are
// equal.
TEST(KeyValueTextForm, WritingThenReadingKeepsKeysAndRoundedValues) {
    const KeyValueList original = KeyValueList::Parse("wood=2.5, Stone=-7.5, gem=lots, =4, plank=1e3");
    const std::string text = original.ToString();
    const KeyValueList again = KeyValueList::Parse(text);
    ASSERT_EQ(again.Count(), original.Count());
    for (std::size_t i = 0; i < again.Count(); ++i) {
        EXPECT_EQ(again[i].Type, original[i].Type);
        EXPECT_EQ(again[i].Value, std::round(original[i].Value));
    }
    EXPECT_EQ(again.ToString(), text);
}

}  // namespace
}  // namespace cv
