#include "field/TiltCamera.h"

#include "platform/core/EffectRandom.h"
#include "platform/core/Transform.h"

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
    shakePower = power;
    StartCoroutine(ShakingCo());
}

Routine TiltCamera::ShakingCo() {
    isShaking = true;
    co_await WaitForSeconds(time);
    isShaking = false;
}
