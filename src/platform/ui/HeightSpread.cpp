/*
 * Records the vertical offsets of the centre-anchored children once, in Start, and rewrites them
 * from that record when the canvas height changes.
 */
#include "platform/ui/HeightSpread.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

float HeightSpread::Spread(float canvasHeight, float referenceHeight, float maxSpread) {
    if (referenceHeight <= 0.0f) return 1.0f;
    // A height of 2400 for a reference of 1920 gives 1.25, held to 1.2 by the default limit. The
    // inner max keeps the bounds in order when maxSpread is below 1.
    return std::clamp(canvasHeight / referenceHeight, 1.0f, std::max(1.0f, maxSpread));
}

void HeightSpread::Start() {
    children_.clear();
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* rect = t->GetChild(i)->gameObject()->GetComponent<RectTransform>();
        if (rect && rect->anchorMin.y == 0.5f && rect->anchorMax.y == 0.5f)
            children_.push_back({rect, rect->anchoredPosition.y});
    }
    Apply();
}

void HeightSpread::LateUpdate() { Apply(); }

void HeightSpread::Apply() {
    const auto* rect = gameObject()->GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const float height = canvas->rect().height;
    // The initial -1 matches no real height, so the first call with a canvas applies.
    if (height == appliedHeight_) return;
    appliedHeight_ = height;
    const float k = Spread(height, canvas->referenceResolution.y, maxSpread);
    // Scaled from the recorded offset, so repeated resizes do not add up: 300 at 1.2 becomes 360.
    for (const Child& c : children_) c.rect->anchoredPosition.y = c.baseY * k;
}
