#include "platform/core/EffectRandom.h"

#include "platform/core/Pcg32.h"

#include <algorithm>

namespace {

constexpr uint64_t kEffectStream = 91;

Pcg32& Generator() {
    static Pcg32 generator(0x853c49e6748fea9bull, kEffectStream);
    return generator;
}

// Uniform in [-1, 1].
float Signed() { return EffectRandom::value() * 2.0f - 1.0f; }

}  // namespace

void EffectRandom::InitState(uint32_t seed) { Generator().Seed(seed); }

int EffectRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
    // Multiply-and-shift: the bias is below 2^-32 per value, unseen in any effect.
    const auto offset = static_cast<uint32_t>((static_cast<uint64_t>(Generator().Next()) * span) >> 32u);
    return static_cast<int>(static_cast<uint32_t>(minInclusive) + offset);
}

float EffectRandom::Range(float minInclusive, float maxInclusive) {
    const float result = minInclusive + (maxInclusive - minInclusive) * value();
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float EffectRandom::value() {
    constexpr uint32_t kSteps = 1u << 24u;
    const uint32_t step = static_cast<uint32_t>((static_cast<uint64_t>(Generator().Next()) * (kSteps + 1u)) >> 32u);
    return static_cast<float>(step) * (1.0f / static_cast<float>(kSteps));
}

Vector2 EffectRandom::insideUnitCircle() {
    while (true) {
        const Vector2 p{Signed(), Signed()};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vector3 EffectRandom::insideUnitSphere() {
    while (true) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        if (x * x + y * y + z * z <= 1.0f) return Vector3{x, y, z};
    }
}
