#pragma once
// Window templates by name ("UI/Map", "UI/ResourceFlyer", ...): each screen registers a builder
// that creates its node tree under a parent, and code that needs the window on first use
// instantiates it by name.
#include <functional>
#include <string>
#include <string_view>

namespace cv {

class Node;

class Templates {
public:
    using Builder = std::function<Node*(Node* parent)>;

    // Registers (or replaces) the builder for a name.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // The root node the builder made, or nullptr with a warning when no builder has the name.
    static Node* Instantiate(std::string_view name, Node* parent);
    static void Unregister(std::string_view name);
    static void Clear();
};

}  // namespace cv
