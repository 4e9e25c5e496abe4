/*
 * Builds rank, level and upgrade records from short price strings and gives each test a player
 * standing in a level 1 village. A test composes a BuildingInfo out of the helpers, then calls
 * Place to set it into the village at a chosen rank and with chosen stored upgrade counts.
 */
#pragma once
// Small building records for the rule tests, and a village to put them in.
#include <string>
#include <vector>

#include "economy/building_helper.h"
#include "economy_fixture.h"

namespace cv::testing {

inline BuildingRankInfo Rank(int rank, const char* price, int locationLevel = 0,
                             std::vector<std::string> variables = {}, std::vector<float> values = {}) {
    BuildingRankInfo info;
    info.Rank = rank;
    info.Price = ResourceList(KeyValueList::Parse(price));
    info.LocationLevel = locationLevel;
    info.Variables = std::move(variables);
    info.Values = std::move(values);
    return info;
}

inline BuildingUpgradeInfoLevel Level(int rankRequired, const char* price, std::vector<float> values = {}) {
    BuildingUpgradeInfoLevel level;
    level.RankRequired = rankRequired;
    level.Price = ResourceList(KeyValueList::Parse(price));
    level.Values = std::move(values);
    return level;
}

inline BuildingUpgradeInfo Upgrade(const char* id, std::vector<std::string> variables,
                                   std::vector<BuildingUpgradeInfoLevel> levels, bool absolute = true,
                                   const char* dependsOn = "") {
    BuildingUpgradeInfo upgrade;
    upgrade.Id = id;
    upgrade.Variables = std::move(variables);
    upgrade.Levels = std::move(levels);
    upgrade.AbsoluteValue = absolute;
    upgrade.DependsOn = KeyValueList::Parse(dependsOn);
    return upgrade;
}

class BuildingTest : public PlayerTest {
protected:
    Location* village = nullptr;

    void SetUp() override {
        PlayerTest::SetUp();
        village = &AddLocation("village_1", 1);
        // Rank lookups read the level of the village the player has entered, so without this step
        // level requirements would not be checked against this one.
        Enter(*village);
    }

    // A building of the given record at the given rank on a new slot of the village.
    Building& Place(const BuildingInfo& info, int rank, const char* upgrades = "") {
        // The suffix follows the slot count, so one record can be placed repeatedly under
        // different ids. The record's address is passed on: hand in a named record, not a
        // temporary.
        Building& building = AddSlot(*village, info.Id() + "_slot" + std::to_string(village->Slots.size()), &info, rank);
        building.Upgrades() = KeyValueList::Parse(upgrades);
        return building;
    }
};

}  // namespace cv::testing
