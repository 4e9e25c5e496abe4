/*
 * Covers the resource names and ResourceList, which holds amounts under lower-case keys and serves
 * here as both purse and price. The first tests build lists from key-value items or typed
 * resources, merging equal keys. The later ones rely on those keys to add, subtract and compare
 * single resources or whole lists, optionally leaving one key out.
 */
#include <gtest/gtest.h>

#include "economy/key_value_list.h"
#include "economy/resource.h"

namespace cv {
namespace {

TEST(ResourceNames, EveryIdHasItsNameAndLowerCaseKey) {
    const std::vector<std::pair<ResourceId, std::string>> table = {
        {ResourceId::Time, "Time"},     {ResourceId::Coin, "Coin"},         {ResourceId::Gem, "Gem"},
        {ResourceId::Wood, "Wood"},     {ResourceId::Stone, "Stone"},       {ResourceId::Wheat, "Wheat"},
        {ResourceId::Plank, "Plank"},   {ResourceId::Brick, "Brick"},       {ResourceId::Shovel, "Shovel"},
        {ResourceId::Gold, "Gold"},     {ResourceId::GemRed, "GemRed"},     {ResourceId::GemBlue, "GemBlue"},
        {ResourceId::GemGreen, "GemGreen"}, {ResourceId::Pick, "Pick"},     {ResourceId::Drill, "Drill"},
        {ResourceId::Explosives, "Explosives"}};
    ASSERT_EQ(table.size(), 16u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& [id, name] = table[i];
        // The enum has to run from 0 without gaps in this order.
        EXPECT_EQ(static_cast<int>(id), static_cast<int>(i));
        EXPECT_EQ(Resource::Name(id), name);
        EXPECT_EQ(Resource::Key(id), ToLowerInvariant(name));
    }
    EXPECT_EQ(Resource::Key(ResourceId::GemRed), "gemred");
    // An id outside the enum falls back to its number as text, for the name and the key alike.
    EXPECT_EQ(Resource::Name(static_cast<ResourceId>(16)), "16");
    EXPECT_EQ(Resource::Key(static_cast<ResourceId>(-3)), "-3");
}

TEST(ResourceListMake, FromAListSumsEqualKeysAndDropsBlankOnes) {
    KeyValueList data(std::vector<KeyValueItem>{{"Wood", 2}, {"wood", 3}, {"  ", 9}, {"Gem", 1}});
    // Item 3 is the gem; its text must not reach the resource list, which keeps amounts only.
    data.items[3].StringValue = "text";
    const ResourceList list(data);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0].Type, "wood");
    EXPECT_EQ(list[0].Value, 5.0f);
    EXPECT_EQ(list[1].Type, "gem");
    EXPECT_FALSE(list[1].StringValue.has_value());
}

TEST(ResourceListMake, FromResourcesUsesTheirKeys) {
    const std::vector<Resource> resources = {{ResourceId::GemRed, 2}, {ResourceId::Gold, 1}, {ResourceId::GemRed, 1}};
    const ResourceList list(&resources);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Get("gemred"), 3.0f);
    EXPECT_EQ(list.Get("gold"), 1.0f);
    // The cast gives the null pointer its type and so selects the constructor; the result is an
    // empty list.
    EXPECT_EQ(ResourceList(static_cast<const std::vector<Resource>*>(nullptr)).Count(), 0u);
}

TEST(ResourceListZero, NoPositiveAmountIsZero) {
    EXPECT_TRUE(ResourceList().IsZero());
    EXPECT_TRUE(ResourceList(KeyValueList::Parse("wood=0, stone=-2")).IsZero());
    EXPECT_FALSE(ResourceList(KeyValueList::Parse("time=5")).IsZero());
    // The amounts sum to -0.5, but one positive entry is enough: entries are judged singly, not by
    // their sum.
    EXPECT_FALSE(ResourceList(KeyValueList::Parse("wood=-1, gem=0.5")).IsZero());
}

TEST(ResourceListTyped, AddSubHasOneResource) {
    ResourceList list;
    const Resource pick{ResourceId::Pick, 3};
    list.Add(&pick);
    EXPECT_EQ(list.Get("pick"), 3.0f);
    EXPECT_TRUE(list.Has(&pick));
    list.Sub(&pick);
    list.Sub(&pick);
    // Subtracting does not stop at zero: 3 - 3 - 3 = -3. Callers that must not overdraw have to
    // ask Has first.
    EXPECT_EQ(list.Get("pick"), -3.0f);
    EXPECT_FALSE(list.Has(&pick));
    list.Add(static_cast<const Resource*>(nullptr));
    EXPECT_FALSE(list.Has(static_cast<const Resource*>(nullptr)));
    EXPECT_EQ(list.Count(), 1u);
}

TEST(ResourceListWhole, PriceWithTimeIsTestedAndPaidWithoutIt) {
    ResourceList purse(KeyValueList::Parse("wood=10, time=100"));
    const ResourceList price(KeyValueList::Parse("wood=10, Time=500"));
    // Holding exactly the price, 10 wood for 10, is enough.
    EXPECT_TRUE(purse.Has(price, "time"));
    EXPECT_TRUE(purse.Has(price, "TIME"));
    EXPECT_FALSE(purse.Has(price, ""));  // nothing excluded: 500 time is not held
    int fired = 0;
    purse.OnChange.Subscribe([&](KeyValueList&) { ++fired; });
    purse.Sub(price, "time");
    EXPECT_EQ(purse.Get("wood"), 0.0f);
    EXPECT_EQ(purse.Get("time"), 100.0f);
    // Only wood changed, as time was left out, so there is one event.
    EXPECT_EQ(fired, 1);
    purse.Add(price, " ");  // a blank exclude excludes nothing
    EXPECT_EQ(purse.Get("time"), 600.0f);
    // OnChange fires per changed key: wood and time add two events to the first.
    EXPECT_EQ(fired, 3);
    // The purse is back at 10 wood, short of 11, and holds no gem.
    EXPECT_FALSE(purse.Has(ResourceList(KeyValueList::Parse("wood=11, gem=1")), "time"));
}

// Source and target are the same list, so adding must neither read amounts already doubled nor
// append entries.
TEST(ResourceListWhole, AddingAListToItselfDoublesIt) {
    ResourceList purse(KeyValueList::Parse("wood=2, stone=3"));
    purse.Add(purse, "");
    EXPECT_EQ(purse.Get("wood"), 4.0f);
    EXPECT_EQ(purse.Get("stone"), 6.0f);
    EXPECT_EQ(purse.Count(), 2u);
}

}  // namespace
}  // namespace cv
