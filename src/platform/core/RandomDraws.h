#pragma once
// The draws Random and EffectRandom share, made from the raw bits of a generator of their own.

#include "platform/core/Math.h"
#include "platform/core/Pcg32.h"

#include <algorithm>
#include <cstdint>

class RandomDraws {
public:
    // Draws from generator; unbiased rejects the rare raw value that would favour some results
    // (the game's draws), otherwise the bias of below 2^-32 per value is kept (effects).
    RandomDraws(Pcg32& generator, bool unbiased) : generator_(generator), unbiased_(unbiased) {}

    // Uniform in [0, bound) by multiply-and-shift, rejecting as Lemire's method does when unbiased.
    uint32_t Below(uint32_t bound) const {
        uint64_t product = static_cast<uint64_t>(generator_.Next()) * bound;
        if (unbiased_ && static_cast<uint32_t>(product) < bound) {
            const uint32_t threshold = (0u - bound) % bound;
            while (static_cast<uint32_t>(product) < threshold)
                product = static_cast<uint64_t>(generator_.Next()) * bound;
        }
        return static_cast<uint32_t>(product >> 32u);
    }

    // Integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive) const {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
        return static_cast<int>(static_cast<uint32_t>(minInclusive) + Below(span));
    }

    // Float in [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive) const {
        const float result = minInclusive + (maxInclusive - minInclusive) * value();
        // Rounding may step just past a bound; keep the promise of staying inside.
        return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
    }

    // Float in [0, 1], both ends included.
    float value() const {
        // Multiples of 2^-24 are exact floats, so every result is equally likely and 1 is included.
        constexpr uint32_t kSteps = 1u << 24u;
        return static_cast<float>(Below(kSteps + 1u)) * (1.0f / static_cast<float>(kSteps));
    }

    // Uniform point inside (or on) the circle of radius 1.
    Vector2 insideUnitCircle() const {
        // Rejection keeps to plain arithmetic, so results match bit for bit across machines.
        while (true) {
            const Vector2 p{Signed(), Signed()};
            if (p.x * p.x + p.y * p.y <= 1.0f) return p;
        }
    }

    // Uniform point inside (or on) the sphere of radius 1.
    Vector3 insideUnitSphere() const {
        while (true) {
            const float x = Signed();
            const float y = Signed();
            const float z = Signed();
            if (x * x + y * y + z * z <= 1.0f) return Vector3{x, y, z};
        }
    }

private:
    // Uniform in [-1, 1].
    float Signed() const { return value() * 2.0f - 1.0f; }

    Pcg32& generator_;
    bool unbiased_;
};
