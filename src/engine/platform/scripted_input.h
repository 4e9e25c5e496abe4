#pragma once
// Taps and drags fed to the input system on given frames, in window pixels: how headless runs
// (and tests) press buttons without a mouse. A tap is a press and a release in one frame; a
// drag presses on its first frame, moves in even steps and releases on its last.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace cv {

class InputSystem;

struct ScriptedGesture {
    enum class Kind { Tap, Drag };
    Kind Type = Kind::Tap;
    Vec2 From;
    Vec2 To;        // the same as From for a tap
    int Frame = 1;  // frames count from 1, the app's first frame
    int Frames = 0; // a drag's length in frames; 0 for a tap

    int LastFrame() const { return Frame + (Type == Kind::Drag ? Frames : 0); }
};

// One call the script makes on a frame, in order.
struct ScriptedPointerCall {
    enum class Kind { Down, Move, Up };
    Kind Type = Kind::Down;
    int PointerId = 0;
    Vec2 Position;
};

class ScriptedInput {
public:
    explicit ScriptedInput(std::vector<ScriptedGesture> gestures = {});

    void Add(const ScriptedGesture& gesture);
    // The calls for one frame. Each gesture takes the lowest pointer id that no other gesture
    // holds when it starts, so two overlapping drags make a pinch.
    std::vector<ScriptedPointerCall> CallsFor(std::uint64_t frame);
    // Sends the frame's calls to the input system.
    void Feed(std::uint64_t frame, InputSystem& input);

    bool Finished(std::uint64_t frame) const;
    int LastFrame() const;

private:
    struct Active {
        std::size_t gesture;
        int pointerId;
    };
    std::vector<ScriptedGesture> gestures;
    std::vector<Active> active;
};

}  // namespace cv
