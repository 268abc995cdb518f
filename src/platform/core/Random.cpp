#include "platform/core/Random.h"

#include "platform/core/Pcg32.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace {

constexpr uint64_t kGameStream = 54;

uint64_t EntropySeed() {
    std::random_device device;
    const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return ((static_cast<uint64_t>(device()) << 32u) | device()) ^ ticks;
}

Pcg32& Generator() {
    static Pcg32 generator(EntropySeed(), kGameStream);
    return generator;
}

// Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
uint32_t Bounded(uint32_t bound) {
    uint64_t product = static_cast<uint64_t>(Generator().Next()) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(Generator().Next()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

// Uniform in [-1, 1].
float Signed() { return Random::value() * 2.0f - 1.0f; }

}  // namespace

void Random::InitState(uint32_t seed) { Generator().Seed(seed); }

uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
    return static_cast<int>(static_cast<uint32_t>(minInclusive) + Bounded(span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    const float result = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding may step just past a bound; keep the promise of staying inside.
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::value() {
    // Multiples of 2^-24 are exact floats, so every result is equally likely and 1 is included.
    constexpr uint32_t kSteps = 1u << 24u;
    return static_cast<float>(Bounded(kSteps + 1u)) * (1.0f / static_cast<float>(kSteps));
}

Vector2 Random::insideUnitCircle() {
    // Rejection keeps to plain arithmetic, so results match bit for bit across machines.
    while (true) {
        const Vector2 p{Signed(), Signed()};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    while (true) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        if (x * x + y * y + z * z <= 1.0f) return Vector3{x, y, z};
    }
}
