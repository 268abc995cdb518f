#pragma once
// A colour ramp over 0..1 built from colour keys and alpha keys, blended linearly between keys.

#include <vector>

#include "platform/core/Math.h"

struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
public:
    // Replaces the keys; each list is sorted by time. Empty lists mean white / opaque.
    void SetKeys(const std::vector<GradientColorKey>& colorKeys, const std::vector<GradientAlphaKey>& alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // Colour at t (clamped to 0..1); before the first key and after the last the end keys hold.
    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};
