#pragma once
// A 2D affine map (rotation, scale, translation), used to place UI elements: canvas units to
// screen pixels and back.

#include "platform/core/Math.h"

struct Matrix2D {
    // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    // Maps a point.
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Maps a direction (no translation).
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned bounds of a rectangle mapped through this matrix.
    constexpr Rect ApplyBounds(const Rect& r) const {
        const Vector2 corners[4] = {Apply({r.x, r.y}), Apply({r.x, r.y + r.height}),
                                    Apply({r.x + r.width, r.y + r.height}), Apply({r.x + r.width, r.y})};
        return Rect::Around(corners);
    }
    // This map after other: (this * other)(p) = this(other(p)).
    constexpr Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The reverse map; identity when this one collapses the plane (zero scale).
    Matrix2D Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {};
        const float inv = 1.0f / det;
        Matrix2D r{d * inv, -b * inv, -c * inv, a * inv, 0.0f, 0.0f};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // True when the map collapses the plane (a zero scale): nothing drawn there can be hit.
    bool Degenerate() const { return std::fabs(a * d - b * c) < 1e-12f; }

    static constexpr Matrix2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Matrix2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Rotation counter-clockwise by degrees.
    static Matrix2D Rotate(float degrees) {
        const float r = degrees * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};
