#pragma once
// The pressable button of the home screen: shrinks a little while pressed and springs back on
// release, on real time so it also works while the game is paused.

#include "platform/ui/Button.h"

class Transform;

class ButtonBase : public Button {
public:
    // Scale the first child instead of the button itself.
    bool isOtherTarget = false;
    // What is scaled on press.
    Transform* target = nullptr;

    // Picks the target; the plain button's own press scale is switched off.
    void Awake() override;
    // Scales the target to 0.95 over 0.1 s (out-cubic).
    void OnPointerDown(const PointerEventData& data) override;
    // Scales the target back to 1 over 0.4 s (out-elastic).
    void OnPointerUp(const PointerEventData& data) override;

private:
    // Layouts may set isOtherTarget after the button wakes: the target is picked on first need.
    void PickTarget();
};
