#pragma once
// A polyline drawn as a ribbon: widths from start to end, colour from a gradient along the
// length, optional round caps, points in world space or in the object's local space.

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

class Texture;

class LineRenderer : public Renderer {
public:
    // Starts with no points and a white line.
    LineRenderer();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Resizes the point list; new points are at the origin.
    void positionCount(int count);
    // Sets point i (ignored with a logged warning when out of range).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Replaces every point.
    void SetPositions(const Vector3* points, int count);

    // Widths in world units at the first and last point, times widthMultiplier.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    // Colour and alpha along the line, t = distance travelled / total length.
    const Gradient& colorGradient() const { return gradient_; }
    void colorGradient(const Gradient& gradient) { gradient_ = gradient; }
    // Shortcuts that set a two-key gradient.
    void startColor(Color c);
    void endColor(Color c);
    // Points are world positions when true, else local to the object's transform.
    bool useWorldSpace = true;
    // Segments of each round cap; 0 draws flat ends.
    int numCapVertices = 0;
    // Texture stretched along the line; null draws "white".
    Texture* texture = nullptr;
    // Loads the texture by sprite name.
    void SetTexture(std::string_view spriteName);

    void Draw(DrawList& list, const CameraView& view) override;

private:
    std::vector<Vector3> positions_;
    std::vector<Vector2> pixels_;  // scratch, reused
    std::vector<float> lengths_;   // scratch, reused
    Gradient gradient_;
};
