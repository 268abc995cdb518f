#pragma once
// A stand-in for a skeletal animation display on the UI: each skin is one picture shown by
// the Image on the same object, and every animation is a procedural pop (scale overshoot and
// fade in), looping ones then breathing gently. Scenes register the skins' pictures.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Image;
class Sprite;
class SkeletonGraphic;

// Plays animations on tracks; only the last animation set is shown.
class SkeletonAnimationState {
public:
    explicit SkeletonAnimationState(SkeletonGraphic* owner) : owner_(owner) {}

    // Starts the named animation from its first frame.
    void SetAnimation(int trackIndex, std::string animationName, bool loop);
    // Stops every track and leaves the display where it is.
    void ClearTracks();
    // Called once when a non-looping animation reaches its end.
    std::function<void()> onComplete;

private:
    SkeletonGraphic* owner_;
};

// The pose side: skins and the setup pose.
class SkeletonPose {
public:
    explicit SkeletonPose(SkeletonGraphic* owner) : owner_(owner) {}

    // Shows the picture registered for the skin; an unknown skin is logged and ignored.
    void SetSkin(std::string skinName);
    // Puts scale and alpha back to how the object was set up.
    void SetToSetupPose();
    void SetSlotsToSetupPose();

private:
    SkeletonGraphic* owner_;
};

class SkeletonGraphic : public Component {
public:
    // Length of the pop in seconds.
    static constexpr float kPopSeconds = 0.6f;

    SkeletonGraphic();

    // Registers the picture shown for a skin (scene data); the first one becomes current.
    void AddSkin(std::string skinName, Sprite* sprite);
    // Same as Skeleton().SetSkin.
    void SetSkin(std::string skinName);
    // Same as Skeleton().SetToSetupPose.
    void SetToSetupPose();
    // Applies the current frame to the Image at once (without advancing time).
    void Refresh();

    SkeletonAnimationState& AnimationState() { return state_; }
    SkeletonPose& Skeleton() { return pose_; }

    // Runs on real time instead of game time when true.
    bool unscaledTime = false;
    // Animation started when the object wakes, if not empty.
    std::string startingAnimation;
    bool startingLoop = false;

    const std::string& currentAnimation() const { return animation_; }
    const std::string& currentSkin() const { return skin_; }
    // True once a non-looping animation has played to its end.
    bool isComplete() const { return complete_; }
    // Seconds into the current animation.
    float animationTime() const { return time_; }

    void Awake() override;
    void Update() override;

private:
    friend class SkeletonAnimationState;
    friend class SkeletonPose;
    void StartAnimation(std::string animationName, bool loop);
    void StopAnimation();
    void ApplySkin(std::string skinName);
    void ApplySetupPose();
    void ApplyFrame();
    void CaptureSetup();

    SkeletonAnimationState state_;
    SkeletonPose pose_;
    std::vector<std::pair<std::string, Sprite*>> skins_;
    std::string animation_;
    std::string skin_;
    float time_ = 0.0f;
    bool loop_ = false;
    bool playing_ = false;
    bool complete_ = false;
    bool setupCaptured_ = false;
    Vector3 setupScale_{1.0f, 1.0f, 1.0f};
    float setupAlpha_ = 1.0f;
};
