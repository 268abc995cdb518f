/*
 * Stores each button's right-handed placement once, then writes either that or its mirror image
 * back. Init fills right_ index for index with buttons_ and listens for setting changes; Apply
 * starts from right_ each time, so repeated switching never drifts. OnDestroy ends the listening,
 * since the callback holds this.
 */
#include "field/HandedButtons.h"

#include <utility>

#include "platform/ui/RectTransform.h"
#include "profile/Comfort.h"

void HandedButtons::Init(std::vector<RectTransform*> buttons) {
    buttons_ = std::move(buttons);
    right_.clear();
    for (const RectTransform* b : buttons_)
        right_.push_back({b->anchorMin, b->anchorMax, b->pivot, b->anchoredPosition});
    Apply(Comfort::On(ComfortSetting::LeftHanded));
    Comfort::Listen(this, [this] { Apply(Comfort::On(ComfortSetting::LeftHanded)); });
}

void HandedButtons::OnDestroy() { Comfort::StopListening(this); }

HandedButtons::Placement HandedButtons::Mirrored(const Placement& p) {
    // Min and max trade places to keep min the smaller: anchors 0.7 to 0.9 become 0.1 to 0.3.
    return {{1.0f - p.anchorMax.x, p.anchorMin.y},
            {1.0f - p.anchorMin.x, p.anchorMax.y},
            {1.0f - p.pivot.x, p.pivot.y},
            {-p.anchoredPosition.x, p.anchoredPosition.y}};
}

void HandedButtons::Apply(bool leftHanded) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Placement p = leftHanded ? Mirrored(right_[i]) : right_[i];
        RectTransform* b = buttons_[i];
        b->anchorMin = p.anchorMin;
        b->anchorMax = p.anchorMax;
        b->pivot = p.pivot;
        b->anchoredPosition = p.anchoredPosition;
    }
}
