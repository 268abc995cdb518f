/*
 * Turns animation requests into a scale and an alpha written to the object's Transform and Image.
 * The state and pose handles forward to their owner, so the playback data lives in
 * SkeletonGraphic. StartAnimation rewinds the clock, Update advances it, and ApplyFrame derives
 * the frame from that clock and the loop flag. Both values are relative to the setup scale and
 * alpha, so CaptureSetup has to run before the first frame is written.
 */
#include "platform/ui/SkeletonGraphic.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"

namespace {

// Share of the pop spent growing to the overshoot, and the overshoot itself.
constexpr float kGrowShare = 0.45f;
constexpr float kStartScale = 0.4f;
constexpr float kOvershoot = 1.12f;
// Share of the pop over which the picture fades in.
constexpr float kFadeShare = 0.3f;
// Breathing of looping animations after their pop.
constexpr float kBreathSeconds = 1.2f;
constexpr float kBreathDepth = 0.03f;

float PopScale(float t) {
    const float p = Mathf::Clamp01(t / SkeletonGraphic::kPopSeconds);
    if (p < kGrowShare) return Mathf::Lerp(kStartScale, kOvershoot, EaseValue(Ease::OutQuad, p / kGrowShare));
    return Mathf::Lerp(kOvershoot, 1.0f, EaseValue(Ease::InOutSine, (p - kGrowShare) / (1.0f - kGrowShare)));
}

float PopAlpha(float t) { return Mathf::Clamp01(t / (SkeletonGraphic::kPopSeconds * kFadeShare)); }

}  // namespace

void SkeletonAnimationState::SetAnimation(int /*trackIndex*/, std::string animationName, bool loop) {
    owner_->StartAnimation(std::move(animationName), loop);
}

void SkeletonAnimationState::ClearTracks() { owner_->StopAnimation(); }

void SkeletonPose::SetSkin(std::string skinName) { owner_->ApplySkin(std::move(skinName)); }

void SkeletonPose::SetToSetupPose() { owner_->ApplySetupPose(); }

void SkeletonPose::SetSlotsToSetupPose() { owner_->ApplySetupPose(); }

SkeletonGraphic::SkeletonGraphic() : state_(this), pose_(this) {}

void SkeletonGraphic::AddSkin(std::string skinName, Sprite* sprite) {
    for (auto& [name, picture] : skins_) {
        if (name != skinName) continue;
        // Registering a known name again swaps its picture, which shows at once if that skin is
        // current.
        picture = sprite;
        if (skin_ == skinName) ApplySkin(skinName);
        return;
    }
    skins_.emplace_back(skinName, sprite);
    if (skin_.empty()) ApplySkin(std::move(skinName));
}

void SkeletonGraphic::SetSkin(std::string skinName) { ApplySkin(std::move(skinName)); }

void SkeletonGraphic::SetToSetupPose() { ApplySetupPose(); }

void SkeletonGraphic::Refresh() {
    if (playing_ || complete_) ApplyFrame();
}

void SkeletonGraphic::Awake() {
    CaptureSetup();
    if (!startingAnimation.empty()) StartAnimation(startingAnimation, startingLoop);
}

void SkeletonGraphic::Update() {
    if (!playing_) return;
    time_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!loop_ && time_ >= kPopSeconds) {
        time_ = kPopSeconds;
        // The finished state is stored before the callback runs, and nothing is written after it,
        // so onComplete may start another animation without having it overwritten.
        playing_ = false;
        complete_ = true;
        ApplyFrame();
        if (state_.onComplete) state_.onComplete();
        return;
    }
    ApplyFrame();
}

void SkeletonGraphic::StartAnimation(std::string animationName, bool loop) {
    // Covers a start that comes before Awake: ApplyFrame below shrinks the object to 0.4 of its
    // scale, which must not be captured as the setup.
    CaptureSetup();
    animation_ = std::move(animationName);
    loop_ = loop;
    time_ = 0.0f;
    playing_ = true;
    complete_ = false;
    ApplyFrame();
}

void SkeletonGraphic::StopAnimation() {
    // complete_ is left alone, so after a stop in mid-play Refresh does nothing.
    playing_ = false;
    animation_.clear();
}

void SkeletonGraphic::ApplySkin(std::string skinName) {
    for (const auto& [name, picture] : skins_) {
        if (name != skinName) continue;
        skin_ = std::move(skinName);
        if (Image* image = GetComponent<Image>()) image->sprite = picture;
        return;
    }
    Debug::LogWarning("Skin not found: " + skinName);
}

void SkeletonGraphic::ApplySetupPose() {
    CaptureSetup();
    if (Transform* t = transform()) t->localScale(setupScale_);
    if (Image* image = GetComponent<Image>()) image->color.a = setupAlpha_;
}

void SkeletonGraphic::ApplyFrame() {
    float scale = PopScale(time_);
    const float alpha = PopAlpha(time_);
    // The sine is zero when the pop ends, so the scale carries on from 1 without a jump; at 0.9 s,
    // a quarter period later, it peaks at 1.03.
    if (loop_ && time_ > kPopSeconds)
        scale = 1.0f + kBreathDepth * std::sin(2.0f * Mathf::PI * (time_ - kPopSeconds) / kBreathSeconds);
    if (Transform* t = transform()) t->localScale(setupScale_ * scale);
    if (Image* image = GetComponent<Image>()) image->color.a = setupAlpha_ * alpha;
}

void SkeletonGraphic::CaptureSetup() {
    // Without a game object the flag stays clear, so a later call can still capture.
    if (setupCaptured_ || !gameObject()) return;
    setupCaptured_ = true;
    setupScale_ = transform()->localScale();
    if (const Image* image = GetComponent<Image>()) setupAlpha_ = image->color.a;
}
