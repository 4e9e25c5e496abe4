#pragma once
// Pointer handler interfaces, implemented by components. An event goes to the nearest node,
// from the one under the pointer up through its ancestors, that has an active and enabled
// component implementing the interface; every such component on that node receives it.
#include "engine/input/pointer_event_data.h"

namespace cv {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Sent to the node that got the press, wherever the pointer is lifted; Dragging tells whether
// the press turned into a drag.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// A press and release on the same handler without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Sent to the drag handler when the press happens, before any drag (scroll views stop gliding).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// The node handling drags is the nearest IDragHandler above the pressed node; begin and end go
// to that node's IBeginDragHandler / IEndDragHandler components.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// A drag released over this node (before the dragged node's end of drag).
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

class IPinchHandler {
public:
    virtual ~IPinchHandler() = default;
    virtual void OnPinch(PinchEventData& eventData) = 0;
};

}  // namespace cv
