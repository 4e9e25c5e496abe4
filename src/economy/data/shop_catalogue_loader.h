#pragma once
// The shop's lots (what each costs and what it gives) read from JSON text. The text comes from
// the caller; this code never touches files. A catalogue with any error is not returned, so the
// shop never sells a lot it cannot pay out; warnings do not stop loading.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/data/data_diagnostics.h"
#include "economy/key_value_list.h"

namespace cv {

// The catalogue's file in the data folder.
inline constexpr const char* ShopCatalogueFileName = "shop.json";

// One lot: a fixed price for a fixed reward.
struct ShopLot {
    std::string Id;     // unique; names the lot's node ("shopWindow/<Id>/OnBuyClick")
    std::string Title;  // a key of the general text table (shown as itself when it has no text)
    ResourceList Price;
    ResourceList Reward;  // its first item gives the lot its picture
};

struct ShopCatalogue {
    std::vector<ShopLot> Lots;  // in shop order

    const ShopLot* Find(std::string_view id) const;
};

struct ShopCatalogueLoadResult {
    std::unique_ptr<ShopCatalogue> Catalogue;  // null when there is any error
    cv::Diagnostics Diagnostics;

    bool Ok() const { return Catalogue != nullptr; }
};

// fileName is only used to name the file in diagnostics ("data/shop.json").
ShopCatalogueLoadResult LoadShopCatalogue(std::string_view jsonText, std::string_view fileName);

}  // namespace cv
