#pragma once
// Turns pointer events on the play field into the aim: the pivot points from the launcher to
// the finger within 83 degrees of straight up, and the volley leaves when the finger lifts.
// Only the screen above the launcher's height aims: a press below it (the bottom buttons'
// strip) is not an aim, and lifting the finger below it calls the shot off.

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

    // A press above the launcher while input is open (and no rocket column is being picked)
    // starts aiming.
    void OnPointerDown(const PointerEventData& eventData) override;
    // Follows the finger while a press that began unlocked lasts; below the launcher the aim
    // holds and the guide line hides.
    void OnDrag(const PointerEventData& eventData) override;
    // Fires the volley along the last aim, or, with the finger below the launcher, fires nothing
    // and leaves the guide line hidden.
    void OnPointerUp(const PointerEventData& eventData) override;

    // Turns the pivot towards a screen point (pixels, origin bottom-left).
    void Aim(Vector2 screenPosition);
    // True when a screen point (pixels, origin bottom-left) is level with the launcher or above.
    bool AboveLauncher(Vector2 screenPosition) const;
    // Aim angle in degrees (0 up, positive left) from the pivot towards a world point, clamped.
    static float AimAngle(Vector2 pivot, Vector2 target);

private:
    // Shows (true) or hides the guide line for a finger above or below the launcher; shows only
    // a line this component hid, so the turn's own hiding and showing stay in charge.
    void ShowLine(bool shown);
    bool lineHidden_ = false;
};
