#pragma once
// What the event system hands to UI handlers, and the handler interfaces. Components that
// react to the pointer inherit Component and PointerHandler; the event system finds them by
// dynamic_cast on the object hit and its ancestors.

#include "platform/core/Math.h"

class GameObject;

// The topmost UI object under the pointer.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Vector2 screenPosition;  // screen pixels, origin bottom-left
    bool isValid() const { return gameObject != nullptr; }
};

// One pointer as seen by the handlers. Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData {
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // movement since the previous event
    Vector2 pressPosition;  // where it went down
    Vector2 scrollDelta;    // wheel notches (y > 0: away from the user)
    int pointerId = 0;
    bool dragging = false;  // a drag has begun for this press
    RaycastResult pointerCurrentRaycast;
    GameObject* pointerPress = nullptr;  // object whose handlers got the pointer down
    GameObject* pointerDrag = nullptr;   // object whose handlers get the drag
};

// Pointer callbacks; override the ones needed. All run on the main thread during the frame's
// event step, before FixedUpdate and Update.
class PointerHandler {
public:
    virtual ~PointerHandler();
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
    // False lets drags pass to an ancestor (a button inside a scroll view scrolls the view).
    virtual bool AcceptsDrag() const { return true; }
};

// Selection (keyboard focus) callbacks: a pointer down selects the first selectable object up
// from the hit and deselects the previous one.
class SelectHandler {
public:
    virtual ~SelectHandler();
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};
