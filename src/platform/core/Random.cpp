#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace {

// PCG32 (XSH RR): 64-bit linear congruential state, 32-bit permuted output.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed) {
        state_ = 0;
        Next();
        state_ += seed;
        Next();
    }

    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * kMultiplier + kIncrement;
        const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

private:
    static constexpr uint64_t kMultiplier = 6364136223846793005ull;
    static constexpr uint64_t kIncrement = (54ull << 1u) | 1u;  // stream 54
    uint64_t state_ = 0;
};

uint64_t EntropySeed() {
    std::random_device device;
    const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return ((static_cast<uint64_t>(device()) << 32u) | device()) ^ ticks;
}

Pcg32& Generator() {
    static Pcg32 generator(EntropySeed());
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
