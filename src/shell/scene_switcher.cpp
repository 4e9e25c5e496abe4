/*
 * Changes scenes behind a curtain that is made once and then reused. Load subscribes a one-time
 * listener before it starts loading, either at once or when the curtain has closed; the listener,
 * or the failure branch, unsubscribes and opens the curtain. Without a curtain the scene still
 * loads.
 */
#include "shell/scene_switcher.h"

#include <memory>

#include "common/log.h"
#include "engine/assets/templates.h"
#include "engine/scene/scene_manager.h"
#include "shell/scene_switcher_view.h"

namespace cv {

SceneSwitcherView* SceneSwitcher::EnsureView() {
    if (SceneSwitcherView* view = sceneSwitcherViewInstance.Get()) return view;
    SceneSwitcherView::RegisterTemplate();
    Node* made = Templates::Instantiate(SceneSwitcherView::TemplateName, nullptr);
    SceneSwitcherView* view =
        made != nullptr ? made->GetComponentInChildren<SceneSwitcherView>(true) : nullptr;
    if (view == nullptr) {
        Log::Warning(
            "SceneSwitcher: the template \"UI/SceneSwitcherView\" made no curtain; scenes change without "
            "it.");
        return nullptr;
    }
    SceneManager::Main().DontDestroyOnLoad(view->node()->Root());
    sceneSwitcherViewInstance = Ref<SceneSwitcherView>(view);
    return view;
}

void SceneSwitcher::Load(const std::string& scene, bool needClosing) {
    SceneManager& scenes = SceneManager::Main();
    SceneSwitcherView* view = EnsureView();

    // The listener needs its own handle to unsubscribe, but Subscribe returns it only afterwards,
    // so both share a cell that is filled in later.
    auto handle = std::make_shared<Event<Scene&>::Handle>(0);
    *handle = scenes.OnSceneLoaded.Subscribe([handle](Scene&) {
        SceneManager::Main().OnSceneLoaded.Unsubscribe(*handle);
        if (SceneSwitcherView* curtain = sceneSwitcherViewInstance.Get()) curtain->Open(nullptr);
    });

    // scene is copied because the curtain may run this after Load has returned, when the caller's
    // string can be gone.
    auto load = [scene, handle] {
        if (SceneManager::Main().LoadScene(scene)) return;
        // Nothing will load: part the clouds again instead of leaving the screen covered.
        SceneManager::Main().OnSceneLoaded.Unsubscribe(*handle);
        if (SceneSwitcherView* curtain = sceneSwitcherViewInstance.Get()) curtain->Open(nullptr);
    };
    if (needClosing && view != nullptr) {
        view->Close(load);
    } else {
        load();
    }
}

}  // namespace cv
