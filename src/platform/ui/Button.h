#pragma once
// A pressable control: invokes onClick when released over itself. Pressing shrinks it a
// little (Scale) and/or tints its target graphic (ColorTint); drags pass to a scroll view above.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class Graphic;

class Button : public Component, public PointerHandler {
public:
    enum class Transition { None, Scale, ColorTint, ScaleAndTint };

    UiEvent<> onClick;
    bool interactable = true;
    Transition transition = Transition::Scale;
    // Tinted by ColorTint; the image on the same object when left null.
    Graphic* targetGraphic = nullptr;
    float pressedScale = 0.95f;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Own flag and every canvas group above allow input.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    bool AcceptsDrag() const override { return false; }

private:
    Graphic* Target() const;
    void ApplyVisual(bool instant);

    bool pressed_ = false;
};
