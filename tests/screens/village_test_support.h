#pragma once
// A clean game world for the village screen's tests: the shipped game data, a fresh player
// saved in a temp folder (made by the game's own save controller) standing in a village whose
// record the simulation has created, and frames stepped in the app loop's order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/game_context.h"
#include "economy/game_data.h"
#include "economy/location_controller.h"
#include "economy/player.h"
#include "persistence/save_controller.h"
#include "shell/data_files.h"
#include "shell/game_save_controller.h"
#include "shell/shell_test_support.h"

namespace cv::test {

class VillageWorld : public ShellWorld {
  protected:
    void SetUp() override {
        ShellWorld::SetUp();
        loaded = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        ASSERT_TRUE(loaded.Ok()) << "the shipped game data must load";
        balance = loaded.Balance.get();
        GameContext::SetBalance(balance);
        SaveController* save = GameSaveController();
        ASSERT_NE(save, nullptr);
        player = save->Player();
        ASSERT_NE(player, nullptr);
    }

    void TearDown() override {
        controller.reset();
        ShellWorld::TearDown();
        loaded.Balance.reset();
    }

    // Puts the player in a location and lets the simulation make its record (slots, buildings
    // at their starting ranks, behaviours), as the village screen's start does.
    void Enter(const std::string& locationId) {
        player->CurrentLocationId = locationId;
        controller = std::make_unique<LocationController>(*balance, locationId,
                                                           [](const ResourceList&, std::int64_t) {});
        ASSERT_NE(player->CurrentLocation(), nullptr);
    }

    Building* BuildingAt(const std::string& slotId) {
        Location* location = player->CurrentLocation();
        LocationSlot* slot = location != nullptr ? location->GetSlot(slotId) : nullptr;
        return slot != nullptr ? slot->Building.get() : nullptr;
    }

    BalanceLoadResult loaded;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    std::unique_ptr<LocationController> controller;
};

}  // namespace cv::test
