#pragma once
// What a pointer handler is told. Positions are screen points: pixels with the origin at the
// bottom-left of the window and y upwards (the space of cameras and screen-space canvases).
// Node pointers are valid during the call; they never point at a destroyed node.
#include "engine/math.h"

namespace cv {

class Node;

struct PointerEventData {
    int PointerId = 0;
    Vec2 Position;       // now
    Vec2 Delta;          // since this pointer's previous event
    Vec2 PressPosition;  // where it went down
    Vec2 ScrollDelta;    // wheel events: (0, wheel steps)
    bool Dragging = false;
    bool EligibleForClick = false;
    Node* PointerPress = nullptr;           // the node handling the press (down or click)
    Node* RawPointerPress = nullptr;        // the topmost node under the pointer when it went down
    Node* PointerDrag = nullptr;            // the node handling drags of this pointer
    Node* PointerCurrentRaycast = nullptr;  // the topmost node under the pointer now
    bool Used = false;
    void Use() { Used = true; }
};

// Two pointers moving apart or together, or a wheel step. ScaleDelta is the ratio of the new
// distance between the pointers to the previous one (above 1: apart, zoom in). A wheel step
// gives WheelStepScale per step up (and its inverse per step down) at the cursor.
struct PinchEventData {
    Vec2 Center;  // screen points
    float ScaleDelta = 1.0f;
    float DistanceDelta = 0.0f;  // pixels the distance grew by (0 for the wheel)
    bool FromWheel = false;
    int PointerA = -1;
    int PointerB = -1;
    Node* Target = nullptr;  // topmost node under the centre
};

}  // namespace cv
