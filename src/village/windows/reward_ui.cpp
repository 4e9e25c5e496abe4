/*
 * Sells one shop lot: Start finds the player and fills the views, Update keeps the buy button in
 * step with the wallet, and OnBuyClick makes the trade. SetParts and SetLot must run before Start,
 * which reads the lot just once. Without a save there is no player, and the lot then cannot be
 * bought.
 */
#include "village/windows/reward_ui.h"

#include <limits>

#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "persistence/save_controller.h"
#include "shell/analytics_controller.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resource_flyer.h"
#include "village/widgets/resources_view.h"

namespace cv {
namespace {

// Passed to the wallet with each check, payment and reward; it is also the one reward type that
// gets no flight.
constexpr const char* Time = "time";
constexpr float FlightDuration = 1.5f;

// The amount cut to a whole number, kept within int so damaged data cannot overflow.
int WholeGems(float value) {
    // Written as a negated comparison so that NaN gives 0 too.
    if (!(value > 0.0f)) return 0;
    // As a float the int maximum rounds up to 2147483648, so >= catches the first value the cast
    // below could not hold.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace

void RewardUI::SetParts(ResourcesView* rewardRow, ResourcesView* priceRow, Image* picture, HoldableButton* button) {
    rewardView = rewardRow;
    priceView = priceRow;
    icon = picture;
    buy = button;
}

void RewardUI::SetLot(ResourceList lotPrice, ResourceList lotReward) {
    price = std::move(lotPrice);
    reward = std::move(lotReward);
}

void RewardUI::Start() {
    SaveController* save = SaveController::Instance();
    player = save != nullptr ? save->Player() : nullptr;
    if (icon != nullptr && reward.Count() > 0) icon->SetIcon(reward[0].Type);
    if (rewardView != nullptr) rewardView->Show(reward);
    if (priceView != nullptr) priceView->Show(price);
}

bool RewardUI::CanBuy() const {
    return player != nullptr && player->Wallet.Has(price, Time);
}

void RewardUI::Update(float) {
    if (buy != nullptr) buy->SetInteractable(CanBuy());
}

void RewardUI::OnBuyClick() {
    // The button's state dates from the last Update, so the wallet is asked again before paying.
    if (!CanBuy()) return;
    player->Wallet.Sub(price, Time);
    for (const KeyValueItem& item : price) {
        if (!EqualsIgnoreCase(item.Type, "gem")) continue;
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->SpendHard(WholeGems(item.Value), "shop");
        break;
    }
    player->Wallet.Add(reward, Time);
    RectTransform* from = icon != nullptr ? icon->GetRectTransform() : node()->GetRectTransform();
    for (const KeyValueItem& item : reward) {
        if (EqualsIgnoreCase(item.Type, Time)) continue;
        ResourceFlyer::Fly(from, item.Type, item.Value, nullptr, nullptr, FlightDuration);
    }
}

}  // namespace cv
