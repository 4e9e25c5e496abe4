#pragma once
// A read-only JSON document held in a few flat arrays: the save is read once at start and
// thrown away, so it is parsed (by the JSON library's event parser) into this compact form
// instead of a tree of separately allocated nodes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class JsonTree {
  public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    class Ref;

    // False with a message (the parser's) when the text is not one valid JSON value.
    bool Parse(std::string_view text, std::string& error);
    Ref Root() const;

  private:
    struct Node {
        Kind kind = Kind::Null;
        bool boolean = false;
        std::int64_t integer = 0;
        std::uint64_t unsignedValue = 0;
        double number = 0.0;
        std::string text;
        std::uint32_t first = 0;  // into members (object) or elements (array)
        std::uint32_t count = 0;
    };
    struct Member {
        std::string key;
        std::uint32_t value = 0;
    };

    friend class JsonTreeBuilder;

    std::vector<Node> nodes;
    std::vector<Member> members;
    std::vector<std::uint32_t> elements;
};

// One value of a tree; cheap to copy, valid while the tree lives.
class JsonTree::Ref {
  public:
    Ref(const JsonTree* tree, std::uint32_t index) : tree(tree), index(index) {}

    JsonTree::Kind Kind() const { return node().kind; }
    bool IsNull() const { return Kind() == JsonTree::Kind::Null; }
    bool IsObject() const { return Kind() == JsonTree::Kind::Object; }
    bool IsArray() const { return Kind() == JsonTree::Kind::Array; }
    bool IsString() const { return Kind() == JsonTree::Kind::String; }
    bool IsBool() const { return Kind() == JsonTree::Kind::Bool; }
    bool IsNumber() const {
        const auto k = Kind();
        return k == JsonTree::Kind::Integer || k == JsonTree::Kind::Unsigned || k == JsonTree::Kind::Float;
    }

    bool Bool() const { return node().boolean; }
    std::int64_t Integer() const { return node().integer; }
    std::uint64_t Unsigned() const { return node().unsignedValue; }
    // Any number as a double.
    double Number() const;
    const std::string& Text() const { return node().text; }

    // Elements of an array, members of an object.
    std::size_t Size() const { return node().count; }
    Ref Element(std::size_t i) const { return Ref(tree, tree->elements[node().first + i]); }
    // The member of that name (the last one when the name repeats), or false.
    bool Find(std::string_view key, Ref& out) const;

  private:
    const Node& node() const { return tree->nodes[index]; }
    const JsonTree* tree;
    std::uint32_t index;
};

inline JsonTree::Ref JsonTree::Root() const {
    return Ref(this, 0);
}

}  // namespace cv
