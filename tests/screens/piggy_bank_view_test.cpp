// The away-earnings window: its texts, its rows, the claim at the base value and with a video
// (watched, closed early, not loaded), leaving with the offer open, and the itemised account it
// unfolds after a real absence of the first village.
#include "village/windows/piggy_bank_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/location_controller.h"
#include "engine/ui/image.h"
#include "persistence/player_codec.h"
#include "piggy_bank_support.h"
#include "shell/ads_test_doubles.h"
#include "village/widgets/number_formatter.h"
#include "village/widgets/resource_flyer.h"

namespace cv::test {
namespace {

// The label colours expected of a row that adds to the wallet and of one that takes from it.
constexpr Color Gain = Color::Rgb(0x3F7A37);
constexpr Color Loss = Color::Rgb(0xD9704A);

// The tolerance is below one step of an 8-bit channel (1/255, about 0.0039), so float rounding
// passes while a channel that is off by one still fails. Alpha is not compared.
bool SameColour(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// Counts only the particles whose node is active, since the flyer's stack can also hold idle ones.
// With no flyer at all the answer is 0, so a test may ask before anything has flown.
int FlyingParticles() {
    ResourceFlyer* flyer = ResourceFlyer::Instance(false);
    if (flyer == nullptr) return 0;
    int n = 0;
    for (Image* particle : flyer->Stack()) n += particle->node()->ActiveSelf() ? 1 : 0;
    return n;
}

// Adds two things to the window's world: a video service the test drives by hand, and a look at
// the save as it was really written.
class PiggyBankViewTest : public PiggyBankWorld {
  protected:
    // Ownership goes to AdsController, so the returned pointer is only good while this service
    // stays installed. The flags are set before the hand-over, so the controller never holds a
    // half-prepared service.
    FakeVideoService* InstallFakeVideos(bool ready) {
        auto service = std::make_unique<FakeVideoService>();
        FakeVideoService* raw = service.get();
        raw->initialised = true;
        raw->ready = ready;
        AdsController::Install(std::move(service));
        return raw;
    }

    // Decodes a separate player from the saved text, so a check against it proves that the save
    // was written and not just that the live player changed. Null when nothing is stored, so
    // assert on it before use.
    std::unique_ptr<Player> Stored() const {
        const std::optional<std::string> text = StoredText();
        if (!text) return nullptr;
        return DecodePlayer(*text).Player;
    }
};

// Both away and cap are in seconds. The text is the whole label, markup and line break included.
struct AwayTextCase {
    const char* name;
    std::int64_t away;
    float cap;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const AwayTextCase& c, std::ostream* os) { *os << c.name; }

class AwayText : public PiggyBankViewTest, public ::testing::WithParamInterface<AwayTextCase> {};

// The cap has to be in the globals before Offer, because the window is filled there and the label
// is read right after.
TEST_P(AwayText, NamesTheAbsenceAndTheCapWhenItWasLonger) {
    const AwayTextCase& c = GetParam();
    SetGlobal("offline/max", c.cap);
    Offer("wood=10", c.away);
    EXPECT_EQ(TextOf("awayText"), c.text);
}

// The first case is 93959 seconds: one day, two hours, five minutes, and 59 seconds that are
// dropped. The cap line appears only when the absence is strictly longer, so 7200 against 7200 has
// none. In the last case a cap of 5400 seconds is an hour and a half and reads 1h.
const AwayTextCase awayTextCases[] = {
    {"DayHoursMinutesOverAnEightHourCap", 86400 + 2 * 3600 + 5 * 60 + 59, 8 * 3600.0f,
     "You've been away <b>1d 2h 5m</b>\nVillage has generated resources for: <color=#f00><b>8h</b></color>"},
    {"WithinTheCap", 3600, 7200.0f, "You've been away <b>0d 1h 0m</b>"},
    {"ExactlyTheCapIsNotLonger", 7200, 7200.0f, "You've been away <b>0d 2h 0m</b>"},
    {"CapHoursRoundDown", 9000, 5400.0f,
     "You've been away <b>0d 2h 30m</b>\nVillage has generated resources for: <color=#f00><b>1h</b></color>"},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, AwayText, ::testing::ValuesIn(awayTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PiggyBankViewTest, RowsShowSignedAmountsAndConsumptionHidesTheVideo) {
    Offer("wood=120, wheat=-30");

    const std::vector<PiggyBankResource*> rows = ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Icon()->Icon(), "wood");
    EXPECT_EQ(rows[0]->ValueLabel()->GetText(), "+120");
    EXPECT_TRUE(SameColour(rows[0]->ValueLabel()->GetColor(), Gain));
    EXPECT_EQ(rows[1]->Icon()->Icon(), "wheat");
    EXPECT_EQ(rows[1]->ValueLabel()->GetText(), "-30");
    EXPECT_TRUE(SameColour(rows[1]->ValueLabel()->GetColor(), Loss));
    EXPECT_FALSE(Find("OnAdsClaimClick")->ActiveSelf()) << "a list with consumption cannot be multiplied";
    EXPECT_TRUE(Find("OnRejectClick")->ActiveInHierarchy());

    // The next offer starts from fresh rows.
    Offer("wood=5, stone=7, gem=1");
    // Two rows were showing before, so three means the earlier ones were replaced and not added
    // to.
    EXPECT_EQ(ShownRows().size(), 3u);
    EXPECT_TRUE(Find("OnAdsClaimClick")->ActiveSelf());
}

// Each amount equals its place in the list, so +8 on the last row shows that the first eight are
// kept in list order and that shovel and pick get no row.
TEST_F(PiggyBankViewTest, MoreAmountsThanRowsShowTheFirstOnes) {
    Offer("wood=1, stone=2, plank=3, wheat=4, brick=5, coin=6, gem=7, gold=8, shovel=9, pick=10");
    const std::vector<PiggyBankResource*> rows = ShownRows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(PiggyBankRows));
    EXPECT_EQ(rows.back()->ValueLabel()->GetText(), "+8");
}

// The multiplier is rounded to a whole number with halves going to the even neighbour: 2.5 gives 2
// and 3.5 gives 4. The pair is needed, as rounding halves up or cutting the fraction would each
// pass only one of them.
TEST_F(PiggyBankViewTest, VideoButtonNamesTheDataMultiplier) {
    const struct {
        float value;
        const char* label;
    } cases[] = {{3.0f, "Claim X3"}, {2.5f, "Claim X2"}, {3.5f, "Claim X4"}, {2.0f, "Claim X2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetGlobal("piggybank_ads_x", c.value);
        Offer("wood=10");
        EXPECT_EQ(TextOf("adsXValue"), c.label);
        // Skipping the seven characters of "Claim X" leaves the number, which ties the multiplier
        // the view reports to the one the button promises.
        EXPECT_EQ(view->VideoMultiplier(), std::stoi(std::string(c.label).substr(7)));
    }
}

TEST_F(PiggyBankViewTest, ClaimAtBaseValueGrantsOnceSavesAndFliesTheRows) {
    const float wood = player->Wallet.Get("wood");
    const float gems = player->Wallet.Get("gem");
    const float woodStat = player->GetStat("wood");
    // Time moves on before the offer, so the stamp checked below cannot be one left from entering
    // the village.
    clock += 42;
    Offer("wood=120, gem=2");

    Tap(Find("OnRejectClick"));
    Step();
    Step();

    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood + 120.0f);
    EXPECT_FLOAT_EQ(player->Wallet.Get("gem"), gems + 2.0f);
    EXPECT_FLOAT_EQ(player->GetStat("wood"), woodStat + 120.0f);
    EXPECT_EQ(player->CurrentLocation()->LastSaveTime, clock) << "the next absence starts now";
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(view->HasOffer());
    EXPECT_GT(FlyingParticles(), 0) << "the claimed rows fly to their bars";
    const std::unique_ptr<Player> stored = Stored();
    ASSERT_NE(stored, nullptr);
    // The live player is read through its own wallet, the stored one through village_1, where the
    // claimed amounts belong.
    EXPECT_FLOAT_EQ(stored->GetLocation("village_1")->Wallet.Get("wood"), wood + 120.0f);

    // Granted once: another claim, a late video or leaving the screen adds nothing.
    view->OnRejectClick();
    view->SetVisible(true);
    EXPECT_FALSE(view->IsShown()) << "no list is held any more";
    Leave();
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood + 120.0f);
}

TEST_F(PiggyBankViewTest, WatchedVideoMultipliesWhatWasMade) {
    FakeVideoService* videos = InstallFakeVideos(true);
    // Set to 3 before the offer so that the 120 wood must come to 360, which neither the base
    // value nor a doubling would give.
    SetGlobal("piggybank_ads_x", 3.0f);
    const float wood = player->Wallet.Get("wood");
    Offer("wood=120, gem=2");
    EXPECT_TRUE(Button("OnAdsClaimClick")->Interactable());

    Tap(Find("OnAdsClaimClick"));
    Step();
    ASSERT_EQ(videos->shown.size(), 1u);
    EXPECT_EQ(videos->shown[0].placement, "Bank");
    EXPECT_FALSE(videos->shown[0].onFail) << "a failed video grants nothing and needs no handler";
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood) << "nothing before the video is watched";

