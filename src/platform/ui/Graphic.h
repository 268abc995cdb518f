#pragma once
// Base of the drawable UI elements (Image, Text): colour, whether the pointer can hit it, and
// the per-renderer tint and alpha that controls use without touching the colour.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix2D.h"
#include "platform/render/DrawList.h"

class Canvas;
class RectTransform;

// Per-element multipliers applied at draw time (press tints, cross fades).
struct CanvasRenderer {
    Color color = Color::white();
    float alpha = 1.0f;
    void SetColor(Color c) { color = c; }
    Color GetColor() const { return color; }
    void SetAlpha(float a) { alpha = a; }
    float GetAlpha() const { return alpha; }
};

// Triangles of one element in its local canvas units (y up), before mapping to pixels.
struct UiMesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Appends a quad; corners and uvs in the order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color);
    // Area covered by the triangles (canvas units squared); tests and fill checks.
    float Area() const;
};

// What a graphic needs to draw itself this frame.
struct UiDrawContext {
    DrawList* list = nullptr;
    Matrix2D toPixels;         // element-local canvas units to draw-list pixels
    Rect rect;                 // element rectangle relative to its pivot, canvas units
    float alpha = 1.0f;        // product of the groups above
    float pixelScale = 1.0f;   // pixels per canvas unit along the element's axes
    float canvasScale = 1.0f;  // pixels per canvas unit of the canvas itself
    UiMesh* scratch = nullptr;
};

class Graphic : public Component {
public:
    Color color = Color::white();
    // False: the pointer passes through this element.
    bool raycastTarget = true;
    CanvasRenderer canvasRenderer;

    // The element's layout (null when the object has none).
    RectTransform* rectTransform() const;
    // Nearest canvas above (or on) the object.
    Canvas* canvas() const;
    // Colour as drawn: colour times tint, alpha times renderer alpha and the given group alpha.
    Color DrawColor(float groupAlpha) const;
    // Alpha as drawn, groups included (0..1).
    float EffectiveAlpha() const;

    // Appends the element's triangles to the draw list.
    virtual void Draw(const UiDrawContext& context) = 0;
    // True when a local point (canvas units, relative to the pivot) hits the element.
    virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }

protected:
    // Maps a mesh built in local units to pixels and appends it.
    static void Submit(const UiDrawContext& context, const Texture* texture, UiMesh& mesh);

private:
    mutable RectTransform* rectTransform_ = nullptr;
};
