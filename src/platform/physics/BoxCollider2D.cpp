/*
 * Keeps a box's size and gives its scaled half extents, touching the live shape only when the size
 * changes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

void BoxCollider2D::size(Vector2 local) {
    if (local == size_) return;
    size_ = local;
    ShapeChanged();
}

Collider2D::Geometry BoxCollider2D::ShapeGeometry(Vector3 scale) const {
    Geometry g;
    g.center = {offset().x * scale.x, offset().y * scale.y};
    // A mirrored object has a negative scale, but extents must stay positive.
    g.halfSize = {std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f};
    return g;
}
