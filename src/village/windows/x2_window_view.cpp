#include "village/windows/x2_window_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/format.h"
#include "economy/key_value_list.h"
#include "economy/multipliers.h"
#include "economy/player.h"
#include "economy/timer.h"
#include "economy/tools.h"
#include "engine/scene/node.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/save_controller.h"
#include "shell/ads_controller.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/resource_flyer.h"
#include "village/widgets/visible_resource_helper.h"

namespace cv {
namespace {

constexpr float SecondsPerHour = 3600.0f;

// The time still bought, in seconds of the record's own length (the window leaves multipliers
// out; the timer system ends the boost by its length with them).
float Remaining(const Timer& timer) {
    return timer.Info->Duration * timer.DurationScale - timer.Time;
}

int HoursRoundedUp(float seconds) {
    return static_cast<int>(std::ceil(seconds / SecondsPerHour));
}

// What the gift gives, for the bars.
const KeyValueList& GiftList() {
    static const KeyValueList gift =
        KeyValueList::Parse(Format("{0}={1}", X2WindowView::GiftResource, X2WindowView::GiftShovels));
    return gift;
}

// The player's timers still hold this boost (the timer system removes one that has run out).
bool Holds(const Player& player, const Timer* timer) {
    return std::any_of(player.Timers.begin(), player.Timers.end(),
                       [timer](const auto& own) { return own.get() == timer && own->Id == X2WindowView::TimerId; });
}

}  // namespace

void X2WindowView::Show(SaveController* save) {
    saveController = save;
    activatedCount = 0;
    Player* player = CurrentPlayer();
    timer = player != nullptr ? player->GetTimer(TimerId, false) : nullptr;
    if (timer != nullptr && timer->Info != nullptr) activatedCount = HoursRoundedUp(Remaining(*timer));
    if (parts.progressValue != nullptr) parts.progressValue->SetText(NotActivated);
    if (parts.progress != nullptr) parts.progress->SetFillAmount(0.0f);
    node()->SetActive(true);
    Refresh();
}

void X2WindowView::Hide() {
    node()->SetActive(false);
}

bool X2WindowView::IsShown() const {
    return node()->ActiveSelf();
}

void X2WindowView::OnEnable() {
    VisibleResourceHelper::AddResource(GiftList());
}

void X2WindowView::OnDisable() {
    VisibleResourceHelper::RemoveResource(GiftList());
}

void X2WindowView::Update(float) {
    Refresh();
}

Player* X2WindowView::CurrentPlayer() const {
    if (saveController == nullptr || SaveController::IsDestroyed()) return nullptr;
    return saveController->Player();
}

bool X2WindowView::GiftAvailable() const {
    const Player* player = CurrentPlayer();
    return player != nullptr && activatedCount >= parts.max && !player->AdsX2GiftCollected;
}

void X2WindowView::Refresh() {
    Player* player = CurrentPlayer();
    // A boost that ran out is gone from the player's timers once its tick is over: never read it.
    if (timer != nullptr && (player == nullptr || !Holds(*player, timer))) timer = nullptr;

    if (timer == nullptr || timer->Info == nullptr || Tools::IsTimerCompleted(*player, *timer, true)) {
        timer = nullptr;
        activatedCount = 0;
        if (parts.progressValue != nullptr) parts.progressValue->SetText(NotActivated);
        if (parts.progress != nullptr) parts.progress->SetFillAmount(0.0f);
    } else {
        const float remaining = Remaining(*timer);
        activatedCount = HoursRoundedUp(remaining);
        const auto whole = static_cast<std::int64_t>(std::floor(std::max(0.0f, remaining)));
        const std::int64_t hours = whole / 3600 % 24;
        const std::int64_t minutes = whole / 60 % 60;
        const std::int64_t seconds = whole % 60;
        if (parts.progressValue != nullptr)
            parts.progressValue->SetText(Format("{0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds));
        const float bought = timer->Info->Duration * timer->DurationScale;
        if (parts.progress != nullptr) parts.progress->SetFillAmount(bought > 0.0f ? timer->Time / bought : 0.0f);
    }

    for (std::size_t i = 0; i < parts.stepsDone.size(); ++i) {
        if (parts.stepsDone[i] != nullptr) parts.stepsDone[i]->SetActive(static_cast<int>(i) < activatedCount);
    }
    const bool gift = GiftAvailable();
    if (parts.giftActive != nullptr) parts.giftActive->SetActive(gift);
    if (parts.giftNotActive != nullptr) parts.giftNotActive->SetActive(!gift);

    if (HoldableButton* button = parts.adsButton) {
        const bool stepsLeft = activatedCount < parts.max;
        button->SetInteractable(stepsLeft && RewardedVideoReady());
        button->SetDisabledHint(stepsLeft ? HintNoVideo : HintAllSteps);
    }
}

void X2WindowView::OnAdsClick() {
    if (activatedCount >= parts.max || CurrentPlayer() == nullptr) return;
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) return;
    Ref<X2WindowView> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (X2WindowView* window = self.Get()) {
                window->OnVideoWatched();
                return;
            }
            // The screen went while the video played: the step is the player's all the same.
            SaveController* save = SaveController::IsDestroyed() ? nullptr : SaveController::Instance();
            if (save == nullptr || save->Player() == nullptr) return;
            AddBoostStep(*save->Player(), nullptr);
            save->Save();
        },
        nullptr, AdsContext);
}

void X2WindowView::OnVideoWatched() {
    Player* player = CurrentPlayer();
    if (player == nullptr) return;
    timer = AddBoostStep(*player, timer);
    saveController->Save();
    activatedCount = static_cast<int>(std::floor(timer->DurationScale));
}

Timer* X2WindowView::AddBoostStep(Player& player, Timer* held) {
    if (held != nullptr && !Holds(player, held)) held = nullptr;
    // A boost already running is lengthened even when the window lost sight of it (a timer made
    // a frame ago has no game-data record yet), so no watched video is ever lost.
    Timer* boost = held != nullptr ? held : player.GetTimer(TimerId, false);
    if (boost == nullptr) {
        boost = player.GetTimer(TimerId, true);
        player.LastAdsX2TimerActivated = SaveController::GetTimestamp();
    } else if (boost->Info != nullptr && Tools::IsTimerCompleted(player, *boost, true)) {
        // Run out but not yet cleared away: a new boost, not a step onto the old one.
        boost->Time = 0.0f;
        boost->DurationScale = 1.0f;
        player.LastAdsX2TimerActivated = SaveController::GetTimestamp();
    } else {
        boost->DurationScale += 1.0f;
    }

    Multipliers::Multiplier multiplier;
    multiplier.Source = TimerId;
    multiplier.Target = "*";
    multiplier.Variable = "production";
    multiplier.Value = BoostValue;
    player.Multipliers.SetMultiplier(std::move(multiplier), false);
    player.AdsX2GiftCollected = false;
    return boost;
}

void X2WindowView::OnGiftCollectClick() {
    Player* player = CurrentPlayer();
    // The button shows only while the gift waits; a second tap in the same frame takes nothing.
    if (player == nullptr || !GiftAvailable()) return;
    player->Wallet.Add(GiftResource, GiftShovels);
    ResourceFlyer::Fly(parts.giftFrom, GiftResource, GiftShovels, nullptr, nullptr, GiftFlightSeconds);
    player->AdsX2GiftCollected = true;
    saveController->Save();
    Refresh();
}

}  // namespace cv
