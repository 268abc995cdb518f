/*
 * Scrolls a content rectangle behind a view by changing its anchoredPosition. Offset is the core:
 * it tells how far content moved by a given delta must shift to cover the view again, and
 * dragging, the wheel and LateUpdate all correct their target with it. A drag records its starting
 * points first and positions the content relative to them. LateUpdate, once per frame, springs
 * back or glides while no drag is active, and during one measures the velocity to glide with
 * afterwards. It ends by reporting a changed normalized position.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace {

// How far a drag past the end actually moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Approaches viewSize without reaching it: 100 past the end of a view of 100 gives 1 - 1 /
    // 1.55, about 35 units.
    const float k = 1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// Critically damped approach of current toward target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when smoothTime is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step passed the target from either side: from 0 toward 10, reaching 11 snaps
    // to 10 and the velocity works out to zero.
    if ((target - current > 0.0f) == (out > target)) {  // never overshoot
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

}  // namespace

// With no viewport set, the object's own rectangle is the view.
RectTransform* ScrollRect::View() const { return viewport ? viewport : GetComponent<RectTransform>(); }

bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
    const RectTransform* view = View();
    if (!content || !view) return false;
    Rect viewRect, contentRect;
    Matrix2D viewToScreen, contentToScreen;
    if (!RectTransform::Resolve(*view->gameObject(), viewRect, viewToScreen)) return false;
    if (!RectTransform::Resolve(*content->gameObject(), contentRect, contentToScreen)) return false;
    if (viewToScreen.Degenerate()) return false;
    // Goes from content to screen and back into the view's own space, so both rectangles can be
    // compared directly even when the canvas is scaled or the view is rotated.
    const Matrix2D toView = viewToScreen.Inverse() * contentToScreen;
    contentBounds = toView.ApplyBounds(contentRect);
    viewBounds = viewRect;
    return true;
}

// The correction, per enabled axis, that the content would need after moving by delta. Nothing is
// moved here, so callers can test a position before setting it.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect cb, vb;
    if (!Bounds(cb, vb)) return offset;
    cb.x += delta.x;
    cb.y += delta.y;
    // Content smaller than the view counts as view-sized, growing around its pivot.
    const Vector2 pivot = content->pivot;
    if (cb.width < vb.width) {
        // A content 60 high in a view of 100 has an excess of 40. With pivot 1 it all goes below,
        // so the content rests against the top edge; pivot 0.5 centres it.
        const float excess = vb.width - cb.width;
        cb.x -= excess * pivot.x;
        cb.width = vb.width;
    }
    if (cb.height < vb.height) {
        const float excess = vb.height - cb.height;
        cb.y -= excess * pivot.y;
        cb.height = vb.height;
    }
    auto axis = [](float viewMin, float viewMax, float contentMin, float contentMax) {
        // With a view from 0 to 100, content from 10 to 250 leaves a gap at the start and gets
        // -10, while content from -160 to 80 gets +20. The small tolerance ignores rounding noise.
        const float minOffset = viewMin - contentMin;
        const float maxOffset = viewMax - contentMax;
        if (minOffset < -0.001f) return minOffset;
        if (maxOffset > 0.001f) return maxOffset;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(vb.x, vb.x + vb.width, cb.x, cb.x + cb.width);
    if (vertical) offset.y = axis(vb.y, vb.y + vb.height, cb.y, cb.y + cb.height);
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    if (!content) return;
    // An axis that may not scroll keeps its present coordinate, whatever the caller computed.
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
}

bool ScrollRect::PointerToView(Vector2 screen, Vector2& local) const {
    const RectTransform* view = View();
    return view && view->ScreenPointToLocal(screen, local);
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return 0.0f;
    // Content that fits has no range to divide by, so the result is just one end or the other.
    // Otherwise 0 is the bottom and 1 the top: content 300 high starting 200 below the start of a
    // view of 100 gives 200 / 200 = 1.
    if (cb.height <= vb.height) return vb.y > cb.y ? 1.0f : 0.0f;
    return (vb.y - cb.y) / (cb.height - vb.height);
}

void ScrollRect::verticalNormalizedPosition(float value) {
    Rect cb, vb;
    if (!Bounds(cb, vb) || !content) return;
    // Reverses the getter: for that same content, 0.5 puts its lower edge 100 below the view's.
    // Values outside 0..1 are not clamped.
    const float wantedMin = vb.y - value * (cb.height - vb.height);
    content->anchoredPosition.y += wantedMin - cb.y;
    // Otherwise a glide in progress would carry the content away from the new position.
    velocity.y = 0.0f;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return 0.0f;
    if (cb.width <= vb.width) return vb.x > cb.x ? 1.0f : 0.0f;
    // 0 is the left end and 1 the right.
    return (vb.x - cb.x) / (cb.width - vb.width);
}

void ScrollRect::horizontalNormalizedPosition(float value) {
    Rect cb, vb;
    if (!Bounds(cb, vb) || !content) return;
    const float wantedMin = vb.x - value * (cb.width - vb.width);
    content->anchoredPosition.x += wantedMin - cb.x;
    velocity.x = 0.0f;
}

void ScrollRect::Start() {
    if (RectTransform* view = View()) view->clipChildren = true;
    if (content) previousPosition_ = content->anchoredPosition;
}

// Touching the view stops a glide even if no drag follows.
void ScrollRect::OnPointerDown(const PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!content || !PointerToView(data.position, pointerStart_)) return;
    dragging_ = true;
    // OnDrag measures from these two starting points instead of adding up steps, so resistance
    // past the end does not accumulate.
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    Vector2 local;
    if (!dragging_ || !content || !PointerToView(data.position, local)) return;
    Vector2 position = contentStart_ + (local - pointerStart_);
    const Vector2 offset = Offset(position - content->anchoredPosition);
    // Puts the target exactly at the edge when it lies past it. The elastic branch then gives back
    // a reduced part: a pull 100 too far in a view of 100 shows about 35.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect cb, vb;
        if (Bounds(cb, vb)) {
            if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, vb.width);
            if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, vb.height);
        }
    }
    SetContentPosition(position);
}

// The velocity is kept, so LateUpdate can continue the movement as a glide.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& data) {
    if (!content) return;
    Vector2 delta = data.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y = -delta.y;
    // In a view that scrolls just vertically, a mostly sideways wheel movement drives the vertical
    // axis.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // The wheel stops at the edge in Elastic mode too, with no rubber band.
    if (movementType != MovementType::Unrestricted) position += Offset(position - content->anchoredPosition);
    SetContentPosition(position);
    velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 current = content->anchoredPosition;
    if (!dragging_ && dt > 0.0f) {
        const Vector2 offset = Offset({});
        Vector2 position = current;
        // Pointers to both coordinates let one loop handle each axis on its own: one can spring
        // back while the other glides.
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&velocity.x, &velocity.y};
        const float off[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && off[axis] != 0.0f) {
                *pos[axis] = SmoothDamp(*pos[axis], *pos[axis] + off[axis], *vel[axis], elasticity, dt);
                if (std::fabs(*vel[axis]) < 1.0f) *vel[axis] = 0.0f;
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                // The power of dt makes the rate the fraction left after one second, at any frame
                // rate: 0.1 turns 500 into 50. Below 1 unit per second the glide ends, as the
                // decay alone would never reach zero.
                if (std::fabs(*vel[axis]) < 1.0f) *vel[axis] = 0.0f;
                *pos[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0.0f;
            }
        }
        // Checked after the glide has moved, so that the content does not appear past the edge for
        // a frame.
        if (movementType == MovementType::Clamped) position += Offset(position - current);
        if (position != current) SetContentPosition(position);
    } else if (dragging_ && inertia && dt > 0.0f) {
        const Vector2 measured = (current - previousPosition_) / dt;
        // Blending smooths uneven pointer movement: a step of 0.02 s gives the new sample a weight
        // of 0.2, and from 0.1 s on it replaces the old value. Holding still before release lets
        // the velocity fade.
        velocity = Vector2::Lerp(velocity, measured, std::min(1.0f, dt * 10.0f));
    }
    // Taken after all movement, so the next frame's difference covers just what happened since.
    previousPosition_ = content->anchoredPosition;
    const Vector2 normalized = normalizedPosition();
    if (normalized != lastNormalized_) {
        // A previous value negative on both axes is taken as the first pass, which records the
        // position without firing the event.
        const bool first = lastNormalized_.x < 0.0f && lastNormalized_.y < 0.0f;
        lastNormalized_ = normalized;
        if (!first) onValueChanged.Invoke(normalized);
    }
}
