/*
 * Keeps one state per pressed pointer and turns window-pixel input into handler calls. A press
 * picks its press and drag targets once; later moves and the release reuse them, while the node
 * under the pointer is looked up afresh. Handlers run inside these calls and may destroy nodes or
 * reset the input, so nodes are held as Ref, event data is copied before dispatch, and map entries
 * are looked up again afterwards. Wheel steps and two-pointer moves both end in OnPinch.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/event_handlers.h"
#include "engine/input/raycaster.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"

namespace cv {

// Allocated once and never deleted, so it stays usable while other statics are destroyed at exit.
InputSystem& InputSystem::Main() {
    static InputSystem* instance = new InputSystem();
    return *instance;
}

InputSystem::InputSystem(SceneManager* scenes) : scenes(scenes) {}

SceneManager& InputSystem::Scenes() const { return scenes != nullptr ? *scenes : SceneManager::Main(); }

void InputSystem::SetScreenSize(Vec2 size) { Screen::SetSize(size); }

float InputSystem::DragThresholdPixels() const {
    const Vec2 ref = Canvas::DefaultReferenceResolution;
    // The smaller ratio wins: a screen at half the reference width but full height gives scale
    // 0.5, so a threshold of 10 becomes 5 pixels.
    const float scale = std::min(Screen::width / ref.x, Screen::height / ref.y);
    return dragThreshold * scale;
}

void InputSystem::BeginFrame() {
    pressedThisFrame = 0;
    releasedThisFrame = 0;
    wheelThisFrame = 0.0f;
}

Node* InputSystem::Raycast(Vec2 screenPoint) const { return Raycaster::Raycast(Scenes(), screenPoint); }

// Copies the held references into the raw pointers handlers see. It must run before data is copied
// for a dispatch, because an earlier handler may have destroyed one of the nodes.
void InputSystem::Refresh(PointerState& s) {
    s.data.PointerPress = s.press.Get();
    s.data.RawPointerPress = s.rawPress.Get();
    s.data.PointerDrag = s.drag.Get();
    s.data.PointerCurrentRaycast = s.current.Get();
}

void InputSystem::PointerDown(int pointerId, Vec2 windowPos) {
    const Vec2 screen = Screen::WindowToScreen(windowPos);
    lastPosition = screen;
    if (pointers.count(pointerId) != 0) {
        // A second down without an up (a lost event): finish the old press quietly.
        Release(pointers[pointerId], true);
        pointers.erase(pointerId);
    }
    // Tested after the stale press is finished, so disabling the input cannot leave that press
    // open.
    if (!enabled) return;
    ++pressedThisFrame;
    // Hit testing reads the rectangles, so pending layout has to be settled first.
    LayoutRebuilder::RebuildAll(Scenes());
    Node* ui = Raycaster::RaycastUI(Scenes(), screen);
    Node* hit = ui != nullptr ? ui : Raycaster::RaycastWorld(Scenes(), screen);

    PointerState& s = pointers[pointerId];
    s.data = PointerEventData{};
    s.data.PointerId = pointerId;
    s.data.Position = screen;
    s.data.PressPosition = screen;
    s.data.EligibleForClick = true;
    // Fixed at the press; later moves do not change it.
    s.overUI = ui != nullptr;
    s.current = hit;
    s.rawPress = hit;

    Node* downHandler = FindEventHandler<IPointerDownHandler>(hit);
    // With only a click handler present, that node becomes the pressed one without getting a down
    // event, so the release can still match it.
    s.press = downHandler != nullptr ? downHandler : FindEventHandler<IPointerClickHandler>(hit);
    s.drag = FindEventHandler<IDragHandler>(hit);
    if (downHandler != nullptr) {
        Refresh(s);
        // Handlers get a copy: what they write to it does not reach the stored state, and it stays
        // valid if they erase the map entry.
        PointerEventData data = s.data;
        ExecuteOn<IPointerDownHandler>(downHandler, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
    auto it = pointers.find(pointerId);  // a handler may have reset the input
    if (it == pointers.end()) return;
    if (Node* drag = it->second.drag.Get()) {
        Refresh(it->second);
        PointerEventData data = it->second.data;
        ExecuteOn<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void InputSystem::PointerMove(int pointerId, Vec2 windowPos) {
    const Vec2 screen = Screen::WindowToScreen(windowPos);
    lastPosition = screen;
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;  // hovering: nothing to route
    PointerState& s = it->second;
    // Saved before ProcessMove overwrites it, as the pinch needs the old distance.
    const Vec2 previous = s.data.Position;
    if (screen == previous) return;
    ProcessMove(s, screen);
    if (pointers.size() >= 2 && pointers.count(pointerId) != 0) RaisePinch(pointerId, previous);
}

void InputSystem::ProcessMove(PointerState& s, Vec2 screen) {
    // Copied out because the state itself may be erased by a handler, and the id is needed to look
    // it up again.
    const int id = s.data.PointerId;
    s.data.Delta = screen - s.data.Position;
    s.data.Position = screen;
    s.current = Raycast(screen);
    Refresh(s);

    Node* drag = s.drag.Get();
    // Measured straight from the press point, not along the path: with a threshold of 10, moves of
    // 6 and 6 in one direction start the drag on the second. Without a drag target Dragging stays
    // false, so the press remains eligible for a click however far it moves.
    if (drag != nullptr && !s.data.Dragging &&
        Vec2::Distance(s.data.PressPosition, screen) >= DragThresholdPixels()) {
        s.data.Dragging = true;
        // A press that became a drag is not a click.
        s.data.EligibleForClick = false;
        PointerEventData data = s.data;
        ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        auto again = pointers.find(id);
        if (again == pointers.end()) return;
    }
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    PointerState& state = it->second;
    // The move that starts a drag carries on from here, so OnBeginDrag is followed by OnDrag in
    // the same call.
    if (!state.data.Dragging) return;
    Node* press = state.press.Get();
    drag = state.drag.Get();
    if (press != nullptr && press != drag) {
        Refresh(state);
        PointerEventData data = state.data;
        // Cleared so that Release sends this node neither a second pointer up nor a click; the
        // copy above still names it for the handler.
        state.press.Reset();
        state.rawPress.Reset();
        ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        it = pointers.find(id);
        if (it == pointers.end()) return;
    }
    if (drag != nullptr) {
        Refresh(it->second);
        PointerEventData data = it->second.data;
        ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void InputSystem::PointerUp(int pointerId, Vec2 windowPos) {
    const Vec2 screen = Screen::WindowToScreen(windowPos);
    lastPosition = screen;
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    ++releasedThisFrame;
    PointerState& s = it->second;
    // A release at a new position counts as a move first, so a quick flick can still begin a drag
    // and the target sees the final position.
    if (!(screen == s.data.Position)) {
        ProcessMove(s, screen);
        it = pointers.find(pointerId);
        if (it == pointers.end()) return;
    }
    PointerState state = it->second;  // handlers may touch the map
    // Erased before dispatch, so handlers that query the system already find this pointer lifted.
    pointers.erase(it);
    Release(state, false);
}

void InputSystem::Release(PointerState& s, bool cancelled) {
    // A cancelled release has no node under it, so handlers see a null PointerCurrentRaycast.
    s.current = cancelled ? Ref<Node>() : Ref<Node>(Raycast(s.data.Position));
    Refresh(s);
    PointerEventData data = s.data;
    Node* press = s.press.Get();
    Node* drag = s.drag.Get();
    Node* current = s.current.Get();
    if (press != nullptr) {
        ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    if (!cancelled && press != nullptr && data.EligibleForClick) {
        Node* clickHandler = FindEventHandler<IPointerClickHandler>(current);
        // Read again because the pointer up handler may have destroyed the node. The click needs
        // the pressed node itself to be the nearest click handler under the release point.
        Node* pressNow = s.press.Get();
        if (pressNow != nullptr && pressNow == clickHandler) {
            ExecuteOn<IPointerClickHandler>(pressNow, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    if (!cancelled && data.Dragging && drag != nullptr) {
        if (Node* dropHandler = FindEventHandler<IDropHandler>(s.current.Get())) {
            ExecuteOn<IDropHandler>(dropHandler, [&](IDropHandler& h) { h.OnDrop(data); });
        }
    }
    // Sent for cancelled releases too, so every drag still open here gets its end, after any drop.
    if (data.Dragging) {
        if (Node* dragNow = s.drag.Get()) {
            ExecuteOn<IEndDragHandler>(dragNow, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
}

void InputSystem::CancelAll() {
    std::map<int, PointerState> lifted;
    // Emptying the map first keeps the loop intact if a handler resets the input or starts a
    // press.
    lifted.swap(pointers);
    for (auto& [id, state] : lifted) Release(state, true);
}

// Leaves the enabled flag, the drag threshold and the last position as they are.
void InputSystem::Reset() {
    pointers.clear();
    BeginFrame();
}

void InputSystem::Wheel(Vec2 windowPos, float delta) {
    const Vec2 screen = Screen::WindowToScreen(windowPos);
    lastPosition = screen;
    if (!enabled || delta == 0.0f) return;
    wheelThisFrame += delta;
    LayoutRebuilder::RebuildAll(Scenes());
    // Held as a Ref because the scroll handler may destroy the node before the pinch uses it.
    Ref<Node> hit(Raycast(screen));
    PointerEventData data;
    data.PointerId = -1;
    data.Position = screen;
    data.PressPosition = screen;
    data.ScrollDelta = {0.0f, delta};
    data.PointerCurrentRaycast = hit.Get();
    if (Node* scrollHandler = FindEventHandler<IScrollHandler>(hit.Get())) {
        ExecuteOn<IScrollHandler>(scrollHandler, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
    PinchEventData pinch;
    pinch.Center = screen;
    // Steps multiply: a delta of 2 gives 1.1 * 1.1 = 1.21, and -1 gives about 0.91.
    pinch.ScaleDelta = std::pow(WheelStepScale, delta);
    pinch.FromWheel = true;
    pinch.Target = hit.Get();
    if (Node* pinchHandler = FindEventHandler<IPinchHandler>(hit.Get())) {
        ExecuteOn<IPinchHandler>(pinchHandler, [&](IPinchHandler& h) { h.OnPinch(pinch); });
    }
    OnPinch(pinch);
}

// Needs at least two entries in the map, which PointerMove checks before calling.
void InputSystem::RaisePinch(int movedId, Vec2 previousPos) {
    // The first two pointers down (lowest ids) make the pinch.
    auto first = pointers.begin();
    auto second = std::next(first);
    // A third finger moving raises nothing.
    if (first->first != movedId && second->first != movedId) return;
    const PointerState& moved = first->first == movedId ? first->second : second->second;
    const PointerState& other = first->first == movedId ? second->second : first->second;
    const Vec2 now = moved.data.Position;
    const Vec2 anchor = other.data.Position;
    const float oldDistance = Vec2::Distance(previousPos, anchor);
    const float newDistance = Vec2::Distance(now, anchor);
    // Under one pixel apart the ratio would explode or divide by zero.
    if (oldDistance < 1.0f || newDistance < 1.0f) return;
    PinchEventData pinch;
    pinch.Center = (now + anchor) * 0.5f;
    // Going from 100 to 150 pixels apart gives a ScaleDelta of 1.5 and a DistanceDelta of 50.
    pinch.ScaleDelta = newDistance / oldDistance;
    pinch.DistanceDelta = newDistance - oldDistance;
    pinch.PointerA = first->first;
    pinch.PointerB = second->first;
    Ref<Node> target(Raycast(pinch.Center));
    pinch.Target = target.Get();
    if (Node* handler = FindEventHandler<IPinchHandler>(target.Get())) {
        ExecuteOn<IPinchHandler>(handler, [&](IPinchHandler& h) { h.OnPinch(pinch); });
    }
    // Raised whether or not a handler was found.
    OnPinch(pinch);
}

// Ids come out in ascending order, as the map is sorted by key.
std::vector<int> InputSystem::PointerIds() const {
    std::vector<int> ids;
    for (const auto& [id, state] : pointers) ids.push_back(id);
    return ids;
}

bool InputSystem::GetPointerPosition(int pointerId, Vec2& screenPos) const {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return false;
    screenPos = it->second.data.Position;
    return true;
}

// Points into the map, so it must not be kept once the pointer may have been lifted or reset.
const PointerEventData* InputSystem::GetPointerData(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second.data;
}

bool InputSystem::IsPointerOverUI(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.overUI;
}

}  // namespace cv
