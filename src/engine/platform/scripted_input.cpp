/*
 * Turns a list of gestures into pointer calls, one frame at a time. CallsFor advances the gestures
 * in progress, then starts those due on the frame, and Feed passes the result to an InputSystem in
 * the same order. The active list carries held pointers from one frame to the next, so ask for
 * each frame once, in rising order.
 */
#include "engine/platform/scripted_input.h"

#include <algorithm>

#include "engine/input/input_system.h"

namespace cv {

ScriptedInput::ScriptedInput(std::vector<ScriptedGesture> list) : gestures(std::move(list)) {}

void ScriptedInput::Add(const ScriptedGesture& gesture) { gestures.push_back(gesture); }

std::vector<ScriptedPointerCall> ScriptedInput::CallsFor(std::uint64_t frame) {
    std::vector<ScriptedPointerCall> calls;
    // Moves and releases of gestures under way come first, so a pointer id freed this frame
    // can be taken by a gesture that starts in it.
    for (auto it = active.begin(); it != active.end();) {
        const ScriptedGesture& g = gestures[it->gesture];
        // A drag with Frame 5 and Frames 4 goes down on frame 5, moves on frames 6 to 9 with t at
        // 0.25, 0.5, 0.75 and 1, and goes up on 9, right after the last move.
        const auto step = static_cast<int>(frame) - g.Frame;
        const float t = std::clamp(static_cast<float>(step) / static_cast<float>(std::max(g.Frames, 1)), 0.0f, 1.0f);
        calls.push_back({ScriptedPointerCall::Kind::Move, it->pointerId, Vec2::Lerp(g.From, g.To, t)});
        if (static_cast<int>(frame) >= g.LastFrame()) {
            calls.push_back({ScriptedPointerCall::Kind::Up, it->pointerId, g.To});
            it = active.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < gestures.size(); ++i) {
        const ScriptedGesture& g = gestures[i];
        // Only an exact match starts a gesture, so one whose frame is skipped never runs.
        if (static_cast<std::uint64_t>(g.Frame) != frame) continue;
        int id = 0;
        while (std::any_of(active.begin(), active.end(), [id](const Active& a) { return a.pointerId == id; })) ++id;
        calls.push_back({ScriptedPointerCall::Kind::Down, id, g.From});
        if (g.Type == ScriptedGesture::Kind::Tap || g.Frames <= 0) {
            calls.push_back({ScriptedPointerCall::Kind::Up, id, g.To});
        } else {
            active.push_back({i, id});
        }
    }
    return calls;
}

void ScriptedInput::Feed(std::uint64_t frame, InputSystem& input) {
    for (const ScriptedPointerCall& call : CallsFor(frame)) {
        switch (call.Type) {
            case ScriptedPointerCall::Kind::Down: input.PointerDown(call.PointerId, call.Position); break;
            case ScriptedPointerCall::Kind::Move: input.PointerMove(call.PointerId, call.Position); break;
            case ScriptedPointerCall::Kind::Up: input.PointerUp(call.PointerId, call.Position); break;
        }
    }
}

// Ask after the frame's calls are made: a tap never enters the active list, so on the last frame
// this is true even before the tap is fed.
bool ScriptedInput::Finished(std::uint64_t frame) const {
    return active.empty() && static_cast<int>(frame) >= LastFrame();
}

int ScriptedInput::LastFrame() const {
    int last = 0;
    for (const ScriptedGesture& g : gestures) last = std::max(last, g.LastFrame());
    return last;
}

}  // namespace cv
