#pragma once
// Surface properties of a collider.

struct PhysicsMaterial2D {
    float friction = 0.4f;    // Coulomb friction coefficient, mixed as the geometric mean
    float bounciness = 0.0f;  // restitution 0..1, the larger of two surfaces wins
};
