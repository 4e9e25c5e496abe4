#pragma once
// The loot expedition as the bot plays it: one loot place per shovel, each paying the loot
// reward rule, now and then offered multiplied for a rewarded video, which the bot watches
// some of the time.
#include "economy/game_data.h"
#include "economy/player.h"
#include "economy/random_source.h"

namespace cv::playthrough {

struct LootOptions {
    float AdsOfferChance = 0.2f;  // how often the window offers the video (the screen's own setting)
    float WatchChance = 0.5f;     // how often the bot takes that offer
    int PlacesPerVisit = 6;       // loot places on the map; each can be looted once per visit
};

struct LootVisitResult {
    int Loots = 0;
    int Videos = 0;
    ResourceList Gained;
};

class LootModel {
  public:
    LootModel(const Balance& balance, RandomSource& random, LootOptions options);

    // Loots up to maxLoots places (and no more than the map holds) while shovels last.
    LootVisitResult Visit(Player& player, int maxLoots);

  private:
    const Balance& balance;
    RandomSource& random;
    LootOptions options;
};

}  // namespace cv::playthrough
