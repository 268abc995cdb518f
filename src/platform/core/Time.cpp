/*
 * Keeps a scaled and an unscaled clock, both advanced by BeginFrame.
 */
#include "platform/core/Time.h"

void Time::BeginFrame(float realSeconds) {
    // A negative or NaN step counts as 0, so neither clock runs backwards.
    const float real = realSeconds > 0.0f ? realSeconds : 0.0f;
    unscaledDeltaTime_ = real;
    deltaTime_ = real * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += real;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = 0.0f;
    unscaledDeltaTime_ = 0.0f;
    time_ = 0.0;
    unscaledTime_ = 0.0;
    timeScale_ = 1.0f;
    fixedDeltaTime_ = 1.0f / 120.0f;
    frameCount_ = 0;
}
