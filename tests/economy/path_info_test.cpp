/*
 * Resolves slash-separated paths against a small saved game and checks which village, slot and
 * upgrade GetPathInfo finds. The fixture builds that state afresh for each test, and the table
 * runs its paths through one set of checks. Parts are trimmed and lower-cased before they are
 * compared with stored ids. A village, slot or upgrade that does not exist leaves its field empty
 * instead of failing the whole lookup, whereas a blank first part gives no result at all.
 */
#include <gtest/gtest.h>

#include "economy/player.h"
#include "economy_fixture.h"

namespace cv {
namespace {

// village_1 is current and holds sawmill_1 at rank 2 with speed=3, plus Farm_1; village_2 has no
// slots.
class PathInfoTest : public cv::testing::PlayerTest {
protected:
    Location* village = nullptr;
    Building* sawmill = nullptr;

    void SetUp() override {
        PlayerTest::SetUp();
        village = &AddLocation("village_1");
        AddLocation("village_2");
        sawmill = &AddSlot(*village, "sawmill_1", nullptr, 2);
        sawmill->Upgrades().Add("speed", 3);
        AddSlot(*village, "Farm_1", nullptr, 1);
        // Makes village_1 the village that a leading "this" stands for.
        Enter(*village);
    }
};

// A null location, slot or upgradeKey means the result must leave that field empty. With found
// false the remaining columns are not read.
struct PathCase {
    const char* path;
    bool found;
    const char* location;  // expected location id, or nullptr
    const char* slot;      // expected slot id, or nullptr
    const char* upgradeKey;
    float upgradeValue;
    int parts;
};

class PathCases : public PathInfoTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathCases, ResolveVillageSlotAndUpgrade) {
    const PathCase& c = GetParam();
    const auto info = player.GetPathInfo(c.path);
    ASSERT_EQ(info.has_value(), c.found) << c.path;
    // An expected miss ends here, since there is no result to dereference below.
    if (!c.found) return;
    EXPECT_EQ(info->Parts, c.parts) << c.path;
    EXPECT_EQ(info->Location ? info->Location->Id : "<none>", c.location ? c.location : "<none>") << c.path;
    if (c.slot) {
        ASSERT_NE(info->LocationSlot, nullptr) << c.path;
        EXPECT_EQ(info->LocationSlot->Id, c.slot);
    } else {
        EXPECT_EQ(info->LocationSlot, nullptr) << c.path;
    }
    if (c.upgradeKey) {
        ASSERT_TRUE(info->Upgrade.has_value()) << c.path;
        EXPECT_EQ(info->Upgrade->Type, c.upgradeKey);
        EXPECT_EQ(info->Upgrade->Value, c.upgradeValue);
    } else {
        EXPECT_FALSE(info->Upgrade.has_value()) << c.path;
    }
}

// rank is answered from the slot's own rank, 2, though no upgrade of that name was added, whereas
// speed comes from the upgrade list with its value 3. Parts stops at 3, so extra is not counted.
// An empty second part gives a count of 2 and no slot even though rank follows, but an empty third
// part still counts as one.
INSTANTIATE_TEST_SUITE_P(
    Grammar, PathCases,
    ::testing::Values(PathCase{"", false, nullptr, nullptr, nullptr, 0, 0},
                      PathCase{"   ", false, nullptr, nullptr, nullptr, 0, 0},
                      PathCase{" /sawmill_1", false, nullptr, nullptr, nullptr, 0, 0},
                      PathCase{"this/sawmill_1/rank", true, "village_1", "sawmill_1", "rank", 2, 3},
                      PathCase{" THIS / Sawmill_1 / RANK ", true, "village_1", "sawmill_1", "rank", 2, 3},
                      PathCase{"this/nosuchslot/rank", true, "village_1", nullptr, nullptr, 0, 3},
                      PathCase{"village_9", true, nullptr, nullptr, nullptr, 0, 1},
                      PathCase{"village_9/sawmill_1", true, nullptr, nullptr, nullptr, 0, 2},
                      PathCase{"village_2", true, "village_2", nullptr, nullptr, 0, 1},
                      PathCase{"village_1/sawmill_1", true, "village_1", "sawmill_1", nullptr, 0, 2},
                      PathCase{"village_1//rank", true, "village_1", nullptr, nullptr, 0, 2},
                      PathCase{"village_1/sawmill_1/speed", true, "village_1", "sawmill_1", "speed", 3, 3},
                      PathCase{"village_1/sawmill_1/speed/extra", true, "village_1", "sawmill_1", "speed", 3, 3},
                      PathCase{"village_1/sawmill_1/", true, "village_1", "sawmill_1", nullptr, 0, 3},
                      PathCase{"village_1/sawmill_1/size", true, "village_1", "sawmill_1", nullptr, 0, 3},
                      // lower-cased parts cannot reach an id with capitals
                      PathCase{"village_1/Farm_1", true, "village_1", nullptr, nullptr, 0, 2}));

TEST_F(PathInfoTest, UpgradeEntriesAreComparedAsStored) {
    // An entry loaded with capitals is not reached: the asked part is lower-cased, the stored
    // key is compared as it stands.
    sawmill->Upgrades().items.emplace_back("Size", 4.0f);
    const auto info = player.GetPathInfo("this/sawmill_1/size");
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->Upgrade.has_value());
}

}  // namespace
}  // namespace cv
