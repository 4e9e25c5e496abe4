// The one number format of amounts, and the registry of resources that windows ask to see.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/key_value_list.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/visible_resource_helper.h"

namespace cv::test {
namespace {

// Pins the text that NumberFormatter::ToValue gives for an amount, then the shared set of
// resources that windows ask to see. The formatter cases run from a plain table of value and
// expected text. The resource tests work on one static registry, so their fixture resets it on
// both sides and counts change notifications while subscribed.
struct FormatCase {
    float value;
    const char* text;
};

TEST(NumberFormatterTest, EveryRangeReadsAsThePlayerSeesIt) {
    const FormatCase cases[] = {
        {0.0f, "0"},
        {7.9f, "7"},
        {999.9f, "999"},
        {-5.0f, "-5"},
        {-30.5f, "-31"},
        {-0.25f, "-1"},
        {-2500.0f, "-2500"},  // negatives never take a suffix
        {1000.0f, "1.00K"},
        {1234.0f, "1.23K"},
        {2000.0f, "2.00K"},
        {999999.0f, "1000.00K"},
        {1500000.0f, "1.50M"},
        {2.0e9f, "2.00B"},
        {1.0e12f, "1000.00B"},
    };
    // Below 1000 the value is floored, so 7.9 reads 7 and -0.25 reads -1. The suffix goes by the
    // value before rounding, so 999999 stays in thousands and its 999.999 rounds to 1000.00K.
    for (const FormatCase& c : cases) {
        EXPECT_EQ(NumberFormatter::ToValue(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberFormatterTest, BrokenAmountsStillGiveShortText) {
    EXPECT_EQ(NumberFormatter::ToValue(std::nanf("")), "0");
    EXPECT_EQ(NumberFormatter::ToValue(-1.0e30f).front(), '-');
}

class VisibleResourceHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VisibleResourceHelper::Reset();
        handle = VisibleResourceHelper::OnChanged().Subscribe([this] { ++changes; });
    }
    void TearDown() override {
        // The callback captures this, so it must be gone before the fixture dies.
        VisibleResourceHelper::OnChanged().Unsubscribe(handle);
        VisibleResourceHelper::Reset();
    }
    int changes = 0;
    std::uint64_t handle = 0;
};

TEST_F(VisibleResourceHelperTest, WindowsRegisterAndEitherUnregisters) {
    const KeyValueList price = KeyValueList::Parse("stone=5, wood=10");
    const KeyValueList reward = KeyValueList::Parse("wood=3");
    VisibleResourceHelper::AddResource(price);
    VisibleResourceHelper::AddResource(reward);
    EXPECT_TRUE(VisibleResourceHelper::IsVisible("stone"));
    EXPECT_TRUE(VisibleResourceHelper::IsVisible("wood"));
    EXPECT_FALSE(VisibleResourceHelper::IsVisible("plank"));
    // One notification per call, not per resource: the price brings two keys, yet counts once.
    EXPECT_EQ(changes, 2);

    // One set, not a count: the reward going away takes wood with it although the price still shows.
    VisibleResourceHelper::RemoveResource(reward);
    EXPECT_FALSE(VisibleResourceHelper::IsVisible("wood"));
    EXPECT_TRUE(VisibleResourceHelper::IsVisible("stone"));
    EXPECT_EQ(changes, 3);
}

TEST_F(VisibleResourceHelperTest, KeysAreCaseSensitive) {
    KeyValueList list;
    // Pushed directly, so Parse plays no part in the key's case.
    list.items.push_back({"Stone", 1.0f});
    VisibleResourceHelper::AddResource(list);
    EXPECT_TRUE(VisibleResourceHelper::IsVisible("Stone"));
    EXPECT_FALSE(VisibleResourceHelper::IsVisible("stone"));
}

}  // namespace
}  // namespace cv::test
