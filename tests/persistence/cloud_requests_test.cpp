// The request bodies, the token and the reading of answers, without a network.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "persistence/cloud/baas_requests.h"
#include "persistence/cloud_test_support.h"

namespace cv {
namespace {

using Type = User::UserIdType;
using Ordered = nlohmann::ordered_json;

// Checks the text side of the cloud client: ids and saves become request bodies, a body and a salt
// become a token, and a status with an answer's text becomes an optional result. There is no
// server and no fixture, so each test stands alone. Bodies are compared as raw text where their
// exact bytes matter, because the token is hashed over those bytes, and are parsed again where
// only values or member order count. One malformed part makes a whole answer none, while a null
// slot or a missing uuid is let through as an empty value.
User UserWith(const User::IdList& ids) {
    User user;
    for (const auto& [type, id] : ids) user.SetId(type, id);
    return user;
}

TEST(CloudRequestBodies, AuthHasOneMemberPerIdInOrderWrittenAsTheServiceExpects) {
    const std::string body = AuthRequest::Body(UserWith({{Type::Uuid, "U-1"}, {Type::Device_id, "D-1"}}));
    // The space after each colon and the lack of one after the comma are part of the expected
    // text. The load body below has no such spaces, so the two formats must not be merged.
    EXPECT_EQ(body, R"({"uuid": "U-1","device_id": "D-1"})");
    const Ordered parsed = Ordered::parse(body);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed.begin().key(), "uuid");

    // Values that need escaping stay one string each.
    const std::string tricky = "a\"b\\c\nd\x01";
    // A quote, a backslash, a newline and a control character: parsing back to the same text shows
    // that none of them ended the string early or was lost.
    const Ordered escaped = Ordered::parse(AuthRequest::Body(UserWith({{Type::Google, tricky}})));
    EXPECT_EQ(escaped.at("google"), tricky);
    // A user without ids still gives a valid object.
    EXPECT_EQ(AuthRequest::Body(User()), "{}");
}

TEST(CloudRequestBodies, LoadNamesTheSlotOnlyWhenOneIsGiven) {
    // An empty slot leaves the member out instead of sending it as an empty string.
    EXPECT_EQ(SaveRequest::LoadBody("u1", ""), R"({"uuid":"u1"})");
    EXPECT_EQ(SaveRequest::LoadBody("u1", "player"), R"({"uuid":"u1","slot":"player"})");
}

TEST(CloudRequestBodies, SaveWritesUuidSlotDataProgressAsTheSaveCodecDoes) {
    // The data is JSON text itself, holding a backslash and an n rather than a line break. It is
    // sent as one string, escaped once more, and must come back exactly as it was.
    const std::string data = R"({"Guid":"g","Name":"line\nbreak"})";
    const std::string body = SaveRequest::SaveBody({"u1", "player", data, 3.0});
    const Ordered parsed = Ordered::parse(body);
    std::vector<std::string> keys;
    // The ordered type keeps members as they stood in the text. The plain json type sorts its
    // keys, which would hide a wrong order.
    for (auto it = parsed.begin(); it != parsed.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"uuid", "slot", "data", "progress"}));
    EXPECT_EQ(parsed.at("data"), data);
    EXPECT_NE(body.find(R"("progress":3.0})"), std::string::npos) << body;  // whole amounts keep ".0"

    // A fraction with no exact binary form, a huge exponent, a negative and a long one. The
    // comparison is exact, so enough digits must be written to give the same double back.
    for (const double progress : {0.1, 1e300, -2.5, 123456789.125}) {
        EXPECT_EQ(
            Ordered::parse(SaveRequest::SaveBody({"u", "s", "", progress})).at("progress").get<double>(),
            progress);
    }
}

