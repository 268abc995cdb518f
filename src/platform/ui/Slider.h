#pragma once
// A value between minValue and maxValue shown by a fill and a handle; pressing or dragging
// on it sets the value from the pointer.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

class Slider : public Component, public PointerHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Direction direction = Direction::LeftToRight;
    // Its anchors are moved to show the value (stretched from the start to the value).
    RectTransform* fillRect = nullptr;
    // Its anchors are moved to sit at the value.
    RectTransform* handleRect = nullptr;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Sets the value (clamped, rounded for wholeNumbers) and notifies when it changed.
    void value(float v);
    void SetValueWithoutNotify(float v);
    // Value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void normalizedValue(float t);
    bool IsInteractable() const;

    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();

    float value_ = 0.0f;
};
