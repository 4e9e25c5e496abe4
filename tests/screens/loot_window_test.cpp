// The loot window on the expedition screen: offered on reaching a place, looted for a shovel,
// claimed once (at x1, or multiplied after a video), and paid once when the screen goes with a
// reward still shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "loot_screen_support.h"

namespace cv::test {
namespace {

// Follows a reward through the loot window: offered on reaching a place, dug for a shovel, then
// claimed plainly, claimed through a video, or paid when the scene changes. SetUp opens the screen
// with a working sawmill, and LootFirstPlace brings the window to the point where a reward is
// shown, with the draws fixed. The tests then compare the wallet with a snapshot taken after the
// dig, so the shovel already spent does not disturb the sums. Several leave the scene afterwards
// to prove that nothing is paid twice.
class LootWindowTest : public LootScreen {
  protected:
    void SetUp() override {
        LootScreen::SetUp();
        Open("village_2");
        // The sawmill makes wood, so a loot is worth its output (never the plain handful of wood).
        Produce("sawmill_2", 1, 1);
    }

    // Reaches a place and digs it with the draws steered, leaving the window with its reward.
    ResourceList LootFirstPlace(float drawValue, float offerChance) {
        // The place and the window are handed only a raw pointer, so the fixture keeps the source
        // alive for draws made after this method returns.
        random = std::make_unique<FixedRandom>(drawValue);
        // Set before the dig: a chance of 0 leaves the video offer out and 1 brings it, if the
        // reward allows one.
        Window()->x8Chance = offerChance;
        SetShovels(3.0f);
        // ASSERT macros need a void function, so failures here are only recorded and the method
        // goes on; a missing reward comes back as an empty list.
        EXPECT_NE(ReachFirstPlace(random.get()), nullptr);
        EXPECT_TRUE(Window()->IsShown());
        Window()->OnLootClick();
        StepFor(0.6);  // the card's punch has settled where the taps land
        EXPECT_TRUE(Window()->Reward().has_value());
        return Window()->Reward().value_or(ResourceList{});
    }

    std::unique_ptr<FixedRandom> random;
};

TEST_F(LootWindowTest, WithoutAShovelTheLootButtonIsNotPressableAndLootingCloses) {
    SetShovels(0.0f);
    const std::size_t placesBefore = Places().size();
    const float statBefore = player->GetStat("Shovel");
    LootPlaceView* place = ReachFirstPlace();
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(Window()->IsShown()) << "walking into a place opens the window";
    EXPECT_TRUE(Shown("lootButton"));
    EXPECT_TRUE(Shown("rejectButton"));
    EXPECT_FALSE(Button("lootButton")->IsInteractable());
    EXPECT_FALSE(Shown("claimButton"));

    // Called directly, past the button that cannot be pressed: the handler itself must close the
    // window without digging or spending.
    Window()->OnLootClick();
    Step();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Window()->Reward().has_value());
    EXPECT_EQ(Places().size(), placesBefore) << "an undug place stays on the map";
    EXPECT_FLOAT_EQ(player->GetStat("Shovel"), statBefore);
    EXPECT_FLOAT_EQ(player->Wallet.Get("shovel"), 0.0f);
}

TEST_F(LootWindowTest, LootingSpendsOneShovelRecordsItAndTakesThePlaceAway) {
    SetShovels(3.0f);
    const std::size_t placesBefore = Places().size();
    const float statBefore = player->GetStat("Shovel");
    ASSERT_NE(ReachFirstPlace(), nullptr);
    ASSERT_TRUE(Button("lootButton")->IsInteractable());
    const float woodBefore = player->Wallet.Get("wood");

    Tap(Named("lootButton"));
    StepFor(0.6);
    ASSERT_TRUE(Window()->Reward().has_value());
    // 3 - 1 = 2 whatever the reward turns out to be, even shovels, since a reward reaches the
    // wallet only with the claim.
    EXPECT_FLOAT_EQ(player->Wallet.Get("shovel"), 2.0f);
    EXPECT_FLOAT_EQ(player->GetStat("Shovel"), statBefore + 1.0f);
    EXPECT_FLOAT_EQ(player->Wallet.Get("wood"), woodBefore) << "nothing is paid before the claim";
    EXPECT_EQ(Places().size(), placesBefore - 1);
    EXPECT_FALSE(Shown("lootButton"));
    EXPECT_FALSE(Shown("rejectButton"));
    EXPECT_TRUE(Shown("claimButton"));
    EXPECT_TRUE(Shown("resourcesParent"));
    EXPECT_FALSE(Shown("adsClaimButton")) << "the shipped screen's offer chance was not drawn";
}

TEST_F(LootWindowTest, LeavingThePlaceKeepsItForLater) {
    SetShovels(3.0f);
    const std::size_t placesBefore = Places().size();
    ASSERT_NE(ReachFirstPlace(), nullptr);
    Tap(Named("rejectButton"));
    Step();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(Places().size(), placesBefore);
    // Only digging costs a shovel; opening the window and turning the place down are free.
    EXPECT_FLOAT_EQ(player->Wallet.Get("shovel"), 3.0f);
}

TEST_F(LootWindowTest, ClaimPaysTheRewardOnceEvenWhenTheScreenGoes) {
    const ResourceList reward = LootFirstPlace(0.5f, 0.0f);
    ASSERT_GT(reward.Count(), 0u);
    // Taken after the dig and before the claim, so the only expected change is the reward itself.
    const ResourceList before = Holding(reward);
    Tap(Named("claimButton"));
    Step();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Window()->Reward().has_value());
    for (const KeyValueItem& item : reward) {
        EXPECT_FLOAT_EQ(player->Wallet.Get(item.Type), before.Get(item.Type) + item.Value) << item.Type;
    }
    // The claimed reward must be gone from the window by now, or the change of scene would pay it
    // a second time.
    Leave();
    for (const KeyValueItem& item : reward) {
        EXPECT_FLOAT_EQ(player->Wallet.Get(item.Type), before.Get(item.Type) + item.Value) << item.Type << " twice";
    }
}

