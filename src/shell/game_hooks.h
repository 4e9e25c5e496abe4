#pragma once
// What the game needs from the app loop besides its scenes: the save controller's frame step
// (before the scenes update, so a save asked for in a frame counts for that frame), the ads and
// analytics services' frame step (after the scenes), the focus, pause and quit notices, and
// key presses for the developer overlay.
#include <string_view>

namespace cv {

class App;

struct GameHooks {
    // Subscribes everything below to the app's notices and schedules the save controller's step.
    static void Install(App& app);

    // The save controller's step; Install runs it once per frame before the scenes.
    static void BeforeScenes();
    // The services' step; Install runs it from App::OnFrame.
    static void AfterScenes(float deltaTime);
    static void Focus(bool hasFocus);
    static void Pause(bool paused);
    // From now on no singleton is made; the scenes are unloaded (their own last saves run) and
    // the save controller makes its final save.
    static void Quit();
    // A key press by name ("F1"): the developer overlay's toggle.
    static void Key(std::string_view keyName);
};

}  // namespace cv
