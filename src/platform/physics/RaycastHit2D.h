#pragma once
// Result of a ray or shape cast: the closest collider hit, or none.

#include "platform/core/Math.h"

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;    // null when nothing was hit
    Rigidbody2D* rigidbody = nullptr;  // body of the collider, or null when static
    Transform* transform = nullptr;    // transform of the collider's object
    Vector2 point{};                   // where the cast touched the surface, world units
    Vector2 normal{};                  // surface normal at point, unit length
    Vector2 centroid{};                // centre of the cast shape at the hit (the point itself for rays)
    float distance = 0.0f;             // from origin to the hit along the direction, world units
    float fraction = 0.0f;             // distance divided by the cast distance, 0..1

    explicit operator bool() const { return collider != nullptr; }
};
