/*
 * Resolves a name or slash path to scene nodes, decides which of them a player could see, and
 * turns a node into a window point to press. FindMatches runs a Matcher over all roots,
 * FindVisible takes the first result that passes IsVisible, and DescribeNoVisibleMatch repeats the
 * search to word a failure. WhyHidden holds the single visibility rule that the others rely on.
 * Nothing is cached between calls, so each answer reflects the scene as it is at that moment.
 */
#include "shell/scenario/node_finder.h"

#include <unordered_set>

#include "engine/camera/camera.h"
#include "engine/input/world_collider.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace cv::scenario {
namespace {

// A fade that has all but reached 0 shows nothing a player could read or press.
constexpr float FadedOutAlpha = 0.001f;
// With five hidden matches, three are described and the text ends in "and 2 more".
constexpr std::size_t ListedHidden = 3;

// The parts are views into path, so its characters must outlive them. There is at least one part,
// which makes parts[0] valid, and empty parts are kept: "a//b" gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Good for one search: found and seen are not cleared between runs.
class Matcher {
  public:
    explicit Matcher(std::string_view path) : parts(Split(path)) {}

    std::vector<Node*> Run(const SceneManager& scenes) {
        for (Node* root : scenes.AllRoots()) {
            // EachDescendant leaves out the node it starts from, so the root is tested separately.
            if (root->Name() == parts[0]) Below(root, 1);
            EachDescendant(root, [&](Node* n) {
                if (n->Name() == parts[0]) Below(n, 1);
            });
        }
        return found;
    }

  private:
    template <typename F>
    static void EachDescendant(Node* node, F&& f) {
        for (int i = 0; i < node->ChildCount(); ++i) {
            Node* child = node->GetChild(i);
            f(child);
            EachDescendant(child, f);
        }
    }

    // `node` matched the parts before `next`; finds the rest of the path below it.
    void Below(Node* node, std::size_t next) {
        if (next == parts.size()) {
            // One node can be reached by several routes. For "a/c" in a tree a > a > c, both a
            // nodes lead to the same c, which is kept once, at its first place.
            if (seen.insert(node).second) found.push_back(node);
            return;
        }
        EachDescendant(node, [&](Node* n) {
            if (n->Name() == parts[next]) Below(n, next + 1);
        });
    }

    std::vector<std::string_view> parts;
    std::vector<Node*> found;
    std::unordered_set<Node*> seen;
};

}  // namespace

bool IsVisible(const Node& node) { return WhyHidden(node).empty(); }

std::string WhyHidden(const Node& node) {
    // The first reason that applies wins. Each reason must be non-empty, because IsVisible reads
    // an empty string as visible.
    if (node.IsDestroyed()) return "being destroyed";
    if (!node.ActiveInHierarchy()) return "inactive";
    if (CanvasGroup::EffectiveAlpha(&node) <= FadedOutAlpha) return "faded out (alpha 0)";
    return {};
}

std::vector<Node*> FindMatches(const SceneManager& scenes, std::string_view nameOrPath) {
    // Without this, the empty name would be searched for as one empty part and match unnamed
    // nodes.
    if (nameOrPath.empty()) return {};
    return Matcher(nameOrPath).Run(scenes);
}

Node* FindVisible(const SceneManager& scenes, std::string_view nameOrPath) {
    for (Node* node : FindMatches(scenes, nameOrPath)) {
        if (IsVisible(*node)) return node;
    }
    return nullptr;
}

// Meant for when FindVisible has returned null; a visible match would be listed with no reason
// after "is".
std::string DescribeNoVisibleMatch(const SceneManager& scenes, std::string_view nameOrPath) {
    const std::vector<Node*> matches = FindMatches(scenes, nameOrPath);
    const std::string quoted = "\"" + std::string(nameOrPath) + "\"";
    if (matches.empty()) {
        return nameOrPath.find('/') != std::string_view::npos ? "nothing matches the path " + quoted
                                                              : "there is no node named " + quoted;
    }
    std::string text = "nothing visible matches " + quoted + ": ";
    for (std::size_t i = 0; i < matches.size() && i < ListedHidden; ++i) {
        if (i > 0) text += "; ";
        text += matches[i]->Path() + " is " + WhyHidden(*matches[i]);
    }
    if (matches.size() > ListedHidden) text += "; and " + std::to_string(matches.size() - ListedHidden) + " more";
    return text;
}

// A node with a RectTransform is treated as UI and does not fall back to a collider. The reason is
// written only on failure, and why may be null.
std::optional<Vec2> PressPoint(const Node& node, std::string* why) {
    if (const RectTransform* rt = node.GetRectTransform()) {
        if (rt->GetCanvas() == nullptr) {
            if (why) *why = node.Path() + " is a UI node under no canvas";
            return std::nullopt;
        }
        return Screen::ScreenToWindow(rt->GetScreenRect().Center());
    }
    const WorldCollider* collider = node.GetComponent<WorldCollider>();
    if (collider == nullptr) collider = node.GetComponentInChildren<WorldCollider>();
    if (collider == nullptr) {
        if (why) *why = node.Path() + " has neither a UI rectangle nor a WorldCollider to press";
        return std::nullopt;
    }
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        if (why) *why = "no camera shows the world " + node.Path() + " is in";
        return std::nullopt;
    }
    const Vec2 offset = collider->Offset();
    // The offset belongs to the collider's own node, which may be a child of the node asked for,
    // so that node does the transform.
    const Vec3 world = collider->node()->TransformPoint(Vec3{offset, 0.0f});
    const Vec3 screen = camera->WorldToScreenPoint(world);
    return Screen::ScreenToWindow(Vec2{screen.x, screen.y});
}

}  // namespace cv::scenario
