/*
 * Keeps a circle's radius and gives it scaled, touching the live shape only when the radius
 * changes.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

void CircleCollider2D::radius(float local) {
    if (local == radius_) return;
    radius_ = local;
    ShapeChanged();
}

Collider2D::Geometry CircleCollider2D::ShapeGeometry(Vector3 scale) const {
    Geometry g;
    g.circle = true;
    g.center = {offset().x * scale.x, offset().y * scale.y};
    // Scale (2, -3) turns radius 0.5 into 1.5.
    g.radius = std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return g;
}
