/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and the handle. Code and
 * pointer input both end in Set, which limits and stores the value, moves the anchors and then
 * notifies. Pointer input is first converted to a 0..1 fraction of the track. LateUpdate places
 * the anchors again, so direct changes to the public range or direction fields show without a
 * setter call.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
bool Vertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
// Returns a reference so an assignment writes the slider's own axis and leaves the other anchor
// axis alone.
float& Along(Vector2& v, bool vertical) { return vertical ? v.y : v.x; }
}  // namespace

void Slider::value(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as the start.
    if (maxValue - minValue == 0.0f) return 0.0f;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::normalizedValue(float t) { value(Mathf::Lerp(minValue, maxValue, Mathf::Clamp01(t))); }

bool Slider::IsInteractable() const {
    return interactable && (!gameObject() || CanvasGroup::GroupsAllowInteraction(*gameObject()));
}

void Slider::Set(float v, bool notify) {
    // Ordering the limits lets a backwards range work: minValue 10 and maxValue 0 clamp to 0..10,
    // while normalizedValue still counts 10 as the start.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::Start() { Set(value_, false); }

void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::OnPointerDown(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::SetFromPointer(Vector2 screen) {
    // The track is the parent of the handle (or of the fill); the slider itself without them.
    const RectTransform* track = GetComponent<RectTransform>();
    // The part itself cannot serve as the measure, because its anchors move with the value.
    const RectTransform* part = handleRect ? handleRect : fillRect;
    if (part && part->transform()->parent())
        if (auto* parentRt = part->transform()->parent()->gameObject()->GetComponent<RectTransform>()) track = parentRt;
    Vector2 local;
    if (!track || !track->ScreenPointToLocal(screen, local)) return;
    const Rect r = track->rect();
    const bool vertical = Vertical(direction);
    const float length = vertical ? r.height : r.width;
    if (length <= 0.0f) return;
    // With r.x at -100 and a width of 200, a local x of 50 gives 0.75, or 0.25 when reversed.
    // Positions beyond the ends are clamped by normalizedValue.
    float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    if (Reversed(direction)) t = 1.0f - t;
    normalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = Vertical(direction);
    const bool reversed = Reversed(direction);
    if (fillRect) {
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        Along(fillRect->anchorMin, vertical) = reversed ? 1.0f - t : 0.0f;
        Along(fillRect->anchorMax, vertical) = reversed ? 1.0f : t;
    }
    if (handleRect) {
        const float at = reversed ? 1.0f - t : t;
        Along(handleRect->anchorMin, vertical) = at;
        Along(handleRect->anchorMax, vertical) = at;
    }
}
