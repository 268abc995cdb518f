#pragma once
// Vectors, colours and the small numeric helpers the game uses everywhere.
// World units are metres of the physics world; angles are degrees, counter-clockwise.

#include <algorithm>
#include <cmath>

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Expects a non-zero s; dividing by zero yields infinities or NaN rather than an error.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    // Length of the vector.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Unit vector in the same direction, or zero for a zero vector.
    Vector2 normalized() const {
        // Lengths up to 1e-6 count as zero, which avoids dividing by almost nothing. For example
        // (3, 4) has length 5 and gives (0.6, 0.8), while (1e-7, 0) gives (0, 0).
        const float m = magnitude();
        return m > 1e-6f ? Vector2{x / m, y / m} : Vector2{};
    }
    // Positive when the directions are less than 90 degrees apart, zero when perpendicular,
    // negative beyond that.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // A t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Mirror of a direction against a surface normal.
    static constexpr Vector2 Reflect(Vector2 dir, Vector2 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Spelled out because the constructors below would otherwise suppress the default one.
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Being implicit, this lets a Vector2 be passed where a Vector3 is expected, with z set to 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engine we mimic

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    // Drops z, so converting to Vector2 and back loses the depth.
    constexpr Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const {
        const float m = magnitude();
        // Same 1e-6 threshold as Vector2, here including z in the length.
        return m > 1e-6f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
};

// RGBA colour, each channel 0..1.
struct Color {
    // A default Color is opaque white, so a tint left unset changes nothing when multiplied in.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    // Blends the four channels independently. White to clear() at t = 0.5 gives (0.5, 0.5, 0.5,
    // 0.5), a darker grey as well as half transparent; to fade without darkening, blend towards
    // the same colour WithAlpha(0).
    static constexpr Color Lerp(const Color& p, const Color& q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Axis-aligned rectangle: position is the lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;

    // The smallest axis-aligned rectangle holding the four corners.
    static constexpr Rect Around(const Vector2 (&c)[4]) {
        // Starting from a real corner rather than zero keeps the result from stretching to the
        // origin. Corners (1, 0), (0, 1), (-1, 0), (0, -1) give x = -1, y = -1, width 2, height 2.
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, c[i].x);
            maxX = std::max(maxX, c[i].x);
            minY = std::min(minY, c[i].y);
            maxY = std::max(maxY, c[i].y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

constexpr float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
constexpr int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The game's own angle functions (Math.cpp). The C libraries' sin, cos and atan2 differ in
// their last bits from one to another, which would steer a ball differently on another build;
// these use only + - * / and sqrt in double precision, so every build gets the same bits. Each
// result is the exact value rounded to float, or one float step from it (far below any aim).

// Angle of the point (x, y) seen from the origin, degrees from the +x axis, counter-clockwise,
// in [-180, 180]; the quadrants and signed zeros follow std::atan2.
float Atan2Deg(float y, float x);
// Cosine and sine of an angle in degrees, as the unit vector {cos, sin}; exact at multiples of 90.
Vector2 CosSinDeg(float degrees);
// Sine of an angle in degrees.
inline float SinDeg(float degrees) { return CosSinDeg(degrees).y; }
// Cosine of an angle in degrees.
inline float CosDeg(float degrees) { return CosSinDeg(degrees).x; }

// Signed angle from up (0, 1) to dir, degrees, counter-clockwise positive.
inline float AngleFromUp(Vector2 dir) { return Atan2Deg(-dir.x, dir.y); }
// Direction of the up axis turned by angle degrees counter-clockwise.
inline Vector2 UpRotated(float angle) {
    const Vector2 cs = CosSinDeg(angle);
    return {-cs.y, cs.x};
}
}  // namespace Mathf
