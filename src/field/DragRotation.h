#pragma once
// Turns pointer events on the play field into the aim: the pivot points from the launcher to
// the finger within 83 degrees of straight up, and the volley leaves when the finger lifts.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

class Transform;

class DragRotation : public Component, public PointerHandler {
public:
    // A press that began while input was open is in progress.
    bool isInteractable = false;
    // The aim pivot: the guide line's object.
    Transform* playerCenter = nullptr;

    // Largest aim either side of straight up, degrees.
    static constexpr float kMaxAngle = 83.0f;

    // A press while input is open (and no rocket column is being picked) starts aiming.
    void OnPointerDown(const PointerEventData& eventData) override;
    // Follows the finger while a press that began unlocked lasts.
    void OnDrag(const PointerEventData& eventData) override;
    // Fires the volley along the last aim.
    void OnPointerUp(const PointerEventData& eventData) override;

    // Turns the pivot towards a screen point (pixels, origin bottom-left).
    void Aim(Vector2 screenPosition);
    // Aim angle in degrees (0 up, positive left) from the pivot towards a world point, clamped.
    static float AimAngle(Vector2 pivot, Vector2 target);
};
