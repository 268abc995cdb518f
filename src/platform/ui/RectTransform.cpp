/*
 * Works out where UI elements lie by climbing from an object to its root canvas and placing each
 * child on the way back down. Resolve does the climbing and Place the layout of one level; screen
 * corners, pointer conversion and the parent size needed by rect all rest on them. Nothing is
 * cached, so a changed anchor or scale counts from the next call, and each such call walks the
 * ancestors again. The offset functions are plain arithmetic on the element's own fields.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"

namespace {

// Parent rectangle size along the anchors, canvas units.
Vector2 AnchorSpan(const RectTransform& rt, const Rect& parent) {
    // Zero when the anchors coincide. Anchors at 0.25 and 0.75 in a parent 400 wide span 200.
    return {parent.width * (rt.anchorMax.x - rt.anchorMin.x), parent.height * (rt.anchorMax.y - rt.anchorMin.y)};
}

Rect ParentRect(const RectTransform& rt) {
    const Transform* parent = rt.transform() ? rt.transform()->parent() : nullptr;
    Rect r;
    Matrix2D m;
    if (parent && RectTransform::Resolve(*parent->gameObject(), r, m)) return r;
    // Not under a canvas: a default rectangle stands in for the parent.
    return {};
}

}  // namespace

Rect RectTransform::rect() const {
    const Vector2 span = AnchorSpan(*this, ParentRect(*this));
    const Vector2 size = span + sizeDelta;
    // The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Reverses the sum in rect(): with a span of 200, a wanted size of 150 is stored as -50.
    const Vector2 span = AnchorSpan(*this, ParentRect(*this));
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - span.x;
    else
        sizeDelta.y = size - span.y;
}

Vector2 RectTransform::offsetMin() const {
    // The anchor span cancels out of the corner's distance to its anchor, so the parent's size is
    // not needed.
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x), anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
}

void RectTransform::offsetMin(Vector2 value) {
    // Moves the lower-left corner and leaves the upper-right one in place. Moving it in by 10 with
    // pivot 0.5 takes 10 off sizeDelta and shifts the position by 5.
    const Vector2 change = value - offsetMin();
    sizeDelta -= change;
    anchoredPosition += Vector2{change.x * (1.0f - pivot.x), change.y * (1.0f - pivot.y)};
}

void RectTransform::offsetMax(Vector2 value) {
    // The mirror case: the size grows by the change, and the pivot's share of it moves the
    // position so that the lower-left corner stays.
    const Vector2 change = value - offsetMax();
    sizeDelta += change;
    anchoredPosition += Vector2{change.x * pivot.x, change.y * pivot.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // Each setter leaves the other corner alone, so the two calls do not disturb each other. Right
    // and top are negated because insets point inward while offsets point right and up.
    offsetMin({left, bottom});
    offsetMax({-right, -top});
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    Rect r;
    Matrix2D m;
    if (!gameObject() || !Resolve(*gameObject(), r, m)) {
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.height});
    out[2] = m.Apply({r.x + r.width, r.y + r.height});
    out[3] = m.Apply({r.x + r.width, r.y});
}

Rect RectTransform::ScreenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    return Rect::Around(c);
}

Rect RectTransform::DrawRect() const { return Input::ScreenToDrawRect(ScreenRect()); }

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Rect r;
    Matrix2D m;
    // A map flattened by a zero scale has no inverse; local is left untouched on failure.
    if (!gameObject() || !Resolve(*gameObject(), r, m) || m.Degenerate()) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Keeps climbing after a match, so the outermost canvas wins over nested ones.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::Place(const GameObject& child, const Rect& parentRect, const Matrix2D& parentToScreen,
                          Rect& childRect, Matrix2D& childToScreen) {
    const Transform* t = child.transform();
    const Vector3 s = t->localScale();
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) {
        // No translation is added here, so the child also shares its parent's origin.
        childRect = parentRect;
        childToScreen = parentToScreen * Matrix2D::Rotate(t->localAngle()) * Matrix2D::Scale({s.x, s.y});
        return;
    }
    const Vector2 minPoint{parentRect.x + parentRect.width * rt->anchorMin.x,
                           parentRect.y + parentRect.height * rt->anchorMin.y};
    const Vector2 span = AnchorSpan(*rt, parentRect);
    const Vector2 size = span + rt->sizeDelta;
    // The pivot rests at its own fraction between the anchors, plus anchoredPosition. With a
    // parent from 0 to 400, anchors 0 and 1, pivot 0.5 and position 10 it lands at 210; a
    // sizeDelta of -40 then makes the element run from 30 to 390.
    const Vector2 pivotPoint{minPoint.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                             minPoint.y + span.y * rt->pivot.y + rt->anchoredPosition.y};
    childRect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    const float k = rt->feedbackScale;
    // Applied from right to left: scaling and rotation happen around the pivot at the origin, and
    // only then does the element move to its place.
    childToScreen = parentToScreen * Matrix2D::Translate(pivotPoint) * Matrix2D::Rotate(t->localAngle()) *
                    Matrix2D::Scale({s.x * k, s.y * k});
}

bool RectTransform::Resolve(const GameObject& object, Rect& rect, Matrix2D& toScreen) {
    // The recursion ends at a root canvas. A nested canvas is laid out like any other child.
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->isRootCanvas()) {
        rect = c->rect();
        toScreen = c->CanvasToScreen();
        return true;
    }
    const Transform* parent = object.transform()->parent();
    // The top of the hierarchy was reached without a root canvas; the outputs stay unwritten, so
    // callers must check the result.
    if (!parent) return false;
    Rect parentRect;
    Matrix2D parentToScreen;
    if (!Resolve(*parent->gameObject(), parentRect, parentToScreen)) return false;
    Place(object, parentRect, parentToScreen, rect, toScreen);
    return true;
}

RectTransform* EnsureRectTransform(GameObject* object) {
    if (!object) return nullptr;
    if (RectTransform* rt = object->GetComponent<RectTransform>()) return rt;
    RectTransform* rt = object->AddComponent<RectTransform>();
    // Done just for a newly added component; an existing layout is returned as it is.
    rt->Stretch();
    return rt;
}
