#include "boost_model.h"

#include <cmath>

#include "economy/tools.h"

namespace cv::playthrough {

namespace {

constexpr const char* boostId = "ads_x2";

// The boost the window holds: a timer made by an earlier video counts even before the timer
// controller has bound it to its record.
Timer* HeldTimer(Player& player) {
    Timer* timer = player.GetTimer(boostId, false);
    if (!timer || (timer->Info && Tools::IsTimerCompleted(player, *timer, true))) return nullptr;
    return timer;
}

}  // namespace

int BoostModel::ActivatedCount(const Player& player) const {
    Timer* timer = const_cast<Player&>(player).GetTimer(boostId, false);
    if (!timer || !timer->Info || Tools::IsTimerCompleted(player, *timer, true)) return 0;
    const float remaining = timer->Info->Duration * timer->DurationScale - timer->Time;
    return static_cast<int>(std::ceil(remaining / 3600.0f));
}

bool BoostModel::WatchVideo(Player& player, std::int64_t now) {
    if (ActivatedCount(player) >= steps) return false;
    Timer* timer = HeldTimer(player);
    if (!timer) {
        timer = player.GetTimer(boostId, true);
        player.LastAdsX2TimerActivated = now;
    } else {
        timer->DurationScale += 1.0f;
    }
    Multipliers::Multiplier boost;
    boost.Source = boostId;
    boost.Target = "*";
    boost.Variable = "production";
    boost.Value = 2.0f;
    player.Multipliers.SetMultiplier(boost, false);
    player.AdsX2GiftCollected = false;
    // The window offers the gift only while the steps still ahead (the remaining hours, rounded
    // up) fill it; a boost that has partly run out needs more videos than steps.
    const int activated =
        timer->Info ? ActivatedCount(player) : static_cast<int>(std::floor(timer->DurationScale));
    if (activated >= steps && !player.AdsX2GiftCollected) {
        player.Wallet.Add("shovel", 3.0f);
        player.AdsX2GiftCollected = true;
    }
    return true;
}

void BoostModel::RecordTarget(Player& player, std::int64_t now) {
    Timer* timer = player.GetTimer(boostId, false);
    if (!timer || !timer->Info || Tools::IsTimerCompleted(player, *timer, true)) return;
    const float remaining = std::ceil(Tools::GetDuration(player, *timer, true) - timer->Time);
    player.LastAdsX2TimerTarget = now + static_cast<std::int64_t>(remaining);
}

bool BoostModel::IsRunning(const Player& player) {
    Timer* timer = const_cast<Player&>(player).GetTimer(boostId, false);
    return timer && timer->Info && !Tools::IsTimerCompleted(player, *timer, true);
}

}  // namespace cv::playthrough
