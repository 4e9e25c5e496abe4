#pragma once
// Behaviour attached to a node. The scene manager calls the hooks in this order:
//   Awake      once, when the component is added to an active node (or when its node first
//              becomes active in the hierarchy);
//   OnEnable   after Awake and every time the component becomes active and enabled;
//   Start      once, before its first Update (in the first scene update it is part of);
//   Update     every frame while active and enabled, in tree order; LateUpdate after all Updates;
//   OnDisable  when it stops being active and enabled (also just before it is destroyed);
//   OnDestroy  once, when it (or its node) is destroyed at the end of the frame.
#include <cstdint>
#include <string>

#include "engine/scene/object_ref.h"

namespace cv {

class Node;
class SceneManager;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // The node this component is attached to (never null once added).
    Node* node() const { return owner; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // Set once Destroy has been requested (the object stays valid until the end of the frame).
    bool IsDestroyed() const { return destroyRequested; }

    // Shortcuts to the node's lookups.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Removes this component from its node at the end of the frame.
    void Destroy();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float dt) {}
    virtual void LateUpdate(float dt) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class SceneManager;

    Node* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledNotified = false;  // OnEnable was called and OnDisable not yet
    bool destroyRequested = false;
    bool destroyed = false;  // OnDestroy has run
    std::uint32_t kindBits = 0;
};

}  // namespace cv

#include "engine/scene/node.h"

namespace cv {

inline std::uint32_t Node::KindsOf(const Component* component) {
    return component != nullptr ? component->kindBits : 0;
}

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

}  // namespace cv
