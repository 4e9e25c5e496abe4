/*
 * Follows one running construction: a fill, the whole seconds left and the gem price of finishing
 * at once. Show works out the price and draws the first state through Update, which then reads the
 * building's timer on each call and lets go of the building once its target is no longer positive.
 * OnSkipClick takes the gems and moves the timer to its target, leaving the completion itself to
 * the simulation. Display, button state and payment all count gems through SkipPrice.
 */
#include "village/windows/upgrade_window_build_progress_panel.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/player.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/analytics_controller.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resources_view.h"

namespace cv {

void UpgradeWindowBuildProgressPanel::SetParts(Image* progressFill, Text* progressLabel, HoldableButton* skipButton,
                                               ResourcesView* skipPriceView) {
    this->progressFill = progressFill;
    this->progressLabel = progressLabel;
    this->skipButton = skipButton;
    this->skipPriceView = skipPriceView;
}

bool UpgradeWindowBuildProgressPanel::CanBeShown(Player*, cv::Building* building, const BuildingInfo*) {
    // A positive target marks a construction under way; Update watches the same condition to
    // notice the end.
    return building->BuildTimerTarget() > 0.0f;
}

int UpgradeWindowBuildProgressPanel::SkipPrice(const cv::Building& building) {
    // Rounding up charges a started block in full: 95 seconds left is 95 / 30 = 3.17, so 4 gems,
    // while exactly 60 costs 2. A timer at or past its target gives 0 or less, which callers treat
    // as nothing to skip.
    const float left = building.BuildTimerTarget() - building.BuildTimerValue;
    return static_cast<int>(std::ceil(left / SecondsPerGem));
}

void UpgradeWindowBuildProgressPanel::Show() {
    rank = BuildingHelper::GetRank(*building, *buildingInfo, 0);
    // A finished construction hid the fill; a later one shows it again.
    if (progressFill != nullptr) progressFill->node()->SetActive(true);
    // The price of this moment rather than one left over from an earlier construction.
    requiredToSkip = SkipPrice(*building);
    // Drawn here without a comparison, because Update redraws the price only on a change and
    // requiredToSkip already holds the new amount.
    ShowSkipPrice(requiredToSkip);
    Update(0.0f);
}

void UpgradeWindowBuildProgressPanel::ShowSkipPrice(int amount) {
    if (skipPriceView == nullptr) return;
    ResourceList price;
    price.Add("gem", static_cast<float>(amount));
    skipPriceView->Show(price);
}

void UpgradeWindowBuildProgressPanel::Update(float) {
    if (building == nullptr) return;
    const float target = building->BuildTimerTarget();
    if (!(target > 0.0f)) {
        // Built: the window rebuilds into the panels of the new rank.
        if (progressFill != nullptr) progressFill->node()->SetActive(false);
        // Dropped before the notification, so the end is announced once and a building assigned by
        // a listener during the call is not wiped afterwards.
        building = nullptr;
        NotifyChange();
        return;
    }
    const float value = building->BuildTimerValue;
    // The target is known to be positive here, so the division is defined; 45 of 120 seconds fills
    // 0.375, and an overrun stays at 1.
    if (progressFill != nullptr) progressFill->SetFillAmount(std::clamp(value / target, 0.0f, 1.0f));
    if (progressLabel != nullptr) {
        // Rounded up so that the label does not read 0s while a fraction of a second remains.
        const int left = static_cast<int>(std::ceil(target - value));
        progressLabel->SetText(Format("{0}: {1}s", rank != nullptr ? "Upgrading" : "Building", left));
    }
    const int amount = SkipPrice(*building);
    if (skipButton != nullptr) skipButton->SetInteractable(amount > 0 && player->Wallet.Has("gem", amount));
    if (amount != requiredToSkip) {
        requiredToSkip = amount;
        ShowSkipPrice(amount);
    }
}

void UpgradeWindowBuildProgressPanel::OnSkipClick() {
    if (building == nullptr || player == nullptr || !(building->BuildTimerTarget() > 0.0f)) return;
    // Worked out afresh, so the charge fits the timer as it stands now and not the amount last
    // drawn.
    const int amount = SkipPrice(*building);
    // Nothing is left to skip once the timer has reached its end.
    if (amount <= 0 || !player->Wallet.Has("gem", static_cast<float>(amount))) return;
    // Once the timer has been moved to its target below, a second tap finds a price of 0 and
    // returns, so the gems are taken once.
    player->Wallet.Sub("gem", static_cast<float>(amount));
    if (AnalyticsController* analytics = AnalyticsController::Current()) analytics->SpendHard(amount, SkipItem);
    // The simulation completes the construction on its next step.
    building->BuildTimerValue = building->BuildTimerTarget();
}

}  // namespace cv
