#pragma once
// Builds the shop window on a screen-space canvas (1080 x 1920 reference): a dimmed screen with a
// panel of lot cards in two columns that scroll. The tree, by name:
//
//   shopWindow                          ShopWindow (the dim backdrop takes every tap)
//     Panel                             on-show entrance; title, OnCloseClick
//       Lots/Content/RewardUI           one card per lot, in catalogue order (RewardUI)
//         <lot id>                      the card's content
//           title, icon, rewardView, OnBuyClick/…/priceView
//
// so window->Find("wood_crate")->Find("OnBuyClick") is that lot's buy button.
#include "economy/data/shop_catalogue_loader.h"
#include "village/windows/shop_window.h"

namespace cv {

class Node;

ShopWindow* BuildShopWindow(Node* canvas, const ShopCatalogue& catalogue);

// The catalogue of the game's data folder (the asset "shop", data/shop.json). A missing or broken
// file logs its problems and gives an empty catalogue: the shop then opens with nothing for sale.
ShopCatalogue ShippedShopCatalogue();

}  // namespace cv
