/*
 * Converts parsed JSON values to the game's types and reports each mismatch with its field path.
 * The free functions each check one value and write the output only once it has passed.
 * JsonObjectReader sits on top: its Read overloads look a key up through Member, then hand the
 * value and its path to the matching free function. Member also records the keys asked for, and
 * WarnUnknownKeys compares the object with that record, so it must be called after the last read.
 */
#include "economy/data/json_fields.h"

#include <algorithm>
#include <cmath>

namespace cv {

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // The number itself is shown, so reading 2.5 as an int reports "expected a whole
            // number, got the number 2.5".
            return "the number " + value.dump();
        default:
            return "an unsupported value";
    }
}

namespace {

void WrongType(const DataFileContext& context, const std::string& path, std::string_view expected,
               const Json& value) {
    context.Error(path, "expected " + std::string(expected) + ", got " + DescribeJson(value));
}

// A JSON number as a 32-bit float, or false when it does not fit.
bool ToFloat(const Json& value, float& out) {
    // Read as a double first so that a value too large for a float is caught before narrowing. For
    // example 1e39 is a valid double but exceeds the float maximum of about 3.4e38, so it is
    // refused and out is left alone.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(number);
    return true;
}

}  // namespace

bool ReadJsonString(const DataFileContext& context, const Json& value, const std::string& path,
                    std::string& out) {
    if (!value.is_string()) {
        WrongType(context, path, "a text", value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadJsonInt(const DataFileContext& context, const Json& value, const std::string& path, int& out,
                 int minimum) {
    if (!value.is_number()) {
        WrongType(context, path, "a whole number", value);
        return false;
    }
    // 2.0 is accepted: hand-edited files and some tools write whole numbers that way.
    const double number = value.get<double>();
    // A fraction makes floor differ from the number: 2.5 gives 2 and is refused, while 2.0 gives
    // 2.0 and passes.
    if (std::floor(number) != number) {
        WrongType(context, path, "a whole number", value);
        return false;
    }
    // This must come before the casts below, since converting an out-of-range double to int is
    // undefined. A double holds every 32-bit int exactly, so both limits themselves are accepted,
    // while 3000000000 is reported.
    if (number < static_cast<double>(std::numeric_limits<int>::min()) ||
        number > static_cast<double>(std::numeric_limits<int>::max())) {
        context.Error(path, "number " + value.dump() + " is out of range");
        return false;
    }
    const int whole =
        value.is_number_integer() ? static_cast<int>(value.get<std::int64_t>()) : static_cast<int>(number);
    // With the default minimum, the lowest int, this test cannot fail; a caller that passes 1 gets
    // an error for 0.
    if (whole < minimum) {
        context.Error(path, "must be " + std::to_string(minimum) + " or more, got " + std::to_string(whole));
        return false;
    }
    out = whole;
    return true;
}

bool ReadJsonFloat(const DataFileContext& context, const Json& value, const std::string& path, float& out) {
    if (!value.is_number()) {
        WrongType(context, path, "a number", value);
        return false;
    }
    if (!ToFloat(value, out)) {
        context.Error(path, "number " + value.dump() + " is out of range");
        return false;
    }
    return true;
}

bool ReadJsonBool(const DataFileContext& context, const Json& value, const std::string& path, bool& out) {
    if (!value.is_boolean()) {
        WrongType(context, path, "true or false", value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadJsonValueList(const DataFileContext& context, const Json& value, const std::string& path,
                       ValueListKind kind, KeyValueList& out) {
    const bool textsAllowed = kind == ValueListKind::NumbersAndTexts;
    if (value.is_string()) {
        KeyValueList parsed = KeyValueList::Parse(value.get<std::string>());
        bool ok = true;
        // The text form is parsed as a whole first, so texts are refused afterwards, item by item.
        // The loop does not stop at the first one, so a single load reports them all.
        if (!textsAllowed) {
            for (const auto& item : parsed) {
                if (item.StringValue) {
                    context.Error(FieldPath(path, item.Type),
                                  "expected a number, got \"" + *item.StringValue + "\"");
                    ok = false;
                }
            }
        }
        if (ok) out = std::move(parsed);
        return ok;
    }
    if (!value.is_object()) {
        WrongType(context, path, "an object of named values or a text such as \"wood=10, time=30\"", value);
        return false;
    }
    // Members gather in a local list, and out is replaced only if all of them pass. A bad member
    // is reported and skipped, and the loop goes on to check the rest.
    KeyValueList list;
    bool ok = true;
    for (const auto& [key, member] : value.items()) {
        const std::string memberPath = FieldPath(path, key);
        if (IsBlank(key)) {
            context.Error(memberPath, "blank name");
            ok = false;
            continue;
        }
        KeyValueItem item(key, 0.0f);
        if (member.is_number()) {
            if (!ToFloat(member, item.Value)) {
                context.Error(memberPath, "number " + member.dump() + " is out of range");
                ok = false;
                continue;
            }
        } else if (member.is_string() && textsAllowed) {
            item.StringValue = member.get<std::string>();
        } else {
            WrongType(context, memberPath, textsAllowed ? "a number or a text" : "a number", member);
            ok = false;
            continue;
        }
        // Items are appended in document order and equal names are not merged at this stage.
        list.items.push_back(std::move(item));
    }
    if (ok) out = std::move(list);
    return ok;
}

// Keeps a reference to context and a pointer to node, so both must outlive the reader.
JsonObjectReader::JsonObjectReader(const DataFileContext& context, const Json& node, std::string path)
    : context(context), node(&node), path(std::move(path)) {
    if (!node.is_object()) {
        // The path parameter has already been moved from and hides the member of the same name,
        // hence this->path.
        WrongType(context, this->path, "an object", node);
        // A null node makes Member return nullptr without an error, even for required keys, so a
        // wrong type here yields one message and not one per field.
        this->node = nullptr;
    }
}

const Json* JsonObjectReader::Member(std::string_view key, bool required) {
    // Recorded before the lookup, so an optional key that is absent still appears among the known
    // keys in a warning. The search keeps a key that is read twice from being listed twice.
    if (std::find(known.begin(), known.end(), key) == known.end()) known.emplace_back(key);
    if (node == nullptr) return nullptr;
    const auto found = node->find(std::string(key));
    if (found == node->end()) {
        if (required) context.Error(PathOf(key), "required key is missing");
        return nullptr;
    }
    // Points into the document itself, so it stays usable only while that object is alive and
    // unchanged.
    return &*found;
}

bool JsonObjectReader::Read(std::string_view key, std::string& out, bool required) {
    const Json* value = Member(key, required);
    // False covers both an absent member and a wrong type; only the diagnostics tell them apart.
    return value != nullptr && ReadJsonString(context, *value, PathOf(key), out);
}

bool JsonObjectReader::Read(std::string_view key, int& out, int minimum) {
    const Json* value = Member(key);
    return value != nullptr && ReadJsonInt(context, *value, PathOf(key), out, minimum);
}

bool JsonObjectReader::Read(std::string_view key, float& out) {
    const Json* value = Member(key);
    return value != nullptr && ReadJsonFloat(context, *value, PathOf(key), out);
}

bool JsonObjectReader::Read(std::string_view key, bool& out) {
    const Json* value = Member(key);
    return value != nullptr && ReadJsonBool(context, *value, PathOf(key), out);
}

bool JsonObjectReader::Read(std::string_view key, std::vector<std::string>& out) {
    const Json* value = Member(key);
    if (value == nullptr) return false;
    const std::string memberPath = PathOf(key);
    if (!value->is_array()) {
        WrongType(context, memberPath, "an array of texts", *value);
        return false;
    }
    std::vector<std::string> texts(value->size());
    bool ok = true;
    for (std::size_t i = 0; i < value->size(); ++i) {
        // The read stands before "&& ok" so that it still runs after a failure. For ["a", 1, 2]
        // both [1] and [2] are reported, and out keeps its old content.
        ok = ReadJsonString(context, (*value)[i], IndexPath(memberPath, i), texts[i]) && ok;
    }
    if (ok) out = std::move(texts);
    return ok;
}

bool JsonObjectReader::Read(std::string_view key, std::vector<float>& out) {
    const Json* value = Member(key);
    if (value == nullptr) return false;
    const std::string memberPath = PathOf(key);
    if (!value->is_array()) {
        WrongType(context, memberPath, "an array of numbers", *value);
        return false;
    }
    std::vector<float> numbers(value->size());
    bool ok = true;
    for (std::size_t i = 0; i < value->size(); ++i) {
        // Same order as for texts: each element is read even once ok is false, so every bad number
        // gets its own message.
        ok = ReadJsonFloat(context, (*value)[i], IndexPath(memberPath, i), numbers[i]) && ok;
    }
    if (ok) out = std::move(numbers);
    return ok;
}

bool JsonObjectReader::Read(std::string_view key, KeyValueList& out, ValueListKind kind) {
    const Json* value = Member(key);
    return value != nullptr && ReadJsonValueList(context, *value, PathOf(key), kind, out);
}

bool JsonObjectReader::Read(std::string_view key, ResourceList& out) {
    KeyValueList list;
    // Reading as Numbers refuses texts before the conversion, so a ResourceList is built only from
    // a list that passed.
    if (!Read(key, list, ValueListKind::Numbers)) return false;
    out = ResourceList(list);
    return true;
}

void JsonObjectReader::WarnUnknownKeys() const {
    if (node == nullptr) return;
    for (const auto& [key, member] : node->items()) {
        // Keys are compared exactly, including case. If Id and Ranks were read and the object also
        // holds "ranks", the warning for "ranks" ends with "(known keys: Id, Ranks)", in the order
        // they were first asked for.
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string names;
        for (const auto& name : known) {
            if (!names.empty()) names += ", ";
            names += name;
        }
        context.Warning(PathOf(key), "unknown key, ignored (known keys: " + names + ")");
    }
}

}  // namespace cv
