/*
 * Shapes a tween's progress t into an eased value through one switch over small curve helpers.
 * EaseValue settles both ends first, so the helpers see only t strictly between 0 and 1. Amplitude
 * means overshoot to the Back curves and a stroke count to the Flash curves, period matters to
 * Flash alone, and the other curves ignore both. Back and Elastic results can leave the range
 * 0..1, so callers must not rely on it as a bound.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Tween.h"

namespace {

// With this value InBack dips to about -0.1, near t = 0.42.
constexpr float kDefaultOvershoot = 1.70158f;

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// Two half-size curves that meet at 0.5. For n = 2 and t = 0.75 the second half gives 1 - 0.5 *
// 0.5 * 0.5 = 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2.0f * t, n) * 0.5f : 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}

// Four arcs of one parabola. Since k is d squared, the first reaches 1 at t = 1/d; each later arc
// is centred on its own low point and lifted so that it meets its neighbours at 1. The second, for
// example, is 0.5/d from centre to edge, which adds 0.25 to its 0.75.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Negative while t < s / (s + 1); an s of 0 leaves a plain cubic.
float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }
float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return 1.0f + u * u * ((s + 1.0f) * u + s);
}
float InOutBack(float t, float s) {
    // Each half is drawn at half height, so the overshoot is enlarged to make up for it: the
    // default still dips by about 0.1.
    s *= 1.525f;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((s + 1.0f) * u - s);
    }
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

// Elastic shapes, for t strictly inside 0..1 (EaseValue answers the ends itself).
float InElastic(float t) {
    // The wave repeats every 0.3 of t, and its phase puts a peak of exactly 1 at t = 1. At t = 0
    // the envelope is 2^-10 rather than 0, which is why the ends are answered elsewhere.
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * Mathf::PI / 3.0f));
}
float OutElastic(float t) {
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * Mathf::PI / 3.0f)) + 1.0f;
}
float InOutElastic(float t) {
    // One wave serves both halves: at t = 0.5 it is -1, so both formulas give 0.5 and the curve
    // has no jump.
    const float wave = std::sin((20.0f * t - 11.125f) * (2.0f * Mathf::PI / 4.5f));
    if (t < 0.5f) return -0.5f * std::exp2(20.0f * t - 10.0f) * wave;
    return 0.5f * std::exp2(-20.0f * t + 10.0f) * wave + 1.0f;
}

// A flash ease is n strokes, alternately 0->1 and 1->0, so it ends at 1 for odd n and at 0
// for even n. period p > 0 shrinks the strokes about the final value as time runs (swing
// times 1 - p*t); p < 0 grows them from the start value (swing times 1 - |p|*(1 - t)).
int FlashStrokes(float amplitude) { return amplitude >= 1.0f ? static_cast<int>(std::lround(amplitude)) : 1; }

bool IsFlash(Ease ease) {
    return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
}

float FlashEase(Ease ease, float t, float amplitude, float period) {
    const int strokes = FlashStrokes(amplitude);
    const float scaled = t * static_cast<float>(strokes);
    // For t just below 1 the product can round up to strokes; without the cap that would start an
    // extra stroke running the wrong way.
    const int k = std::min(static_cast<int>(scaled), strokes - 1);
    const float s = scaled - static_cast<float>(k);
    float shaped = s;
    if (ease == Ease::InFlash)
        shaped = InPower(s, 2);
    else if (ease == Ease::OutFlash)
        shaped = OutPower(s, 2);
    else if (ease == Ease::InOutFlash)
        shaped = InOutPower(s, 2);
    // Odd strokes run backwards. With 3 strokes of InFlash at t = 0.4, scaled is 1.2, so k = 1, s
    // = 0.2, shaped = 0.04 and raw = 0.96.
    const float raw = k % 2 == 0 ? shaped : 1.0f - shaped;

    // Held to -1..1 so that the swing factors below stay within 0..1 and never flip a stroke.
    const float p = std::clamp(period, -1.0f, 1.0f);
    if (p > 0.0f) {
        const float last = strokes % 2 == 1 ? 1.0f : 0.0f;
        return last + (raw - last) * (1.0f - p * t);
    }
    if (p < 0.0f) return raw * (1.0f + p * (1.0f - t));
    return raw;
}

}  // namespace

// A NaN t fails the first test and gives 0.
float EaseValue(Ease ease, float t, float amplitude, float period) {
    // The ends are exact, so a finished tween lands on its end value to the last bit.
    if (!(t > 0.0f)) return 0.0f;
    // Must agree with where the last stroke in FlashEase finishes, or the value would jump on the
    // final frame.
    if (t >= 1.0f) return IsFlash(ease) && FlashStrokes(amplitude) % 2 == 0 ? 0.0f : 1.0f;
    // Only a negative amplitude asks for the default; 0 is a real setting, meaning no overshoot.
    // Flash takes the raw amplitude instead, where anything below 1 means one stroke.
    const float overshoot = amplitude < 0.0f ? kDefaultOvershoot : amplitude;
    switch (ease) {
        case Ease::Linear: return t;
        // The game's own cosine: rows of blocks move on this curve, and where they stand on
        // each physics step must not depend on the C library.
        case Ease::InSine: return 1.0f - Mathf::CosDeg(t * 90.0f);
        case Ease::OutSine: return Mathf::SinDeg(t * 90.0f);
        case Ease::InOutSine: return 0.5f * (1.0f - Mathf::CosDeg(t * 180.0f));
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            return 0.5f * (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBack: return InBack(t, overshoot);
        case Ease::OutBack: return OutBack(t, overshoot);
        case Ease::InOutBack: return InOutBack(t, overshoot);
        // The bounce is mirrored in both time and value, so the small arcs come first.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return FlashEase(ease, t, amplitude, period);
    }
    // Reached only by an ease the switch does not list, which then moves linearly.
    return t;
}
