/*
 * Builds tweens that move, scale or turn a Transform, plus one that counts whole numbers. Each
 * transform shortcut pairs a getter with a setter and sets the transform as target, so
 * KillTweens(t) finds them. The start value is read when the tween begins, after its delay, not at
 * the call. The raw pointer is held, so the tweens have to be killed before the transform is
 * destroyed. A null transform gives an empty Tween.
 */
#include <cmath>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/core/Tween.h"

// Each shortcut captures only the transform pointer, which fits std::function's own buffer.

namespace {

// One axis of the world (Local false) or local position, as a float tween on the transform.
template <float Vector3::*Axis, bool Local>
Tween TweenAxis(Transform* t, float to, float seconds) {
    if (!t) return {};
    return Tween::Float([t] { return (Local ? t->localPosition() : t->position()).*Axis; },
                        [t](float value) {
                            // The position is read again on each step and only one axis replaced,
                            // so an X and a Y tween can run on the same transform together.
                            Vector3 p = Local ? t->localPosition() : t->position();
                            p.*Axis = value;
                            if constexpr (Local)
                                t->localPosition(p);
                            else
                                t->position(p);
                        },
                        to, seconds)
        .SetTarget(t);
}

}  // namespace

Tween TweenMove(Transform* t, const Vector3& to, float seconds) {
    if (!t) return {};
    return Tween::Vector([t] { return t->position(); }, [t](const Vector3& v) { t->position(v); }, to, seconds)
        .SetTarget(t);
}

Tween TweenMoveX(Transform* t, float to, float seconds) { return TweenAxis<&Vector3::x, false>(t, to, seconds); }
Tween TweenMoveY(Transform* t, float to, float seconds) { return TweenAxis<&Vector3::y, false>(t, to, seconds); }

// Stays relative to the parent, so the path follows a moving parent, while TweenMove aims at a
// fixed world point.
Tween TweenLocalMove(Transform* t, const Vector3& to, float seconds) {
    if (!t) return {};
    return Tween::Vector([t] { return t->localPosition(); }, [t](const Vector3& v) { t->localPosition(v); }, to,
                         seconds)
        .SetTarget(t);
}

Tween TweenLocalMoveX(Transform* t, float to, float seconds) { return TweenAxis<&Vector3::x, true>(t, to, seconds); }
Tween TweenLocalMoveY(Transform* t, float to, float seconds) { return TweenAxis<&Vector3::y, true>(t, to, seconds); }

Tween TweenScale(Transform* t, float to, float seconds) { return TweenScale(t, Vector3{to, to, to}, seconds); }

Tween TweenScale(Transform* t, const Vector3& to, float seconds) {
    if (!t) return {};
    return Tween::Vector([t] { return t->localScale(); }, [t](const Vector3& s) { t->localScale(s); }, to, seconds)
        .SetTarget(t);
}

// Degrees are taken as plain numbers: from 350 to 10 turns back through 340 degrees, not forward
// through 20.
Tween TweenRotate(Transform* t, float toDegrees, float seconds) {
    if (!t) return {};
    return Tween::Float([t] { return t->localAngle(); }, [t](float a) { t->localAngle(a); }, toDegrees, seconds)
        .SetTarget(t);
}

Tween TweenCounter(int from, int to, float seconds, std::function<void(int)> onValue, const void* target) {
    if (!onValue) return {};
    // Reports the first value, then only changes of the whole number; the last step is exactly `to`.
    struct Counter {
        std::function<void(int)> onValue;
        int last;
        // Starts false so that the first value is reported even though it equals last.
        bool reported;
        void operator()(float value) {
            const int shown = static_cast<int>(std::lround(value));
            // Going from 0 to 3, the values 0.2 and 0.4 both round to 0 and report once; 0.6 then
            // reports 1.
            if (reported && shown == last) return;
            reported = true;
            last = shown;
            onValue(shown);
        }
    };
    const float start = static_cast<float>(from);
    return Tween::Float([start] { return start; }, Counter{std::move(onValue), from, false}, static_cast<float>(to),
                        seconds)
        .SetTarget(target);
}