    // The fake plays nothing by itself: the test calls the success handler to stand for a video
    // watched to the end.
    videos->shown[0].onSuccess();
    Step();
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood + 360.0f);
    EXPECT_FALSE(view->IsShown());
    videos->shown[0].onSuccess();  // a service that reports twice
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood + 360.0f);
}

TEST_F(PiggyBankViewTest, VideoClosedEarlyGrantsNothingAndTheOfferStays) {
    LocalRewardedVideoService* videos = InstallAds(0.0f);
    // With no reload delay the second video can be ready within the two seconds the later wait
    // allows.
    videos->Settings().ReloadDelay = 0.0f;
    const float wood = player->Wallet.Get("wood");
    Offer("wood=120");
    // Readiness arrives over some frames here, unlike with the fake service, so the tap has to
    // wait until the button accepts it.
    ASSERT_TRUE(StepUntil([this] { return Button("OnAdsClaimClick")->Interactable(); }, 2.0));

    Tap(Find("OnAdsClaimClick"));
    Step();
    ASSERT_TRUE(videos->IsShowing());
    videos->FinishVideo(false);
    StepFor(0.2);
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood);
    EXPECT_TRUE(view->IsShown());
    EXPECT_TRUE(view->HasOffer());

    // Watched to the end the second time: twice the wood.
    ASSERT_TRUE(StepUntil([this] { return Button("OnAdsClaimClick")->Interactable(); }, 2.0));
    Tap(Find("OnAdsClaimClick"));
    Step();
    ASSERT_TRUE(videos->IsShowing());
    videos->FinishVideo(true);
    StepFor(0.2);
    // No multiplier is set in this test, so the shipped one applies: 120 times 2 is 240.
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood + 240.0f);
    EXPECT_FALSE(view->IsShown());
}

