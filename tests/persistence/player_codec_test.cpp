#include "persistence/player_codec.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "common/compat/bit.h"
#include "common/log.h"
#include "persistence/sample_player.h"

namespace cv {
namespace {

using test::ExpectSamePlayer;
using test::MakeFullPlayer;

std::vector<std::string> Keys(const SaveJson& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

TEST(PlayerCodec, FullPlayerRoundTripsFieldForField) {
    const auto original = MakeFullPlayer();
    const std::string text = EncodePlayer(*original);
    const auto decoded = DecodePlayer(text);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    ExpectSamePlayer(*original, *decoded.Player);
    // Reading and writing again changes nothing.
    EXPECT_EQ(text, EncodePlayer(*decoded.Player));
}

TEST(PlayerCodec, WritesOneLine) {
    const std::string text = EncodePlayer(*MakeFullPlayer());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
}

TEST(PlayerCodec, MemberNamesAndOrderOfEveryRecord) {
    const SaveJson j = SaveJson::parse(EncodePlayer(*MakeFullPlayer()));
    using Names = std::vector<std::string>;
    const Names item = {"Type", "Value", "StringValue"};
    const Names multiplier = {"Target", "FilterTarget", "Variable", "ExactTarget", "Source", "Value"};
    const struct {
        const char* pointer;
        Names keys;
    } cases[] = {
        {"",
         {"Guid",
          "CurrentLocationId",
          "Wallet",
          "Locations",
          "Multipliers",
          "Quests",
          "Timers",
          "FirstSaveTimestamp",
          "LastSaveTimestamp",
          "LastAdsX2TimerTarget",
          "LastAdsX2TimerActivated",
          "LastGoldCollectedTime",
          "AdsX2GiftCollected",
          "RowInfos",
          "DeepAmount",
          "Stats",
          "IsCastleOpened",
          "IsMineOpened",
          "IsLootOpened",
          "AreTutorialsBypass"}},
        {"/Wallet", {"resources"}},
        {"/Wallet/resources", {"items"}},
        {"/Wallet/resources/items/0", item},
        {"/Locations/0",
         {"Id", "Level", "IsCompleted", "Wallet", "Multipliers", "Slots", "LastSaveTime",
          "LastGoldCollectedTime"}},
        {"/Locations/0/Wallet", {"items"}},
        {"/Locations/0/Wallet/items/0", item},
        {"/Locations/0/Multipliers", {"List"}},
        {"/Locations/0/Multipliers/List/0", multiplier},
        {"/Locations/0/Slots/0", {"Id", "Building"}},
        {"/Locations/0/Slots/0/Building",
         {"id", "rank", "workers", "upgrades", "TimerTarget", "TimerValue", "buildTimerTarget",
          "BuildTimerValue"}},
        {"/Locations/0/Slots/0/Building/upgrades/items/0", item},
        {"/Multipliers/List/1", multiplier},
        {"/Quests/0", {"Id", "Base", "Value", "IsCompleted", "IsCollected"}},
        {"/Timers/0", {"Id", "Time", "DurationScale", "Info"}},
        {"/Timers/0/Info", {"Id", "MaxOfflineTime", "AutoCreate", "IsRepeating", "Duration", "Callback"}},
        {"/Timers/0/Info/Callback", {"Actions"}},
        {"/RowInfos/0", {"RowId", "CelIInfos"}},
        {"/RowInfos/0/CelIInfos/0",
         {"RowId", "ColumnId", "CellStateType", "CellMaterialType", "CellBonusType", "Damage"}},
        {"/Stats/0", {"Type", "Count"}},
    };
    for (const auto& c : cases) {
        const auto& object = j.at(SaveJson::json_pointer(c.pointer));
        EXPECT_EQ(Keys(object), c.keys) << "at '" << c.pointer << "'";
    }
}

TEST(PlayerCodec, ValueKindsInTheText) {
    const SaveJson j = SaveJson::parse(EncodePlayer(*MakeFullPlayer()));
    EXPECT_TRUE(j["DeepAmount"].is_number_integer());
    EXPECT_TRUE(j["LastSaveTimestamp"].is_number_integer());
    EXPECT_TRUE(j["AdsX2GiftCollected"].is_boolean());
    // Enumerations are their numbers.
    EXPECT_EQ(j["RowInfos"][1]["CelIInfos"][2]["CellBonusType"], static_cast<int>(CellBonusType::Explosives));
    EXPECT_EQ(j["RowInfos"][0]["CelIInfos"][0]["CellStateType"], static_cast<int>(CellStateType::Open));
    // The timer's callback is written as the list of its operations.
    EXPECT_EQ(j["Timers"][1]["Info"]["Callback"]["Actions"], SaveJson({"ResetAdsX2", "AddPick"}));
}

TEST(PlayerCodec, NoneIsWrittenAsEmptyTextOrDefaultObject) {
    Player p;
    p.Wallet.resources.items.push_back(KeyValueItem("gold", 5));  // StringValue none
    Multipliers::Multiplier m;
    m.Target = "a/b";
    m.Source = "s";
    m.Value = 2;
    p.Multipliers.List.push_back(m);  // FilterTarget and Variable none
    auto timer = std::make_unique<Timer>();
    timer->Id = "ads_x2";  // no Info bound yet
    p.Timers.push_back(std::move(timer));
    auto location = std::make_unique<Location>();
    location->Slots.push_back(std::make_unique<LocationSlot>());
    location->Slots.back()->Building.reset();  // a slot without a building
    p.Locations.push_back(std::move(location));

    const SaveJson j = SaveJson::parse(EncodePlayer(p));
    EXPECT_EQ(j["Wallet"]["resources"]["items"][0]["StringValue"], "");
    EXPECT_EQ(j["Multipliers"]["List"][0]["FilterTarget"], "");
    EXPECT_EQ(j["Multipliers"]["List"][0]["Variable"], "");
    const SaveJson& info = j["Timers"][0]["Info"];
    EXPECT_EQ(info["Id"], "");
    EXPECT_EQ(info["Duration"], 0.0);
    EXPECT_EQ(info["Callback"]["Actions"], SaveJson::array());
    const SaveJson& building = j["Locations"][0]["Slots"][0]["Building"];
    EXPECT_EQ(building["id"], "");
    EXPECT_EQ(building["rank"], 0);

    const auto decoded = DecodePlayer(j.dump());
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_EQ(decoded.Player->Wallet.resources.items[0].StringValue, std::optional<std::string>(""));
    ASSERT_NE(decoded.Player->Timers[0]->Info, nullptr);  // an empty record, never none
    EXPECT_EQ(decoded.Player->Timers[0]->Info->Id, "");
    ASSERT_NE(decoded.Player->Locations[0]->Slots[0]->Building, nullptr);
}

TEST(PlayerCodec, FloatsReadBackAsTheSameFloat) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 1.0f / 3.0f,
                                 2.0f / 3.0f,
                                 123456.789f,
                                 16777216.0f,
                                 16777218.0f,
                                 -7.25e-12f,
                                 FLT_MAX,
                                 -FLT_MAX,
                                 FLT_MIN,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::nextafter(1.0f, 2.0f),
                                 std::nextafter(FLT_MIN, 0.0f)};
    std::mt19937 random(12345);
    while (values.size() < 5000) {
        const float f = compat::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) values.push_back(f);
    }
    Player p;
    for (const float f : values) p.Stats.push_back({"s", f});
    const auto decoded = DecodePlayer(EncodePlayer(p));
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    ASSERT_EQ(decoded.Player->Stats.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(compat::bit_cast<std::uint32_t>(values[i]),
                  compat::bit_cast<std::uint32_t>(decoded.Player->Stats[i].Count))
            << "float " << values[i] << " (#" << i << ")";
    }
}

