// The loot reward: three times what the village's producers make in a random span, shared out
// over one to three picks; wood when nothing produces; now and then shovels; "looting_x" on top.
#include "economy/loot_reward.h"

#include <memory>
#include <string>

#include "building_fixture.h"
#include "queued_random.h"

namespace cv::testing {
namespace {

// Keeps the two sides a reward is worked out from in step: the village in the save, and its
// description in the game data under the same id. The draws come from a script, and the generator
// records each request, so a test can check both the result and the order of draws.
class LootRewardTest : public BuildingTest {
  protected:
    Balance balance;
    // Owned by balance.Locations, so it dangles once a test clears that list.
    LocationInfo* villageInfo = nullptr;
    QueuedRandom random;
    // The bounds each producer's time span is drawn between, which is why the tests expect
    // FloatDraw(30, 90).
    DurationRange span{30.0f, 90.0f};

    void SetUp() override {
        BuildingTest::SetUp();
        auto info = std::make_unique<LocationInfo>();
        info->Id = village->Id;
        // Taken before the move, since only the owning pointer changes hands and the object stays
        // where it is.
        villageInfo = info.get();
        balance.Locations.push_back(std::move(info));
    }

    // The records are held by pointer, so the returned reference survives later additions to the
    // list.
    const BuildingInfo& Record(const std::string& id, const char* variables, int workerRequired = 0) {
        auto info = std::make_unique<BuildingInfo>();
        info->name = id;
        info->Variables = KeyValueList::Parse(variables);
        info->WorkerRequired = workerRequired;
        balance.Buildings.push_back(std::move(info));
        return *balance.Buildings.back();
    }

    // A building on a new slot of the player's village, described by the same slot in the data.
    Building& Build(const BuildingInfo& info, int rank = 1, int workers = 0) {
        LocationSlotInfo slot;
        // The number is taken before AddSlot, so each building gets its own id. The save and the
        // data must use the same id, because that is how a building's slot is matched to its
        // description.
        slot.Id = "slot_" + std::to_string(village->Slots.size());
        slot.BuildingInfo = &info;
        villageInfo->Slots.push_back(slot);
        Building& building = AddSlot(*village, slot.Id, &info, rank);
        building.workers = workers;
        return building;
    }

    // Target and source are the same on repeated calls, so a new value replaces the former one.
    // The table test below relies on this when it resets its factors to 1.
    void SetMultiplier(const std::string& target, float value) {
        Multipliers::Multiplier m;
        m.Target = target;
        m.Source = "test";
        m.Value = value;
        player.Multipliers.SetMultiplier(m, false);
    }

    std::optional<ResourceList> Reward() { return LootReward::GetReward(player, balance, span, random); }
};

// The reward's items in order, values compared as floats.
void ExpectItems(const std::optional<ResourceList>& reward, const std::vector<KeyValueItem>& expected) {
    // A failed ASSERT leaves only this helper, not the calling test. Here it keeps the loop from
    // reading an absent reward or past the end of a shorter one.
    ASSERT_TRUE(reward.has_value());
    ASSERT_EQ(reward->Count(), expected.size()) << reward->ToString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*reward)[i].Type, expected[i].Type);
        EXPECT_FLOAT_EQ((*reward)[i].Value, expected[i].Value) << expected[i].Type;
    }
}

TEST_F(LootRewardTest, OneProducerGivesThreeTimesItsOutputOverTheDrawnSpan) {
    const struct {
        int workers;
        float prodMult;
        float durMult;
        float t;
        float expected;
    } cases[] = {
        // 60 s x 2 x 1.5 x (1 + 0.05 x 2) / (10 x 2) = 9.9, three times over.
        {3, 1.5f, 2.0f, 60.0f, 29.7f},
        // Fewer workers than required take nothing away: 3 x 45 x 2 / 10.
        {0, 1.0f, 1.0f, 45.0f, 27.0f},
    };
    const BuildingInfo& sawmill = Record("sawmill_1_1", "production=2, duration=10, resource=wood", 1);
    // Built once for all cases; each pass only changes its workers and multipliers.
    Building& building = Build(sawmill);
    for (const auto& c : cases) {
        building.workers = c.workers;
        SetMultiplier("sawmill_1_1/production", c.prodMult);
        SetMultiplier("sawmill_1_1/duration", c.durMult);
        // A new generator also clears the recorded draws, so each pass compares its own alone.
        random = QueuedRandom();
        random.Floats = {c.t};
        // 0.5 lies above the shovel chance, so the draws go on to one pick, at index 0.
        random.Values = {0.5f};
        random.Ints = {1, 0};

        SCOPED_TRACE(c.workers);
        ExpectItems(Reward(), {{"wood", c.expected}});
        // The order is part of the contract: a span for each producer, the shovel chance, the
        // number of picks, then an index for each pick. With one producer the index range is 0 to
        // 0.
        EXPECT_EQ(random.Draws, (std::vector{FloatDraw(30.0f, 90.0f), ValueDraw(), IntDraw(1, 3), IntDraw(0, 0)}));
    }
}