TEST_F(PiggyBankViewTest, WithoutAVideoTheButtonIsGreyAndDoesNothing) {
    FakeVideoService* videos = InstallFakeVideos(false);
    Offer("wood=120");
    EXPECT_FALSE(Button("OnAdsClaimClick")->Interactable());
    // The handler is called directly, past the grey button, so the view's own check for a ready
    // video is what keeps it from being shown.
    view->OnAdsClaimClick();
    EXPECT_TRUE(videos->shown.empty());
    EXPECT_TRUE(view->HasOffer());

    // The offer is not shown again: one frame is enough for the button to pick up the service's
    // new state.
    videos->ready = true;
    Step();
    EXPECT_TRUE(Button("OnAdsClaimClick")->Interactable());
}

TEST_F(PiggyBankViewTest, LeavingWithTheOfferOpenGrantsItOnceAtBaseValue) {
    const struct {
        const char* name;
        bool visible;  // the title card had faded
    } cases[] = {{"Shown", true}, {"StillBehindTheTitleCard", false}};
    // The expected total is carried from case to case, 120 more after the first and 240 after the
    // second, so an offer granted twice or not at all shows up in its own case.
    float wood = player->Wallet.Get("wood");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leave drops the view with its scene, so each case needs the screen loaded anew before it
        // can show an offer.
        SceneManager::Main().LoadScene("PiggyScreen");
        SceneManager::Main().LoadPendingNow();
        Step();
        clock += 100;
        const ResourceList offer(KeyValueList::Parse("wood=120"));
        // Show is used instead of Offer because Offer also makes the window visible, which the
        // second case must not do.
        view->Show(*balance, &offer, player, 3600);
        if (c.visible) view->SetVisible(true);
        Step();
        Leave();
        wood += 120.0f;
        EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), wood);
        EXPECT_EQ(player->CurrentLocation()->LastSaveTime, clock);
        EXPECT_EQ(FlyingParticles(), 0) << "nothing flies off a screen that is going";
    }
}