TEST(PlayerCodec, FloatsAreWrittenInTheirShortForm) {
    Player p;
    p.Stats = {{"a", 0.1f}, {"b", 1234.5f}, {"c", 3.0f}, {"d", 1e20f}, {"e", -0.0f}};
    const std::string text = EncodePlayer(p);
    for (const char* written : {R"("Count":0.1})", R"("Count":1234.5})", R"("Count":3.0})",
                                R"("Count":1e+20})", R"("Count":-0.0})"}) {
        EXPECT_NE(text.find(written), std::string::npos) << written << " in " << text;
    }
}

TEST(PlayerCodec, TextIsEscapedAndBadBytesReplaced) {
    Player p;
    p.Guid = "q\"\\ \n\t\x01 caf\xc3\xa9 \xf0\x9f\x90\xb1 bad\xff\xc3(";
    const std::string text = EncodePlayer(p);
    // Control characters escaped, valid UTF-8 kept, each bad byte replaced by U+FFFD.
    const std::string written =
        "\"Guid\":\"q\\\"\\\\ \\n\\t\\u0001 caf\xc3\xa9 \xf0\x9f\x90\xb1 bad\xef\xbf\xbd\xef\xbf\xbd(\"";
    EXPECT_NE(text.find(written), std::string::npos) << text;
    const auto decoded = DecodePlayer(text);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_EQ(decoded.Player->Guid,
              "q\"\\ \n\t\x01 caf\xc3\xa9 \xf0\x9f\x90\xb1 bad\xef\xbf\xbd\xef\xbf\xbd(");
}

