#pragma once
// The process's random source: seeded once per process, it picks seeds and rolls what lies
// outside a game (an advertisement). A game draws from generators of its own made from its
// seed (Pcg32::Mix), so nothing else that draws here can move them. A PCG32 generator of our
// own, so a seed gives the same sequence on every machine and standard library.

#include "platform/core/Math.h"

#include <cstdint>

class Random {
public:
    Random() = delete;

    // Restarts the sequence from a seed; until called, the sequence is seeded from entropy.
    static void InitState(uint32_t seed);

    // Next raw 32 random bits.
    static uint32_t NextUInt();
    // Integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive]; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    static float value();
    // Uniform point inside (or on) the circle of radius 1.
    static Vector2 insideUnitCircle();
    // Uniform point inside (or on) the sphere of radius 1.
    static Vector3 insideUnitSphere();
};
