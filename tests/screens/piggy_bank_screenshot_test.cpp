// The away-earnings window over the village screen, rendered headless after a real absence:
// the first village's plain offer, and a busy third village whose account unfolds buildings
// that stopped (no workers, waiting for wheat) and cottages that ran short of food. The PNGs land
// in build/<dir>/screenshots/.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "economy/away_earnings_report.h"
#include "economy/location_controller.h"
#include "economy/player.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_rect.h"
#include "localisation/localizator.h"
#include "shell/data_files.h"
#include "shell/game_scenes.h"
#include "shell_screenshot_support.h"
#include "village/location_scene.h"
#include "village/location_view_controller.h"
#include "village/windows/piggy_bank_view.h"
#include "village/windows/piggy_bank_view_builder.h"

namespace cv::test {
namespace {

// Stages an absence without waiting for it. ComeBack opens a village, shapes it, closes its
// controller, moves the test's clock forward and starts a second controller for the same village,
// whose callback fills the offer that the window then shows. The clock, offer and account are
// shared through members, so a test calls ComeBack once, checks the returned view for null, and
// only then opens the details and takes its shots.
class PiggyBankShot : public SceneShot {
  protected:
    std::int64_t clock = FixedClock;

    void SetUp() override {
        SceneShot::SetUp();
        // The save code reads the time through this lambda, so adding to `clock` is all it takes
        // to make time pass.
        SaveController::SetClock([this] { return clock; });
        loaded = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
        ASSERT_TRUE(loaded.Ok());
        balance = loaded.Balance.get();
        GameContext::SetBalance(balance);
        GameStartOptions options;
        options.GameData = balance;
        RegisterGameScenes(SceneManager::Main(), options);
        RegisterLocationScene(SceneManager::Main(), balance);
    }
    void TearDown() override {
        // The order matters: the controller, the scenes and GameContext were all handed the
        // balance, so it is released last.
        away.reset();
        SceneShot::TearDown();
        loaded.Balance.reset();
    }

    // Opens the location's screen, lets `setUp` shape the village, leaves it for `seconds` and
    // shows what the away-earnings calculation offers, in a window on the screen's window canvas.
    template <typename SetUpVillage>
    PiggyBankView* ComeBack(const std::string& id, std::int64_t seconds, SetUpVillage&& setUp) {
        OpenWindow();
        Assets::SetDataDir(CAT_VILLAGE_SOURCE_DATA_DIR);
        Player* player = GameSaveController()->Player();
        // Set before the scene loads, so that the screen opens on this village.
        player->CurrentLocationId = id;
        SceneManager::Main().LoadScene(LocationSceneName);
        SceneManager::Main().LoadPendingNow();
        Frames(2);
        Location* location = player->CurrentLocation();
        if (location == nullptr) return nullptr;
        setUp(*location);
        FastForward(2.5);

        const Scene* scene = SceneManager::Main().ActiveScene();
        Node* screenNode = scene->Find("LocationViewController");
        auto* screen = screenNode != nullptr ? screenNode->GetComponent<LocationViewController>() : nullptr;
        if (screen == nullptr || screen->Controller() == nullptr) return nullptr;
        // The screen's controller is closed by hand while the clock still shows the time of
        // leaving. Moving the clock first would take the absence away from the gap between the two
        // controllers.
        screen->Controller()->OnDestroy();
        clock += seconds;
        // The callback has to run during construction, because the offer and the seconds are read
        // right below with no frame in between.
        away = std::make_unique<LocationController>(
            *balance, id,
            [this](const ResourceList& resources, std::int64_t delta) {
                offer = resources;
                awaySeconds = delta;
            },
            &account);

        Node* canvas = scene->Find("WindowsCanvas");
        if (canvas == nullptr) return nullptr;
        PiggyBankView* view = BuildPiggyBankView(canvas);
        // The window gets pointers to the offer and the account. Both are members, so they outlive
        // this call while the test goes on using the view.
        view->Show(*balance, &offer, player, awaySeconds, &account);
        view->SetVisible(true);
        FastForward(1.0);
        return view;
    }

