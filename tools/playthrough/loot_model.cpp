/*
 * Spends shovels one by one on loot rewards, sometimes multiplied for a video, until the places or
 * the shovels run out.
 */
#include "loot_model.h"

#include <algorithm>
#include <cmath>

#include "economy/loot_reward.h"

namespace cv::playthrough {

LootModel::LootModel(const Balance& balance, RandomSource& random, LootOptions options)
    : balance(balance), random(random), options(options) {}

LootVisitResult LootModel::Visit(Player& player, int maxLoots) {
    LootVisitResult result;
    const int places = std::min(maxLoots, options.PlacesPerVisit);
    const float adsX = std::nearbyint(balance.Globals.Get("looting_ads_x", 8.0f));
    while (result.Loots < places && player.Wallet.Has("Shovel", 1.0f)) {
        // The shovel is paid and the loot counted before the reward is known, so a visit without a
        // reward still costs both.
        player.Wallet.Add("Shovel", -1.0f);
        player.Stat("Shovel", 1.0f);
        ++result.Loots;
        auto reward = LootReward::GetReward(player, balance, DurationRange{}, random);
        if (!reward) continue;
        // A shovel reward is never offered for a video.
        const bool offered = random.Value() < options.AdsOfferChance && !reward->ContainsKey("shovel");
        float multiplier = 1.0f;
        if (offered && random.Value() < options.WatchChance) {
            multiplier = adsX;
            ++result.Videos;
        }
        // Multiplying first keeps the wallet, the statistics and Gained in step.
        reward->Mult(multiplier, false, "time");
        player.Wallet.Add(*reward, "time");
        player.Stat(*reward, "time");
        result.Gained.Add(*reward, "time");
    }
    return result;
}

}  // namespace cv::playthrough
