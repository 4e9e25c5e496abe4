/*
 * Holds the registered scene builders, one replaceable active scene and one kept scene that
 * outlives loads. LoadScene only records an index; ProcessEndOfFrame or LoadPendingNow later turns
 * it into a load through PerformLoad. UpdateComponents runs the components of both scenes from a
 * snapshot, so hooks may change the tree while it runs. Lookups go through LoadedScenes, which
 * puts the active scene before the kept one.
 */
#include "engine/scene/scene_manager.h"

#include "common/log.h"

namespace cv {

SceneManager& SceneManager::Main() {
    // Never destroyed: objects' destroy hooks at exit would reach services already gone.
    static SceneManager* instance = new SceneManager();
    return *instance;
}

// The index -1 can't collide with a registered scene, whose indices start at 0.
SceneManager::SceneManager() : kept(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() { UnloadAll(); }

// Entries are not removed one by one, so an index stays valid until Reset.
int SceneManager::Register(std::string name, Builder build) {
    for (std::size_t i = 0; i < registered.size(); ++i) {
        if (registered[i].name == name) {
            registered[i].build = std::move(build);
            return static_cast<int>(i);
        }
    }
    registered.push_back({std::move(name), std::move(build)});
    return static_cast<int>(registered.size()) - 1;
}

bool SceneManager::IsRegistered(std::string_view name) const {
    for (const auto& r : registered) {
        if (r.name == name) return true;
    }
    return false;
}

std::string SceneManager::NameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(registered.size())) return {};
    return registered[static_cast<std::size_t>(buildIndex)].name;
}

// A failed request leaves an earlier pending one in place.
bool SceneManager::LoadScene(std::string_view name) {
    for (std::size_t i = 0; i < registered.size(); ++i) {
        if (registered[i].name == name) {
            pendingLoad = static_cast<int>(i);
            return true;
        }
    }
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
    return false;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(registered.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: there are " + std::to_string(registered.size()) + " scenes.");
        return false;
    }
    pendingLoad = buildIndex;
    return true;
}

void SceneManager::LoadPendingNow() {
    if (pendingLoad < 0) return;
    const int index = pendingLoad;
    // Cleared before the load, so that a scene requested by a destroy hook or the builder stays
    // pending instead of being wiped afterwards.
    pendingLoad = -1;
    PerformLoad(index);
}

void SceneManager::PerformLoad(int buildIndex) {
    const Registration& reg = registered[static_cast<std::size_t>(buildIndex)];
    // The old scene goes first, so singletons of the new one find the kept instances only.
    active.reset();
    // Flushes destroys still queued, including those requested by hooks of the old scene, before
    // the new scene is built.
    Node::ProcessPendingDestroys();
    active = std::make_unique<Scene>(reg.name, buildIndex);
    Builder build = reg.build;  // the builder may register scenes
    // The scene is already active here, so lookups made by the builder can find the nodes it has
    // created so far.
    if (build) build(*active);
    OnSceneLoaded(*active);
}

void SceneManager::DontDestroyOnLoad(Node* node) {
    if (node == nullptr) return;
    // A child is cut from its parent with its world transform kept. Only its own subtree moves to
    // the kept scene; its former ancestors stay behind.
    if (node->Parent() != nullptr) node->SetParent(nullptr, true);
    Scene* scene = node->GetScene();
    if (scene == kept.get()) return;
    if (scene == nullptr) {
        Log::Warning("DontDestroyOnLoad: node '" + node->Name() + "' is in no scene.");
        return;
    }
    std::unique_ptr<Node> owned = scene->ReleaseRoot(node);
    if (owned) kept->AdoptRoot(std::move(owned));
}

bool SceneManager::IsKept(const Node* node) const { return node != nullptr && node->GetScene() == kept.get(); }

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    if (active) out.push_back(active.get());
    out.push_back(kept.get());
    return out;
}

std::vector<Node*> SceneManager::AllRoots() const {
    std::vector<Node*> out;
    for (Scene* s : LoadedScenes()) {
        const int count = s->RootCount();
        for (int i = 0; i < count; ++i) out.push_back(s->GetRoot(i));
    }
    return out;
}

// The active scene wins when both scenes have a match.
Node* SceneManager::Find(std::string_view nameOrPath) const {
    for (Scene* s : LoadedScenes()) {
        if (Node* n = s->Find(nameOrPath)) return n;
    }
    return nullptr;
}

void SceneManager::UpdateComponents(float dt) {
    // Snapshot first: components added during this update start in the next one, and a
    // component destroyed or disabled on the way is skipped.
    snapshot.clear();
    std::vector<Node*> stack;
    const std::vector<Node*> roots = AllRoots();
    // Pushed in reverse because the stack pops the last entry first: roots A, B go in as B, A, and
    // A's whole subtree is visited before B. Children are pushed the same way below.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Skipping a node here also skips its descendants, since its children are never pushed.
        if (!n->ActiveSelf() || n->pendingDestroy) continue;
        const int count = n->ComponentCount();
        for (int i = 0; i < count; ++i) {
            Component* c = n->GetComponentAt(i);
            // The life token is stored beside the raw pointer so that later passes can tell
            // whether the component still exists.
            if (c->enabled && !c->destroyRequested) snapshot.push_back({c, c->LifeToken()});
        }
        for (int i = n->ChildCount() - 1; i >= 0; --i) stack.push_back(n->GetChild(i));
    }

    auto runnable = [](const std::pair<Component*, std::weak_ptr<void>>& entry) {
        // Must come first: the pointer may be dereferenced only while its token is alive.
        if (entry.second.expired()) return false;
        Component* c = entry.first;
        return c->IsActiveAndEnabled() && !c->destroyRequested && !c->node()->IsDestroyed();
    };
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (!runnable(snapshot[i])) continue;
        Component* c = snapshot[i].first;
        if (!c->started) {
            // Set before the call, so Start is not run again if the component is disabled during
            // it and enabled later.
            c->started = true;
            c->Start();
            // Start may have disabled or destroyed the component, so it is checked again before
            // Update.
            if (!runnable(snapshot[i])) continue;
        }
        c->Update(dt);
    }
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (!runnable(snapshot[i])) continue;
        Component* c = snapshot[i].first;
        // A component disabled during the first pass and enabled again by a later one has not had
        // its Start yet; its LateUpdate waits too.
        if (c->started) c->LateUpdate(dt);
    }
    snapshot.clear();
}

// Performs at most one load per call; a request made during that load waits for the next call.
void SceneManager::ProcessEndOfFrame() {
    Node::ProcessPendingDestroys();
    if (pendingLoad >= 0) {
        const int index = pendingLoad;
        pendingLoad = -1;
        PerformLoad(index);
    }
}

void SceneManager::UnloadAll() {
    pendingLoad = -1;
    active.reset();
    // The kept scene is emptied, not replaced, so references from KeptScene stay valid.
    if (kept) kept->Clear();
    Node::ProcessPendingDestroys();
}

void SceneManager::Reset() {
    UnloadAll();
    registered.clear();
    // Subscribers are dropped last, after the destroy hooks have run.
    OnSceneLoaded.Clear();
}

}  // namespace cv
