// The upgrade window rendered headless over a plain sky, for the states a player meets most: a
// building to build, a construction running, a working building with its upgrades, a house,
// a bonus monument at its top rank and a building waiting for another. The PNGs land in
// build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/game_context.h"
#include "economy/location_controller.h"
#include "localisation/localizator.h"
#include "shell/data_files.h"
#include "shell/game_save_controller.h"
#include "shell/palette.h"
#include "shell/shape_graphic.h"
#include "shell/shell_ui.h"
#include "shell_screenshot_support.h"
#include "village/windows/upgrade_window.h"
#include "village/windows/upgrade_window_builder.h"

namespace cv::test {
namespace {

// Renders the upgrade window to a PNG for one building state per test and checks that the expected
// words were drawn. SetUp loads the shipped data and registers a scene that builds the window over
// a sky. A test calls Enter first, because At and ShootSlot look buildings up in the player's
// current village, then adjusts the building or wallet. ShootSlot comes last: it loads the scene,
// shows the slot, waits and takes the picture.
class UpgradeWindowShot : public SceneShot {
  protected:
    void SetUp() override {
        SceneShot::SetUp();
        loaded = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        ASSERT_TRUE(loaded.Ok());
        balance = loaded.Balance.get();
        GameContext::SetBalance(balance);
        player = GameSaveController()->Player();
        ASSERT_NE(player, nullptr);
        // The scene callback fills in the window pointer, so ShootSlot loads the scene before it
        // uses that pointer.
        SceneManager::Main().Register("UpgradeWindowShot", [this](Scene& scene) {
            Node* back = ui::MakeCanvas(scene, "Background", 0);
            ui::MakeShape(back, "Sky", ShapeKind::VerticalGradient, palette::White)
                ->SetGradient(palette::SkyTop, palette::Dawn);
            Node* windows = ui::MakeCanvas(scene, "Windows", 10);
            window = BuildUpgradeWindow(windows, balance);
        });
    }

    void TearDown() override {
        // The controller was built on a reference to the balance and the scene's window on a
        // pointer to it, so both go first and the balance is freed last.
        controller.reset();
        SceneShot::TearDown();
        loaded.Balance.reset();
    }

    void Enter(const std::string& locationId) {
        player->CurrentLocationId = locationId;
        // The callback is empty: these pictures need the village's state, not the resources it
        // reports.
        controller =
            std::make_unique<LocationController>(*balance, locationId, [](const ResourceList&, std::int64_t) {});
        ASSERT_NE(player->CurrentLocation(), nullptr);
    }
    // Gives null both for an unknown slot and for a slot without a building.
    Building* At(const std::string& slotId) {
        LocationSlot* slot = player->CurrentLocation()->GetSlot(slotId);
        return slot != nullptr ? slot->Building.get() : nullptr;
    }

    // Opens the window for the slot, lets it come in and writes the picture.
    void ShootSlot(const std::string& slotId, const std::string& name) {
        OpenWindow();
        SceneManager::Main().LoadScene("UpgradeWindowShot");
        SceneManager::Main().LoadPendingNow();
        Frames(2);
        // Looked up at the moment of the shot, so the changes a test made to the building
        // beforehand are in the picture.
        Building* building = At(slotId);
        ASSERT_NE(building, nullptr);
        window->Show(balance, player, slotId, building, building->Info());
        Frames(40);
        Shoot(name);
        // The id up to the underscore is the key of the building's name: "sawmill_1" gives
        // "sawmill", and its localised text must be in the picture.
        EXPECT_TRUE(Drew(Localizator::Get(slotId.substr(0, slotId.find('_')))));
    }

    // Owns the game data; the balance pointer below merely refers to it and is valid until
    // TearDown resets it.
    BalanceLoadResult loaded;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    std::unique_ptr<LocationController> controller;
    UpgradeWindow* window = nullptr;
};

TEST_F(UpgradeWindowShot, AnUnbuiltBuilding) {
    Enter("village_1");
    ShootSlot("sawmill_1", "upgrade_window_unbuilt");
    EXPECT_TRUE(Drew("Build"));
}

TEST_F(UpgradeWindowShot, AConstructionRunning) {
    Enter("village_1");
    At("sawmill_1")->SetBuildTimerTarget(95.0f);
    // 95 s to build with 40 s done leaves the 55 s that the label must show.
    At("sawmill_1")->BuildTimerValue = 40.0f;
    player->Wallet.Add("gem", 12.0f);
    ShootSlot("sawmill_1", "upgrade_window_construction");
    EXPECT_TRUE(Drew("Building: 55s"));
}

TEST_F(UpgradeWindowShot, AWorkingBuildingWithUpgrades) {
    Enter("village_2");
    Building* sawmill = At("sawmill_2");
    ASSERT_NE(sawmill, nullptr);
    sawmill->SetRank(1);
    sawmill->SetWorkers(2);
    sawmill->Upgrades().Add("speed", 2.0f);
    // Leaves 20 wood in the wallet whatever it held before.
    player->Wallet.Sub("wood", player->Wallet.Get("wood") - 20.0f);  // short of the next level
    ShootSlot("sawmill_2", "upgrade_window_production");
    EXPECT_TRUE(Drew("Level 2"));
    EXPECT_TRUE(Drew("Requires"));
}

TEST_F(UpgradeWindowShot, AConverterAtWork) {
    Enter("village_1");
    Building* mill = At("plankmill_1");
    mill->SetRank(1);
    mill->SetWorkers(2);
    ShootSlot("plankmill_1", "upgrade_window_converter");
    // The mill takes 3 wood per 10 s cycle, and six cycles a minute make 18.
    EXPECT_TRUE(Drew("-18/min"));
    EXPECT_TRUE(Drew("/min"));
}

TEST_F(UpgradeWindowShot, AHouse) {
    Enter("village_1");
    player->Wallet.Add("wood", 40.0f);
    ShootSlot("house_1", "upgrade_window_house");
    // The house is not given a rank here: it already stands at rank 1 in the shipped village, so
    // the window offers rank 2.
    EXPECT_TRUE(Drew("Rank 2"));
    EXPECT_TRUE(Drew("Residents"));
}

TEST_F(UpgradeWindowShot, AHouseWithRoomForMore) {
    Enter("village_1");
    At("house_1")->SetRank(2);
    player->Wallet.Add("wheat", 40.0f);
    ShootSlot("house_1", "upgrade_window_house_rank2");
    // Rank 2 opens levels for the house, and none has been bought yet.
    EXPECT_TRUE(Drew("Level 0"));
}

TEST_F(UpgradeWindowShot, ABonusMonumentAtItsTopRank) {
    Enter("village_1");
    Building* statue = At("statue_1");
    statue->SetRank(1);
    // Two levels finish the statue's upgrade; with one, the window would still offer the next
    // level instead of the top rank.
    statue->Upgrades().Add("polish", 2.0f);
    ShootSlot("statue_1", "upgrade_window_monument");
    EXPECT_TRUE(Drew("Top rank reached"));
}

TEST_F(UpgradeWindowShot, ABuildingWaitingForAnother) {
    Enter("village_2");
    ASSERT_NE(At("brickworks_2"), nullptr);
    // The brickworks is left as the village data has it, so its unmet requirement takes the place
    // of the offer to build.
    ShootSlot("brickworks_2", "upgrade_window_requirement");
    EXPECT_TRUE(Drew("Build these first"));
}

}  // namespace
}  // namespace cv::test
