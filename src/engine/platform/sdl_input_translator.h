#pragma once
// SDL events to input-system calls. The left mouse button is pointer 0; each touch finger takes
// the lowest free pointer id; a wheel step is a pinch step at the cursor; a right-button drag
// emulates a second finger pair mirrored around the press point, so pinch zoom works with a
// mouse. Window events come back as notices for the app loop.
#include <cstdint>
#include <map>
#include <string>

#include "engine/math.h"

union SDL_Event;

namespace cv {

class InputSystem;

// Hidden and Shown: the window was unmapped or mapped again; Exposed: part of its picture was
// lost (uncovered) and must be presented again.
enum class PlatformNotice {
    None,
    Quit,
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    Hidden,
    Shown,
    Exposed,
    Resized,
    KeyDown
};

class SdlInputTranslator {
public:
    // Pointer ids of the right-drag pinch pair (after any mouse or finger ids in use).
    static constexpr int PinchPointerA = 8;
    static constexpr int PinchPointerB = 9;
    // Half the distance between the emulated fingers when the right button goes down, in pixels.
    static constexpr float PinchStartOffset = 60.0f;

    explicit SdlInputTranslator(InputSystem& input) : input(input) {}

    // Pixels per SDL window unit (high-DPI) and the drawable size (touch positions are 0..1).
    void SetPixelScale(Vec2 pixelsPerPoint) { scale = pixelsPerPoint; }
    void SetPixelSize(Vec2 size) { pixelSize = size; }

    PlatformNotice Handle(const SDL_Event& event);
    // True for what the player does (keys, text, mouse, wheel, touch), whether or not it reaches
    // a pointer: the frame loop runs at full rate after it.
    static bool IsPlayerInput(const SDL_Event& event);
    // A button, finger, key or wheel going down: input the player aims at this window (a mouse
    // merely passing over it is not).
    static bool IsPress(const SDL_Event& event);
    // Lifts everything this translator pressed (focus lost).
    void ReleaseAll();

    int FingerCount() const { return static_cast<int>(fingers.size()); }
    // SDL's name of the key of the last KeyDown notice ("F1").
    const std::string& LastKeyName() const { return lastKeyName; }

private:
    Vec2 MousePixels(int x, int y) const { return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y}; }
    int FreePointerId() const;

    InputSystem& input;
    Vec2 scale{1.0f, 1.0f};
    Vec2 pixelSize{1.0f, 1.0f};
    bool leftDown = false;
    bool pinching = false;
    Vec2 pinchOrigin;
    Vec2 lastMouse;
    std::map<std::int64_t, int> fingers;  // SDL finger id -> pointer id
    std::string lastKeyName;
};

}  // namespace cv
