#pragma once
// The random source of presentation only: camera shake, flying icons, flashes, sound variants.
// It is apart from Random so that drawing more or fewer frames (or playing more or fewer
// sounds) never moves the game's own draws, and a seeded game deals the same rows at any speed.

#include "platform/core/Math.h"

#include <cstdint>

class EffectRandom {
public:
    EffectRandom() = delete;

    // Restarts the sequence from a seed (the engine seeds it with the game's seed).
    static void InitState(uint32_t seed);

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