TEST(PlayerCodec, AmountsJsonCannotHoldAreWrittenFiniteAndStayReadable) {
    Log::SetEcho(false);
    Player p;
    p.Stats = {{"up", std::numeric_limits<float>::infinity()},
               {"down", -std::numeric_limits<float>::infinity()},
               {"nan", std::numeric_limits<float>::quiet_NaN()}};
    const auto decoded = DecodePlayer(EncodePlayer(p));
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_EQ(decoded.Player->Stats[0].Count, FLT_MAX);
    EXPECT_EQ(decoded.Player->Stats[1].Count, -FLT_MAX);
    EXPECT_EQ(decoded.Player->Stats[2].Count, 0.0f);
}

TEST(PlayerCodec, TextThatIsNotUtf8IsStillWrittenAsJson) {
    Player p;
    p.CurrentLocationId = std::string("village\xff\xfe", 9);
    const std::string text = EncodePlayer(p);
    const auto decoded = DecodePlayer(text);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_EQ(decoded.Player->CurrentLocationId.rfind("village", 0), 0u);
}

TEST(PlayerCodec, AbsentMembersKeepConstructorValues) {
    const auto decoded =
        DecodePlayer(R"({"Guid":"g","Timers":[{"Id":"shovel"}],"Multipliers":{"List":[{"Target":"x"}]},)"
                     R"("RowInfos":[{"CelIInfos":[{"RowId":4}]}],"Locations":[{"Slots":[{"Id":"a"}]}]})");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    const Player& p = *decoded.Player;
    EXPECT_EQ(p.Guid, "g");
    EXPECT_EQ(p.DeepAmount, 6);
    EXPECT_TRUE(p.Wallet.resources.items.empty());
    EXPECT_TRUE(p.Quests.empty());
    EXPECT_EQ(p.LastSaveTimestamp, 0);
    EXPECT_FALSE(p.IsMineOpened);
    EXPECT_EQ(p.Timers[0]->DurationScale, 1.0f);
    EXPECT_EQ(p.Timers[0]->Info, nullptr);  // no Info member: none, as a new timer has
    EXPECT_EQ(p.Multipliers.List[0].Value, 1.0f);
    EXPECT_EQ(p.RowInfos[0].CelIInfos[0].CellStateType, CellStateType::Usable);
    ASSERT_NE(p.Locations[0]->Slots[0]->Building, nullptr);
    EXPECT_EQ(p.Locations[0]->Slots[0]->Building->rank, 0);
}

