#pragma once
// A node of the scene tree: a name, an active flag, a local transform (position with z as
// depth, scale, rotation in degrees about z), an ordered list of children it owns and the
// components attached to it.
//
// Ownership: a parent owns its children, a scene owns its root nodes. Destroy() is deferred to
// the end of the frame (SceneManager::ProcessEndOfFrame); until then the node stays valid and
// reports IsDestroyed(). Use Ref<Node> to hold a node that may go away.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/scene/affine.h"
#include "engine/scene/component_kind.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Component;
class Scene;
class RectTransform;

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // ---- identity and activity
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    // Calls OnEnable / OnDisable on the components whose activity changes.
    void SetActive(bool value);
    // Destroy() was requested for it or an ancestor (it goes away at the end of the frame).
    bool IsDestroyed() const;

    // ---- hierarchy
    Node* Parent() const { return parent; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    // Null for an index out of range.
    Node* GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A new child at the end of the child list.
    Node* CreateChild(std::string childName = "Node");
    // Moves this node under `newParent` (at the end of its children); null makes it a root of
    // the scene it is in. With `keepWorld` its world position, rotation and scale are kept.
    // Refuses (returns false) to move a node under itself or one of its descendants.
    bool SetParent(Node* newParent, bool keepWorld = true);
    bool IsChildOf(const Node* ancestor) const;  // true for itself too
    Node* Root();
    // The scene whose tree holds this node (null for a node not in any scene).
    Scene* GetScene() const;

    // First descendant (depth first, itself excluded) with that name, or null.
    Node* Find(std::string_view childName) const;
    // Walks direct children by name: "Panel/Title/Label". Null when a step is missing.
    Node* FindPath(std::string_view path) const;
    // "Root/Panel/Title": the names from the root down to this node.
    std::string Path() const;

    // ---- transform (local)
    // For a node with a RectTransform, x and y of the local position follow its anchors and
    // anchored position (setting them moves the anchored position).
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 value);
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 value) { localScale = value; }
    float LocalRotation() const { return localRotation; }  // degrees, counter-clockwise
    void SetLocalRotation(float degrees) { localRotation = degrees; }

    // ---- transform (world)
    Affine2 LocalMatrix() const;
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const;  // identity when the transform collapses
    Vec3 Position() const;         // world position of the node's origin (its pivot for UI)
    void SetPosition(Vec3 world);
    float WorldRotation() const;   // degrees
    Vec2 WorldScale() const;       // lossy: lengths of the world x and y axes
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // ---- components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    // First component of type T (or derived) on this node, or null.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // On this node or a descendant, depth first; inactive nodes skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // On this node or the nearest ancestor.
    template <typename T>
    T* GetComponentInParent() const;
    int ComponentCount() const { return static_cast<int>(components.size()); }
    Component* GetComponentAt(int index) const;
    // Union of the kind bits of the components (see component_kind.h).
    std::uint32_t Kinds() const { return kinds; }
    bool HasKind(std::uint32_t bits) const { return (kinds & bits) != 0; }
    // The kind bits of one component (defined in component.h).
    static std::uint32_t KindsOf(const Component* component);

    // The node's RectTransform, when it has one (UI nodes).
    RectTransform* GetRectTransform() const { return rectTransform; }

    // ---- destruction (deferred to the end of the frame)
    void Destroy();
    static void Destroy(Node* node) {
        if (node != nullptr) node->Destroy();
    }
    // Runs every pending destroy now (the scene manager calls it at the end of the frame).
    static void ProcessPendingDestroys();
    static int PendingDestroyCount();

    // ---- used by Scene and the scene manager
    // Takes a root node out of its scene's ownership / hands ownership to a parent.
    std::unique_ptr<Node> DetachFromParent();
    void AdoptChild(std::unique_ptr<Node> child, int index = -1);
    // Deletes the node now, with OnDisable/OnDestroy and cancellation of its calls.
    static void DestroyImmediate(std::unique_ptr<Node> node);

private:
    friend class Scene;
    friend class Component;
    friend class RectTransform;
    friend class SceneManager;

    Component* AttachComponent(std::unique_ptr<Component> component);
    void RequestComponentDestroy();
    void ActivityChanged(bool wasActive);
    void PropagateActivity(bool nowActive);
    void DestroyComponentNow(Component& c);
    void ProcessComponentDestroys();

    std::string name;
    bool activeSelf = true;
    bool pendingDestroy = false;
    bool hasPendingComponentDestroy = false;
    bool dying = false;  // inside the destructor
    Vec3 localPosition;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    float localRotation = 0.0f;
    Node* parent = nullptr;
    Scene* scene = nullptr;  // set on root nodes only
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    RectTransform* rectTransform = nullptr;
    std::uint32_t kinds = 0;
};

// ---- template members

template <typename T, typename... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

namespace detail {
// A component known (by its kind bits) to be a T.
template <typename T>
T* CastKnownKind(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);  // an interface: the bits only say it is there
    }
}
}  // namespace detail

template <typename T>
T* Node::GetComponent() const {
    if constexpr (KindOf<T>::value != 0) {
        if ((kinds & KindOf<T>::value) == 0) return nullptr;
        for (const auto& c : components) {
            if ((Node::KindsOf(c.get()) & KindOf<T>::value) != 0) return detail::CastKnownKind<T>(c.get());
        }
        return nullptr;
    } else {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
}

template <typename T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    if constexpr (KindOf<T>::value != 0) {
        if ((kinds & KindOf<T>::value) == 0) return out;
        for (const auto& c : components) {
            if ((Node::KindsOf(c.get()) & KindOf<T>::value) != 0) out.push_back(detail::CastKnownKind<T>(c.get()));
        }
    } else {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

template <typename T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children) {
        if (!includeInactive && !child->activeSelf) continue;
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    std::vector<const Node*> stack{this};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (auto* t : n->GetComponents<T>()) out.push_back(t);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            if (includeInactive || (*it)->activeSelf) stack.push_back(it->get());
        }
    }
    return out;
}

template <typename T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n != nullptr; n = n->parent) {
        if (T* found = n->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace cv
