#include "platform/ui/Button.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/system/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {
// Fraction of the remaining press animation covered per second (about 80 ms to settle).
constexpr float kFeedbackRate = 30.0f;
}  // namespace

bool Button::IsInteractable() const {
    return interactable && (!gameObject() || CanvasGroup::GroupsAllowInteraction(*gameObject()));
}

Graphic* Button::Target() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

void Button::Start() { ApplyVisual(true); }

void Button::Update() {
    // A press dropped by the event system (switched off mid-press) must not stay down.
    if (pressed_ && !Input::GetMouseButton(0)) pressed_ = false;
    ApplyVisual(false);
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyVisual(true);
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyVisual(false);
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyVisual(false);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::ApplyVisual(bool instant) {
    const bool usable = IsInteractable();
    const bool scale = transition == Transition::Scale || transition == Transition::ScaleAndTint;
    const bool tint = transition == Transition::ColorTint || transition == Transition::ScaleAndTint;
    if (RectTransform* rt = GetComponent<RectTransform>()) {
        const float target = scale && pressed_ && usable ? pressedScale : 1.0f;
        if (instant) {
            rt->feedbackScale = target;
        } else {
            // Real time: buttons of a pause popup still respond while the game is frozen.
            const float k = std::min(1.0f, Time::unscaledDeltaTime() * kFeedbackRate);
            rt->feedbackScale += (target - rt->feedbackScale) * k;
            if (std::fabs(rt->feedbackScale - target) < 0.001f) rt->feedbackScale = target;
        }
    }
    if (tint) {
        if (Graphic* g = Target())
            g->canvasRenderer.color = !usable ? disabledColor : pressed_ ? pressedColor : normalColor;
    }
}
