#pragma once
// Routes the pointer to UI handlers. Each frame it replays the pointer changes of the frame:
// a raycast finds the topmost graphic under the pointer (higher canvas sortingOrder first,
// then later siblings, honouring canvas groups and clipping viewports), and the event goes to
// the handlers of the first object up from it that has any: pointer down, begin drag / drag
// / end drag once the pointer moved pixelDragThreshold, pointer up (to the pressed object) and
// click (released over the pressed object without a drag). Nothing is sent to the world.
//
// Input flows while an EventSystem component is active and enabled, or while none exists at
// all (so bare UI works in tools and tests); deactivating or disabling it stops all UI input.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    // The active EventSystem, or null when none is active and enabled.
    static EventSystem* current();
    // True when UI input is delivered this frame (see above).
    static bool inputEnabled();

    // Movement in pixels after which a press becomes a drag.
    static inline float pixelDragThreshold = 10.0f;

    // True when the pointer is over a UI element that takes the pointer.
    bool IsPointerOverGameObject() const;
    // The selected object (the focused input field), or null.
    static GameObject* currentSelectedGameObject();
    // Selects the first selectable object from object upward (null deselects).
    static void SetSelectedGameObject(GameObject* object);

    // Topmost UI object taking the pointer at a screen point (pixels, origin bottom-left), or null.
    static GameObject* RaycastAt(Vector2 screen);

    void OnEnable() override;
    void OnDisable() override;
};

namespace EventSystemHooks {

// Delivers this frame's pointer changes (engine, right after input). pointerTaken: something
// above the UI has the pointer (a full-screen service screen), so they and any press in
// progress are dropped.
void ProcessFrame(bool pointerTaken);

}  // namespace EventSystemHooks
