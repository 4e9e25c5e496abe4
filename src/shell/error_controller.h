#pragma once
// The error screen's logic. Clear() wipes every stored preference (the save, the language
// choice, the cloud user id) after keeping a backup of the save, writes the empty store at once,
// gives the save controller a new player (so the next save cannot bring the wiped one back),
// puts the screens back into the device's language, and 0.5 s later loads the initial scene
// directly, without the curtain. The screen asks before it calls Clear.
#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace cv {

class ErrorController : public Component {
  public:
    static constexpr float RestartDelay = 0.5f;

    void Clear();

    struct Village {
        std::string Name;  // in the player's language
        int Level = 0;
    };
    // The village starting over deletes, for the confirmation; none before one was entered.
    static std::optional<Village> LoadedVillage();
};

}  // namespace cv
