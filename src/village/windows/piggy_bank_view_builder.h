#pragma once
// Builds the away-earnings window on a screen-space canvas (1080 x 1920 reference): a dimmed
// screen with a panel below the resource bars. The tree, by name:
//
//   piggyBankView                    PiggyBankView (always active)
//     PiggyBankWindow                shown and hidden (the dim backdrop takes every tap)
//       Panel                        on-show entrance
//         title, awayText
//         resourcesParent/PiggyBankResource    one row per offered amount (icon, valueLabel)
//         OnDetailsClick             folds and unfolds the account (Label, Icon)
//         details/Content/<slot id>  one row per building: icon, nameLabel, reasonLabel,
//                                    amounts/<resource>/valueLabel
//         OnRejectClick              claim at the base value
//         OnAdsClaimClick            claim with a video; its label is adsXValue
//
// The window is hidden when built; the screen fills it (Show) and makes it visible after its
// title card (SetVisible(true)).
#include "economy/away_earnings_report.h"

namespace cv {

class Node;
class PiggyBankView;
class RectTransform;

constexpr int PiggyBankRows = 8;
constexpr float PiggyBankDetailsRowWidth = 880.0f;
constexpr float PiggyBankDetailsRowHeight = 112.0f;

PiggyBankView* BuildPiggyBankView(Node* canvas);

// One row of the itemised account under `content`, named by the item's slot id, of
// PiggyBankDetailsRowWidth x PiggyBankDetailsRowHeight (the view places it). `index` is its
// place in the list.
RectTransform* BuildPiggyBankDetailsRow(Node* content, const AwayEarningsItem& item, int index);

}  // namespace cv
