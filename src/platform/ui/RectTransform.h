#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (reference pixels,
// y up). The rectangle follows from the anchors (fractions of the parent rectangle), the pivot
// (fraction of the element's own size), the anchored position (pivot from the anchor point)
// and sizeDelta (size beyond the distance between the anchors). The object's Transform adds
// its localScale and localAngle around the pivot; its localPosition is not used by UI layout.
// The root rectangle is the canvas's.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix2D.h"

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    // Children are drawn and hit only inside this rectangle (scroll view viewports).
    bool clipChildren = false;
    // Extra scale on top of the Transform's, around the pivot; buttons use it for press feedback
    // so it never fights a scale tween.
    float feedbackScale = 1.0f;

    // The element's rectangle relative to its pivot, canvas units.
    Rect rect() const;
    // Size along an axis, canvas units.
    Vector2 size() const {
        const Rect r = rect();
        return {r.width, r.height};
    }
    // Sets sizeDelta so the size along the axis becomes size (canvas units) with the anchors kept.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Lower-left corner offset from the lower-left anchor, and upper-right from the upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void offsetMin(Vector2 value);
    void offsetMax(Vector2 value);
    // Anchors to the parent's corners with the given insets (canvas units): fills the parent at 0.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vector2 out[4]) const;
    // Bounds of the corners in screen pixels (x, y bottom-left).
    Rect ScreenRect() const;
    // Bounds in draw-list pixels (x, y top-left).
    Rect DrawRect() const;
    // Screen point (pixels, origin bottom-left) to element-local canvas units; false off-canvas.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    // The root canvas this element is laid out in, or null when it is not under one.
    Canvas* canvas() const;

    // Placement of a child inside a parent: the child's rectangle (relative to its pivot) and
    // its local-to-screen map, from the parent's rectangle and map. A child without a
    // RectTransform takes its parent's rectangle; its Transform's scale and angle still apply.
    static void Place(const GameObject& child, const Rect& parentRect, const Matrix2D& parentToScreen, Rect& childRect,
                      Matrix2D& childToScreen);
    // Rectangle and local-to-screen map of any object under a canvas; false when not under one.
    static bool Resolve(const GameObject& object, Rect& rect, Matrix2D& toScreen);
};

// The RectTransform of an object, added (stretched to the parent) when it has none.
RectTransform* EnsureRectTransform(GameObject* object);
