/*
 * Exercises how quests are offered, measured, completed and collected in the player's current
 * village. Each test fills a Balance with quest definitions and builds a QuestsController, which
 * makes its first offer while being constructed. The test then changes counters, workers or
 * buildings, calls Check to measure them, and Collect to take the reward and refill the offer.
 * Definitions stay in balance.Quests and progress records in player.Quests; tests change both
 * directly, so a reference into either can go stale when the list grows.
 */
#include "economy/quests_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "building_fixture.h"

namespace cv {
namespace {

class QuestsControllerTest : public cv::testing::PlayerTest {
protected:
    Balance balance;
    Location* village = nullptr;

    void SetUp() override {
        PlayerTest::SetUp();
        GameContext::SetBalance(&balance);
        village = &AddLocation("village_2", 0);
        Enter(*village);
    }

    // The defaults match the fixture's village at level 0, so a quest is a candidate for the offer
    // unless a test says otherwise. Insertion order matters: it is the order of the offer, and
    // tests address definitions by index.
    QuestInfo& AddQuest(const std::string& id, const std::string& type, std::vector<std::string> keys = {},
                        float goal = 0.0f, int level = 0, const std::string& locationId = "village_2",
                        const char* reward = "") {
        QuestInfo quest;
        quest.Id = id;
        quest.Type = type;
        quest.Keys = std::move(keys);
        quest.Values = {goal};
        quest.LocationLevel = level;
        quest.LocationId = locationId;
        quest.Reward = KeyValueList::Parse(reward);
        balance.Quests.push_back(std::move(quest));
        return balance.Quests.back();
    }

    // Returns the ids in offer order and checks on the way that each pair joins a definition with
    // the record of the same id.
    static std::vector<std::string> Offered(const QuestsController& quests) {
        std::vector<std::string> ids;
        for (const auto& [info, progress] : quests.CurrentQuests()) {
            EXPECT_EQ(info->Id, progress->Id);
            ids.push_back(info->Id);
        }
        return ids;
    }

    // Looks the record up afresh on every call, because player.Quests moves its elements as it
    // grows. Don't keep the returned reference across a call that may offer a new quest.
    Player::QuestProgress& Progress(const std::string& id) {
        Player::QuestProgress* progress = player.GetQuest(id);
        EXPECT_NE(progress, nullptr) << id;
        return *progress;
    }
};

using Ids = std::vector<std::string>;

// Of the seven quests added, five belong to village_2 at level 0. The offer takes the first three
// of those in order and skips the two others without using up a place.
TEST_F(QuestsControllerTest, OffersTheFirstThreeAndMovesTheNextUpOnCollect) {
    AddQuest("q1", "build", {"none"});
    AddQuest("other_village", "build", {"none"}, 0, 0, "village_1");
    AddQuest("q2", "build", {"none"}, 0, 0, "village_2", "Wood=5, gold=2, time=60");
    AddQuest("next_level", "build", {"none"}, 0, 1);
    AddQuest("q3", "build", {"none"});
    AddQuest("q4", "build", {"none"});
    AddQuest("q5", "build", {"none"});
    std::vector<std::pair<std::string, int>> analytics;
    GameContext::SetAnalytics([&](const std::string& name, int value) { analytics.emplace_back(name, value); });

    QuestsController quests(balance);
    int changes = 0;
    // Subscribed after construction, so the first offer is not part of the count.
    quests.OnChange.Subscribe([&] { ++changes; });
    EXPECT_EQ(Offered(quests), (Ids{"q1", "q2", "q3"}));
    EXPECT_EQ(player.Quests.size(), 3u);  // records only for what is offered
    EXPECT_EQ(quests.QuestsTotal(), 5);
    EXPECT_FALSE(quests.CanLocationLevelUp());
    EXPECT_FALSE(quests.CanGoNextLocation());
    EXPECT_TRUE(quests.HasNextLevel());

    // Completion is set by hand here, which tests Collect without relying on Check.
    Progress("q2").IsCompleted = true;
    EXPECT_EQ(quests.CompletedQuests(), 1);
    player.Quests.shrink_to_fit();  // the next record moves the list
    const auto entries = quests.CurrentQuests();
    // The pairs point into player.Quests, and offering q4 adds a record that can relocate the
    // whole list. Collect must not use its progress argument after that point, or it would read
    // the old storage.
    quests.Collect(*entries[1].first, *entries[1].second);
    EXPECT_EQ(Offered(quests), (Ids{"q1", "q3", "q4"}));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Progress("q2").IsCollected);
    // The reward is written as "Wood" but credited under the lower-case key. Wood shows in the
    // village's wallet as well as the player's, while the reward's time=60 is not credited at all.
    EXPECT_EQ(player.Wallet.Get("wood"), 5.0f);
    EXPECT_EQ(village->Wallet.Get("wood"), 5.0f);
    EXPECT_EQ(player.Wallet.Get("gold"), 2.0f);
    EXPECT_EQ(player.Wallet.Get("time"), 0.0f);
    EXPECT_EQ(analytics, (std::vector<std::pair<std::string, int>>{{"m_quest_complete", 1}}));

