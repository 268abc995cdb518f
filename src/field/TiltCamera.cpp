#include "field/TiltCamera.h"

#include "platform/core/EffectRandom.h"
#include "platform/core/Transform.h"
#include "profile/Comfort.h"

void TiltCamera::Start() {
    initialPosition = transform()->localPosition();
    hasRest_ = true;
}

void TiltCamera::Update() {
    if (!hasRest_) return;
    if (isShaking) {
        Vector3 offset = EffectRandom::insideUnitSphere() * shakePower;
        offset.z = 0.0f;
        transform()->localPosition(initialPosition + offset);
    } else {
        transform()->localPosition(initialPosition);
    }
}

void TiltCamera::Shaking(float power) {
    // A player who asked for less motion keeps a still camera; nothing else depends on a shake.
    if (!Comfort::MotionAllowed()) return;
    shakePower = power;
    StartCoroutine(ShakingCo());
}

Routine TiltCamera::ShakingCo() {
    isShaking = true;
    co_await WaitForSeconds(time);
    isShaking = false;
}