TEST_F(PiggyBankViewTest, AnOfferLeftOnTheWayToAnotherVillageStampsItsOwnVillage) {
    const ResourceList offer(KeyValueList::Parse("wood=120"));
    view->Show(*balance, &offer, player, 3600);
    // The village is held by pointer before the current id changes, since afterwards the player no
    // longer points to it as the current one.
    Location* village = player->CurrentLocation();
    const std::int64_t before = village->LastSaveTime;
    clock += 500;
    // The player set off for the next village; the screen goes after that.
    player->CurrentLocationId = "village_2";
    // Called directly, without a change of scene, so the stamp can only come from the claim
    // itself.
    view->ClaimOnLeave();
    EXPECT_EQ(village->LastSaveTime, clock);
    EXPECT_NE(village->LastSaveTime, before);
}

TEST_F(PiggyBankViewTest, AnOfferIsNotGrantedToAPlayerHandedOverSince) {
    Offer("wood=120");
    // The save was wiped and a brand-new player started while the window was open.
    ASSERT_TRUE(ReplaceLoadedPlayer());
    // The new player is fetched from the save controller, as the fixture's pointer was taken
    // before the replacement. The offer was made to the old player, so the claim must drop it and
    // leave this wallet alone.
    Player* fresh = GameSaveController()->Player();
    const float wood = fresh->Wallet.Get("wood");
    view->OnRejectClick();
    EXPECT_FLOAT_EQ(fresh->Wallet.Get("wood"), wood);
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(view->HasOffer());
    controller.reset();  // it drove the old player's village
}

// An empty list, a null list and a list of zeros all count as no offer, and asking for visibility
// afterwards does not open the window.
TEST_F(PiggyBankViewTest, NothingToOfferShowsNothing) {
    const ResourceList empty;
    view->Show(*balance, &empty, player, 3600);
    view->SetVisible(true);
    EXPECT_FALSE(view->IsShown());
    view->Show(*balance, nullptr, player, 3600);
    view->SetVisible(true);
    EXPECT_FALSE(view->IsShown());
    // What a new village reports: its first cottage ate nothing.
    const ResourceList zeros(KeyValueList::Parse("wheat=0"));
    view->Show(*balance, &zeros, player, 3600);
    view->SetVisible(true);
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(view->HasOffer());
}

// A real absence of the first village: the sawmill at work, the farm built without a worker.
class PiggyBankAccountTest : public PiggyBankViewTest {
  protected:
    // These are filled while the second LocationController is built: offer and away by its
    // callback, account through the pointer it is given.
    AwayEarningsReport account;
    ResourceList offer;
    std::int64_t away = 0;