TEST_F(LootWindowTest, LeavingWithARewardShownPaysItOnceAtItsBaseValue) {
    InstallFakeVideos(true);
    const ResourceList reward = LootFirstPlace(0.5f, 1.0f);
    ASSERT_TRUE(Shown("adsClaimButton")) << "the offer was drawn";
    const ResourceList before = Holding(reward);
    // No button is pressed: the change of scene alone pays the waiting reward, at its plain amount
    // even though the multiplied offer was on show.
    Leave();
    EXPECT_EQ(ActiveSceneName(), LocationSceneName);
    for (const KeyValueItem& item : reward) {
        EXPECT_FLOAT_EQ(player->Wallet.Get(item.Type), before.Get(item.Type) + item.Value) << item.Type;
    }
}

TEST_F(LootWindowTest, AShovelRewardNeverShowsTheVideoOffer) {
    InstallFakeVideos(true);
    // Every draw at 0: the 5% shovel branch, and the offer chance drawn too.
    const ResourceList reward = LootFirstPlace(0.0f, 1.0f);
    ASSERT_EQ(reward.Count(), 1u);
    EXPECT_EQ(reward[0].Type, "shovel");
    EXPECT_FLOAT_EQ(reward[0].Value, 3.0f);
    // The offer's button, arrow, texts and second row of resources must stay hidden together,
    // although its chance was 1 and a video was ready.
    for (const char* name : {"adsClaimButton", "xPanel", "adsArrow", "xDescription", "resourcesAdsParent"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
    EXPECT_TRUE(Shown("claimButton"));
    const std::vector<PiggyBankResource*> panels = LootWindowView::Panels(Named("resourcesParent"));
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.front()->ValueLabel()->GetText(), "+3");
    Tap(Named("claimButton"));
    Step();
    // Three shovels at the start, one spent on the dig and three from the reward make 5.
    EXPECT_FLOAT_EQ(player->Wallet.Get("shovel"), 3.0f - 1.0f + 3.0f);
}

TEST_F(LootWindowTest, TheVideoClaimPaysEightTimesWhenTheGlobalIsAbsent) {
    // Without this entry the multiplier falls back to 8, which the label and the payment below
    // both use.
    RemoveGlobal("looting_ads_x");
    // The ads controller owns the service; this pointer only looks into it to read the requests
    // and fire their callbacks.
    FakeVideoService* videos = InstallFakeVideos(true);
    const ResourceList reward = LootFirstPlace(0.5f, 1.0f);
    ASSERT_GT(reward.Count(), 0u);
    ASSERT_TRUE(Shown("adsClaimButton"));
    EXPECT_EQ(TextOf("adsXValue"), "Claim X8");
    EXPECT_TRUE(Button("adsClaimButton")->IsInteractable());
    const ResourceList before = Holding(reward);

    Tap(Named("adsClaimButton"));
    Step();
    ASSERT_EQ(videos->shown.size(), 1u);
    EXPECT_EQ(videos->shown[0].placement, "TreasureMultiplier");
    // The request carries no failure callback, so the success callback is the only way this video
    // reports back.
    EXPECT_FALSE(videos->shown[0].onFail);
    EXPECT_FLOAT_EQ(player->Wallet.Get(reward[0].Type), before.Get(reward[0].Type)) << "nothing before the video";

    // Stands in for the video being watched to its end; until this call the wallet must not move.
    videos->shown[0].onSuccess();
    Step();
    EXPECT_FALSE(Window()->IsShown());
    for (const KeyValueItem& item : reward) {
        // The multiplied amount replaces the plain one: a reward of 10 adds 80, not 90.
        EXPECT_FLOAT_EQ(player->Wallet.Get(item.Type), before.Get(item.Type) + 8.0f * item.Value) << item.Type;
    }
    Leave();
    for (const KeyValueItem& item : reward) {
        EXPECT_FLOAT_EQ(player->Wallet.Get(item.Type), before.Get(item.Type) + 8.0f * item.Value) << item.Type;
    }
}

TEST_F(LootWindowTest, WithoutALoadedVideoTheOfferShowsButCannotBePressed) {
    // The service is installed but has no video ready, which disables the button without hiding
    // the offer.
    InstallFakeVideos(false);
    LootFirstPlace(0.5f, 1.0f);
    ASSERT_TRUE(Shown("adsClaimButton"));
    EXPECT_FALSE(Button("adsClaimButton")->IsInteractable());
}

TEST_F(LootWindowTest, TheOfferLabelRoundsTheMultiplierHalvesToEven) {
    struct Case {
        std::optional<float> global;
        const char* label;
        float paidShare;  // shown on the multiplied panel, per unit of the x1 reward
    };
    // 2.5 is the telling case: halves go to the even neighbour, so it gives 2 where rounding up
    // would give 3. 3.5 gives 4 either way, and 5.4 is simply rounded down to 5.
    const Case cases[] = {{std::nullopt, "Claim X8", 8.0f}, {2.5f, "Claim X2", 2.0f}, {3.5f, "Claim X4", 4.0f},
                          {5.4f, "Claim X5", 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one set of game data, so each must set or remove the entry itself or it
        // would inherit the value of the case before.
        if (c.global) {
            SetGlobal("looting_ads_x", *c.global);
        } else {
            RemoveGlobal("looting_ads_x");
        }
        InstallFakeVideos(true);
        // Opened again for each case, after the entry has changed, so every case has a full map
        // and a new window.
        Open("village_2");
        const ResourceList reward = LootFirstPlace(0.5f, 1.0f);
        ASSERT_GT(reward.Count(), 0u);
        EXPECT_EQ(TextOf("adsXValue"), c.label);
        std::vector<PiggyBankResource*> panels = LootWindowView::Panels(Named("resourcesAdsParent"));
        ASSERT_FALSE(panels.empty());
        ASSERT_TRUE(panels.front()->Resource().has_value());
        // The panel uses the rounded multiplier as the label does: with 2.5, a reward of 10 is
        // shown as 20, not 25.
        EXPECT_FLOAT_EQ(panels.front()->Resource()->Value, reward[0].Value * c.paidShare);
        // Claims the plain reward, so no unpaid one is left in the window when the next case opens
        // the screen again.
        Window()->OnClaimClick();
        Step();
    }
}

}  // namespace
}  // namespace cv::test
