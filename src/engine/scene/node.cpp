/*
 * Keeps a tree of nodes that own their children and components, runs component hooks as activity
 * changes, and composes transforms from parent to child. Destroy and RequestComponentDestroy only
 * queue a node on one of two static lists; ProcessPendingDestroys empties them later, nodes before
 * components. Moves within the tree hand over a unique_ptr, so a node has one owner at a time: its
 * parent or, for a root, its scene. World transforms are not cached but worked out by walking up
 * the parents on each call.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "common/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cv {
namespace {

// Nodes waiting for the end of the frame, and nodes with components waiting likewise.
std::vector<Node*>& PendingNodes() {
    static std::vector<Node*> list;
    return list;
}
std::vector<Node*>& PendingComponentNodes() {
    static std::vector<Node*> list;
    return list;
}

// Scheduled calls, routines and tweens are keyed by whatever pointer their owner passed: the
// Component base or the most derived object, which differ under multiple inheritance.
void CancelFor(const void* key) {
    Scheduler::Main().CancelAll(key);
    RoutineRunner::Main().StopAll(key);
    TweenManager::Main().KillTarget(key, false);
}
void CancelForComponent(Component* c) {
    const void* base = static_cast<const void*>(c);
    // A cast to void pointer gives the address of the complete object, so this has to run before
    // the component's destructor starts.
    const void* most = dynamic_cast<const void*>(c);
    CancelFor(base);
    if (most != base) CancelFor(most);
}

}  // namespace

Node::Node(std::string name) : name(std::move(name)) {}

// Runs every OnDisable, then the OnDestroy hooks, then destroys the children, and frees the
// components last, so a hook can still reach sibling components and the nodes below.
Node::~Node() {
    // Keeps AttachComponent from waking a component that a hook adds now, and
    // RequestComponentDestroy from queueing this node again.
    dying = true;
    pendingDestroy = true;
    // The pending lists hold raw pointers: a node that stayed in one would be followed after its
    // death.
    if (hasPendingComponentDestroy) std::erase(PendingComponentNodes(), this);
    std::erase(PendingNodes(), this);
    // Hooks first, parent before children, while the whole subtree still exists.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->enabledNotified) {
            c->enabledNotified = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // OnDestroy pairs with Awake, so a component that never woke gets no call, though its
        // scheduled work is still cancelled below.
        if (c->awoken && !c->destroyed) {
            c->destroyed = true;
            c->OnDestroy();
        }
        c->destroyed = true;
        CancelForComponent(c);
    }
    CancelFor(this);
    while (!children.empty()) {
        std::unique_ptr<Node> child = std::move(children.back());
        children.pop_back();
        // Cleared before the child dies, so that its hooks cannot climb into this half-destroyed
        // node.
        child->parent = nullptr;
        child.reset();
    }
    rectTransform = nullptr;
    components.clear();
}

// A pending ancestor counts too, so queueing one node marks its whole subtree as destroyed.
bool Node::IsDestroyed() const {
    for (const Node* n = this; n != nullptr; n = n->parent) {
        if (n->pendingDestroy) return true;
    }
    return false;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->parent) {
        if (!n->activeSelf) return false;
    }
    return true;
}

void Node::SetActive(bool value) {
    if (activeSelf == value) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // only the flag is recorded and no hook runs.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    ActivityChanged(wasActive);
}

void Node::ActivityChanged(bool wasActive) {
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivity(nowActive);
}

void Node::PropagateActivity(bool nowActive) {
    // Components may add or remove things while being told: walk by index and re-check.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed) continue;
        if (nowActive) {
            // An earlier hook may have switched the node off again. That nested call has already
            // sent its OnDisable hooks, so going on would enable components on an inactive node.
            if (ActiveInHierarchy() != nowActive) return;
            if (!c->awoken) {
                c->awoken = true;
                c->Awake();
            }
            // Checked after Awake, which may have disabled the component or already led to its
            // OnEnable.
            if (c->enabled && !c->enabledNotified && !c->destroyed) {
                c->enabledNotified = true;
                c->OnEnable();
            }
        } else if (c->enabledNotified) {
            c->enabledNotified = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i].get();
        // A child switched off by its own flag is inactive before and after the change, so its
        // branch has nothing to be told.
        if (child->activeSelf) child->PropagateActivity(nowActive);
    }
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(index)].get();
}

int Node::SiblingIndex() const {
    if (parent != nullptr) {
        for (std::size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].get() == this) return static_cast<int>(i);
        }
        return -1;
    }
    return scene != nullptr ? scene->RootIndex(this) : 0;
}

void Node::SetSiblingIndex(int index) {
    if (parent == nullptr) {
        if (scene != nullptr) scene->MoveRoot(this, index);
        return;
    }
    auto& list = parent->children;
    const int current = SiblingIndex();
    if (current < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == current) return;
    std::unique_ptr<Node> self = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    // The index counts places after the removal: moving A to 2 in A, B, C leaves B, C and then
    // gives B, C, A.
    list.insert(list.begin() + index, std::move(self));
}

// Larger than any real child count, so it is clamped to the last place; for a root it reaches
// MoveRoot as it is.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Node* Node::CreateChild(std::string childName) {
    auto child = std::make_unique<Node>(std::move(childName));
    Node* raw = child.get();
    AdoptChild(std::move(child));
    return raw;
}

// A node counts as its own child here, which is how SetParent also refuses to put a node under
// itself.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n != nullptr; n = n->parent) {
        if (n == ancestor) return true;
    }
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent != nullptr) n = n->parent;
    return n;
}

Scene* Node::GetScene() const {
    // AdoptChild clears the scene pointer of a child, so the scene has to be read from the root.
    const Node* n = this;
    while (n->parent != nullptr) n = n->parent;
    return n->scene;
}

// Moves the node and its subtree under another node or, given null, to the top level of its scene.
// On false the tree is as it was. Activity hooks run last, when the new place and transform are
// already set.
bool Node::SetParent(Node* newParent, bool keepWorld) {
    // A null parent alone does not make a root: a node in no scene has one too, and must go on to
    // the error below.
    if (newParent == parent && (newParent != nullptr || scene != nullptr)) return true;
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Log::Error("Node '" + name + "' cannot become a child of itself or of its own descendant.");
        return false;
    }
    // Looked up before detaching, because GetScene climbs through the parent link that detaching
    // clears.
    Scene* targetScene = newParent != nullptr ? nullptr : GetScene();
    if (newParent == nullptr && targetScene == nullptr) {
        Log::Error("Node '" + name + "' is in no scene and cannot become a root.");
        return false;
    }
    const bool wasActive = ActiveInHierarchy();
    // World values have to be taken while the old parent is still linked, since they are computed
    // through it.
    const Vec3 worldPosition = Position();
    const float worldRotation = WorldRotation();
    const Vec2 worldScale = WorldScale();
    // Uniform-sign scale: a mirrored axis stays mirrored.
    const Affine2 before = LocalToWorld();
    const bool mirrored = before.Determinant() < 0.0f;

    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) {
        Log::Error("Node '" + name + "' has no owner and cannot be moved.");
        return false;
    }
    if (newParent != nullptr) {
        newParent->AdoptChild(std::move(self));
    } else {
        targetScene->AdoptRoot(std::move(self));
    }

    // Without keepWorld the local values stay, so the node is placed relative to its new parent. A
    // new root uses rotation 0 and scale 1 as its parent's.
    if (keepWorld) {
        float parentRotation = 0.0f;
        Vec2 parentScale{1.0f, 1.0f};
        if (parent != nullptr) {
            parentRotation = parent->WorldRotation();
            parentScale = parent->WorldScale();
        }
        localRotation = worldRotation - parentRotation;
        // World scale 3 under parent scale 2 gives 1.5. A parent scale near zero cannot be divided
        // by, so the world scale is taken as it is.
        const float sx = parentScale.x > 1e-9f ? worldScale.x / parentScale.x : worldScale.x;
        const float sy = parentScale.y > 1e-9f ? worldScale.y / parentScale.y : worldScale.y;
        localScale = {mirrored ? -sx : sx, sy, localScale.z};
        SetPosition(worldPosition);
    }
    // Moving from an active parent to an inactive one sends OnDisable through the subtree; between
    // two active parents no hook runs.
    ActivityChanged(wasActive);
    return true;
}

// Depth first: a match deep inside the first child wins over a direct child that comes later.
Node* Node::Find(std::string_view childName) const {
    for (const auto& child : children) {
        if (child->name == childName) return child.get();
        if (Node* found = child->Find(childName)) return found;
    }
    return nullptr;
}

// Matches one level per part, unlike Find. Empty parts are skipped, so "/a//b/" means "a/b" and an
// empty path returns this node. The first child with a fitting name is taken, with no second try
// at a later child of the same name.
Node* Node::FindPath(std::string_view path) const {
    const Node* current = this;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            const Node* next = nullptr;
            for (const auto& child : current->children) {
                if (child->name == part) {
                    next = child.get();
                    break;
                }
            }
            if (next == nullptr) return nullptr;
            current = next;
        }
        start = end + 1;
    }
    return const_cast<Node*>(current);
}

// Begins with the root's own name, whereas FindPath on that root looks for its first part among
// the children.
std::string Node::Path() const {
    std::string out = name;
    for (const Node* n = parent; n != nullptr; n = n->parent) out = n->name + "/" + out;
    return out;
}

Vec3 Node::LocalPosition() const {
    // With a RectTransform, x and y follow from its anchors and only z is kept in localPosition.
    if (rectTransform != nullptr) {
        const Vec2 xy = rectTransform->AnchorLocalPosition();
        return {xy.x, xy.y, localPosition.z};
    }
    return localPosition;
}

void Node::SetLocalPosition(Vec3 value) {
    if (rectTransform != nullptr) {
        // The reference is the part of the position that does not come from anchoredPosition. At
        // position 70 with anchored 20 it is 50, so a request for 90 stores 40.
        const Vec2 reference = rectTransform->AnchorLocalPosition() - rectTransform->anchoredPosition;
        rectTransform->anchoredPosition = value.xy() - reference;
        localPosition.z = value.z;
        return;
    }
    localPosition = value;
}

Affine2 Node::LocalMatrix() const {
    // For a root overlay canvas the canvas supplies the matrix, and the node's own position,
    // rotation and scale are left out.
    if (rectTransform != nullptr && rectTransform->ownCanvas != nullptr &&
        rectTransform->ownCanvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay &&
        rectTransform->ownCanvas->IsRootCanvas()) {
        return rectTransform->ownCanvas->RootMatrix();
    }
    return Affine2::Trs(LocalPosition(), localRotation, localScale);
}

Affine2 Node::LocalToWorld() const {
    if (parent == nullptr) return LocalMatrix();
    // The parent stands on the left because the right-hand matrix is applied first: local to
    // parent, then parent to world.
    return parent->LocalToWorld() * LocalMatrix();
}

Affine2 Node::WorldToLocal() const {
    Affine2 inverse;
    // A transform with a collapsed axis, such as x scale 0, has no inverse; points then come back
    // unchanged.
    if (!LocalToWorld().Inverse(inverse)) return Affine2::Identity();
    return inverse;
}

Vec3 Node::Position() const {
    const Affine2 m = LocalToWorld();
    return {m.Tx, m.Ty, m.Z};
}

void Node::SetPosition(Vec3 world) {
    if (parent == nullptr) {
        SetLocalPosition(world);
        return;
    }
    // Uses the parent's inverse, as local positions are measured in the parent's space. Under a
    // parent at x 10 with scale 2, world x 30 becomes local x 10.
    SetLocalPosition(parent->WorldToLocal().Apply(world));
}

// Adds up the stored angles instead of reading the matrix, so the result is not wrapped: 200 under
// 200 gives 400.
float Node::WorldRotation() const {
    float r = localRotation;
    for (const Node* n = parent; n != nullptr; n = n->parent) r += n->localRotation;
    return r;
}

Vec2 Node::WorldScale() const {
    const Affine2 m = LocalToWorld();
    return {m.ScaleX(), m.ScaleY()};
}

Vec3 Node::TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
Vec3 Node::InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

Component* Node::GetComponentAt(int index) const {
    if (index < 0 || index >= static_cast<int>(components.size())) return nullptr;
    return components[static_cast<std::size_t>(index)].get();
}

// Takes ownership and returns the raw pointer. Owner, kind bits and list entry are in place before
// Awake, so the hook can already look the component up. On an inactive node no hook runs until
// PropagateActivity reaches it.
Component* Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    raw->kindBits = ProbeComponentKinds(raw);
    kinds |= raw->kindBits;
    // The first RectTransform attached is the one cached; a later one does not replace it.
    if (rectTransform == nullptr) {
        if (auto* rt = dynamic_cast<RectTransform*>(raw)) rectTransform = rt;
    }
    components.push_back(std::move(component));
    if (!dying && ActiveInHierarchy()) {
        raw->awoken = true;
        raw->Awake();
        // Awake may have disabled the component, switched the node off or already brought about
        // OnEnable, so everything is checked again.
        if (raw->enabled && !raw->enabledNotified && !raw->destroyed && ActiveInHierarchy()) {
            raw->enabledNotified = true;
            raw->OnEnable();
        }
    }
    return raw;
}

void Node::RequestComponentDestroy() {
    // One entry per node is enough, since ProcessComponentDestroys handles all its flagged
    // components together.
    if (hasPendingComponentDestroy || dying) return;
    hasPendingComponentDestroy = true;
    PendingComponentNodes().push_back(this);
}

// Runs the closing hooks but leaves the object in the list for the caller to erase. Each flag
// changes before its hook, so a nested call cannot fire the same hook twice.
void Node::DestroyComponentNow(Component& c) {
    if (c.enabledNotified) {
        c.enabledNotified = false;
        c.OnDisable();
    }
    if (c.awoken && !c.destroyed) {
        c.destroyed = true;
        c.OnDestroy();
    }
    c.destroyed = true;
    CancelForComponent(&c);
    if (rectTransform == &c) rectTransform = nullptr;
}

void Node::ProcessComponentDestroys() {
    // Cleared first, so a hook that destroys another component can queue this node again.
    hasPendingComponentDestroy = false;
    for (std::size_t i = 0; i < components.size();) {
        Component* c = components[i].get();
        if (c->destroyRequested) {
            DestroyComponentNow(*c);
            // Hooks may have added components: find it again before erasing.
            auto it = std::find_if(components.begin(), components.end(),
                                   [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            if (it != components.end()) components.erase(it);
            // Hooks may have shifted the list or flagged an earlier component, so the scan
            // restarts at the front.
            i = 0;
            continue;
        }
        ++i;
    }
    // A removed component's bits cannot simply be cleared, because another one may share them; the
    // union is rebuilt.
    kinds = 0;
    for (const auto& c : components) kinds |= c->kindBits;
    // If the cached RectTransform was removed, another one still attached takes its place.
    if (rectTransform == nullptr) {
        for (const auto& c : components) {
            if (auto* rt = dynamic_cast<RectTransform*>(c.get())) {
                rectTransform = rt;
                break;
            }
        }
    }
}


// Repeated calls do nothing, which keeps the node on the list once. Until the list is processed it
// stays in the tree with its hooks running.
void Node::Destroy() {
    if (pendingDestroy) return;
    pendingDestroy = true;
    PendingNodes().push_back(this);
}

void Node::ProcessPendingDestroys() {
    auto& nodes = PendingNodes();
    // Destroying a node takes its queued descendants off both lists, and hooks may queue more, so
    // the loop takes from the back and tests for empty each time instead of iterating.
    while (!nodes.empty()) {
        Node* n = nodes.back();
        nodes.pop_back();
        std::unique_ptr<Node> owned = n->DetachFromParent();
        if (owned) {
            owned.reset();
        } else {
            // Not owned by a tree (a node on the stack in a test): run its hooks only.
            n->pendingDestroy = true;
        }
    }
    // Comes second, as nodes destroyed above have already left this list. A node queued by a hook
    // in this loop waits for the next call.
    auto& withComponents = PendingComponentNodes();
    while (!withComponents.empty()) {
        Node* n = withComponents.back();
        withComponents.pop_back();
        n->ProcessComponentDestroys();
    }
}

int Node::PendingDestroyCount() { return static_cast<int>(PendingNodes().size()); }

std::unique_ptr<Node> Node::DetachFromParent() {
    RectTransform::MarkLayoutChanged();  // rectangles follow their parents
    if (parent != nullptr) {
        auto& list = parent->children;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) {
                // Ownership must leave the slot before the erase, which would otherwise delete
                // this node.
                std::unique_ptr<Node> self = std::move(*it);
                list.erase(it);
                parent = nullptr;
                return self;
            }
        }
        return nullptr;
    }
    if (scene != nullptr) return scene->ReleaseRoot(this);
    return nullptr;
}

// An index out of range, negative ones included, appends. No activity hooks run here; SetParent
// handles them after the move.
void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
    RectTransform::MarkLayoutChanged();
    child->parent = this;
    child->scene = nullptr;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        children.push_back(std::move(child));
    } else {
        children.insert(children.begin() + index, std::move(child));
    }
}

// Destroys at once, hooks included, without the pending list; the caller must already hold the
// ownership it passes in.
void Node::DestroyImmediate(std::unique_ptr<Node> node) { node.reset(); }

}  // namespace cv
