#pragma once
// The game's behaviour singleton: one live component of type T, found or made on first use and
// kept across scene loads.
//
//   class AdsController : public SingletonBehaviour<AdsController> { ... };
//   AdsController::Instance()->ShowRewardedVideo(...);
//
// Instance(), when there is no live instance: takes an active T from the loaded scenes; else,
// unless the application is quitting, instantiates the template registered under T's asset
// path ("cv/AdsController") and logs "<Short> instanced from resource."; else makes a new kept
// node holding a T and logs "<Short> instanced from scratch.". The instance's node takes the
// short name. When nothing could be had: "<Short> cannot be instanced." (error).
//
// A T that wakes while another instance lives logs "<Short> instance duplication." and destroys
// its node. The first one becomes the instance and, unless Destroyable(), is moved to the root
// of the kept scene. Subclasses that override Awake call SingletonBehaviour<T>::Awake() first
// and stop when IsTheInstance() is false.
#include <string>
#include <string_view>

#include "common/event.h"
#include "common/log.h"
#include "engine/assets/templates.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_manager.h"
#include "shell/singleton_utility.h"
#include "shell/type_name.h"

namespace cv {

template <typename T>
class SingletonBehaviour : public Component {
  public:
    // Raised whenever the instance changes, with the new one (null when it went away).
    static inline Event<T*> OnInstanceChanged;

    static T* Instance();
    static bool IsInstanced() { return instance.Get() != nullptr; }

    static std::string ShortName() { return std::string(ShortTypeName<T>()); }
    static std::string AssetPath() { return AssetPathOf<T>(); }

    // True for an instance that stays in its scene (it is not moved to the kept scene).
    virtual bool Destroyable() const { return false; }

    // Tests: forget the instance without touching its node.
    static void ForgetInstance() { SetInstance(nullptr); }

  protected:
    void Awake() override;
    void OnDestroy() override;
    bool IsTheInstance() const { return instance.Get() == static_cast<const T*>(this); }

  private:
    static void SetInstance(T* value) {
        if (instance.Get() == value) return;
        instance = Ref<T>(value);
        OnInstanceChanged(value);
    }
    static void Adopt(T* found) {
        SetInstance(found);
        found->node()->SetName(ShortName());
    }

    static inline Ref<T> instance;
};

template <typename T>
T* SingletonBehaviour<T>::Instance() {
    if (T* live = instance.Get()) return live;
    SceneManager& scenes = SceneManager::Main();
    if (T* found = scenes.FindObjectOfType<T>()) {
        Adopt(found);
        return found;
    }
    if (!SingletonUtility::IsApplicationQuit) {
        const std::string path = AssetPath();
        if (Templates::IsRegistered(path)) {
            // Templates of singletons build their root themselves (no parent is given); its
            // Awake makes it the instance.
            if (Node* made = Templates::Instantiate(path, nullptr)) {
                T* t = instance.Get();
                if (t == nullptr) t = made->GetComponentInChildren<T>(true);
                if (t != nullptr) {
                    Adopt(t);
                    Log::Info(ShortName() + " instanced from resource.");
                    return t;
                }
            }
        }
        Node* holder = scenes.KeptScene().CreateNode(ShortName());
        T* t = holder->AddComponent<T>();
        if (instance.Get() == nullptr) SetInstance(t);
        Log::Info(ShortName() + " instanced from scratch.");
        return instance.Get();
    }
    Log::Error(ShortName() + " cannot be instanced.");
    return nullptr;
}

template <typename T>
void SingletonBehaviour<T>::Awake() {
    T* self = static_cast<T*>(this);
    T* current = instance.Get();
    if (current == nullptr) {
        SetInstance(self);
        if (!Destroyable()) SceneManager::Main().DontDestroyOnLoad(node());
    } else if (current != self) {
        Log::Warning(ShortName() + " instance duplication.");
        node()->Destroy();
    }
}

template <typename T>
void SingletonBehaviour<T>::OnDestroy() {
    if (instance.Get() == static_cast<T*>(this)) SetInstance(nullptr);
}

}  // namespace cv
