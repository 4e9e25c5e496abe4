#pragma once
// Typed reads of JSON members with diagnostics that name the file and the field. Every read
// of a record's member goes through a JsonObjectReader, which also remembers the keys it was
// asked for so that anything else in the object can be reported as unknown.
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "economy/data/data_diagnostics.h"
#include "economy/key_value_list.h"

namespace cv {

// Member order is kept so that value lists (a reward's first item is the one shown) keep the
// order the designer wrote.
using Json = nlohmann::ordered_json;

// The file being read and where its problems go.
struct DataFileContext {
    std::string File;
    Diagnostics* Out = nullptr;

    void Error(std::string_view path, std::string_view message) const { Out->Error(File, path, message); }
    void Warning(std::string_view path, std::string_view message) const { Out->Warning(File, path, message); }
};

// "a text", "a number", "an array" ...: what a value is, for "expected X, got Y" messages.
std::string DescribeJson(const Json& value);

// Conversions of one value; each reports a wrong type at path and returns false.
bool ReadJsonString(const DataFileContext& context, const Json& value, const std::string& path,
                    std::string& out);
bool ReadJsonInt(const DataFileContext& context, const Json& value, const std::string& path, int& out,
                 int minimum = std::numeric_limits<int>::min());
bool ReadJsonFloat(const DataFileContext& context, const Json& value, const std::string& path, float& out);
bool ReadJsonBool(const DataFileContext& context, const Json& value, const std::string& path, bool& out);

// What a value list may hold besides numbers.
enum class ValueListKind {
    Numbers,          // prices, rewards, requirements: every value a number
    NumbersAndTexts,  // variables and globals: texts allowed
};

// A value list written as an object ({"wood": 10, "time": 30}, keys kept as written) or as the
// one-line text form ("wood=10, time=30").
bool ReadJsonValueList(const DataFileContext& context, const Json& value, const std::string& path,
                       ValueListKind kind, KeyValueList& out);

class JsonObjectReader {
  public:
    // Reports an error when node is not an object; every read then finds nothing.
    JsonObjectReader(const DataFileContext& context, const Json& node, std::string path);

    bool IsObject() const { return node != nullptr; }
    const std::string& Path() const { return path; }
    std::string PathOf(std::string_view key) const { return FieldPath(path, key); }

    // The member, or nullptr when absent (an error when required). Marks the key as known.
    const Json* Member(std::string_view key, bool required = false);

    // Each returns true when the member was present and had the right type; out keeps its
    // value otherwise.
    bool Read(std::string_view key, std::string& out, bool required = false);
    bool Read(std::string_view key, int& out, int minimum = std::numeric_limits<int>::min());
    bool Read(std::string_view key, float& out);
    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, std::vector<std::string>& out);
    bool Read(std::string_view key, std::vector<float>& out);
    bool Read(std::string_view key, KeyValueList& out, ValueListKind kind);
    // A price, reward or purse: numbers only, keys lower-cased and equal keys summed.
    bool Read(std::string_view key, ResourceList& out);

    // Warns about every member no read asked for.
    void WarnUnknownKeys() const;

  private:
    const DataFileContext& context;
    const Json* node;
    std::string path;
    std::vector<std::string> known;
};

}  // namespace cv