    // The order matters. The buildings are set up while the first controller lives, it is closed
    // before the clock moves, and the next one is built after, so the whole absence lies between
    // the two. The window then gets the results straight after construction.
    void ComeBackAfter(std::int64_t seconds) {
        Building* sawmill = BuildingAt("sawmill_1");
        sawmill->SetRank(1);
        sawmill->SetWorkers(1);
        BuildingAt("farm_1")->SetRank(1);
        controller->OnDestroy();
        controller.reset();
        clock += seconds;
        controller = std::make_unique<LocationController>(
            *balance, "village_1",
            [this](const ResourceList& resources, std::int64_t delta) {
                offer = resources;
                away = delta;
            },
            &account);
        view->Show(*balance, &offer, player, away, &account);
        view->SetVisible(true);
        StepFor(0.5);
    }
};

TEST_F(PiggyBankAccountTest, DetailsUnfoldWhatEachBuildingMadeAndWhoStopped) {
    ComeBackAfter(3600);
    ASSERT_TRUE(view->HasAccount());
    ASSERT_TRUE(Find("OnDetailsClick")->ActiveInHierarchy());
    EXPECT_FALSE(Find("details")->ActiveInHierarchy()) << "folded at first";
    EXPECT_EQ(TextOf("OnDetailsClick"), "Details");

    Tap(Find("OnDetailsClick"));
    Step();
    Node* details = Find("details");
    ASSERT_TRUE(details->ActiveInHierarchy());
    EXPECT_EQ(TextOf("OnDetailsClick"), "Hide details");

    Node* sawmill = details->Find("sawmill_1");
    Node* farm = details->Find("farm_1");
    ASSERT_NE(sawmill, nullptr);
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(details->Find("house_1"), nullptr) << "the first cottage eats nothing: no row";
    EXPECT_EQ(sawmill->Find("nameLabel")->GetComponent<Text>()->GetText(), "Sawmill");
    EXPECT_EQ(sawmill->Find("reasonLabel"), nullptr);
    // The expected amount comes from the report and not from a fixed number, so the test holds
    // when the sawmill's output in the game data is retuned.
    const float made = account.Find("sawmill_1")->Delta.Get("wood");
    EXPECT_GT(made, 0.0f);
    EXPECT_EQ(sawmill->FindPath("amounts/wood/valueLabel")->GetComponent<Text>()->GetText(),
              "+" + NumberFormatter::ToValue(made));
    EXPECT_EQ(farm->Find("reasonLabel")->GetComponent<Text>()->GetText(), "no workers");

    // The account is the offer's: its items add up to the rows above.
    ASSERT_TRUE(view->ResourceListHeld().has_value());
    // Compares the two sources directly: the sum over the account's buildings and the list the
    // claim would grant.
    EXPECT_FLOAT_EQ(view->Account()->Sum().Get("wood"), view->ResourceListHeld()->Get("wood"));
    EXPECT_EQ(ShownRows().front()->ValueLabel()->GetText(), "+" + NumberFormatter::ToValue(made));

    Tap(Find("OnDetailsClick"));
    Step();
    EXPECT_FALSE(Find("details")->ActiveInHierarchy());
}

TEST_F(PiggyBankAccountTest, TheClaimForgetsTheAccountWithTheOffer) {
    ComeBackAfter(3600);
    // The details are unfolded first, so the claim has to clear an account that is on display.
    view->OnDetailsClick();
    view->OnRejectClick();
    EXPECT_FALSE(view->HasAccount());
    // The account is gone at once, but its row is looked for only after a frame has passed.
    Step();
    EXPECT_EQ(Find("details")->Find("sawmill_1"), nullptr);
}

// The account is consistent in itself, with one item of 6 wood and a total of 6, but the offer is
// 5 wood. That mismatch alone must keep the account and its button away.
TEST_F(PiggyBankViewTest, AnAccountOfAnotherListIsNotShown) {
    AwayEarningsReport account;
    AwayEarningsItem item;
    item.SlotId = "sawmill_1";
    item.Delta.Add("wood", 6.0f);
    account.Items.push_back(item);
    account.Total.Add("wood", 6.0f);
    Offer("wood=5", 3600, &account);
    EXPECT_FALSE(view->HasAccount());
    EXPECT_FALSE(Find("OnDetailsClick")->ActiveInHierarchy());
}

}  // namespace
}  // namespace cv::test
