// The shop's catalogue: a good file loads whole in order, each broken one gives exactly the
// expected "file: path: message" lines and no catalogue, and the shipped file loads clean.
#include "economy/data/shop_catalogue_loader.h"

#include <functional>

#include "balance_test_support.h"
#include "shell/data_files.h"

namespace cv::test {
namespace {

// Only a label here: the loader takes the text and this name separately, and the name opens every
// message. The expected lines below spell the path out in full, so changing it means changing them
// too.
constexpr const char* ShopFile = "data/shop.json";

// The first lot gives its price and reward as objects, the second gives its price as text and a
// reward key with a capital. The error cases reach the lots by index, so their order and number
// matter: index 2 is the first one free for an added lot.
Json ValidCatalogue() {
    return Json::parse(R"({
      "Lots": [
        {"Id": "wood_crate", "Title": "shop_wood_crate", "Price": {"gem": 50}, "Reward": {"wood": 500}},
        {"Id": "blasting_kit", "Title": "shop_blasting_kit", "Price": "gem=8, coin=20",
         "Reward": {"Drill": 2, "explosives": 2}}
      ]
    })");
}

// Builds a fresh catalogue on each call, so one case's damage can't reach the next. The edit gets
// the whole document by reference and may even replace it, as NotAnObject does. The result goes
// back to text because the loader reads text.
std::string Edited(const std::function<void(Json&)>& edit) {
    Json catalogue = ValidCatalogue();
    edit(catalogue);
    return catalogue.dump(2);
}

// Returns a reference into the document, so an assignment through it changes the catalogue being
// edited. The fixture has lots 0 and 1 only.
Json& Lot(Json& c, std::size_t i) {
    return c["Lots"][i];
}

TEST(ShopCatalogueLoaderTest, ReadsEveryLotInOrderWithLowerCasedResources) {
    const ShopCatalogueLoadResult result = LoadShopCatalogue(ValidCatalogue().dump(), ShopFile);
    // Stops the test on failure, because the catalogue is dereferenced just below.
    ASSERT_TRUE(result.Ok()) << AllLines(result.Diagnostics);
    // Checked apart from Ok(), which is also true when there are only warnings.
    EXPECT_TRUE(result.Diagnostics.Empty()) << AllLines(result.Diagnostics);
    const ShopCatalogue& catalogue = *result.Catalogue;
    ASSERT_EQ(catalogue.Lots.size(), 2u);
    EXPECT_EQ(catalogue.Lots[0].Id, "wood_crate");
    EXPECT_EQ(catalogue.Lots[0].Title, "shop_wood_crate");
    EXPECT_EQ(catalogue.Lots[0].Price.ToString(), "gem=50");
    EXPECT_EQ(catalogue.Lots[0].Reward.ToString(), "wood=500");

    const ShopLot* kit = catalogue.Find("blasting_kit");
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->Price.ToString(), "gem=8, coin=20") << "the text form reads too";
    ASSERT_EQ(kit->Reward.Count(), 2u);
    // The fixture writes "Drill"; the loaded type is lower case. The count asserted above guards
    // this index.
    EXPECT_EQ(kit->Reward[0].Type, "drill") << "the first reward item, which gives the picture, stays first";
    EXPECT_EQ(catalogue.Find("Blasting_Kit"), nullptr) << "lot ids are exact";
}

// One way to break the valid catalogue, with the complete list of lines it must give.
struct ShopCase {
    const char* Name;
    std::function<void(Json&)> Edit;
    std::vector<std::string> Expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ShopCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const ShopCase& c, std::ostream* os) {
    *os << c.Name;
}

class ShopCatalogueErrorTest : public ::testing::TestWithParam<ShopCase> {};

// Compares the whole list, so a missing line, an extra one, another order or another wording
// fails. The null catalogue shows that a single bad field refuses the good lots as well.
TEST_P(ShopCatalogueErrorTest, ReportsTheFieldAndRefusesTheCatalogue) {
    const ShopCatalogueLoadResult result = LoadShopCatalogue(Edited(GetParam().Edit), ShopFile);
    EXPECT_EQ(result.Catalogue, nullptr);
    EXPECT_EQ(result.Diagnostics.Lines(), GetParam().Expected);
}

