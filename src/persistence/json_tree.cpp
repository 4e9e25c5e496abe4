/*
 * Parses JSON into three flat arrays of nodes, object members and array elements that refer to
 * each other by index. JsonTree::Parse runs the library's event parser with a JsonTreeBuilder,
 * which appends a node per value and, when a container closes, moves its children into one
 * unbroken run. A container then needs only first and count, which Ref::Find uses to walk an
 * object's members. The root is node 0, because a container's node is added before its children.
 */
#include "persistence/json_tree.h"

#include <nlohmann/json.hpp>

namespace cv {

// Turns the parser's events into the flat arrays. Children are finished before their parent,
// so each container's children are gathered on a stack and moved into place when it closes.
class JsonTreeBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit JsonTreeBuilder(JsonTree& tree) : tree(tree) {}

    bool null() override { return Value(JsonTree::Kind::Null); }
    bool boolean(bool value) override {
        // Value appends the node and Attach touches only the gathering stacks, so nodes.back() is
        // still the new node on the next line. The other value events rely on this too.
        Value(JsonTree::Kind::Bool);
        tree.nodes.back().boolean = value;
        return true;
    }
    bool number_integer(number_integer_t value) override {
        Value(JsonTree::Kind::Integer);
        tree.nodes.back().integer = value;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        Value(JsonTree::Kind::Unsigned);
        tree.nodes.back().unsignedValue = value;
        return true;
    }
    bool number_float(number_float_t value, const string_t&) override {
        Value(JsonTree::Kind::Float);
        tree.nodes.back().number = value;
        return true;
    }
    bool string(string_t& value) override {
        Value(JsonTree::Kind::String);
        tree.nodes.back().text = std::move(value);
        return true;
    }
    bool binary(binary_t&) override { return false; }  // JSON text has none

    bool start_object(std::size_t) override { return Open(JsonTree::Kind::Object); }
    bool key(string_t& name) override {
        // Kept until the member's value arrives. Attach moves it out before a nested object can
        // bring keys of its own.
        pendingKey = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonTree::Kind::Array); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

    std::string error;

  private:
    struct OpenContainer {
        // An index rather than a pointer, since nodes may move in memory as it grows.
        std::uint32_t node;
        bool isObject;
        // Counts on gatheredMembers for an object and on gatheredElements for an array.
        std::size_t start;  // where its children begin on the gathering stack
    };

    bool Value(JsonTree::Kind kind) {
        const auto index = static_cast<std::uint32_t>(tree.nodes.size());
        tree.nodes.emplace_back().kind = kind;
        Attach(index);
        return true;
    }

    void Attach(std::uint32_t index) {
        if (open.empty()) return;  // the root
        if (open.back().isObject)
            gatheredMembers.push_back({std::move(pendingKey), index});
        else
            gatheredElements.push_back(index);
    }

    bool Open(JsonTree::Kind kind) {
        const auto index = static_cast<std::uint32_t>(tree.nodes.size());
        tree.nodes.emplace_back().kind = kind;
        // Must run before the push below: the new container belongs to the one now on top, not to
        // itself.
        Attach(index);
        const bool isObject = kind == JsonTree::Kind::Object;
        open.push_back({index, isObject, isObject ? gatheredMembers.size() : gatheredElements.size()});
        return true;
    }

    // Takes everything above start as the children of this container. In {"a":[1,2],"b":3} the
    // nodes are object 0, array 1 and the values 2, 3 and 4. Closing the array copies 2 and 3 to
    // elements (first 0, count 2); closing the object then moves a→1 and b→4 to members (first 0,
    // count 2).
    bool Close() {
        const OpenContainer c = open.back();
        open.pop_back();
        auto& node = tree.nodes[c.node];
        if (c.isObject) {
            node.first = static_cast<std::uint32_t>(tree.members.size());
            node.count = static_cast<std::uint32_t>(gatheredMembers.size() - c.start);
            for (std::size_t i = c.start; i < gatheredMembers.size(); ++i) {
                tree.members.push_back(std::move(gatheredMembers[i]));
            }
            // Cuts the stack back to the children of the enclosing containers, which are still
            // being gathered.
            gatheredMembers.resize(c.start);
        } else {
            node.first = static_cast<std::uint32_t>(tree.elements.size());
            node.count = static_cast<std::uint32_t>(gatheredElements.size() - c.start);
            tree.elements.insert(tree.elements.end(),
                                 gatheredElements.begin() + static_cast<std::ptrdiff_t>(c.start),
                                 gatheredElements.end());
            gatheredElements.resize(c.start);
        }
        return true;
    }

    JsonTree& tree;
    std::vector<OpenContainer> open;
    std::vector<JsonTree::Member> gatheredMembers;
    std::vector<std::uint32_t> gatheredElements;
    std::string pendingKey;
};

bool JsonTree::Parse(std::string_view text, std::string& error) {
    nodes.clear();
    members.clear();
    elements.clear();
    // A rough count of the values to come, so the arrays seldom grow.
    nodes.reserve(text.size() / 12 + 1);
    members.reserve(text.size() / 14 + 1);
    JsonTreeBuilder builder(*this);
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    // A failed parse may have left some nodes behind, so the arrays are emptied again and no
    // half-built tree remains.
    if (!ok || nodes.empty()) {
        error = builder.error.empty() ? std::string("the text is not JSON") : builder.error;
        nodes.clear();
        members.clear();
        elements.clear();
        return false;
    }
    return true;
}

// The parser reports 5 as unsigned and -5 as signed, so whole numbers sit in two different fields.
// Those beyond 2^53 may be rounded by the conversion to double.
double JsonTree::Ref::Number() const {
    const Node& n = node();
    switch (n.kind) {
        case JsonTree::Kind::Integer:
            return static_cast<double>(n.integer);
        case JsonTree::Kind::Unsigned:
            return static_cast<double>(n.unsignedValue);
        default:
            return n.number;
    }
}

bool JsonTree::Ref::Find(std::string_view key, Ref& out) const {
    const Node& n = node();
    if (n.kind != JsonTree::Kind::Object) return false;
    // Walks from the last member to the first, so a repeated key gives its last value: "a" in
    // {"a":1,"a":2} finds 2. The test comes before the decrement, so a count of 0 skips the loop
    // and i does not wrap inside it.
    for (std::uint32_t i = n.count; i-- > 0;) {
        const Member& m = tree->members[n.first + i];
        if (m.key == key) {
            out = Ref(tree, m.value);
            return true;
        }
    }
    return false;
}

}  // namespace cv
