#pragma once
// Spreads a layout over a canvas taller than its reference: the vertical offsets of the
// centre-anchored children are stretched by the canvas's extra height (at most maxSpread), so a
// menu laid out for the reference fills a tall phone instead of leaving bands above and below.
// Sizes stay as laid out; children anchored elsewhere are left alone.

#include <vector>

#include "platform/core/Component.h"

class RectTransform;

class HeightSpread : public Component {
public:
    // Largest stretch of the offsets (1: none).
    float maxSpread = 1.2f;

    // Takes the children's offsets as laid out, then spreads them.
    void Start() override;
    // Spreads again when the canvas's height changed (a resized window).
    void LateUpdate() override;

    // The stretch for a canvas of height canvasHeight laid out for referenceHeight.
    static float Spread(float canvasHeight, float referenceHeight, float maxSpread);

private:
    void Apply();

    struct Child {
        RectTransform* rect;
        float baseY;
    };
    std::vector<Child> children_;
    float appliedHeight_ = -1.0f;
};
