#pragma once
// Builds the boost window on a screen-space canvas (1080 x 1920 reference): a dimmed screen with
// a card of five steps, the time left, the gift and the video button. Hidden until shown. The
// tree, by name:
//
//   x2WindowView                     X2WindowView (the dim backdrop takes every tap)
//     Panel                          on-show entrance; title, OnCloseClick
//       stepsDone/step_1 … step_5    a socket per step; its child "done" shows while filled
//       progress, progressValue      the elapsed share of the boost, the time left
//       giftActive                   the gift and OnGiftCollectClick, while it waits
//       giftNotActive                what filling every step gives
//       OnAdsClick                   the video button
#include "village/windows/x2_window_view.h"

namespace cv {

class Node;

inline constexpr int X2WindowSteps = 5;

X2WindowView* BuildX2WindowView(Node* canvas);

}  // namespace cv
