#pragma once
// Scene changes behind the curtain. Load(scene, true) closes the clouds, loads the scene when
// they meet, and parts them once it has loaded; Load(scene, false) loads at once and parts the
// clouds when the scene is there. The curtain is made on first use from the template
// "UI/SceneSwitcherView" and kept across scenes.
#include <string>

#include "engine/scene/object_ref.h"

namespace cv {

class SceneSwitcherView;

class SceneSwitcher {
  public:
    static void Load(const std::string& scene, bool needClosing);

    // The curtain, or null before the first Load.
    static SceneSwitcherView* View() { return sceneSwitcherViewInstance.Get(); }
    // Tests: forget the curtain (the scene manager's reset destroys it).
    static void Reset() { sceneSwitcherViewInstance.Reset(); }

  private:
    static SceneSwitcherView* EnsureView();

    static inline Ref<SceneSwitcherView> sceneSwitcherViewInstance;
};

}  // namespace cv
