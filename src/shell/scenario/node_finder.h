#pragma once
// Finding what a scenario script names: a node by name, or by a path of names "a/b/c" (the
// first node named a that has, at any depth below it, a node named b that has, at any depth
// below it, a node named c). The search covers every loaded scene (the active one, then the
// kept objects), depth first, and takes the first match a player could see.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace cv {

class Node;
class SceneManager;

namespace scenario {

// Active in the hierarchy, not being destroyed, and not faded out by a CanvasGroup at alpha 0.
bool IsVisible(const Node& node);
// Why a node is not visible ("inactive", "faded out (alpha 0)", "being destroyed"); empty
// when it is.
std::string WhyHidden(const Node& node);

// Every node the name or path matches, visible or not, in search order (each once).
std::vector<Node*> FindMatches(const SceneManager& scenes, std::string_view nameOrPath);
// The first visible match, or null.
Node* FindVisible(const SceneManager& scenes, std::string_view nameOrPath);

// What a search that found nothing visible found instead, e.g. no node "Buy" (3 named so, all
// inactive: Root/Window/Buy ...).
std::string DescribeNoVisibleMatch(const SceneManager& scenes, std::string_view nameOrPath);

// Window pixels where a finger presses the node: the centre of a UI node's rectangle, or for a
// world node the centre of its WorldCollider (on it or below it) through the main camera.
// None, with the reason, when the node has neither or no camera shows the world.
std::optional<Vec2> PressPoint(const Node& node, std::string* why);

}  // namespace scenario
}  // namespace cv