TEST(PlayerCodec, UnknownMembersAreIgnored) {
    const auto decoded = DecodePlayer(
        R"({"Guid":"g","Future":{"x":[1,2,{"y":null}]},"DeepAmount":9,"Stats":[{"Type":"a","Extra":true}]})");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_EQ(decoded.Player->DeepAmount, 9);
    EXPECT_EQ(decoded.Player->Stats[0].Type, "a");
}

TEST(PlayerCodec, NullReadsAsNoneStrings) {
    const auto decoded = DecodePlayer(
        R"({"Guid":null,"Wallet":{"resources":{"items":[{"Type":"gold","Value":1,"StringValue":null}]}}})");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_EQ(decoded.Player->Guid, "");
    EXPECT_EQ(decoded.Player->Wallet.resources.items[0].StringValue, std::optional<std::string>(""));
}

TEST(PlayerCodec, EmptyStringValueStaysEmpty) {
    const auto decoded =
        DecodePlayer(R"({"Wallet":{"resources":{"items":[{"Type":"gold","Value":3,"StringValue":""}]}}})");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    const auto& item = decoded.Player->Wallet.resources.items.at(0);
    EXPECT_EQ(item.StringValue, std::optional<std::string>(""));
    EXPECT_EQ(item.Value, 3.0f);
}

TEST(PlayerCodec, WholeNumbersWrittenWithAFractionPartStillRead) {
    const auto decoded = DecodePlayer(R"({"DeepAmount":7.0,"LastSaveTimestamp":1.7e9})");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_EQ(decoded.Player->DeepAmount, 7);
    EXPECT_EQ(decoded.Player->LastSaveTimestamp, 1700000000);
}

TEST(PlayerCodec, TimerInfoIsAnIndependentCopy) {
    const auto decoded = DecodePlayer(
        R"({"Timers":[{"Id":"pick","Info":{"Id":"pick","Duration":300,"Callback":{"Actions":["AddPick"]}}},)"
        R"({"Id":"old","Info":{"Id":"old","Callback":"whatever form"}}]})");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    const auto& first = decoded.Player->Timers[0]->Info;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Duration, 300.0f);
    EXPECT_EQ(first->Callback, std::vector<std::string>{"AddPick"});
    // The copy is never run, so a callback of a form we did not write is skipped, not fatal.
    ASSERT_NE(decoded.Player->Timers[1]->Info, nullptr);
    EXPECT_TRUE(decoded.Player->Timers[1]->Info->Callback.empty());
    EXPECT_NE(first.get(), decoded.Player->Timers[1]->Info.get());
}

struct BadSave {
    const char* text;
    const char* reason;  // part of the error
};

void PrintTo(const BadSave& bad, std::ostream* out) {
    *out << bad.text;
}

class PlayerCodecRejects : public ::testing::TestWithParam<BadSave> {};

TEST_P(PlayerCodecRejects, WithAReasonAndNoPlayer) {
    const auto result = DecodePlayer(GetParam().text);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Player, nullptr);
    EXPECT_NE(result.Error.find(GetParam().reason), std::string::npos) << "error was: " << result.Error;
}

