/*
 * Stores colour and alpha keys as two separate sorted lists and blends each on its own. SetKeys
 * does the sorting that Sample relies on, and Evaluate joins the two results into one colour.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after t. With keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 /
        // 0.4 = 0.25.
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        const float f = span > 1e-6f ? (t - a.time) / span : 1.0f;
        return get(a) + (get(b) - get(a)) * f;
    }
    return get(keys.back());
}

// Supplies the arithmetic Sample needs for colour without touching alpha.
struct Rgb {
    float r, g, b;
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

}  // namespace

void Gradient::SetKeys(const std::vector<GradientColorKey>& colorKeys, const std::vector<GradientAlphaKey>& alphaKeys) {
    colorKeys_ = colorKeys;
    alphaKeys_ = alphaKeys;
    // Stable, so keys with equal times keep the order given, and two at the same time make a hard
    // step from the first to the second.
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    const Rgb c = Sample(colorKeys_, t, Rgb{1.0f, 1.0f, 1.0f}, [](const GradientColorKey& k) {
        return Rgb{k.color.r, k.color.g, k.color.b};
    });
    const float a = Sample(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {c.r, c.g, c.b, a};
}
