/*
 * Spins the object with one endlessly looping tween, restarted from angle 0 on enable and killed
 * on disable.
 */
#include "shell/RotateObject.h"

#include "platform/core/Transform.h"
#include "platform/core/Tween.h"

void RotateObject::OnEnable() {
    KillTweens(transform());
    transform()->localAngle(0.0f);
    TweenRotate(transform(), isRight ? -360.0f : 360.0f, time).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

void RotateObject::OnDisable() { KillTweens(transform()); }
