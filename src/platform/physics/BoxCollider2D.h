#pragma once
// An axis-aligned box in the object's frame (turns with the object).

#include "platform/physics/Collider2D.h"

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size) : size_(size) {}

    // Full width and height, local units.
    Vector2 size() const { return size_; }
    void size(Vector2 local);

    Geometry ShapeGeometry(Vector3 scale) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};
