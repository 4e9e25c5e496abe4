// The start-up: where a player starts, the waits for the save and the ads service, and what a
// save that cannot be read does.
#include "shell/initializer.h"

#include <gtest/gtest.h>

#include "shell/game_scenes.h"
#include "shell/scene_switcher_view.h"
#include "shell/startup_view.h"
#include "shell_test_support.h"

namespace cv::test {
namespace {

class InitializerTest : public ShellWorld {
  protected:
    // Registers the real scenes and then puts a counter in place of "Location". The order matters,
    // since the later registration of a name has to win. The options hold only a bare pointer to
    // the balance, so the fixture owns it for the length of the test.
    void SetUp() override {
        ShellWorld::SetUp();
        balance = TwoVillages();
        GameStartOptions options;
        options.GameData = balance.get();
        RegisterGameScenes(SceneManager::Main(), options);
        // The game scene only records that it was opened.
        SceneManager::Main().Register("Location", [this](Scene&) { ++locationLoads; });
    }

    // Loads the start-up scene without running a frame, so its Initializer and view can be found
    // straight away and the time measured by a test starts at its first step.
    void StartGame() {
        SceneManager::Main().LoadScene("Initial");
        SceneManager::Main().LoadPendingNow();
    }

    Initializer* CurrentInitializer() const { return SceneManager::Main().FindObjectOfType<Initializer>(); }
    // Gives null both when there is no save controller and when it has no player yet, so callers
    // check one pointer.
    Player* LoadedPlayer() const {
        SaveController* save = SaveController::Instance();
        return save != nullptr ? save->Player() : nullptr;
    }

    std::unique_ptr<Balance> balance;
    int locationLoads = 0;
};

struct LocationCase {
    const char* name;
    std::vector<const char*> locations;  // the player's locations, in order
    const char* current;
    const char* expected;
};

class StartLocationTest : public InitializerTest, public ::testing::WithParamInterface<LocationCase> {};

// Stores a player with the case's locations in the given order, runs the whole start-up and reads
// where the player ended up. The ads service is ready from the start, so only the choice of
// location is under test.
TEST_P(StartLocationTest, PlayerStartsWhereTheStartUpPutsThem) {
    const LocationCase& c = GetParam();
    Player saved;
    saved.Guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const char* id : c.locations) {
        auto location = std::make_unique<Location>();
        location->Id = id;
        saved.Locations.push_back(std::move(location));
    }
    saved.CurrentLocationId = c.current;
    StoreSavedPlayer(saved);
    InstallAds(0.0f);

    StartGame();
    ASSERT_TRUE(StepUntil([&] { return locationLoads > 0; }, 3.0));
    ASSERT_NE(LoadedPlayer(), nullptr);
    EXPECT_EQ(LoadedPlayer()->CurrentLocationId, c.expected);
}

// A player in the castle is sent to the last village in the list, wherever the castle stands in
// it: with village_1, castle, village_2 that is the last entry, and with the castle at the end it
// is the one before. A player in a village stays there, even if a newer one is open. With no
// locations at all, the first village is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLocationTest,
    ::testing::Values(
        LocationCase{"NewPlayer", {}, "", "village_1"},
        LocationCase{"InTheCastle", {"village_1", "village_2", "castle"}, "castle", "village_2"},
        LocationCase{
            "CastleBeforeTheNewestVillage", {"village_1", "castle", "village_2"}, "castle", "village_2"},
        LocationCase{"InAnOlderVillage", {"village_1", "village_2"}, "village_1", "village_1"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

// Here the store is empty, unlike the NewPlayer case above, where a saved player exists but has no
// locations. The start-up has to make the player, give it an id and write it out.
TEST_F(InitializerTest, AFreshDeviceStartsANewPlayerInTheFirstVillage) {
    InstallAds(0.0f);
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return locationLoads > 0; }, 3.0));
    ASSERT_NE(LoadedPlayer(), nullptr);
    EXPECT_EQ(LoadedPlayer()->CurrentLocationId, "village_1");
    EXPECT_EQ(LoadedPlayer()->Guid.size(), 36u);
    EXPECT_TRUE(StoredText().has_value()) << "a new player is stored at once";
}

// Follows the timeline of a normal start: waiting until the service reports at 3 s, the curtain
// closing over the start-up screen, and the game scene opening about half a second later.
TEST_F(InitializerTest, TheGameSceneOpensBehindTheCurtainOnceTheAdsServiceReports) {
    InstallAds(3.0f);
    StartGame();
    Initializer* initializer = CurrentInitializer();
    ASSERT_NE(initializer, nullptr);

    StepFor(2.9);
    EXPECT_EQ(initializer->CurrentStage(), Initializer::Stage::WaitingForAds);
    EXPECT_EQ(SceneSwitcher::View(), nullptr) << "no curtain before the service is ready";
    EXPECT_EQ(locationLoads, 0);

    // Ready at 3 s: the curtain closes over the start-up screen, then the game scene opens.
    ASSERT_TRUE(StepUntil([] { return SceneSwitcher::View() != nullptr; }, 0.2));
    EXPECT_GE(Time::time, 3.0 - 1e-4);
    EXPECT_EQ(initializer->CurrentStage(), Initializer::Stage::Opening);
    StepFor(0.25);
    EXPECT_EQ(ActiveSceneName(), "Initial");
    // The left cloud has moved to the right of its open position, so the curtain is on its way
    // while the start-up scene is still the active one.
    EXPECT_GT(SceneSwitcher::View()->CloudLeft()->AnchoredPosition().x, SceneSwitcherView::LeftOpenX);
    ASSERT_TRUE(StepUntil([&] { return locationLoads > 0; }, 0.5));
    EXPECT_EQ(ActiveSceneName(), "Location");
    // The service takes 3 s and the curtain half a second. Three frames of slack cover the steps
    // at which each stage notices the one before.
    EXPECT_NEAR(Time::time, 3.5, 3 * Dt);
    EXPECT_FALSE(Log::Contains(Initializer::ErrorLoadSave));
}

