#pragma once
// Turns the platform's pointer calls into pointer events for the handler interfaces of
// event_handlers.h, routed to what lies under the pointer (see raycaster.h).
//
// The platform calls PointerDown / PointerMove / PointerUp / Wheel with WINDOW PIXELS (origin
// top-left, y down, as SDL reports them) and BeginFrame once per frame before feeding the
// frame's events. Events are dispatched during those calls. Handlers see screen points (origin
// bottom-left, y up).
//
// A press goes to the nearest IPointerDownHandler above the node under the pointer (or, when
// there is none, the nearest IPointerClickHandler, so a click still works); the nearest
// IDragHandler becomes the drag target. Once the pointer has moved DragThreshold reference
// pixels from its press point a drag begins: the drag target gets begin / drag events, and a
// pressed node that is not the drag target is told the pointer went up (Dragging true) and gets
// no click. On release: pointer up to the pressed node, a click when the press did not become a
// drag and the release is over the same click handler, a drop to the nearest IDropHandler under
// the pointer when dragging, then the end of the drag.
//
// With two pointers down, moving one also raises a pinch (IPinchHandler under the centre, and
// OnPinch). A wheel step scrolls the IScrollHandler under the cursor and is also a pinch step
// at the cursor. (The platform emulates a second finger with right-drag.)
#include <map>
#include <vector>

#include "common/event.h"
#include "engine/input/pointer_event_data.h"
#include "engine/math.h"
#include "engine/scene/object_ref.h"

namespace cv {

class Node;
class SceneManager;

class InputSystem {
public:
    static constexpr float DefaultDragThreshold = 10.0f;  // reference-canvas pixels
    static constexpr float WheelStepScale = 1.1f;

    // The game's input system (routes over SceneManager::Main()).
    static InputSystem& Main();

    explicit InputSystem(SceneManager* scenes = nullptr);
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // ---- platform calls (window pixels)
    void PointerDown(int pointerId, Vec2 windowPos);
    void PointerMove(int pointerId, Vec2 windowPos);
    void PointerUp(int pointerId, Vec2 windowPos);
    void Wheel(Vec2 windowPos, float delta);
    // Also sets Screen::SetSize.
    void SetScreenSize(Vec2 size);
    // Clears the per-frame flags.
    void BeginFrame();
    // Lifts every pointer without clicks or drops (focus lost): pressed nodes get pointer up,
    // drags end.
    void CancelAll();

    // While disabled, new presses are ignored (pointers already down finish normally).
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    // In reference-canvas pixels; scaled by the canvas scale factor of the current screen.
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float referencePixels) { dragThreshold = referencePixels; }
    // The threshold in screen pixels.
    float DragThresholdPixels() const;

    // ---- queries
    bool AnyPointerDown() const { return !pointers.empty(); }
    int PointerCount() const { return static_cast<int>(pointers.size()); }
    std::vector<int> PointerIds() const;
    bool IsPointerDown(int pointerId) const { return pointers.count(pointerId) != 0; }
    // Screen point of a pointer that is down (false when it is not).
    bool GetPointerPosition(int pointerId, Vec2& screenPos) const;
    // The event data of a pointer that is down, or null.
    const PointerEventData* GetPointerData(int pointerId) const;
    // Whether the pointer went down over a UI graphic.
    bool IsPointerOverUI(int pointerId) const;
    // Presses and releases since BeginFrame.
    int PressedThisFrame() const { return pressedThisFrame; }
    int ReleasedThisFrame() const { return releasedThisFrame; }
    bool AnyPressedThisFrame() const { return pressedThisFrame > 0; }
    bool AnyReleasedThisFrame() const { return releasedThisFrame > 0; }
    // Wheel steps since BeginFrame.
    float WheelThisFrame() const { return wheelThisFrame; }
    // The last screen position any pointer or the wheel reported.
    Vec2 LastPosition() const { return lastPosition; }

    // Raised for every pinch (after the IPinchHandler under the centre).
    Event<const PinchEventData&> OnPinch;

    // Topmost node under a screen point (UI, then world objects).
    Node* Raycast(Vec2 screenPoint) const;

    // Forgets every pointer without sending anything (tests, scene resets).
    void Reset();

private:
    struct PointerState {
        PointerEventData data;
        Ref<Node> press, rawPress, drag, current;
        bool overUI = false;
    };

    SceneManager& Scenes() const;
    void Refresh(PointerState& state);
    void ProcessMove(PointerState& state, Vec2 screenPos);
    void Release(PointerState& state, bool cancelled);
    void RaisePinch(int movedId, Vec2 previousPos);

    SceneManager* scenes;
    std::map<int, PointerState> pointers;
    bool enabled = true;
    float dragThreshold = DefaultDragThreshold;
    int pressedThisFrame = 0;
    int releasedThisFrame = 0;
    float wheelThisFrame = 0.0f;
    Vec2 lastPosition;
};

// Finds the handler an event of interface I goes to: the nearest node from `start` upwards with
// an active and enabled component implementing I (null when none).
template <typename I>
Node* FindEventHandler(Node* start);

// Calls `fn(I&)` on every active and enabled component of `node` implementing I; returns
// whether there was one.
template <typename I, typename F>
bool ExecuteOn(Node* node, F&& fn);

}  // namespace cv

#include "engine/input/event_dispatch.h"
