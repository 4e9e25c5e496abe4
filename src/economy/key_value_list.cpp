/*
 * Parses "key=value" text into items and does lookups and sums on the list. KeyValueList::Parse
 * cuts the text at commas and KeyValueItem::Parse cuts each piece at "=". Keys that are parsed or
 * added by name are stored in lower case. Find ignores case and stops at the first match, so when
 * a key stands twice, the lookups and sums that use it see only the earlier item.
 */
#include "economy/key_value_list.h"

#include "economy/number_text.h"

namespace cv {

// " Gold = 5 = x" is trimmed and split at the first "=": the key becomes "gold", the rest is cut
// at the next "=", and Value becomes 5. "mode=Fast" is no number, so StringValue becomes "fast". A
// key without "=" keeps the item's initial value.
KeyValueItem KeyValueItem::Parse(std::string_view text) {
    const std::string_view piece = TrimView(text);
    KeyValueItem item;
    const std::size_t firstEquals = piece.find('=');
    item.Type = ToLowerInvariant(TrimView(piece.substr(0, firstEquals)));
    if (firstEquals == std::string_view::npos) return item;
    // Anything after a second "=" is ignored.
    std::string_view rest = piece.substr(firstEquals + 1);
    const std::string_view valueText = TrimView(rest.substr(0, rest.find('=')));
    if (const auto number = ParseInvariantNumber(valueText)) {
        item.Value = *number;
    } else {
        item.StringValue = ToLowerInvariant(valueText);
    }
    return item;
}

const KeyValueItem* KeyValueList::Find(std::string_view type) const {
    for (const auto& item : items) {
        if (EqualsIgnoreCase(item.Type, type)) return &item;
    }
    return nullptr;
}

KeyValueItem* KeyValueList::Find(std::string_view type) {
    return const_cast<KeyValueItem*>(static_cast<const KeyValueList*>(this)->Find(type));
}

float KeyValueList::Get(std::string_view type, float defaultValue) const {
    if (IsBlank(type)) return defaultValue;
    const KeyValueItem* item = Find(type);
    return item ? item->Value : defaultValue;
}

std::optional<std::string> KeyValueList::GetString(std::string_view type,
                                                   std::optional<std::string> defaultValue) const {
    if (IsBlank(type)) return defaultValue;
    const KeyValueItem* item = Find(type);
    // The default is for missing keys only: an item that holds a number is still found, and its
    // StringValue is returned.
    return item ? item->StringValue : defaultValue;
}

bool KeyValueList::ContainsKey(std::string_view type) const {
    if (IsBlank(type)) return false;
    // The stored key is compared as it stands: data keys in capitals are not found here.
    const std::string lowered = ToLowerInvariant(type);
    for (const auto& item : items) {
        if (item.Type == lowered) return true;
    }
    return false;
}

bool KeyValueList::Has(std::string_view type, float value) const {
    // Needing 0 is met even when the key is blank or absent. For other amounts the key must be
    // present.
    if (value == 0.0f) return true;
    if (IsBlank(type)) return false;
    const KeyValueItem* item = Find(type);
    return item != nullptr && item->Value >= value;
}

// Each item must be met on its own; an empty list is always met.
bool KeyValueList::Has(const KeyValueList& list) const {
    for (const auto& item : list.items) {
        if (!Has(item)) return false;
    }
    return true;
}

// An absent key starts at the given value, and nothing stops a total from going below zero: Sub of
// 3 on a missing key leaves -3. A blank key returns before OnChange, so listeners hear nothing.
void KeyValueList::Add(std::string_view type, float value) {
    if (IsBlank(type)) return;
    if (KeyValueItem* item = Find(type)) {
        item->Value += value;
    } else {
        items.emplace_back(ToLowerInvariant(type), value);
    }
    OnChange(*this);
}

void KeyValueList::Add(const KeyValueItem* item) {
    if (item) Add(item->Type, item->Value);
}

void KeyValueList::Sub(const KeyValueItem* item) {
    if (item) Add(item->Type, -item->Value);
}

void KeyValueList::Mult(float x, bool onlyPositive, std::string_view exclude) {
    for (auto& item : items) {
        if (EqualsIgnoreCase(item.Type, exclude)) continue;
        // With x = 2 and onlyPositive set, 5 becomes 10 and -3 stays -3.
        if (onlyPositive && item.Value < 0.0f) continue;
        item.Value *= x;
    }
}

KeyValueList KeyValueList::Parse(std::string_view text) {
    KeyValueList list;
    std::size_t start = 0;
    // start may equal the size after a trailing comma: "a=1," comes round once more with an empty
    // piece, which is dropped, and then the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        // Empty pieces are dropped; pieces of blanks are read (as the empty key).
        if (end > start) list.items.push_back(KeyValueItem::Parse(text.substr(start, end - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return list;
}

// Writes only the numeric Value, so an item holding text does not survive being written and parsed
// again.
std::string KeyValueList::ToString() const {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += items[i].Type;
        out += '=';
        out += FormatFixed0(items[i].Value);
    }
    return out;
}

}  // namespace cv