    // Works on the building the slot already holds and creates none. Neither the slot nor the
    // building is checked, so the id must exist in the village given.
    static void Build(Location& location, const std::string& slotId, int rank, int workers) {
        Building* building = location.GetSlot(slotId)->Building.get();
        building->SetRank(rank);
        building->SetWorkers(workers);
    }

    BalanceLoadResult loaded;
    const Balance* balance = nullptr;
    std::unique_ptr<LocationController> away;
    AwayEarningsReport account;
    ResourceList offer;
    std::int64_t awaySeconds = 0;
};

TEST_F(PiggyBankShot, FirstVillageAfterAnHour) {
    // 3600 seconds is one hour, which the window must show as "0d 1h 0m".
    PiggyBankView* view = ComeBack("village_1", 3600, [](Location& village) { Build(village, "sawmill_1", 1, 1); });
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsShown());
    Shoot("piggy_bank_village_1");
    EXPECT_TRUE(Drew("Welcome back!"));
    EXPECT_TRUE(Drew("0d 1h 0m"));
    EXPECT_TRUE(Drew("Claim X2"));
    view->OnDetailsClick();
    FastForward(0.5);
    Shoot("piggy_bank_village_1_details");
    EXPECT_TRUE(Drew("Sawmill"));
}

TEST_F(PiggyBankShot, BusyVillageUnfoldsWhoStoppedAndWhy) {
    // Each building is set up for a line in the account: farm_3 has no workers, while bakery_3 is
    // staffed but finds no wheat.
    PiggyBankView* view = ComeBack("village_3", 5 * 3600, [](Location& village) {
        village.Level = 2;
        for (const char* slot : {"house_3", "house_4"}) Build(village, slot, 1, 0);
        Build(village, "sawmill_3", 2, 3);
        Build(village, "farm_3", 1, 0);
        Build(village, "quarry_3", 1, 1);
        Build(village, "plankmill_3", 1, 1);
        Build(village, "brickworks_3", 1, 1);
        Build(village, "bakery_3", 1, 1);
        // Taking away the whole balance leaves exactly zero wheat, which both the cottages and the
        // bakery need.
        village.Wallet.Add("wheat", -village.Wallet.Get("wheat"));
    });
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsShown());
    Shoot("piggy_bank_village_3");
    EXPECT_TRUE(Drew("Village has generated resources for"));
    EXPECT_FALSE(Drew("Claim X2")) << "the cottages ate wheat: no video for a list with consumption";

    view->OnDetailsClick();
    FastForward(0.5);
    Shoot("piggy_bank_village_3_details");
    EXPECT_TRUE(Drew("no workers"));
    EXPECT_TRUE(Drew("ran short of wheat"));
    EXPECT_TRUE(Drew("Hide details"));

    // The rest of the account, scrolled to its end: the bakery had no wheat to bake.
    view->Wiring().detailsScroll->SetVerticalNormalizedPosition(0.0f);
    FastForward(0.5);
    Shoot("piggy_bank_village_3_details_end");
    EXPECT_TRUE(Drew("Bakery"));
    EXPECT_TRUE(Drew("waiting for wheat"));
}

TEST_F(PiggyBankShot, RussianTextsFitTheWindow) {
    // The language is switched before the window is built, so its texts are Russian from the
    // start.
    Localizator::LocalizatorSetRussian();
    PiggyBankView* view = ComeBack("village_3", 5 * 3600, [](Location& village) {
        Build(village, "house_3", 1, 0);
        Build(village, "sawmill_3", 1, 1);
        Build(village, "farm_3", 1, 0);
        Build(village, "plankmill_3", 1, 1);
        Build(village, "bakery_3", 1, 1);
        // Wheat is emptied here too, so the translated account has shortages to list as well as
        // buildings without workers.
        village.Wallet.Add("wheat", -village.Wallet.Get("wheat"));
    });
    ASSERT_NE(view, nullptr);
    view->OnDetailsClick();
    FastForward(0.5);
    Shoot("piggy_bank_village_3_details_ru");
    EXPECT_TRUE(Drew("С возвращением!"));
    EXPECT_TRUE(Drew("нет рабочих"));
    EXPECT_TRUE(Drew("Скрыть"));
}

}  // namespace
}  // namespace cv::test
