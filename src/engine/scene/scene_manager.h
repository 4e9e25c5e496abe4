#pragma once
// Scenes by name and build index, the scene of objects kept across loads, and the per-frame
// component step.
//
// Frame use (the app loop):
//   UpdateComponents(dt)   Start (once) then Update for every active component, in tree order,
//                          then LateUpdate likewise;
//   ...tweens, frame hooks...
//   ProcessEndOfFrame()    deferred destroys, then a requested scene load.
// Update(dt) does both in one call, for tests and simple drivers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/event.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace cv {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // The game's scene manager.
    static SceneManager& Main();

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Registers a scene; its build index is the registration order (0 for the first). A name
    // registered again replaces the builder and keeps its index.
    int Register(std::string name, Builder build);
    bool IsRegistered(std::string_view name) const;
    int SceneCount() const { return static_cast<int>(registered.size()); }
    // The registered name of a build index ("" when out of range).
    std::string NameOf(int buildIndex) const;

    // Requests a scene; it replaces the active scene at the end of the frame. A later request in
    // the same frame wins. Unknown names and indices log an error and change nothing (false).
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    bool HasPendingLoad() const { return pendingLoad >= 0; }
    // Performs a pending load now (at start-up, before the first frame).
    void LoadPendingNow();

    // The active scene (null before the first load).
    Scene* ActiveScene() const { return active.get(); }
    // The scene of kept objects.
    Scene& KeptScene() { return *kept; }
    // Moves the node's root into the kept scene, so it survives scene loads.
    void DontDestroyOnLoad(Node* node);
    bool IsKept(const Node* node) const;

    // Raised after a scene was built and became active (before any of its Starts run).
    Event<Scene&> OnSceneLoaded;

    // Loaded scenes in order: the active scene, then the kept scene.
    std::vector<Scene*> LoadedScenes() const;
    // Every root node of the loaded scenes in the order above.
    std::vector<Node*> AllRoots() const;

    // The first component of type T over the loaded scenes (active ones unless asked for).
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // A node by root name or path over the loaded scenes.
    Node* Find(std::string_view nameOrPath) const;

    void UpdateComponents(float dt);
    void ProcessEndOfFrame();
    void Update(float dt) {
        UpdateComponents(dt);
        ProcessEndOfFrame();
    }

    // Destroys every scene (kept objects included) and forgets the pending load; registrations
    // stay. Tests call it between cases.
    void UnloadAll();
    // UnloadAll and forget the registrations.
    void Reset();

private:
    struct Registration {
        std::string name;
        Builder build;
    };

    void PerformLoad(int buildIndex);

    std::vector<Registration> registered;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;
    int pendingLoad = -1;
    std::vector<std::pair<Component*, std::weak_ptr<void>>> snapshot;  // reused every frame
};

template <typename T>
T* SceneManager::FindObjectOfType(bool includeInactive) const {
    for (Node* root : AllRoots()) {
        for (T* found : root->GetComponentsInChildren<T>(includeInactive)) {
            if (!found->IsDestroyed() && !found->node()->IsDestroyed()) return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Node* root : AllRoots()) {
        for (T* found : root->GetComponentsInChildren<T>(includeInactive)) {
            if (!found->IsDestroyed() && !found->node()->IsDestroyed()) out.push_back(found);
        }
    }
    return out;
}

}  // namespace cv