TEST_F(LootRewardTest, WithoutAProducerTheRewardIsFiftyToOneHundredFortyNineWood) {
    const char* producing = "production=2, duration=10, resource=wood";
    // Each of these five is left out for a reason of its own: rank 0, no duration, zero output,
    // negative output, or no production variables at all.
    Build(Record("unbuilt", producing), 0);
    Build(Record("idle", "production=2, duration=0, resource=wood"));
    Build(Record("barren", "production=0, duration=10, resource=wood"));
    Build(Record("negative", "production=-1, duration=10, resource=wood"));
    Build(Record("house", "workers=3"));
    // Producing buildings the village data does not describe: no slot, or a slot without a record.
    AddSlot(*village, "unknown_1", &Record("unknown", producing), 1);
    Build(Record("detached", producing));
    // Build appended the slot last, so this detaches the record of the building just made.
    villageInfo->Slots.back().BuildingInfo = nullptr;

    // 50 and 149 are both ends of the range. Wood is the only draw, so without a producer there is
    // no shovel chance either.
    for (int wood : {50, 149}) {
        random = QueuedRandom();
        random.Ints = {wood};
        ExpectItems(Reward(), {{"wood", float(wood)}});
        EXPECT_EQ(random.Draws, std::vector{IntDraw(50, 149)}) << "skipped slots draw no span";
    }
}

TEST_F(LootRewardTest, OneDrawInTwentyGivesTwoOrThreeShovels) {
    Build(Record("sawmill_1_1", "production=2, duration=10, resource=wood"));
    // The span is drawn even though shovels will replace the wood, because the producers are
    // worked out before the chance.
    random.Floats = {60.0f};
    // Just below 0.05 gives shovels, and their number is drawn next, with no picks after it.
    random.Values = {0.0499f};
    random.Ints = {3};
    ExpectItems(Reward(), {{"shovel", 3.0f}});
    EXPECT_EQ(random.Draws, (std::vector{FloatDraw(30.0f, 90.0f), ValueDraw(), IntDraw(2, 3)}));

    random = QueuedRandom();
    random.Floats = {60.0f};
    // 0.05 itself is already outside the shovel chance, so the usual reward follows: 3 x 60 x 2 /
    // 10 = 36.
    random.Values = {0.05f};
    random.Ints = {1, 0};
    ExpectItems(Reward(), {{"wood", 36.0f}});
}

TEST_F(LootRewardTest, PicksShareTheValuesAndSumEqualResources) {
    Build(Record("sawmill_1_1", "production=2, duration=10, resource=wood"));  // 3 x 60 x 2 / 10 = 36
    Build(Record("farm_1_1", "production=1, duration=20, resource=wheat"));    // 3 x 60 / 20 = 9
    Build(Record("sawmill_2_1", "production=1, duration=5, resource=wood"));   // 3 x 60 / 5 = 36
    // Three producers take three spans, all 60 s here to keep the sums plain.
    random.Floats = {60.0f, 60.0f, 60.0f};
    random.Values = {0.5f};
    // Three picks, then the indexes 0, 2 and 1: 36 and 36 wood and 9 wheat, each divided by three.
    // The two wood shares merge into the first entry.
    random.Ints = {3, 0, 2, 1};
    // Thirds: wood 12 + 12, wheat 3.
    ExpectItems(Reward(), {{"wood", 24.0f}, {"wheat", 3.0f}});
    // The last pick still draws from the full range of three, so the range does not shrink as
    // producers are picked.
    EXPECT_EQ(random.Draws.back(), IntDraw(0, 2));
}

TEST_F(LootRewardTest, LootingMultiplierScalesEverythingButTime) {
    Build(Record("sawmill_1_1", "production=2, duration=10, resource=wood"));  // 36
    Build(Record("clock_1_1", "production=1, duration=10, resource=time"));    // 18
    // A single player-wide path, not tied to a building's id.
    SetMultiplier("looting_x", 2.5f);
    random.Floats = {60.0f, 60.0f};
    random.Values = {0.5f};
    // Two picks, at indexes 0 and 1, so each value is halved before the multiplier: 36 gives 18
    // and 18 gives 9.
    random.Ints = {2, 0, 1};
    // Halves: wood 18 x 2.5, time 9 as it is.
    ExpectItems(Reward(), {{"wood", 45.0f}, {"time", 9.0f}});
}

TEST_F(LootRewardTest, NoRewardWithoutACurrentVillageInTheGameData) {
    Build(Record("sawmill_1_1", "production=2, duration=10, resource=wood"));
    // The castle has its own place in the game data, outside Locations, so being described there
    // is not enough to earn a reward.
    Location& castle = AddLocation("castle");
    balance.Castle = std::make_unique<LocationInfo>();
    balance.Castle->Id = "castle";

    player.CurrentLocationId = "village_9";  // no such record in the save
    EXPECT_FALSE(Reward().has_value());
    Enter(castle);  // in the save and in the data, but not a village
    EXPECT_FALSE(Reward().has_value());
    Enter(*village);
    // The village is current again but its description is gone, which leaves the game data as the
    // only reason for no reward.
    balance.Locations.clear();
    EXPECT_FALSE(Reward().has_value());
    // The location is checked before the first draw, so a refused reward does not advance the
    // generator.
    EXPECT_TRUE(random.Draws.empty());
}

TEST_F(LootRewardTest, SlotInfoIsTheFirstWithTheId) {
    // Two slots share an id, and the expected address is that of the earlier one.
    villageInfo->Slots.resize(3);
    villageInfo->Slots[0].Id = "farm_1";
    villageInfo->Slots[1].Id = "sawmill_1";
    villageInfo->Slots[2].Id = "sawmill_1";
    EXPECT_EQ(LootReward::GetLocationSlotInfo("sawmill_1", *villageInfo), &villageInfo->Slots[1]);
    // Ids are compared with their case, and an unknown one gives null.
    EXPECT_EQ(LootReward::GetLocationSlotInfo("Sawmill_1", *villageInfo), nullptr);
}

}  // namespace
}  // namespace cv::testing