// The local save knows at once that it cannot be read: the card comes without the ten seconds
// of "Opening your village…" and without waiting for the advertising service, and stays.
TEST_F(InitializerTest, AnUnreadableSaveIsReportedAtOnceAndTheStartUpStays) {
    // The text breaks off inside the Locations array, so it is not valid JSON and cannot be
    // decoded.
    const std::string corrupt = "{\"Guid\": \"abc\", \"Locations\": [";
    StoreSavedText(corrupt);
    // The service needs 30 s here. The error shown after 0.1 s therefore cannot have waited for
    // it, and the 40 s run further down passes the moment it reports, which must not move the
    // start-up on from the error.
    InstallAds(30.0f);
    StartGame();
    Initializer* initializer = CurrentInitializer();
    StartupView* view = SceneManager::Main().FindObjectOfType<StartupView>();
    ASSERT_NE(view, nullptr);

    StepFor(0.1);
    EXPECT_EQ(initializer->CurrentStage(), Initializer::Stage::SaveError);
    EXPECT_FALSE(initializer->IsSdkInitialized());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, Initializer::ErrorLoadSave));
    EXPECT_TRUE(view->IsShowingError());
    // The message has to give the path of the save file, so that the player can find it.
    EXPECT_NE(view->ErrorText().find((folder / PrefsStore::FileName).string()), std::string::npos)
        << view->ErrorText();
    EXPECT_NE(view->ErrorText().find("untouched"), std::string::npos);

    // It stays there, and nothing overwrote the save.
    StepFor(40.0, 0.25f);
    EXPECT_EQ(ActiveSceneName(), "Initial");
    EXPECT_EQ(locationLoads, 0);
    // The store must still hold the broken text exactly as it was, so neither the start-up nor a
    // periodic save during those 40 s may have written a new player over it.
    EXPECT_EQ(StoredText(), corrupt);
}

// The service reports once, during the first visit. On the second there is no new report to wait
// for, so the start-up has to notice that the service is already ready. The cleared location is
// chosen afresh, as for a new player.
TEST_F(InitializerTest, EnteringTheStartUpAgainWithAReadyServiceGoesOn) {
    InstallAds(0.5f);
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return locationLoads == 1; }, 3.0));

    // A screen without a current location sends the player back to the start-up.
    LoadedPlayer()->CurrentLocationId.clear();
    SceneSwitcher::Load("Initial", false);
    ASSERT_TRUE(StepUntil([&] { return ActiveSceneName() == "Initial"; }, 0.1));
    ASSERT_TRUE(StepUntil([&] { return locationLoads == 2; }, 2.0)) << "the second start-up must not hang";
    EXPECT_EQ(LoadedPlayer()->CurrentLocationId, "village_1");
}

TEST_F(InitializerTest, ProgressIsShownWhileWaiting) {
    // A slow service keeps the start-up in its waiting stage, so the progress display is still
    // there for all the frames sampled below.
    InstallAds(10.0f);
    StartGame();
    StartupView* view = SceneManager::Main().FindObjectOfType<StartupView>();
    ASSERT_NE(view, nullptr);
    StepFor(1.0);
    EXPECT_FALSE(view->IsShowingError());
    EXPECT_FALSE(view->StatusText().empty());
    const Node* paws = view->node()->Find("Paws");
    ASSERT_NE(paws, nullptr);
    EXPECT_TRUE(paws->ActiveInHierarchy());
    // The paws pulse one after another: each grows and shrinks, and not all at once.
    const int count = paws->ChildCount();
    ASSERT_GE(count, 3);
    // The starting values lie outside the scales expected, so the first frame replaces both of
    // them and the range holds only measured scales.
    std::vector<float> least(count, 10.0f), most(count, 0.0f);
    bool differed = false;
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        for (int i = 0; i < count; ++i) {
            const float s = paws->GetChild(i)->LocalScale().x;
            least[i] = std::min(least[i], s);
            most[i] = std::max(most[i], s);
        }
        // Compares the first and third paws, which is why at least three are required above. Paws
        // pulsing in step would be equal in every frame; one frame with a difference is enough.
        differed = differed || paws->GetChild(0)->LocalScale().x != paws->GetChild(2)->LocalScale().x;
    }
    // Each paw has to change its scale by more than 0.2 over the run, so a single paw that stands
    // still fails the test even if the others move.
    for (int i = 0; i < count; ++i) EXPECT_GT(most[i] - least[i], 0.2f) << "paw " << i;
    EXPECT_TRUE(differed);
}

}  // namespace
}  // namespace cv::test
