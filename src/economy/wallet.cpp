/*
 * Routes each resource name to one of two purses: names in locationResources go to the current
 * location's wallet, all others to the wallet's own list. The single-resource Add does the
 * changing and reports it through OnChange; the list forms of Add and Sub feed it item by item.
 */
#include "economy/player.h"

namespace cv {

bool Wallet::IsResourceLocation(std::string_view id) {
    for (std::string_view key : locationResources) {
        if (EqualsIgnoreCase(id, key)) return true;
    }
    return false;
}

float Wallet::Get(std::string_view resource) const {
    if (IsResourceLocation(resource)) return location ? location->Wallet.Get(resource) : 0.0f;
    return resources.Get(resource);
}

bool Wallet::Has(std::string_view resource, float value) const {
    // Without a location the answer is false even for a value of 0, although Get reads 0 then.
    if (IsResourceLocation(resource)) return location != nullptr && location->Wallet.Has(resource, value);
    return resources.Has(resource, value);
}

void Wallet::Add(std::string_view resource, float value) {
    // A blank name changes no purse, so there is no change to report either.
    if (IsBlank(resource)) return;
    ResourceList* purse = &resources;
    if (IsResourceLocation(resource)) {
        // With no location the amount is dropped and OnChange stays silent.
        if (!location) return;
        purse = &location->Wallet;
    }
    const float before = purse->Get(resource);
    purse->Add(resource, value);
    OnChange(std::string(resource), before, before + value);
}

namespace {
bool Excluded(const KeyValueItem& item, std::string_view exclude) {
    // A blank exclude matches nothing, so the whole list counts.
    return !IsBlank(exclude) && EqualsIgnoreCase(item.Type, exclude);
}
}  // namespace

void Wallet::Add(const KeyValueList& list, std::string_view exclude) {
    // A copy: the list may be one of the purses it is added to.
    const std::vector<KeyValueItem> source = list.items;
    for (const auto& item : source) {
        if (!Excluded(item, exclude)) Add(item.Type, item.Value);
    }
}

void Wallet::Sub(const KeyValueList& list, std::string_view exclude) {
    const std::vector<KeyValueItem> source = list.items;
    for (const auto& item : source) {
        // A cost of 5 becomes Add(-5). The balance is not checked here; Has with the same exclude
        // answers that beforehand.
        if (!Excluded(item, exclude)) Add(item.Type, -item.Value);
    }
}

bool Wallet::Has(const KeyValueList& list, std::string_view exclude) const {
    for (const auto& item : list.items) {
        if (Excluded(item, exclude)) continue;
        if (!Has(item.Type, item.Value)) return false;
    }
    return true;
}

}  // namespace cv