    // A repeated collect of the same record pays nothing more.
    quests.Collect(balance.Quests[2], Progress("q2"));
    // Quests[2] is q2, because other_village sits at index 1. Gold stays at 2 instead of rising to
    // 4.
    EXPECT_EQ(player.Wallet.Get("gold"), 2.0f);
    EXPECT_EQ(analytics.size(), 1u);
}

TEST_F(QuestsControllerTest, CounterQuestCountsFromWhenItIsFirstOffered) {
    // These three fill the offer, so the wood quest behind them has no record and no base yet.
    for (int i = 0; i < 3; ++i) AddQuest("build_" + std::to_string(i), "build", {"none"});
    AddQuest("wood", "collect", {"Wood"}, 100);
    player.Stat("wood", 200);
    QuestsController quests(balance);
    EXPECT_EQ(player.GetQuest("wood"), nullptr);  // waiting behind three others

    player.Stat("wood", 50);
    Progress("build_0").IsCompleted = true;
    quests.Collect(balance.Quests[0], Progress("build_0"));
    // The base is the counter at the moment of the offer, 200 + 50 = 250, not the 200 it held when
    // the controller was built.
    EXPECT_EQ(Progress("wood").Base, 250.0f);

    int changes = 0;
    quests.OnChange.Subscribe([&] { ++changes; });
    player.Stat("wood", 99);
    quests.Check();
    EXPECT_FALSE(Progress("wood").IsCompleted);
    // Value is the growth since the offer: 349 - 250 = 99, one short of the goal.
    EXPECT_EQ(Progress("wood").Value, 99.0f);
    player.Stat("wood", 1);
    quests.Check();
    quests.Check();
    EXPECT_TRUE(Progress("wood").IsCompleted);
    EXPECT_EQ(Progress("wood").Value, 100.0f);
    // One event for three checks: progress to 99 raises none, completion raises one, and checking
    // a completed quest again raises none.
    EXPECT_EQ(changes, 1);
}

TEST_F(QuestsControllerTest, KindsMeasureTheirSubjectExactlyAsNamed) {
    BuildingInfo house;
    house.name = "house_2_1";
    Building& built = AddSlot(*village, "house_1", &house, 2);
    built.Upgrades() = KeyValueList::Parse("speed=2");
    built.SetWorkers(3);
    // At rank 0 this slot does not satisfy a "build" quest, yet its worker still counts: 3 + 1 = 4
    // in the workersassigned rows.
    AddSlot(*village, "field_1", &house, 0).SetWorkers(1);
    player.Stat("dig", 10);
    player.Stat("gem", 10);
    struct Case {
        const char* type;
        std::vector<std::string> keys;
        float goal;
        bool completed;
        float value;
        float base;
    };
    // A goal of 0 is not met by default: a rank quest on an unknown slot, an upgrade with one key
    // and an unknown kind all stay open. The dig row does complete, since 10 - 10 = 0 reaches its
    // goal of 0. The upgrade name matches in any letter case, while the kind does not.
    const std::vector<Case> cases = {
        {"build", {"house_1"}, 0, true, 0, 0},
        {"build", {"field_1"}, 0, false, 0, 0},
        {"build", {"missing"}, 0, false, 0, 0},
        {"Build", {"house_1"}, 0, false, 0, 0},  // kinds are matched exactly
        {"Collect", {"gem"}, 0, false, 0, 10},   // but its base is still the counter's
        {"dig", {"dig"}, 0, true, 0, 10},
        {"rank", {"house_1"}, 2, true, 2, 0},
        {"rank", {"house_1"}, 3, false, 2, 0},
        {"rank", {"missing"}, 0, false, 0, 0},
        {"upgrade", {"house_1", "Speed"}, 2, true, 2, 0},
        {"upgrade", {"house_1", "power"}, 1, false, 0, 0},
        {"upgrade", {"house_1"}, 0, false, 0, 0},  // fewer than two keys never progresses
        {"workersassigned", {}, 4, true, 4, 0},
        {"workersassigned", {}, 5, false, 4, 0},
        {"explore", {"house_1"}, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Every row reuses the id "quest", so both lists are emptied first; a leftover record
        // would carry its completed flag and base into the next row.
        balance.Quests.clear();
        player.Quests.clear();
        AddQuest("quest", c.type, c.keys, c.goal);
        QuestsController quests(balance);
        quests.Check();
        const std::string label = std::string(c.type) + " " + (c.keys.empty() ? "" : c.keys[0]);
        EXPECT_EQ(Progress("quest").IsCompleted, c.completed) << label;
        EXPECT_EQ(Progress("quest").Value, c.value) << label;
        EXPECT_EQ(Progress("quest").Base, c.base) << label;
    }
}

// Two data slots name the same house record, so counting once per matching data slot would give 12
// instead of 4 + 2 = 6.
TEST_F(QuestsControllerTest, WorkersTotalCountsEachHouseOfTheVillageOnce) {
    BuildingInfo house;
    house.name = "house_2_1";
    house.Variables = KeyValueList::Parse("workers=2.5");
    // The entry for rank 1 takes precedence over the base 2.5 when the building is at that rank.
    house.Ranks = {cv::testing::Rank(1, "", 0, {"workers"}, {3.5f})};
    BuildingInfo sawmill;  // workers only in a rank entry: not a house
    sawmill.name = "sawmill_2_1";
    sawmill.Ranks = {cv::testing::Rank(1, "", 0, {"workers"}, {7})};
    auto info = std::make_unique<LocationInfo>();
    info->Id = "village_2";
    for (const auto& [id, record] : {std::pair{"house_1", &house}, {"house_2", &house}, {"sawmill_1", &sawmill}}) {
        LocationSlotInfo slot;
        slot.Id = id;
        slot.BuildingInfo = record;
        info->Slots.push_back(slot);
    }
    balance.Locations.push_back(std::move(info));
    AddSlot(*village, "house_1", &house, 1);  // the rank's 3.5 rounds to 4
    AddSlot(*village, "house_2", &house, 2);  // no entry for rank 2: the base 2.5 rounds to 2
    AddSlot(*village, "house_3", &house, 0);  // not built: none
    AddSlot(*village, "sawmill_1", &sawmill, 1);
    // Goals 6 and 7 enclose the total. Rounding halves up would give 4 + 3 = 7, and dropping
    // fractions 3 + 2 = 5.
    for (const auto& [goal, completed] : {std::pair{6.0f, true}, {7.0f, false}}) {
        balance.Quests.clear();
        player.Quests.clear();
        AddQuest("houses", "workerstotal", {}, goal);
        QuestsController quests(balance);
        quests.Check();
        EXPECT_EQ(Progress("houses").Value, 6.0f);
        EXPECT_EQ(Progress("houses").IsCompleted, completed) << goal;
    }
}

// The houses are looked up once and kept per slot: the kept answers must follow houses built
// on new slots, buildings given another record, and data that gains slots.
TEST_F(QuestsControllerTest, WorkersTotalFollowsSlotsAndBuildingsChangedBetweenChecks) {
    BuildingInfo small;
    small.name = "house_2_1";
    small.Variables = KeyValueList::Parse("workers=2");
    BuildingInfo large;
    large.name = "house_2_2";
    large.Variables = KeyValueList::Parse("workers=5");
    BuildingInfo sawmill;
    sawmill.name = "sawmill_2_1";
    auto info = std::make_unique<LocationInfo>();
    info->Id = "village_2";
    for (const auto& [id, record] : {std::pair{"house_1", &small}, {"sawmill_1", &sawmill}}) {
        LocationSlotInfo slot;
        slot.Id = id;
        slot.BuildingInfo = record;
        info->Slots.push_back(slot);
    }
    // Taken before info is moved into the balance; the object keeps its address, so the test can
    // add slots to it later.
    LocationInfo& data = *info;
    balance.Locations.push_back(std::move(info));
    AddSlot(*village, "house_1", &small, 1);
    AddSlot(*village, "sawmill_1", &sawmill, 1);
    // The goal lies far above the highest total here, 12, so the quest stays open and goes on
    // being measured.
    AddQuest("houses", "workerstotal", {}, 100);
    // One controller serves all the checks below, so whatever it kept from an earlier check is put
    // to the test.
    QuestsController quests(balance);
    const auto total = [&] {
        quests.Check();
        return Progress("houses").Value;
    };

    EXPECT_EQ(total(), 2.0f);
    AddSlot(*village, "house_2", &small, 1);
    // house_2 has no slot in the data, but its record is the one named for house_1, and that is
    // enough: 2 + 2 = 4.
    EXPECT_EQ(total(), 4.0f);
    // The sawmill rebuilt as a house, then as the large house: a record no slot of the data
    // names counts nothing...
    village->Slots[1]->Building->Init(&small);
    EXPECT_EQ(total(), 6.0f);
    village->Slots[1]->Building->Init(&large);
    // Back to the two small houses, 2 + 2, with nothing for the large one.
    EXPECT_EQ(total(), 4.0f);
    // ...until the data has a slot for it.
    LocationSlotInfo largeSlot;
    largeSlot.Id = "house_3";
    largeSlot.BuildingInfo = &large;
    data.Slots.push_back(largeSlot);
    EXPECT_EQ(total(), 9.0f);
    // Replaces the Building object itself instead of calling Init on it, so the kept answer must
    // not depend on the old object. The total becomes 5 + 2 + 5 = 12.
    village->Slots[0]->Building = std::make_unique<Building>(&large, 1, KeyValueList(), 0);
    EXPECT_EQ(total(), 12.0f);
}

TEST_F(QuestsControllerTest, CompletedQuestStaysCompletedAndOnOfferUntilCollected) {
    Building& a = AddSlot(*village, "house_1");
    Building& b = AddSlot(*village, "house_2");
    AddQuest("assign", "workersassigned", {}, 4);
    // Gives the village a next level, so the refusal to level up below comes from the uncollected
    // quest.
    AddQuest("later", "build", {"house_1"}, 0, 1);
    QuestsController quests(balance);
    a.SetWorkers(1);
    b.SetWorkers(3);
    quests.Check();
    ASSERT_TRUE(Progress("assign").IsCompleted);
    // Leaves 3 workers against a goal of 4; neither a new check nor a rebuilt offer may take the
    // completion back.
    a.SetWorkers(0);
    quests.Check();
    quests.UpdateCurrentQuests();
    EXPECT_TRUE(Progress("assign").IsCompleted);
    EXPECT_EQ(Offered(quests), (Ids{"assign"}));
    EXPECT_FALSE(quests.CanLocationLevelUp());
    EXPECT_FALSE(quests.CanGoNextLocation());
}

// Both ways forward need an empty offer; whether a higher level has quests then decides between
// levelling up and moving on.
TEST_F(QuestsControllerTest, EmptyLevelLevelsUpOrMovesOn) {
    AddQuest("first", "build", {"none"});
    AddQuest("second", "build", {"none"}, 0, 1);
    QuestsController quests(balance);
    Progress("first").IsCompleted = true;
    quests.Collect(balance.Quests[0], Progress("first"));
    EXPECT_TRUE(Offered(quests).empty());
    EXPECT_TRUE(quests.HasNextLevel());
    EXPECT_TRUE(quests.CanLocationLevelUp());
    EXPECT_FALSE(quests.CanGoNextLocation());
    // Collected quests still count in both the total and the completed number.
    EXPECT_EQ(quests.QuestsTotal(), 1);
    EXPECT_EQ(quests.CompletedQuests(), 1);

    village->Level = 1;
    // The level was changed directly, so a new controller is built to work out the offer and flags
    // for level 1.
    QuestsController next(balance);
    EXPECT_EQ(Offered(next), (Ids{"second"}));
    Progress("second").IsCompleted = true;
    next.Collect(balance.Quests[1], Progress("second"));
    EXPECT_FALSE(next.HasNextLevel());
    EXPECT_FALSE(next.CanLocationLevelUp());
    EXPECT_TRUE(next.CanGoNextLocation());
}

TEST_F(QuestsControllerTest, VillageWithoutQuestsDecidesAtOnce) {
    AddQuest("elsewhere", "build", {"none"}, 0, 0, "village_1");
    {
        // The inner scope ends this controller before balance.Quests grows below.
        QuestsController quests(balance);
        EXPECT_TRUE(quests.CanGoNextLocation());
        EXPECT_FALSE(quests.CanLocationLevelUp());
        EXPECT_EQ(quests.QuestsTotal(), 0);
    }
    AddQuest("much_later", "build", {"none"}, 0, 2);  // nothing at level 1, but more to come
    QuestsController quests(balance);
    EXPECT_TRUE(quests.CanLocationLevelUp());
    EXPECT_FALSE(quests.CanGoNextLocation());
}

TEST_F(QuestsControllerTest, WithoutVillageNothingIsOfferedOrMeasured) {
    // Having no workers at all would satisfy a goal of 0, so staying open shows that this kind was
    // not measured.
    AddQuest("assign", "workersassigned", {}, 0);
    AddQuest("dig", "dig", {"dirt"}, 0);
    QuestsController quests(balance);
    ASSERT_EQ(Offered(quests).size(), 2u);

    // Names no location of the player. The offer already made stays in place until
    // UpdateCurrentQuests runs, which is why Check can still complete "dig".
    player.CurrentLocationId = "nowhere";
    int changes = 0;
    quests.OnChange.Subscribe([&] { ++changes; });
    quests.Check();
    EXPECT_FALSE(Progress("assign").IsCompleted);
    EXPECT_TRUE(Progress("dig").IsCompleted);  // counters need no village
    EXPECT_EQ(quests.QuestsTotal(), 0);
    EXPECT_EQ(quests.CompletedQuests(), 0);

    // Completing "dig" may have raised an event, so the count restarts; emptying the offer must
    // raise none.
    changes = 0;
    quests.UpdateCurrentQuests();
    EXPECT_TRUE(quests.CurrentQuests().empty());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(quests.CanGoNextLocation());  // the flags keep their values

    GameContext::SetPlayerSource(nullptr);
    QuestsController noPlayer(balance);
    noPlayer.Check();
    EXPECT_TRUE(noPlayer.CurrentQuests().empty());
    EXPECT_EQ(noPlayer.QuestsTotal(), 0);
}

TEST_F(QuestsControllerTest, HandlerRebuildingTheOfferDuringCheckIsSafe) {
    for (int i = 0; i < 5; ++i) AddQuest("dig_" + std::to_string(i), "dig", {"dirt"}, 1);
    QuestsController quests(balance);
    // The quest bar collects as soon as a quest completes; the list grows and moves meanwhile.
    quests.OnChange.Subscribe([&] {
        // Makes the next added record likely to relocate the list while Check is still going
        // through the offer.
        player.Quests.shrink_to_fit();
        for (const auto& [info, progress] : quests.CurrentQuests()) {
            if (progress->IsCompleted && !progress->IsCollected) {
                // Collect raises OnChange itself, so this handler runs again inside the call. It
                // returns straight afterwards because the remaining pairs may point at records
                // that have moved.
                quests.Collect(*info, *progress);
                return;
            }
        }
    });
    // One unit meets the goal of all three offered quests at once, as their bases are 0.
    player.Stat("dirt", 1);
    quests.Check();
    // The three measured quests were each collected as they completed; the two that moved up
    // count from the counter as it stood then.
    for (const char* id : {"dig_0", "dig_1", "dig_2"}) EXPECT_TRUE(Progress(id).IsCollected) << id;
    // Collected records are kept: three collected plus two on offer.
    EXPECT_EQ(player.Quests.size(), 5u);
    EXPECT_EQ(Offered(quests), (Ids{"dig_3", "dig_4"}));
    EXPECT_EQ(Progress("dig_4").Base, 1.0f);
    EXPECT_FALSE(Progress("dig_4").IsCompleted);
}

}  // namespace
}  // namespace cv
