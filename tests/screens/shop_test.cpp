// The shop on a real player: a lot's button follows the wallet, buying pays the price, reports
// gems spent, adds the reward and sends it flying to its bar; and the window opens and closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/village_test_support.h"
#include "shell/ads_test_doubles.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resource_flyer.h"
#include "village/widgets/resources_canvas.h"
#include "village/widgets/resources_view.h"
#include "village/windows/reward_ui.h"
#include "village/windows/shop_window.h"
#include "village/windows/shop_window_builder.h"

namespace cv::test {
namespace {

// Builds a lot from "name=amount" text. The title is a localisation key made from the id, so
// wood_for_gems gets title_wood_for_gems, which the last test looks up. An empty reward string
// gives a lot that charges its price and returns nothing.
ShopLot MakeLot(const char* id, const char* price, const char* reward) {
    ShopLot lot;
    lot.Id = id;
    lot.Title = std::string("title_") + id;
    lot.Price = ResourceList(KeyValueList::Parse(price));
    lot.Reward = ResourceList(KeyValueList::Parse(reward));
    return lot;
}

// A fixture that enters a real village, records analytics calls and builds the shop window from
// three small lots in a scene of its own. Tests change the player's wallet, step frames so that
// the buttons catch up, tap, and then compare the wallet, the reports and the flying particles.
class ShopTest : public VillageWorld {
  protected:
    void SetUp() override {
        VillageWorld::SetUp();
        Enter("village_1");
        auto recorder = std::make_unique<FakeAnalyticsService>();
        // The controller takes ownership of the recorder on the next line, so this plain pointer
        // is kept for reading the calls and must not be deleted here.
        analytics = recorder.get();
        AnalyticsController::Install(std::move(recorder));
        ResourcesCanvas::Ensure(balance);  // the bars the rewards fly to

        ShopCatalogue catalogue;
        catalogue.Lots = {MakeLot("wood_for_gems", "gem=50", "wood=500"),
                          MakeLot("picks_for_coins", "coin=20, time=30", "pick=3"),
                          MakeLot("nothing_back", "coin=1", "")};
        // The callback holds its own copy of the catalogue and fills in shop when the scene is
        // built. Until LoadPendingNow has run, shop is null and Init cannot be called.
        SceneManager::Main().Register("ShopScreen", [this, catalogue](Scene& scene) {
            Node* canvas = ui::MakeCanvas(scene, "WindowsCanvas", 20);
            shop = BuildShopWindow(canvas, catalogue);
        });
        SceneManager::Main().LoadScene("ShopScreen");
        SceneManager::Main().LoadPendingNow();
        shop->Init();
        Step();
    }

    void Open() {
        shop->Show(true);
        StepFor(0.5);  // the lots have started and the entrance has settled
    }

    // The node named after the lot is a child of the one that carries the RewardUI, hence the step
    // up to the parent. An unknown id gives null here, but CanBuy and Buy do not test for that, so
    // pass them only ids from the catalogue.
    RewardUI* Lot(const std::string& id) const {
        Node* card = shop->node()->Find(id);
        return card != nullptr ? card->Parent()->GetComponent<RewardUI>() : nullptr;
    }
    Node* Buy(const std::string& id) const { return shop->node()->Find(id)->Find("OnBuyClick"); }
    bool CanBuy(const std::string& id) const { return Lot(id)->Buy()->IsInteractable(); }

    // Particles on their way (shown) carrying the resource's picture.
    static int Flying(const std::string& type) {
        // No flyer counts as nothing in flight. A zero therefore cannot tell "all landed" from
        // "never launched", which is why the gem test first expects ten particles and only later
        // none.
        ResourceFlyer* flyer = ResourceFlyer::Instance(false);
        if (flyer == nullptr) return 0;
        int n = 0;
        for (Image* particle : flyer->Stack()) {
            if (particle->node()->ActiveSelf() && particle->Icon() == type) ++n;
        }
        return n;
    }

    float Wallet(const char* type) const { return player->Wallet.Get(type); }

    // What the shop reported since the last call (the session start reports on its own).
    std::vector<std::string> Reported() {
        // Copies the calls from the mark to the end, then moves the mark, so a second call
        // straight after returns an empty list. Tests call it once and drop the result to clear
        // what was recorded earlier.
        std::vector<std::string> fresh(analytics->calls.begin() + static_cast<std::ptrdiff_t>(seen),
                                       analytics->calls.end());
        seen = analytics->calls.size();
        return fresh;
    }
    // Index of the first call not yet handed out by Reported. It relies on the recorder's list
    // only growing.
    std::size_t seen = 0;

