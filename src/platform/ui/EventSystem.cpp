/*
 * Turns the frame's pointer changes into calls on UI handlers. ProcessFrame replays the events in
 * order; a raycast over the canvases finds the object hit, and the nearest object upward with
 * fitting handlers receives the calls. The press in progress lives in one global state that is
 * filled on pointer down, consulted by moves and reset on release. Selection is a second global,
 * changed by a press or by code. Handler destructors clear themselves from both, since callbacks
 * may destroy components in the middle of a press.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

std::vector<EventSystem*>& AllSystems() {
    static std::vector<EventSystem*> all;
    return all;
}

// Kept in the order of enabling; the last entry is the current system.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> enabled;
    return enabled;
}

void Forget(std::vector<EventSystem*>& list, EventSystem* system) {
    list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

// The handlers of one object, gathered when the press starts. A handler that dies clears
// its slot, so nothing is called on a destroyed component.
struct HandlerSet {
    // Handlers past the eighth on one object are left out.
    static constexpr int kMax = 8;
    GameObject* object = nullptr;
    std::array<PointerHandler*, kMax> handlers{};
    int count = 0;

    void Clear() {
        object = nullptr;
        handlers.fill(nullptr);
        count = 0;
    }
    bool empty() const {
        for (int i = 0; i < count; ++i)
            if (handlers[static_cast<size_t>(i)]) return false;
        return true;
    }
    // Blanks the slot and does not shift the others, so an Each loop still running keeps its place
    // when a handler destroys another. Once the last one is gone the object is dropped too, which
    // rules out a click on it.
    void Forget(const PointerHandler* dead) {
        for (int i = 0; i < count; ++i)
            if (handlers[static_cast<size_t>(i)] == dead) handlers[static_cast<size_t>(i)] = nullptr;
        if (empty()) Clear();
    }
    template <class F>
    void Each(F&& call) const {
        // Each slot is read just before its call, so a handler destroyed by an earlier one in the
        // same round is skipped.
        for (int i = 0; i < count; ++i)
            if (PointerHandler* h = handlers[static_cast<size_t>(i)]) call(*h);
    }
};

// The press and the drag can belong to different objects: with a button inside a scroll view,
// press holds the button and drag the view. Both are chosen on pointer down and stay fixed however
// the pointer moves.
struct PressState {
    bool active = false;
    bool dragging = false;
    Vector2 pressPosition;
    Vector2 lastPosition;
    HandlerSet press;
    HandlerSet drag;
};

PressState g_press;
SelectHandler* g_selectedHandler = nullptr;
GameObject* g_selectedObject = nullptr;

bool Usable(const Component& c) { return c.enabled(); }

// Fills set with the pointer handlers of object that qualify; false when none does.
bool Gather(GameObject* object, bool forDrag, HandlerSet& set) {
    set.Clear();
    for (const auto& c : object->components()) {
        if (!Usable(*c)) continue;
        auto* handler = dynamic_cast<PointerHandler*>(c.get());
        // A control that refuses drags, such as Button, is passed over here, so the search for a
        // drag target goes on to its parents.
        if (!handler || (forDrag && !handler->AcceptsDrag())) continue;
        if (set.count < HandlerSet::kMax) set.handlers[static_cast<size_t>(set.count++)] = handler;
    }
    if (set.count == 0) return false;
    set.object = object;
    return true;
}

// First object from start upward with a qualifying handler.
bool FindHandlers(GameObject* start, bool forDrag, HandlerSet& set) {
    // Stops at the nearest object that has a qualifying handler; those further up are not told of
    // the event.
    set.Clear();
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (Gather(t->gameObject(), forDrag, set)) return true;
    return false;
}

GameObject* FindHandlerObject(GameObject* start) {
    HandlerSet set;
    return FindHandlers(start, false, set) ? set.object : nullptr;
}

struct RayWalk {
    Vector2 screen;
    GameObject* hit = nullptr;
};

// Walks the tree in the order DrawNode draws it and with the same placement, so what is hit
// matches what is seen. The last hit found is the topmost.
void RaycastNode(RayWalk& walk, GameObject& object, const Rect& rect, const Matrix2D& toScreen, bool blocks) {
    if (!object.activeSelf() || object.destroyed()) return;
    const RectTransform* rt = nullptr;
    for (const auto& c : object.components()) {
        // The walk goes on even while blocks is false, because a group further down with
        // ignoreParentGroups can turn blocking on again.
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
            blocks = group->ignoreParentGroups ? group->blocksRaycasts : (blocks && group->blocksRaycasts);
        else if (const auto* r = dynamic_cast<const RectTransform*>(c.get()))
            rt = r;
    }
    // An element scaled to zero has no inverse matrix. The local point is then a mere filler, and
    // both tests that use it check invertible first.
    const bool invertible = !toScreen.Degenerate();
    const Vector2 local = invertible ? toScreen.Inverse().Apply(walk.screen) : Vector2{};
    if (blocks && invertible) {
        for (const auto& c : object.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (graphic && graphic->enabled() && graphic->raycastTarget && graphic->HitTest(local, rect)) {
                walk.hit = &object;  // later in draw order is on top, so keep overwriting
                break;
            }
        }
    }
    const Transform* t = object.transform();
    // Outside a clipping viewport its children are invisible and must not be hit. The viewport's
    // own graphics were tested above, as the clip does not apply to them.
    if (rt && rt->clipChildren && !(invertible && rect.Contains(local))) return;
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject& child = *t->GetChild(i)->gameObject();
        Rect childRect;
        Matrix2D childToScreen;
        RectTransform::Place(child, rect, toScreen, childRect, childToScreen);
        RaycastNode(walk, child, childRect, childToScreen, blocks);
    }
}

PointerEventData MakeData(Vector2 position, GameObject* hit) {
    PointerEventData data;
    data.position = position;
    // Measured from the last handled position, so callers must build the data before they move
    // lastPosition on; otherwise the delta would be zero.
    data.delta = position - g_press.lastPosition;
    data.pressPosition = g_press.active ? g_press.pressPosition : position;
    data.dragging = g_press.dragging;
    data.pointerCurrentRaycast = {hit, position};
    data.pointerPress = g_press.press.object;
    data.pointerDrag = g_press.drag.object;
    return data;
}

// Climbs from the object to the nearest enabled SelectHandler. Finding none, as with a press on
// empty space, clears the selection.
void Select(GameObject* object) {
    SelectHandler* handler = nullptr;
    GameObject* owner = nullptr;
    for (Transform* t = object ? object->transform() : nullptr; t && !handler; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (!Usable(*c)) continue;
            if (auto* h = dynamic_cast<SelectHandler*>(c.get())) {
                handler = h;
                owner = t->gameObject();
                break;
            }
        }
    }
    // Also ends the recursion when a handler selects its own object from within OnSelect, as
    // InputField does while activating.
    if (handler == g_selectedHandler) return;
    SelectHandler* previous = g_selectedHandler;
    // The new selection is stored before the callbacks run, so code called from OnDeselect already
    // sees it.
    g_selectedHandler = handler;
    g_selectedObject = owner;
    if (previous) previous->OnDeselect();
    // OnDeselect may have selected something else or destroyed the new handler; OnSelect is sent
    // only if the selection still stands.
    if (handler && g_selectedHandler == handler) handler->OnSelect();
}

void PointerMoved(Vector2 p) {
    if (!g_press.active) {
        g_press.lastPosition = p;
        return;
    }
    // Distance is taken from where the press began, not from the last move, so slow movement adds
    // up: with a threshold of 10, steps of 4 pixels start the drag at 12.
    const bool begins = !g_press.dragging && g_press.drag.object &&
                        Vector2::Distance(p, g_press.pressPosition) >= EventSystem::pixelDragThreshold;
    if (!begins && !g_press.dragging) {
        g_press.lastPosition = p;
        return;
    }
    // One raycast per move: its hit is only reported in the event data of this move.
    GameObject* const hit = EventSystem::RaycastAt(p);
    if (begins) {
        // Set before the event data is built, so the pointer up and begin drag sent below already
        // report dragging.
        g_press.dragging = true;
        // The drag goes elsewhere (a scroll view above a button): the press ends without a click.
        if (g_press.press.object && g_press.press.object != g_press.drag.object) {
            const PointerEventData up = MakeData(p, hit);
            g_press.press.Each([&](PointerHandler& h) { h.OnPointerUp(up); });
            // With the set empty, the release sends this object neither a second pointer up nor a
            // click.
            g_press.press.Clear();
        }
        const PointerEventData begin = MakeData(p, hit);
        g_press.drag.Each([&](PointerHandler& h) { h.OnBeginDrag(begin); });
    }
    // The move that starts a drag sends OnDrag right after OnBeginDrag, so the distance covered up
    // to the threshold is not lost.
    const PointerEventData drag = MakeData(p, hit);
    g_press.drag.Each([&](PointerHandler& h) { h.OnDrag(drag); });
    g_press.lastPosition = p;
}

void PointerPressed(Vector2 p) {
    GameObject* hit = EventSystem::RaycastAt(p);
    g_press = PressState{};
    // Set ahead of MakeData so that the pointer down carries a zero delta.
    g_press.lastPosition = p;
    // Selection changes before the press is delivered, so a focused field has ended its edit by
    // the time a button gets its pointer down.
    Select(hit);
    FindHandlers(hit, false, g_press.press);
    FindHandlers(hit, true, g_press.drag);
    g_press.active = true;
    g_press.pressPosition = p;
    const PointerEventData down = MakeData(p, hit);
    g_press.press.Each([&](PointerHandler& h) { h.OnPointerDown(down); });
}

void PointerReleased(Vector2 p) {
    if (!g_press.active) return;
    // A release at a new position counts as a move first. A jump beyond the threshold thus becomes
    // a drag and does not click.
    if (p != g_press.lastPosition) PointerMoved(p);
    GameObject* hit = EventSystem::RaycastAt(p);
    const PointerEventData up = MakeData(p, hit);
    g_press.press.Each([&](PointerHandler& h) { h.OnPointerUp(up); });
    // Compares handler objects, not the graphics hit: pressing a button's label and releasing on
    // its background still clicks. The object is null if OnPointerUp destroyed its handlers.
    if (!g_press.dragging && g_press.press.object && FindHandlerObject(hit) == g_press.press.object)
        g_press.press.Each([&](PointerHandler& h) { h.OnPointerClick(up); });
    if (g_press.dragging) g_press.drag.Each([&](PointerHandler& h) { h.OnEndDrag(up); });
    // Reset only after the callbacks, which read the press through the sets; the position is kept
    // for the next delta.
    g_press = PressState{};
    g_press.lastPosition = p;
}

void Scrolled(Vector2 notches) {
    const Vector2 p = Input::mousePosition().xy();
    GameObject* const hit = EventSystem::RaycastAt(p);
    HandlerSet set;
    // The wheel goes to handlers that accept drags, so over a button it reaches the scroll view
    // above.
    if (!FindHandlers(hit, true, set)) return;
    PointerEventData data = MakeData(p, hit);
    data.scrollDelta = notches;
    set.Each([&](PointerHandler& h) { h.OnScroll(data); });
}

}  // namespace

PointerHandler::~PointerHandler() {
    g_press.press.Forget(this);
    g_press.drag.Forget(this);
}

SelectHandler::~SelectHandler() {
    if (g_selectedHandler == this) {
        g_selectedHandler = nullptr;
        g_selectedObject = nullptr;
    }
}

EventSystem::EventSystem() { AllSystems().push_back(this); }

EventSystem::~EventSystem() {
    Forget(AllSystems(), this);
    Forget(EnabledSystems(), this);
}

EventSystem* EventSystem::current() {
    const auto& enabled = EnabledSystems();
    return enabled.empty() ? nullptr : enabled.back();
}

// A system that exists but is disabled blocks input; having none at all does not.
bool EventSystem::inputEnabled() { return current() != nullptr || AllSystems().empty(); }

void EventSystem::OnEnable() {
    // Removing first prevents a double entry and moves the system to the end, which makes it
    // current.
    Forget(EnabledSystems(), this);
    EnabledSystems().push_back(this);
}

void EventSystem::OnDisable() { Forget(EnabledSystems(), this); }

bool EventSystem::IsPointerOverGameObject() const { return RaycastAt(Input::mousePosition().xy()) != nullptr; }

GameObject* EventSystem::currentSelectedGameObject() { return g_selectedObject; }

void EventSystem::SetSelectedGameObject(GameObject* object) { Select(object); }

GameObject* EventSystem::RaycastAt(Vector2 screen) {
    const std::vector<Canvas*>& order = Canvas::DrawOrder();
    // Goes from the top canvas down and stops at the first that is hit, so a lower canvas gets the
    // pointer only where those above let it through.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Canvas* canvas = *it;
        RayWalk walk{screen, nullptr};
        RaycastNode(walk, *canvas->gameObject(), canvas->rect(), canvas->CanvasToScreen(), true);
        if (walk.hit) return walk.hit;
    }
    return nullptr;
}

namespace EventSystemHooks {

void ProcessFrame(bool pointerTaken) {
    if (!EventSystem::inputEnabled() || pointerTaken) {
        // Switched off: a press in progress is dropped without sending anything.
        g_press = PressState{};
        return;
    }
    // Replayed one by one, so a tap whose down and up fall in the same frame still clicks.
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.kind) {
            case PointerEvent::Kind::Down: PointerPressed(e.position); break;
            case PointerEvent::Kind::Move: PointerMoved(e.position); break;
            case PointerEvent::Kind::Up: PointerReleased(e.position); break;
        }
    }
    const Vector2 scroll = Input::mouseScrollDelta();
    if (scroll != Vector2{}) Scrolled(scroll);
}

}  // namespace EventSystemHooks
