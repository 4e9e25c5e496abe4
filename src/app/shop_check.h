#pragma once
// Adds the shop's catalogue (data/shop.json) to the checks that --validate-data runs: the file
// itself, a text in every shipped language for each lot's title, and an icon for every resource
// a lot shows.
namespace cv {

void RegisterShopCatalogueCheck();

}  // namespace cv
