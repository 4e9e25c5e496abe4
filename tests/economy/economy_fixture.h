#pragma once
// A player with villages and slots, installed as the current player for the rules that look
// it up; the context is cleared again after every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/log.h"
#include "economy/game_context.h"
#include "economy/player.h"

namespace cv::testing {

class PlayerTest : public ::testing::Test {
protected:
    Player player;

    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
        GameContext::Reset();
        GameContext::SetPlayerSource([this] { return &player; });
    }
    void TearDown() override { GameContext::Reset(); }

    Location& AddLocation(const std::string& id, int level = 0) {
        auto location = std::make_unique<Location>();
        location->Id = id;
        location->Level = level;
        player.Locations.push_back(std::move(location));
        return *player.Locations.back();
    }

    // Makes the village current the way entering it does: id, purse and multiplier links.
    void Enter(Location& location) {
        player.CurrentLocationId = location.Id;
        player.Wallet.SetLocation(&location);
        player.Multipliers.SetLocation(&location);
    }

    Building& AddSlot(Location& location, const std::string& slotId, const BuildingInfo* info = nullptr,
                      int rank = 0) {
        auto slot = std::make_unique<LocationSlot>();
        slot->Id = slotId;
        slot->Building = std::make_unique<Building>(info, rank, KeyValueList(), 0);
        location.Slots.push_back(std::move(slot));
        return *location.Slots.back()->Building;
    }
};

}  // namespace cv::testing
