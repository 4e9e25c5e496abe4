/*
 * Keeps a scene's root nodes in an ordered list of owning pointers. Nodes enter through AdoptRoot
 * and leave through ReleaseRoot, which keep each root's back pointer to its scene in step with the
 * list. Destruction goes through Clear, so the destructor and an explicit clear run the same path.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace cv {

Scene::Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}

Scene::~Scene() { Clear(); }

Node* Scene::CreateNode(std::string nodeName) {
    auto node = std::make_unique<Node>(std::move(nodeName));
    Node* raw = node.get();
    AdoptRoot(std::move(node));
    return raw;
}

Node* Scene::GetRoot(int index) const {
    if (index < 0 || index >= static_cast<int>(roots.size())) return nullptr;
    return roots[static_cast<std::size_t>(index)].get();
}

std::vector<Node*> Scene::Roots() const {
    std::vector<Node*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) out.push_back(r.get());
    return out;
}

// For "Canvas/Panel/Title" the root must be named "Canvas" and FindPath gets "Panel/Title". When
// the path fails under one root, later roots of the same name are still tried.
Node* Scene::Find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& r : roots) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* found = r->FindPath(nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A negative index, or one at or past the end, appends. The caller must already have taken the
// node from its former owner.
void Scene::AdoptRoot(std::unique_ptr<Node> node, int index) {
    node->parent = nullptr;
    node->scene = this;
    if (index < 0 || index >= static_cast<int>(roots.size())) {
        roots.push_back(std::move(node));
    } else {
        roots.insert(roots.begin() + index, std::move(node));
    }
}

// Null when the node is not a root here, and the list is then unchanged.
std::unique_ptr<Node> Scene::ReleaseRoot(Node* node) {
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == node) {
            std::unique_ptr<Node> out = std::move(*it);
            roots.erase(it);
            out->scene = nullptr;
            return out;
        }
    }
    return nullptr;
}

int Scene::RootIndex(const Node* node) const {
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (roots[i].get() == node) return static_cast<int>(i);
    }
    return -1;
}

// The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A D.
void Scene::MoveRoot(const Node* node, int index) {
    const int current = RootIndex(node);
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(roots.size()) - 1);
    if (index == current) return;
    std::unique_ptr<Node> owned = std::move(roots[static_cast<std::size_t>(current)]);
    roots.erase(roots.begin() + current);
    roots.insert(roots.begin() + index, std::move(owned));
}

void Scene::Clear() {
    // Last root first; destroy hooks may add roots, which the loop then takes too.
    while (!roots.empty()) {
        // The root leaves the list before it is deleted, so hooks that add or look up roots see a
        // consistent list.
        std::unique_ptr<Node> root = std::move(roots.back());
        roots.pop_back();
        root->scene = nullptr;
        root.reset();
    }
}

}  // namespace cv