const ShopCase errorCases[] = {
    {"UnknownResource",
     [](Json& c) {
         // Replaces the whole reward rather than adding to it, so "timber" is the only entry left
         // and gives the only line.
         Lot(c, 0)["Reward"] = {{"timber", 500}};
     },
     {"data/shop.json: Lots[0].Reward.timber: unknown resource \"timber\" (resources: coin, gem, wood, stone, "
      "wheat, plank, brick, shovel, gold, gemred, gemblue, gemgreen, pick, drill, explosives)"}},
    {"TimeInAPrice",
     [](Json& c) {
         // The gem amount is valid, so just the time entry is reported.
         Lot(c, 1)["Price"] = {{"gem", 8}, {"time", 30}};
     },
     {"data/shop.json: Lots[1].Price.time: \"time\" is never paid or granted; a lot has no waiting time"}},
    {"ZeroAndNegativeAmounts",
     [](Json& c) {
         // One fault in each lot: both lines are expected, in lot order, so loading must go on
         // after the first error. Zero is the boundary: it is refused just like -2.
         Lot(c, 0)["Price"] = {{"gem", 0}};
         Lot(c, 1)["Reward"] = {{"drill", -2}};
     },
     {"data/shop.json: Lots[0].Price.gem: amount must be above 0, got 0",
      "data/shop.json: Lots[1].Reward.drill: amount must be above 0, got -2"}},
    {"EmptyPrice",
     [](Json& c) { Lot(c, 0)["Price"] = Json::object(); },
     {"data/shop.json: Lots[0].Price: must not be empty: a lot must cost something"}},
    {"EmptyPriceAsText",
     [](Json& c) { Lot(c, 1)["Price"] = ""; },
     {"data/shop.json: Lots[1].Price: must not be empty: a lot must cost something"}},
    {"EmptyReward",
     [](Json& c) { Lot(c, 0)["Reward"] = Json::object(); },
     {"data/shop.json: Lots[0].Reward: must not be empty: the lot would take the price and give nothing"}},
    {"AmountAsText",
     [](Json& c) {
         // A whole price may be text, as in the second lot, but an amount inside the object form
         // must be a number.
         Lot(c, 0)["Price"] = {{"gem", "fifty"}};
     },
     {"data/shop.json: Lots[0].Price.gem: expected a number, got a text"}},
    {"PriceMissing",
     [](Json& c) { Lot(c, 1).erase("Price"); },
     {"data/shop.json: Lots[1].Price: required key is missing"}},
    {"DuplicateId",
     [](Json& c) { Lot(c, 1)["Id"] = "wood_crate"; },
     {"data/shop.json: Lots[1].Id: duplicate lot id \"wood_crate\" (also Lots[0].Id)"}},
    {"IdThatBreaksAPath",
     [](Json& c) { Lot(c, 0)["Id"] = "wood/crate"; },
     {"data/shop.json: Lots[0].Id: \"wood/crate\" may hold only letters, digits, _ and - (it names the lot's "
      "node)"}},
    {"BlankIdAndTitle",
     [](Json& c) {
         // A space and an empty text both count as blank, and two bad fields of the same lot are
         // each reported.
         Lot(c, 0)["Id"] = " ";
         Lot(c, 0)["Title"] = "";
     },
     {"data/shop.json: Lots[0].Id: must not be blank",
      "data/shop.json: Lots[0].Title: must name the lot's text, not be blank"}},
    {"TitleMissing",
     [](Json& c) { Lot(c, 1).erase("Title"); },
     {"data/shop.json: Lots[1].Title: required key is missing"}},
    {"LotNotAnObject",
     [](Json& c) { c["Lots"].push_back("wood_crate"); },
     {"data/shop.json: Lots[2]: expected an object, got a text"}},
    {"LotsNotAnArray",
     [](Json& c) { c["Lots"] = Json::object(); },
     {"data/shop.json: Lots: expected an array of lots, got an object"}},
    {"LotsMissing", [](Json& c) { c.erase("Lots"); }, {"data/shop.json: Lots: required key is missing"}},
    {"NotAnObject", [](Json& c) { c = Json::array(); }, {"data/shop.json: expected an object, got an array"}},
};

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ShopCatalogueErrorTest, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ShopCatalogueLoaderTest, SyntaxErrorNamesTheFileAndPlace) {
    // The text is a single line that ends inside the array, so the reported line must be 1.
    const ShopCatalogueLoadResult result = LoadShopCatalogue("{\"Lots\": [", ShopFile);
    EXPECT_EQ(result.Catalogue, nullptr);
    ASSERT_EQ(result.Diagnostics.Items.size(), 1u);
    // rfind with start 0 can match only at the beginning, so this is a "starts with" check. The
    // column is left open, as is the rest of the message.
    EXPECT_EQ(result.Diagnostics.Lines()[0].rfind("data/shop.json: line 1, column ", 0), 0u)
        << AllLines(result.Diagnostics);
}

TEST(ShopCatalogueLoaderTest, UnknownKeysAndAnEmptyShopAreWarnings) {
    // Not const, since the second half of the test loads into it again.
    ShopCatalogueLoadResult result = LoadShopCatalogue(Edited([](Json& c) {
                                                           // One unknown key on the document and one inside a
                                                           // lot; the lot's warning is expected first.
                                                           c["Version"] = 2;
                                                           Lot(c, 1)["Icon"] = "drill";
                                                       }),
                                                       ShopFile);
    ASSERT_TRUE(result.Ok()) << AllLines(result.Diagnostics);
    EXPECT_EQ(result.Diagnostics.Lines(),
              (std::vector<std::string>{
                  "warning: data/shop.json: Lots[1].Icon: unknown key, ignored (known keys: Id, Title, Price, Reward)",
                  "warning: data/shop.json: Version: unknown key, ignored (known keys: Lots)"}));

    // The new result replaces the old one with its warnings, so exactly one line is expected now.
    result = LoadShopCatalogue(R"({"Lots": []})", ShopFile);
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(result.Catalogue->Lots.empty());
    EXPECT_EQ(result.Diagnostics.Lines(),
              (std::vector<std::string>{"warning: data/shop.json: Lots: no lots: the shop opens empty"}));
}

TEST(ShopCatalogueLoaderTest, TheShippedCatalogueLoadsClean) {
    Diagnostics read;
    // Problems with reading the file go into their own list, so that they can be told from
    // problems in its content.
    const auto text = ReadDataFile(CAT_VILLAGE_SOURCE_DATA_DIR, ShopCatalogueFileName, read);
    ASSERT_TRUE(text) << AllLines(read);
    const ShopCatalogueLoadResult result = LoadShopCatalogue(*text, ShopCatalogueFileName);
    ASSERT_TRUE(result.Ok()) << AllLines(result.Diagnostics);
    EXPECT_TRUE(result.Diagnostics.Empty()) << AllLines(result.Diagnostics);
    // A lower bound, so lots can be added without touching the test, while a file cut down to a
    // few valid lots fails.
    EXPECT_GE(result.Catalogue->Lots.size(), 6u);
}

}  // namespace
}  // namespace cv::test
