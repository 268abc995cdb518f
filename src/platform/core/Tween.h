#pragma once
// Tweened animation: a value is driven from its current value to an end value over a
// duration, through a named ease. Tweens run in game time unless set to real time, start
// after an optional delay, may loop, and call back when complete. Killing a target's tweens
// stops them where they are without completing them.

#include <cstdint>
#include <functional>

#include "platform/core/Math.h"

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// The ease used when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1 (held at the ends outside it). For back eases amplitude is
// the overshoot (1.70158 by default); for flash eases it is the number of flashes (1 by
// default: odd counts end at 1, even ones at 0) and period the decay (-1..1, 0 none).
float EaseValue(Ease ease, float t, float amplitude = -1.0f, float period = 0.0f);

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Up to four floats carry every tweened value (float, vectors, colours).
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

// A handle to a running tween; chain the setters right after creating it.
class Tween {
public:
    using Getter = std::function<TweenValue()>;
    using Setter = std::function<void(const TweenValue&)>;

    Tween() = default;

    // Eases the progress; amplitude and period as in EaseValue.
    Tween& SetEase(Ease ease, float amplitude = -1.0f, float period = 0.0f);
    // Waits this many seconds before the tween starts (and captures its start value).
    Tween& SetDelay(float seconds);
    // Plays loops times in all (-1: without end).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Treats the end value as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Runs on real time when unscaled is true (ignores the time scale).
    Tween& SetUpdate(bool unscaled);
    // Runs on the physics clock: it advances by a whole fixed step in each one (the first
    // included), just before the physics step, so a collider it moves meets the physics world
    // in the same places at any frame rate.
    Tween& SetPhysics();
    // Object whose tweens KillTweens(target) stops.
    Tween& SetTarget(const void* target);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    // Stops this tween; applies the end value and calls back first when complete is true.
    void Kill(bool complete = false);
    // True until it completes or is killed.
    bool IsActive() const;

    // Builds a tween of n floats (1..4) through a getter and a setter.
    static Tween Values(int count, Getter get, Setter set, TweenValue end, float seconds);
    static Tween Float(std::function<float()> get, std::function<void(float)> set, float end, float seconds);
    static Tween Vector(std::function<Vector3()> get, std::function<void(const Vector3&)> set, Vector3 end,
                        float seconds);
    static Tween Colour(std::function<Color()> get, std::function<void(const Color&)> set, Color end, float seconds);
    // Calls back once after seconds (a tween with no value).
    static Tween DelayedCall(float seconds, std::function<void()> callback);

    // Advances every tween by the frame's seconds (engine, once per frame after routines).
    // A tween's first step is the first call after its creation and counts from 0 seconds;
    // tweens created by callbacks during a call take their first step in the next one.
    static void UpdateAll(float scaledSeconds, float unscaledSeconds);
    // Advances every tween on the physics clock by one fixed step (engine, in each fixed step
    // before the physics step); their first step counts from 0 seconds as in UpdateAll.
    static void UpdatePhysics(float stepSeconds);
    // Tweens still running (tests, leak checks).
    static int ActiveCount();
    // Stops every tween (scene teardown in tests).
    static void KillAll();
    // Makes room for count tweens at once, so a busy frame takes no new memory (engine start).
    static void Reserve(int count);

private:
    explicit Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

// Stops every tween of a target; returns how many. complete applies their end values first.
int KillTweens(const void* target, bool complete = false);
// True while a target has a running tween.
bool IsTweening(const void* target);

class Transform;
// Transform shortcuts (target: the transform). Positions in the transform's units, seconds.
Tween TweenMove(Transform* t, const Vector3& to, float seconds);
Tween TweenMoveX(Transform* t, float to, float seconds);
Tween TweenMoveY(Transform* t, float to, float seconds);
Tween TweenLocalMove(Transform* t, const Vector3& to, float seconds);
Tween TweenLocalMoveX(Transform* t, float to, float seconds);
Tween TweenLocalMoveY(Transform* t, float to, float seconds);
Tween TweenScale(Transform* t, float to, float seconds);
Tween TweenScale(Transform* t, const Vector3& to, float seconds);
// Rotation about z to an angle in degrees.
Tween TweenRotate(Transform* t, float toDegrees, float seconds);
// Counts a whole number from one value to another, calling back with each new value.
Tween TweenCounter(int from, int to, float seconds, std::function<void(int)> onValue, const void* target = nullptr);