    ShopWindow* shop = nullptr;
    FakeAnalyticsService* analytics = nullptr;
};

// Checks both sides of the price: 49 gems must change nothing, and 49 + 1 = 50, exactly the price,
// must be enough.
TEST_F(ShopTest, AFiftyGemLotIsGreyedAtFortyNineAndBuysAtFifty) {
    player->Wallet.Add("gem", 49.0f);
    Open();
    Reported();
    const float wood = Wallet("wood");
    // The price has a single entry, so label 0 is the gem amount. The pointer is kept because the
    // same label is read again after the wallet changes.
    const Text* price =
        Lot("wood_for_gems")->Buy()->node()->Find("priceView")->GetComponent<ResourcesView>()->Labels()[0];
    EXPECT_EQ(price->GetText(), "50");
    EXPECT_FALSE(CanBuy("wood_for_gems"));
    EXPECT_EQ(price->GetColor(), palette::Terracotta) << "the price the wallet cannot pay is red";
    Tap(Buy("wood_for_gems"));
    // Calling the handler directly goes round the greyed button, so this covers the handler's own
    // price check and not just the button state.
    Lot("wood_for_gems")->OnBuyClick();  // the handler tests again
    Step();
    EXPECT_EQ(Wallet("gem"), 49.0f);
    EXPECT_EQ(Wallet("wood"), wood);
    EXPECT_TRUE(Reported().empty());

    player->Wallet.Add("gem", 1.0f);
    // The button and the label colour follow the wallet on a frame, so a step must come between
    // adding the gem and reading them.
    Step();
    ASSERT_TRUE(CanBuy("wood_for_gems"));
    EXPECT_NE(price->GetColor(), palette::Terracotta);
    Tap(Buy("wood_for_gems"));
    EXPECT_EQ(Wallet("gem"), 0.0f);
    EXPECT_EQ(Wallet("wood"), wood + 500.0f);
    EXPECT_EQ(player->GetStat("m_shop_count"), 1.0f);
    EXPECT_EQ(player->GetStat("m_shop_spend"), 50.0f);
    // The order matters in this comparison: the two shop stats come first, then the gems spent,
    // then the balance left, which is 50 - 50 = 0.
    EXPECT_EQ(Reported(),
              (std::vector<std::string>{"property m_shop_count = 1 (float)", "property m_shop_spend = 50 (float)",
                                        "property player_money_hard_spend = 50 (float)", "hard 0"}));

    // Ten particles leave 0.075 s apart, so the last sets off 9 x 0.075 = 0.675 s after the first,
    // inside the 0.8 s waited here.
    StepFor(0.8);  // every particle has set off (0.075 s apart) and none has landed yet
    EXPECT_EQ(Flying("wood"), 10);
    StepFor(2.0);
    EXPECT_EQ(Flying("wood"), 0) << "all landed on the wood bar";
    EXPECT_FALSE(CanBuy("wood_for_gems"));
}

// The price is 20 coins and 30 time while the wallet holds no time. The lot must still be buyable,
// and the time balance must stay at 0 and not drop to -30.
TEST_F(ShopTest, APriceWithoutGemsReportsNothingAndTimeIsNeverPaid) {
    player->Wallet.Add("coin", 20.0f);
    Open();
    Reported();
    ASSERT_TRUE(CanBuy("picks_for_coins")) << "the lot's time is not asked of the wallet";
    const float picks = Wallet("pick");
    Tap(Buy("picks_for_coins"));
    EXPECT_EQ(Wallet("coin"), 0.0f);
    EXPECT_EQ(Wallet("pick"), picks + 3.0f);
    EXPECT_EQ(Wallet("time"), 0.0f);
    // Without gems in the price there is no report at all, and m_shop_count stays at 0 although a
    // purchase was made: that stat counts gem purchases.
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(player->GetStat("m_shop_count"), 0.0f);
    // Three picks give three particles. The third leaves after 2 x 0.075 = 0.15 s, so after half a
    // second all are in the air and none has landed.
    StepFor(0.5);
    EXPECT_EQ(Flying("pick"), 3);
}

// The built-in icon has to be read before Open, because opening is what gives the other lots the
// picture of their reward. The empty lot must still take its coin, yet launch no particle.
TEST_F(ShopTest, ALotTakesTheIconOfItsRewardsFirstItemAndAnEmptyRewardKeepsItsOwn) {
    Node* emptyIcon = shop->node()->Find("nothing_back")->Find("icon");
    const std::string before = emptyIcon->GetComponent<Image>()->Icon();
    Open();
    EXPECT_EQ(Lot("wood_for_gems")->Icon()->Icon(), "wood");
    EXPECT_EQ(Lot("picks_for_coins")->Icon()->Icon(), "pick");
    EXPECT_EQ(emptyIcon->GetComponent<Image>()->Icon(), before);

    player->Wallet.Add("coin", 1.0f);
    Step();
    Tap(Buy("nothing_back"));
    StepFor(0.5);
    EXPECT_EQ(Wallet("coin"), 0.0f);
    EXPECT_EQ(Flying(before), 0);
}

// The entrance plays as soon as the window is shown and is over within half a second. The title is
// read after closing, which works because closing hides the nodes and does not remove them.
TEST_F(ShopTest, TheWindowStartsHiddenOpensWithItsEntranceAndClosesFromItsButton) {
    EXPECT_FALSE(shop->IsShown());
    shop->Show(true);
    EXPECT_TRUE(shop->IsShown());
    auto* entrance = shop->node()->Find("Panel")->GetComponent<EffectOnEnable>();
    ASSERT_NE(entrance, nullptr);
    EXPECT_TRUE(entrance->IsPlaying());
    StepFor(0.5);
    EXPECT_FALSE(entrance->IsPlaying());
    Tap(shop->node()->Find("OnCloseClick"));
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(shop->node()->Find("wood_for_gems")->Find("title")->GetComponent<Text>()->GetText(),
              Localizator::Get("title_wood_for_gems"));
}

}  // namespace
}  // namespace cv::test
