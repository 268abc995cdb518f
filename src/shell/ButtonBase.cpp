/*
 * Presses and releases each kill the target's running scale tween before starting their own, so
 * quick taps never leave two tweens fighting over one scale.
 */
#include "shell/ButtonBase.h"

#include "platform/core/Transform.h"
#include "platform/core/Tween.h"

void ButtonBase::Awake() {
    transition = Transition::None;
    PickTarget();
}

void ButtonBase::PickTarget() {
    if (target) return;
    target = isOtherTarget && transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
}

void ButtonBase::OnPointerDown(const PointerEventData& data) {
    Button::OnPointerDown(data);
    PickTarget();
    if (!target || !IsInteractable()) return;
    KillTweens(target);
    TweenScale(target, 0.95f, 0.1f).SetEase(Ease::OutCubic).SetUpdate(true);
}

void ButtonBase::OnPointerUp(const PointerEventData& data) {
    Button::OnPointerUp(data);
    PickTarget();
    // No IsInteractable check here: a button disabled mid-press still returns to full size.
    if (!target) return;
    KillTweens(target);
    TweenScale(target, 1.0f, 0.4f).SetEase(Ease::OutElastic).SetUpdate(true);
}
