#pragma once
// Named numbers: one item, an ordered list looked up without regard to case, and the
// resource flavour of the list used for prices, rewards and purses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/event.h"
#include "economy/resource.h"

namespace cv {

struct KeyValueItem {
    std::string Type;                        // the item's key
    float Value = 0.0f;
    std::optional<std::string> StringValue;  // set only when the text form's value was not a number

    KeyValueItem() = default;
    KeyValueItem(std::string type, float value) : Type(std::move(type)), Value(value) {}
    KeyValueItem(const KeyValueItem&) = default;
    KeyValueItem& operator=(const KeyValueItem&) = default;

    static KeyValueItem Parse(std::string_view text);
};

class KeyValueList {
public:
    std::vector<KeyValueItem> items;
    Event<KeyValueList&> OnChange;  // fired after every successful Add (and so Sub)

    KeyValueList() = default;
    explicit KeyValueList(std::vector<KeyValueItem> list) : items(std::move(list)) {}
    // Copies every item as it stands; the callback is not copied.
    KeyValueList(const KeyValueList& other) : items(other.items) {}
    KeyValueList& operator=(const KeyValueList& other) {
        items = other.items;
        return *this;
    }
    KeyValueList(KeyValueList&& other) noexcept : items(std::move(other.items)) {}
    KeyValueList& operator=(KeyValueList&& other) noexcept {
        items = std::move(other.items);
        return *this;
    }
    virtual ~KeyValueList() = default;

    float Get(std::string_view type, float defaultValue = 0.0f) const;
    std::optional<std::string> GetString(std::string_view type,
                                         std::optional<std::string> defaultValue = std::nullopt) const;
    bool ContainsKey(std::string_view type) const;
    bool Has(std::string_view type, float value) const;
    bool Has(const KeyValueItem& item) const { return Has(item.Type, item.Value); }
    bool Has(const KeyValueList& list) const;

    void Add(std::string_view type, float value);
    void Sub(std::string_view type, float value) { Add(type, -value); }
    void Add(const KeyValueItem* item);
    void Sub(const KeyValueItem* item);
    void Mult(float x, bool onlyPositive, std::string_view exclude);

    std::size_t Count() const { return items.size(); }
    KeyValueItem& operator[](std::size_t i) { return items[i]; }
    const KeyValueItem& operator[](std::size_t i) const { return items[i]; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    static KeyValueList Parse(std::string_view text);
    std::string ToString() const;

protected:
    // The first item whose lower-cased key equals the lower-cased type; nullptr when none.
    const KeyValueItem* Find(std::string_view type) const;
    KeyValueItem* Find(std::string_view type);
};

class ResourceList : public KeyValueList {
public:
    ResourceList() = default;
    // Adds every item in order: keys lower-cased, equal keys summed, blank keys dropped.
    explicit ResourceList(const KeyValueList& list);
    explicit ResourceList(const std::vector<Resource>* resources);
    ResourceList(const ResourceList&) = default;
    ResourceList& operator=(const ResourceList&) = default;
    ResourceList(ResourceList&&) noexcept = default;
    ResourceList& operator=(ResourceList&&) noexcept = default;

    using KeyValueList::Add;
    using KeyValueList::Has;
    using KeyValueList::Sub;

    bool IsZero() const;
    void Add(const Resource* resource);
    void Sub(const Resource* resource);
    bool Has(const Resource* resource) const;
    void Add(const KeyValueList& resources, std::string_view exclude);
    void Sub(const KeyValueList& resources, std::string_view exclude);
    bool Has(const KeyValueList& resources, std::string_view exclude) const;
};

// Lower-casing and blank tests shared by the value-list rules (ASCII, invariant culture).
std::string ToLowerInvariant(std::string_view text);
bool IsBlank(std::string_view text);
std::string_view TrimView(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace cv
