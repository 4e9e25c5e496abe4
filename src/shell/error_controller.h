#pragma once
// The error screen's logic. Clear() wipes every stored preference (the save, the language
// choice, the cloud user id), writes the empty store at once, gives the save controller a new
// player (so the next save cannot bring the wiped one back), and 0.5 s later loads the
// initial scene directly, without the curtain.
#include "engine/scene/component.h"

namespace cv {

class ErrorController : public Component {
  public:
    static constexpr float RestartDelay = 0.5f;

    void Clear();
};

}  // namespace cv