TEST(CloudToken, IsTheSha256OfSaltThenExactlyTheBody) {
    // The published SHA-256 of "abc": salt "ab" and body "c" must hash as one text.
    EXPECT_EQ(BaseRequest::Token("ab", "c"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string body = R"({"uuid": "u1"})";
    const std::string token = BaseRequest::Token(test::TestSalt, body);
    EXPECT_EQ(token, test::Sha256Hex(test::TestSalt + body));
    std::string changed = body;
    // Turns "uuid" into "uUid": a single changed letter has to give another token.
    changed[3] = 'U';
    EXPECT_NE(BaseRequest::Token(test::TestSalt, changed), token);
    // The same length as the test salt, so the difference comes from its content.
    EXPECT_NE(BaseRequest::Token("another-salt-16c", body), token);
}

TEST(CloudLoggedText, IsCutAndShowsNoControlCharacters) {
    // The two bytes form one valid UTF-8 letter and stay as they are.
    EXPECT_EQ(BaseRequest::LoggableText("ok \xC3\xA9"), "ok \xC3\xA9");
    // The escape character, the newline and the invalid byte each become one question mark. The
    // printable "[31m" stays, harmless without the escape before it.
    EXPECT_EQ(BaseRequest::LoggableText("a\x1b[31mb\nc\xFF"), "a?[31mb?c?");
    const std::string huge(100000, 'x');
    const std::string logged = BaseRequest::LoggableText(huge);
    // The 64 on top leave room for the note that gives the full size.
    EXPECT_LT(logged.size(), BaseRequest::MaxLoggedAnswer + 64);
    EXPECT_NE(logged.find("100000 bytes"), std::string::npos);
}

// A well-formed entry. Where a case below contains it, the fault must lie in what surrounds it.
const std::string Slot = R"({"save_time":"2024-05-01T10:00:00Z","progress":2,"slot":"player","data":"{}"})";

// The name appears in the failure message, which is the only way to tell the rows of the loop
// apart.
struct AnswerCase {
    const char* name;
    int status;
    std::string body;
    bool authOnly = false;  // a fault in "user", which save answers do not read
};

// Answers that neither request may read: each must come out as none.
const AnswerCase UnreadableAnswers[] = {
    {"Status500", 500, R"({"saves":[)" + Slot + "]}"},
    {"Status201", 201, R"({"saves":[)" + Slot + "]}"},
    {"NoAnswer", 0, ""},
    {"NotJson", 200, "<html>oops</html>"},
    {"Truncated", 200, R"({"saves":[)" + Slot},
    {"ArrayRoot", 200, "[" + Slot + "]"},
    {"SavesNotArray", 200, R"({"saves":{"slot":"player"}})"},
    {"SlotIsNumber", 200, R"({"saves":[{"progress":1,"slot":5,"data":""}]})"},
    {"SlotWithoutData", 200, R"({"saves":[{"progress":1,"slot":"player"}]})"},
    {"ProgressIsText", 200, R"({"saves":[{"progress":"1","slot":"player","data":""}]})"},
    {"SaveTimeIsNumber", 200, R"({"saves":[{"save_time":5,"progress":1,"slot":"player","data":""}]})"},
    {"EntryIsText", 200, R"({"saves":["player"]})"},
    {"InvalidUtf8", 200, "{\"saves\":[{\"progress\":1,\"slot\":\"pl\xFF\",\"data\":\"\"}]}"},
    // A slot that would be readable but for one member nested far too deep.
    {"DeepNesting", 200,
     R"({"saves":[{"progress":1,"slot":"a","data":"","x":)" + std::string(100, '[') + std::string(100, ']') + "}]}"},
    {"UserIsText", 200, R"({"user":"u1","saves":[)" + Slot + "]}", true},
    {"UserIdIsNumber", 200, R"({"user":{"uuid":"u1","google":7},"saves":[)" + Slot + "]}", true},
};

TEST(CloudAnswers, UnreadableAnswersGiveNone) {
    for (const AnswerCase& c : UnreadableAnswers) {
        EXPECT_FALSE(AuthRequest::ReadAnswer(c.status, c.body)) << c.name;
        // Save answers skip "user", so a fault there does not make them unreadable, and nothing is
        // claimed about those rows.
        if (!c.authOnly) {
            EXPECT_FALSE(SaveRequest::ReadAnswer(c.status, c.body)) << c.name;
        }
    }
}

TEST(CloudAnswers, TooManySlotsAreRefused) {
    std::string body = R"({"saves":[)";
    // Counting up to and including MaxSlots gives one entry too many. Each entry is readable by
    // itself, so only their number can be the reason for refusal.
    for (std::size_t i = 0; i <= BaseRequest::MaxSlots; ++i) body += (i ? "," : "") + Slot;
    body += "]}";
    EXPECT_FALSE(SaveRequest::ReadAnswer(200, body));
    EXPECT_FALSE(AuthRequest::ReadAnswer(200, body));
}

TEST(CloudAnswers, AuthReadsTheUserAndTheSlots) {
    // A null id counts as absent and the unknown member "extra" is ignored, although its value is
    // no text.
    const auto full = AuthRequest::ReadAnswer(
        200,
        R"({"user":{"uuid":"u1","device_id":null,"google":"g1","extra":1},"saves":[)" + Slot + ",null]}");
    ASSERT_TRUE(full);
    ASSERT_TRUE(full->user);
    EXPECT_EQ(full->user->uuid, "u1");
    EXPECT_EQ(full->user->google, "g1");
    EXPECT_FALSE(full->user->device_id);
    ASSERT_TRUE(full->saves);
    // The null entry keeps its place as an empty optional, so the size is 2 and later slots would
    // not shift.
    ASSERT_EQ(full->saves->size(), 2u);
    ASSERT_TRUE((*full->saves)[0]);
    EXPECT_EQ((*full->saves)[0]->slot, "player");
    EXPECT_EQ((*full->saves)[0]->progress, 2.0);
    EXPECT_FALSE((*full->saves)[1]);  // an empty entry

    // A user without a uuid is dropped, the rest stays; an empty saves array counts as none.
    const auto noUuid = AuthRequest::ReadAnswer(200, R"({"user":{"google":"g1"},"saves":[]})");
    ASSERT_TRUE(noUuid);
    EXPECT_FALSE(noUuid->user);
    EXPECT_FALSE(noUuid->saves);

    // A user whose uuid is empty makes the whole answer none.
    EXPECT_FALSE(AuthRequest::ReadAnswer(200, R"({"user":{"uuid":""},"saves":[)" + Slot + "]}"));
}

TEST(CloudAnswers, SaveAnswersNeedANonEmptySavesArray) {
    // Auth accepts this same empty list and reports no saves, but for a save request the slots are
    // the whole answer, so nothing is left to return.
    EXPECT_FALSE(SaveRequest::ReadAnswer(200, R"({"saves":[]})"));
    EXPECT_FALSE(SaveRequest::ReadAnswer(200, R"({})"));
    const auto saves = SaveRequest::ReadAnswer(200, R"({"saves":[)" + Slot + "," + Slot + "]}");
    ASSERT_TRUE(saves);
    // Two entries for the same slot are both kept; reading does not merge duplicates.
    EXPECT_EQ(saves->size(), 2u);
}

TEST(CloudSaveTime, ReadsIsoDatesAndFallsBackTo1970) {
    using namespace std::chrono;
    // Midnight UTC, the base for the expected times: a text without an offset is read as UTC.
    const sys_seconds may1 = sys_days{2024y / May / 1};
    // An offset is subtracted to reach UTC: 13:45:30 at +02:00 is 11:45:30, and 00:00 at -0130 is
    // 01:30. Fractions of a second are dropped, not rounded, so 30.999 gives 30. A day the month
    // does not have, hour 24 and trailing text give none.
    const std::pair<const char*, std::optional<sys_seconds>> cases[] = {
        {"2024-05-01", may1},
        {"2024-05-01T13:45", may1 + 13h + 45min},
        {"2024-05-01 13:45:30.999Z", may1 + 13h + 45min + 30s},
        {"2024-05-01T13:45:30+02:00", may1 + 11h + 45min + 30s},
        {"2024-05-01T00:00:00-0130", may1 + 1h + 30min},
        {"2024-02-30", std::nullopt},
        {"2024-05-01T24:00", std::nullopt},
        {"2024-05-01T10:00:00 trailing", std::nullopt},
        {"01/05/2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Save::ParseTime(text), expected) << text;

    // Unlike ParseTime, FromJson always yields a save. A date it cannot read becomes the zero
    // time, the start of 1970, and the other members are still taken over.
    Save::SaveJson json{"not a date", 4.5, "s", "d"};
    const Save save = Save::FromJson(json);
    EXPECT_EQ(save.Time, sys_seconds{});
    EXPECT_EQ(save.Progress, 4.5);
    json.save_time = "2024-05-01";
    EXPECT_EQ(Save::FromJson(json).Time, may1);
}

}  // namespace
}  // namespace cv
