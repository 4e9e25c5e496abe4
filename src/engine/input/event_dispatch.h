/*
 * Routes an event by interface type: one template climbs from a node to the nearest ancestor with
 * a usable implementer, another calls every usable implementer on a single node. Both find
 * implementers with dynamic_cast, after a cheap kind test for interfaces that have a kind bit.
 */
#pragma once
// Template parts of input_system.h: finding and calling the components that implement a
// handler interface.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace cv {

template <typename I>
bool HasEventHandler(const Node* node) {
    if constexpr (KindOf<I>::value != 0) {
        if (!node->HasKind(KindOf<I>::value)) return false;
    }
    const int count = node->ComponentCount();
    for (int i = 0; i < count; ++i) {
        Component* c = node->GetComponentAt(i);
        if (c == nullptr || !c->IsActiveAndEnabled() || c->IsDestroyed()) continue;
        if (dynamic_cast<I*>(c) != nullptr) return true;
    }
    return false;
}

template <typename I>
Node* FindEventHandler(Node* start) {
    for (Node* n = start; n != nullptr; n = n->Parent()) {
        // An inactive node is passed over, but the climb goes on, since an ancestor may still be
        // active.
        if (n->IsDestroyed() || !n->ActiveInHierarchy()) continue;
        if (HasEventHandler<I>(n)) return n;
    }
    return nullptr;
}

template <typename I, typename F>
bool ExecuteOn(Node* node, F&& fn) {
    if (node == nullptr || node->IsDestroyed()) return false;
    if constexpr (KindOf<I>::value != 0) {
        if (!node->HasKind(KindOf<I>::value)) return false;
    }
    // Collect first: a handler may add or remove components.
    std::vector<std::pair<I*, Ref<Component>>> targets;
    const int count = node->ComponentCount();
    for (int i = 0; i < count; ++i) {
        Component* c = node->GetComponentAt(i);
        if (c == nullptr || !c->IsActiveAndEnabled() || c->IsDestroyed()) continue;
        if (I* handler = dynamic_cast<I*>(c)) targets.push_back({handler, Ref<Component>(c)});
    }
    for (auto& [handler, ref] : targets) {
        // An earlier handler may have destroyed or disabled this component, so it is tested again
        // just before its call.
        if (ref && ref->IsActiveAndEnabled()) fn(*handler);
    }
    // Counts the components collected before the first call, even if one was then skipped.
    return !targets.empty();
}

}  // namespace cv
