#pragma once
// A scroll view: the content rectangle moves inside the viewport when dragged, keeps
// gliding after release (inertia) and springs back past the ends (elastic). The viewport
// clips what is drawn and hit.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this object's own rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 60.0f;  // canvas units per wheel notch
    Vector2 velocity;                 // canvas units per second
    UiEvent<Vector2> onValueChanged;  // normalized position

    // 0 shows the bottom end of the content, 1 the top.
    float verticalNormalizedPosition() const;
    void verticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void horizontalNormalizedPosition(float value);
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    // Stops the glide.
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

private:
    RectTransform* View() const;
    // Content bounds and view bounds in the view's local units.
    bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
    // How far the content must move to be back in bounds.
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    bool PointerToView(Vector2 screen, Vector2& local) const;

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    Vector2 lastNormalized_{-1.0f, -1.0f};
};
