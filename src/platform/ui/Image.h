#pragma once
// A sprite (or a plain colour) drawn in the element's rectangle: stretched, 9-sliced by the
// sprite's border, or partly filled (a progress bar or a radial timer).

#include "platform/ui/Graphic.h"

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    Sprite* sprite = nullptr;  // null: a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;  // 0..1
    bool fillCenter = true;   // Sliced: draw the middle
    bool preserveAspect = false;
    // Border scale for Sliced: canvas units per sprite pixel.
    float pixelsPerUnitMultiplier = 1.0f;

    // Sets sizeDelta to the sprite's size in pixels (one canvas unit per sprite pixel).
    void SetNativeSize();
    // Builds the triangles for a rectangle (canvas units, relative to the pivot) into mesh.
    void BuildMesh(const Rect& rect, Color vertexColor, UiMesh& mesh) const;

    void Draw(const UiDrawContext& context) override;
};
