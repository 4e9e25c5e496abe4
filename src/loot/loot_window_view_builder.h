#pragma once
// Builds the loot window on a screen-space canvas (1080 x 1920 reference): a dimmed screen
// with a card, a chest and a title; hidden until shown. The tree, by name:
//
//   lootWindow                      LootWindowView (stays active)
//     LootWindow                    shown and hidden; the dim backdrop takes every tap
//       dialog                      the card (its height follows its contents)
//         offerText                 what digging costs, while offered
//         resourcesParent           the reward panels at x1 (PiggyBankResource children)
//         adsArrow, xPanel          the arrow and the multiplier badge of the video offer
//         resourcesAdsParent        the reward panels at the video's multiplier
//         xDescription              the text of the video offer
//         rejectButton, lootButton  while offered
//         claimButton, adsClaimButton (its label adsXValue)  once rewarded
#include "loot/loot_window_view.h"

namespace cv {

class Node;

inline constexpr int LootRewardPanels = 4;

LootWindowView* BuildLootWindowView(Node* canvas);

}  // namespace cv
