/*
 * Works on resource amounts through the keyed list underneath: typed resources become lower-case
 * keys by way of Resource::Key, and subtracting is adding the negated amount. A null resource
 * changes nothing when added or subtracted.
 */
#include "economy/key_value_list.h"

namespace cv {

ResourceList::ResourceList(const KeyValueList& list) {
    for (const auto& item : list.items) KeyValueList::Add(item.Type, item.Value);
}

ResourceList::ResourceList(const std::vector<Resource>* resources) {
    if (!resources) return;
    for (const auto& resource : *resources) KeyValueList::Add(Resource::Key(resource.Type), resource.Value);
}

// Negative amounts count as nothing too: coin 0 with wood -2 is zero, and so is an empty list.
bool ResourceList::IsZero() const {
    for (const auto& item : items) {
        if (item.Value > 0.0f) return false;
    }
    return true;
}

void ResourceList::Add(const Resource* resource) {
    if (resource) KeyValueList::Add(Resource::Key(resource->Type), resource->Value);
}

void ResourceList::Sub(const Resource* resource) {
    if (resource) KeyValueList::Add(Resource::Key(resource->Type), -resource->Value);
}

// A null resource is never held, so the answer is false.
bool ResourceList::Has(const Resource* resource) const {
    return resource != nullptr && KeyValueList::Has(Resource::Key(resource->Type), resource->Value);
}

namespace {
// A blank name excludes nothing.
bool Excluded(const KeyValueItem& item, std::string_view exclude) {
    return !IsBlank(exclude) && EqualsIgnoreCase(item.Type, exclude);
}
}  // namespace

void ResourceList::Add(const KeyValueList& resources, std::string_view exclude) {
    // A copy, so that adding a list to itself does not walk items while they are appended.
    const std::vector<KeyValueItem> source = resources.items;
    for (const auto& item : source) {
        if (!Excluded(item, exclude)) KeyValueList::Add(item.Type, item.Value);
    }
}

void ResourceList::Sub(const KeyValueList& resources, std::string_view exclude) {
    // Copied for the same reason as in Add: the argument may be this very list.
    const std::vector<KeyValueItem> source = resources.items;
    for (const auto& item : source) {
        if (!Excluded(item, exclude)) KeyValueList::Add(item.Type, -item.Value);
    }
}

// Stops at the first amount not held; an empty or wholly excluded list gives true.
bool ResourceList::Has(const KeyValueList& resources, std::string_view exclude) const {
    for (const auto& item : resources.items) {
        if (Excluded(item, exclude)) continue;
        if (!KeyValueList::Has(item.Type, item.Value)) return false;
    }
    return true;
}

}  // namespace cv
