#pragma once
// State shared by every single-instance type: whether the application is quitting (from then on
// no instance is created any more, so objects going away at exit cannot bring new ones to life).
namespace cv {

struct SingletonUtility {
    static inline bool IsApplicationQuit = false;

    // Called once by the quit notice (see game_hooks.h); tests reset it.
    static void MarkApplicationQuit() { IsApplicationQuit = true; }
    static void Reset() { IsApplicationQuit = false; }
};

}  // namespace cv
