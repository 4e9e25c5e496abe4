/*
 * Shows one building's state through optional UI parts and drives it by three routes. Every frame
 * FrameStep moves the panel and picks the countdown card, the production card or neither; two
 * repeating timers refresh the rate and the badges; change events from the building and the wallet
 * refresh them at once. SetParts has to come before Init, which writes to the parts straight away.
 * A null building marks the panel as idle, and the update methods then return early.
 */
#include "village/widgets/building_info_panel.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "economy/building_helper.h"
#include "economy/game_context.h"
#include "economy/player.h"
#include "engine/camera/camera.h"
#include "engine/scene/node.h"
#include "engine/time/scheduler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "village/building_view_controller.h"
#include "village/widgets/number_formatter.h"

namespace cv {
namespace {

// Extra workers beyond the required count each add this share of output.
constexpr double ExtraWorkerBonus = 0.05;

void SetShown(Node* node, bool shown) {
    // FrameStep asks for the same state every frame, so SetActive is called just when it differs.
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}
// Takes a component's node; a Node* argument still picks the overload above, since a non-template
// wins an equal match.
template <typename T>
void SetShown(T* part, bool shown) {
    if (part != nullptr) SetShown(part->node(), shown);
}

// Fill share from 0 to 1: 3 of 10 gives 0.3, 12 of 10 is held at 1, and a target of 0 gives 0
// instead of dividing by it.
float Ratio(float value, float target) { return target > 0.0f ? std::clamp(value / target, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void BuildingInfoPanel::Init(BuildingViewController* buildingView, Building* building,
                             const BuildingInfo* buildingInfo) {
    // Has to run before the fields change, because the handles belong to the previous building and
    // player.
    Unsubscribe();
    this->buildingView = buildingView;
    this->building = building;
    this->buildingInfo = buildingInfo;
    player = GameContext::CurrentPlayer();
    resourceId.clear();
    if (building != nullptr && buildingInfo != nullptr) {
        resourceId = BuildingHelper::GetVariableStringValue(*building, *buildingInfo, "resource", std::nullopt)
                         .value_or(std::string());
    }
    // Past this check a non-null building also means a non-null buildingInfo, which is why the
    // other methods test the building alone before using the info.
    if (building == nullptr || buildingInfo == nullptr || resourceId.empty() || player == nullptr) {
        // Buildings without a product have no panel.
        this->building = nullptr;
        node()->SetActive(false);
        return;
    }

    if (buildingView != nullptr) {
        if (Node* pivot = buildingView->NotificationPivot()) {
            const Vec3 scale = pivot->LocalScale();
            node()->SetLocalScale({scale.x, scale.y, 1.0f});
        }
    }

    buildingHandle = building->OnChange.Subscribe([this](Building&) {
        CheckNewRank();
        UpdatePerMinuteValue();
    });
    // Changes of other resources are ignored; the last argument is shown as the new amount, so the
    // wallet isn't read again.
    walletHandle = player->Wallet.OnChange.Subscribe([this](const std::string& id, float, float to) {
        if (id == resourceId && parts.totalValue != nullptr) parts.totalValue->SetText(NumberFormatter::ToValue(to));
    });

    if (parts.resourceIcon != nullptr) parts.resourceIcon->SetIcon(resourceId);
    if (parts.totalValue != nullptr) parts.totalValue->SetText(NumberFormatter::ToValue(player->Wallet.Get(resourceId)));

    Scheduler& scheduler = Scheduler::Main();
    // Drops the repeats of an earlier Init, which would otherwise run beside the new ones.
    scheduler.CancelAll(this);
    scheduler.Repeat(this, 0.0f, PerMinuteInterval, [this] { UpdatePerMinuteValue(); });
    scheduler.Repeat(this, 0.0f, NewRankInterval, [this] { CheckNewRank(); });
    FrameStep();
}

void BuildingInfoPanel::Update(float) { FrameStep(); }

void BuildingInfoPanel::FrameStep() {
    if (building == nullptr) return;
    Place();
    bool cardShown = false;
    const float target = building->BuildTimerTarget();
    if (building->BuildTimerValue > 0.0f && target > 0.0f) {
        SetShown(parts.upgradeTimer, true);
        SetShown(parts.content, false);
        // Rounded up, so 3.2 s into a 10 s build reads 7s, and 0s appears only once the timer has
        // reached its target.
        const float remaining = std::max(0.0f, std::ceil(target - building->BuildTimerValue));
        if (parts.upgradeLabel != nullptr) parts.upgradeLabel->SetText(Format("{0}s", static_cast<int>(remaining)));
        if (parts.upgradeProgress != nullptr) parts.upgradeProgress->SetFillAmount(Ratio(building->BuildTimerValue, target));
        cardShown = true;
    } else {
        SetShown(parts.upgradeTimer, false);
        if (building->Rank() <= 0 || buildingInfo->WorkerRequired <= 0) {
            SetShown(parts.content, false);
        } else {
            // Recomputed before the card reappears, so it doesn't open with an old rate.
            if (parts.content != nullptr && !parts.content->ActiveSelf()) UpdatePerMinuteValue();
            SetShown(parts.content, true);
            if (parts.progressBar != nullptr)
                parts.progressBar->SetFillAmount(Ratio(building->TimerValue, building->TimerTarget));
            cardShown = true;
        }
    }
    // A badge sits on the card's corner, or right over the building when there is no card.
    if (parts.badges != nullptr) {
        const RectTransform* card = nullptr;
        if (cardShown) {
            Node* shown = parts.upgradeTimer != nullptr && parts.upgradeTimer->ActiveSelf() ? parts.upgradeTimer
                                                                                             : parts.content;
            card = shown != nullptr ? shown->GetRectTransform() : nullptr;
        }
        if (card != nullptr) {
            const Vec2 size = card->SizeDelta();
            // For the 260 by 156 production card this gives (124, 150), 6 in from its top right
            // corner.
            parts.badges->SetAnchoredPosition({size.x * 0.5f - 6.0f, size.y - 6.0f});
        } else {
            parts.badges->SetAnchoredPosition({0.0f, parts.badges->SizeDelta().y * 0.5f});
        }
    }
}

void BuildingInfoPanel::Place() {
    if (buildingView == nullptr) return;
    Node* pivot = buildingView->NotificationPivot();
    Camera* camera = Camera::Main();
    if (pivot == nullptr || camera == nullptr) return;
    const Vec3 screen = camera->WorldToScreenPoint(pivot->Position());
    // Into the parent layer's own units (the canvas scale divides out here).
    const Node* parent = node()->Parent();
    const RectTransform* layer = parent != nullptr ? parent->GetRectTransform() : nullptr;
    Vec2 local;
    // Here x and y change and z is kept; if the layer can't map the point, the raw screen position
    // is used instead.
    if (layer != nullptr && layer->ScreenPointToLocalPoint(screen.xy(), local)) {
        node()->SetLocalPosition({local.x, local.y, node()->LocalPosition().z});
    } else {
        node()->SetPosition({screen.x, screen.y, 0.0f});
    }
}

// Shows either the no-workers label or the rate. Rank 0 leaves both as they were, as FrameStep
// hides their card then.
void BuildingInfoPanel::UpdatePerMinuteValue() {
    if (building == nullptr || player == nullptr || building->Rank() <= 0) return;
    if (building->Workers() < buildingInfo->WorkerRequired) {
        SetShown(parts.noWorkersLabel, true);
        SetShown(parts.perMinuteValue, false);
        return;
    }
    SetShown(parts.noWorkersLabel, false);
    SetShown(parts.perMinuteValue, true);
    const std::string& id = buildingInfo->Id();
    const float duration = player->Multipliers.GetMultiplierValueFor(id + "/duration") *
                           BuildingHelper::GetVariableValue(*building, *buildingInfo, "duration", 0.0f, true);
    // Zero, negative or NaN durations keep the last text and never reach the division.
    if (!(duration > 0.0f)) return;
    const float production = player->Multipliers.GetMultiplierValueFor(id + "/production") *
                             BuildingHelper::GetVariableValue(*building, *buildingInfo, "production", 0.0f, true);
    // In double: the text floors the rate, and float rounding would show 21 a minute as 20.
    const double extra =
        std::max(0.0, static_cast<double>(building->Workers() - buildingInfo->WorkerRequired) * ExtraWorkerBonus);
    // With 10 produced per 30 s cycle and two workers over the requirement: 10 * 1.1 * 60 / 30 =
    // 22 a minute.
    const double perMinute = static_cast<double>(production) * (1.0 + extra) * 60.0 / static_cast<double>(duration);
    if (parts.perMinuteValue != nullptr)
        parts.perMinuteValue->SetText(NumberFormatter::ToValue(static_cast<float>(perMinute)) + "/min");
}

void BuildingInfoPanel::CheckNewRank() {
    if (building == nullptr || player == nullptr) return;
    const Building& b = *building;
    const BuildingInfo& info = *buildingInfo;
    // Prices as the upgrade window charges them (with the building's price multipliers), so a
    // badge never promises what the window then refuses.
    bool canRank = false;
    // A rank is considered with no build timer target set and, past rank 0, only once
    // BuildingHelper reports the upgrades limited by rank.
    if (b.BuildTimerTarget() <= 0.0f && (b.Rank() == 0 || BuildingHelper::IsAllUpgradeLimitedByRank(b, info))) {
        if (BuildingHelper::GetRank(b, info, 1) != nullptr) {
            const auto price = BuildingHelper::GetUpgradeRankPrice(*player, b, info);
            canRank = price.has_value() && player->Wallet.Has(*price, "time");
        }
    }
    // An affordable first rank shows no badge, yet still skips the upgrade search below; the two
    // badges never show together.
    SetShown(parts.newRank, canRank && b.Rank() != 0);
    bool canUpgrade = false;
    if (!canRank) {
        for (const BuildingUpgradeInfo& upgrade : info.Upgrades) {
            if (!BuildingHelper::CanBeUpgraded(b, info, upgrade.Id)) continue;
            if (BuildingHelper::IsUpgradeLimitedByDepend(*player, b, info, upgrade.Id)) continue;
            if (BuildingHelper::GetUpgradeLevel(b, info, upgrade.Id, 1) == nullptr) continue;
            if (player->Wallet.Has(BuildingHelper::GetUpgradePrice(*player, b, info, upgrade), "time")) {
                canUpgrade = true;
                break;
            }
        }
    }
    SetShown(parts.newUpgrade, canUpgrade);
}

// Handle 0 stands for no subscription, so calling this twice, or before Init, does nothing.
void BuildingInfoPanel::Unsubscribe() {
    if (building != nullptr && buildingHandle != 0) building->OnChange.Unsubscribe(buildingHandle);
    if (player != nullptr && walletHandle != 0) player->Wallet.OnChange.Unsubscribe(walletHandle);
    buildingHandle = 0;
    walletHandle = 0;
}

void BuildingInfoPanel::OnDestroy() { Unsubscribe(); }

}  // namespace cv