INSTANTIATE_TEST_SUITE_P(
    MalformedText, PlayerCodecRejects,
    ::testing::Values(
        BadSave{"not json at all", "not valid JSON"}, BadSave{R"({"Guid":"a")", "not valid JSON"},
        BadSave{"{\"Guid\":\"a\"} trailing", "not valid JSON"}, BadSave{"[]", "not a JSON object"},
        BadSave{"\"player\"", "not a JSON object"}, BadSave{"42", "not a JSON object"},
        BadSave{"null", "not a JSON object"}, BadSave{R"({"Guid":5})", "Guid: expected a string"},
        BadSave{R"({"DeepAmount":"six"})", "DeepAmount: expected a whole number"},
        BadSave{R"({"DeepAmount":2.5})", "DeepAmount: expected a whole number"},
        BadSave{R"({"DeepAmount":4294967296})", "DeepAmount: the number 4294967296 is too large"},
        BadSave{R"({"DeepAmount":-2147483649})", "DeepAmount: the number -2147483649 is out of range"},
        BadSave{R"({"DeepAmount":1e20})", "DeepAmount: the number is out of range"},
        BadSave{R"({"LastSaveTimestamp":18446744073709551615})",
                "LastSaveTimestamp: the number 18446744073709551615 is too large"},
        BadSave{R"({"LastSaveTimestamp":9.3e18})", "LastSaveTimestamp: the number is out of range"},
        BadSave{R"({"LastSaveTimestamp":1e400})", "number overflow"},
        BadSave{R"({"IsMineOpened":1})", "IsMineOpened: expected true or false"},
        BadSave{R"({"Locations":{}})", "Locations: expected an array"},
        BadSave{R"({"Locations":[7]})", "Locations[0]: expected an object"},
        BadSave{R"({"Locations":[{},{"Level":"x"}]})", "Locations[1].Level: expected a whole number"},
        BadSave{R"({"Locations":[{"Slots":[{"Building":{"rank":1.5}}]}]})",
                "Locations[0].Slots[0].Building.rank"},
        BadSave{R"({"Locations":[{"Slots":[{"Building":[]}]}]})",
                "Locations[0].Slots[0].Building: expected an object"},
        BadSave{R"({"Wallet":{"resources":{"items":[{"Value":1e39}]}}})",
                "Wallet.resources.items[0].Value: the number is too large"},
        BadSave{R"({"Wallet":{"resources":{"items":[{"Value":"1"}]}}})",
                "Wallet.resources.items[0].Value: expected a number"},
        BadSave{R"({"Wallet":"gold"})", "Wallet: expected an object"},
        BadSave{R"({"Timers":[{"Info":{"Duration":true}}]})", "Timers[0].Info.Duration: expected a number"},
        BadSave{R"({"RowInfos":[{"CelIInfos":[{"CellBonusType":99}]}]})",
                "RowInfos[0].CelIInfos[0].CellBonusType: unknown value 99"},
        BadSave{R"({"RowInfos":[{"CelIInfos":[{"CellStateType":-1}]}]})", "CellStateType: unknown value -1"},
        BadSave{R"({"Multipliers":{"List":[{"ExactTarget":"yes"}]}})", "Multipliers.List[0].ExactTarget"},
        BadSave{R"({"Stats":[{"Count":null},{"Count":[1]}]})", "Stats[1].Count: expected a number"}));

}  // namespace
}  // namespace cv

namespace cv {
namespace {

TEST(PlayerCodec, TheDocumentFormRoundTripsToo) {
    const auto original = test::MakeFullPlayer();
    const SaveJson document = PlayerToJson(*original);
    EXPECT_EQ(document.begin().key(), "Guid");
    const auto decoded = PlayerFromJson(document);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    test::ExpectSamePlayer(*original, *decoded.Player);
    EXPECT_FALSE(PlayerFromJson(SaveJson::array()).Ok());
}

TEST(PlayerCodec, ARepeatedMemberTakesItsLastValue) {
    const auto decoded = DecodePlayer(R"({"DeepAmount":1,"Guid":"a","DeepAmount":2})");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error;
    EXPECT_EQ(decoded.Player->DeepAmount, 2);
}

}  // namespace
}  // namespace cv

namespace cv {
namespace {

TEST(PlayerCodec, DeeplyNestedTextIsRefusedWithoutExhaustingTheStack) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const auto top = DecodePlayer(deep);
    EXPECT_FALSE(top.Ok());
    EXPECT_NE(top.Error.find("not a JSON object"), std::string::npos) << top.Error;
    const auto inner = DecodePlayer(R"({"Locations":)" + deep + "}");
    EXPECT_FALSE(inner.Ok());
    EXPECT_NE(inner.Error.find("Locations[0]: expected an object"), std::string::npos) << inner.Error;
}

}  // namespace
}  // namespace cv
