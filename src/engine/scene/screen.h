#pragma once
// The size of the window's drawable area in pixels, read by canvases (scale factor), cameras
// (aspect) and the input system. The platform sets it at start and on every resize.
#include "engine/math.h"

namespace cv {

struct Screen {
    static inline float width = 540.0f;
    static inline float height = 960.0f;

    static Vec2 Size() { return {width, height}; }
    static void SetSize(Vec2 size) {
        // A minimised window reports 0: keep 1 so that scale factors stay finite.
        width = size.x >= 1.0f ? size.x : 1.0f;
        height = size.y >= 1.0f ? size.y : 1.0f;
    }

    // Screen points (origin bottom-left, y up: the space of pointer events and cameras) and
    // window pixels (origin top-left, y down: the space of SDL events and the draw list).
    static Vec2 WindowToScreen(Vec2 window) { return {window.x, height - window.y}; }
    static Vec2 ScreenToWindow(Vec2 screen) { return {screen.x, height - screen.y}; }
};

}  // namespace cv
