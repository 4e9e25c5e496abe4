// The loot expedition rendered headless: the map as a visit starts, the window offered at a
// dig spot, and the reward with and without the video offer. The PNGs land in
// build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/location_controller.h"
#include "economy/timer_controller.h"
#include "engine/input/input_system.h"
#include "loot_screen_support.h"
#include "shell/data_files.h"
#include "shell_screenshot_support.h"

namespace cv::test {
namespace {

// Renders the expedition in a window and saves a picture at each stage, checking the drawn text
// next to it. It builds on SceneShot instead of LootScreen, so it loads the game data, registers
// the scenes and prepares the player itself. OpenExpedition must run before ReachAPlace, which
// needs the map's nodes, and FastForward lets the screen settle between an action and its picture.
// The loaded data backs the balance pointer, the scenes and the location controller for the whole
// test.
class LootShot : public SceneShot {
  protected:
    void SetUp() override {
        SceneShot::SetUp();
        loaded = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        ASSERT_TRUE(loaded.Ok());
        // A plain pointer into what loaded owns; it is good until TearDown resets loaded.Balance.
        balance = loaded.Balance.get();
        GameContext::SetBalance(balance);
        GameStartOptions options;
        options.GameData = balance;
        RegisterGameScenes(SceneManager::Main(), options);
        RegisterLocationScene(SceneManager::Main(), balance);
        RegisterLootScene(SceneManager::Main(), balance);
    }
    void TearDown() override {
        // The order matters: the controller was built on the balance and the scenes were
        // registered with it, so the controller goes first, the base fixture next and the data
        // last.
        controller.reset();
        SceneShot::TearDown();
        loaded.Balance.reset();
    }

    // The expedition from the second village, whose sawmill and quarry work.
    void OpenExpedition() {
        OpenWindow();
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        player = GameSaveController()->Player();
        // The location id is set before the controller is made and before CurrentLocation() is
        // asked for the slots below.
        player->CurrentLocationId = "village_2";
        controller = std::make_unique<LocationController>(*balance, "village_2",
                                                          [](const ResourceList&, std::int64_t) {});
        // Both buildings get a rank and workers, so the village has output while the expedition is
        // open.
        for (const char* slot : {"sawmill_2", "quarry_2"}) {
            Building* building = player->CurrentLocation()->GetSlot(slot)->Building.get();
            building->SetRank(1);
            building->SetWorkers(2);
        }
        // Adds the difference, so the wallet ends at three whatever it held: from 5 it adds -2,
        // from 0 it adds 3.
        player->Wallet.Add("shovel", 3.0f - player->Wallet.Get("shovel"));
        // The timers exist before the scene loads; the map picture expects the shovel countdown
        // among the drawn texts.
        TimerController::Create(*balance);
        SceneManager::Main().LoadScene(LootSceneName);
        SceneManager::Main().LoadPendingNow();
        FastForward(1.5);
    }

    // Checks each root's own name before searching below it. The first node with the name decides:
    // if it lacks a T the result is null, and the search does not go on.
    template <typename T>
    T* Get(const std::string& name) const {
        const Scene* scene = SceneManager::Main().ActiveScene();
        for (Node* root : scene->Roots()) {
            Node* n = root->Name() == name ? root : root->Find(name);
            if (n != nullptr) return n->GetComponent<T>();
        }
        return nullptr;
    }

    // Sets the hero down by a dig spot still on the map and lets the window open.
    void ReachAPlace(RandomSource* random) {
        auto* hero = Get<LootHeroController>("Hero");
        const Scene* scene = SceneManager::Main().ActiveScene();
        Node* holder = nullptr;
        for (Node* root : scene->Roots()) {
            if (Node* found = root->Find("LootPlaces")) holder = found;
        }
        ASSERT_NE(holder, nullptr);
        LootPlaceView* place = nullptr;
        // Goes from the last child back to the first and skips destroyed nodes, so a second call
        // in the same test does not pick a place that was dug before.
        for (int i = holder->ChildCount() - 1; i >= 0 && place == nullptr; --i) {
            if (!holder->GetChild(i)->IsDestroyed()) place = holder->GetChild(i)->GetComponent<LootPlaceView>();
        }
        ASSERT_NE(place, nullptr);
        // The place and the window share one source, so the caller steers the draws of both.
        place->SetRandom(random);
        Get<LootWindowView>("lootWindow")->SetRandom(random);
        const Vec3 at = place->node()->Position();
        hero->Teleport({at.x + 0.3f, at.y + 0.3f});
        FastForward(1.0);
    }

    BalanceLoadResult loaded;
    const Balance* balance = nullptr;
    Player* player = nullptr;
    std::unique_ptr<LocationController> controller;
};

TEST_F(LootShot, TheMapAsAVisitStartsAndTheHeroWalking) {
    OpenExpedition();
    Shoot("loot_map");
    EXPECT_TRUE(Drew("Village"));
    EXPECT_TRUE(Drew("Touch and drag to walk"));
    EXPECT_TRUE(Drew("m ")) << "the shovel countdown";

    // A finger low on the screen, pulled up and to the right: the stick shows, the hint goes.
    InputSystem& input = InputSystem::Main();
    // Window y runs down, so the smaller y values below pull upwards. The last move is 60 right
    // and 90 up, about 108 pixels from where the finger landed.
    const Vec2 from{270.0f, 760.0f};
    input.PointerDown(0, from);
    FastForward(0.1);
    input.PointerMove(0, {from.x + 30.0f, from.y - 40.0f});
    FastForward(0.1);
    input.PointerMove(0, {from.x + 60.0f, from.y - 90.0f});
    FastForward(0.8);
    Shoot("loot_walking");
    EXPECT_FALSE(Drew("Touch and drag to walk"));
    input.PointerUp(0, {from.x + 60.0f, from.y - 90.0f});
    FastForward(0.2);
}

TEST_F(LootShot, TheWindowOfferedRewardedAndWithTheVideoOffer) {
    auto videos = std::make_unique<FakeVideoService>();
    videos->initialised = true;
    videos->ready = true;
    AdsController::Install(std::move(videos));
    OpenExpedition();
    FixedRandom random(0.5f);
    ReachAPlace(&random);
    auto* window = Get<LootWindowView>("lootWindow");
    ASSERT_TRUE(window->IsShown());
    Shoot("loot_window_offer");
    EXPECT_TRUE(Drew("Dig"));
    EXPECT_TRUE(Drew("Leave"));

    // The chance is set before the dig: 0 keeps the video offer away here, and 1 brings it for the
    // second place.
    window->x8Chance = 0.0f;
    window->OnLootClick();
    FastForward(1.0);
    Shoot("loot_window_reward");
    EXPECT_TRUE(Drew("Claim"));
    // "Claim" is also the start of "Claim X8", so this check is what tells the plain reward from
    // the offer.
    EXPECT_FALSE(Drew("Claim X8"));

    window->OnClaimClick();
    FastForward(0.5);
    Shoot("loot_reward_flying");

    ReachAPlace(&random);
    window->x8Chance = 1.0f;
    window->OnLootClick();
    FastForward(1.0);
    Shoot("loot_window_video_offer");
    EXPECT_TRUE(Drew("Claim X8"));
    EXPECT_TRUE(Drew("X8"));
}

}  // namespace
}  // namespace cv::test
