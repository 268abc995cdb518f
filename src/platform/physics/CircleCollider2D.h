#pragma once
// A circle; its radius scales with the larger of the object's x and y scales.

#include "platform/physics/Collider2D.h"

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}

    // Radius, local units.
    float radius() const { return radius_; }
    void radius(float local);

    Geometry ShapeGeometry(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};
