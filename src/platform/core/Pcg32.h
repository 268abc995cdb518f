#pragma once
// PCG32 (XSH RR): 64-bit linear congruential state, 32-bit permuted output. Each stream number
// gives a sequence of its own, so two generators seeded alike never draw the same numbers.

#include <cstdint>

class Pcg32 {
public:
    // A generator on the given stream, seeded with seed.
    Pcg32(uint64_t seed, uint64_t stream) : increment_((stream << 1u) | 1u) { Seed(seed); }

    // Restarts the sequence from a seed.
    void Seed(uint64_t seed) {
        state_ = 0;
        Next();
        state_ += seed;
        Next();
    }

    // A seed for member index of a family of generators seeded with seed: two rounds of
    // SplitMix64, so neighbouring seeds and indices give unrelated sequences.
    static constexpr uint64_t Mix(uint64_t seed, uint64_t index) { return SplitMix(SplitMix(seed) + index); }

    // Next raw 32 random bits.
    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * kMultiplier + increment_;
        const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

private:
    static constexpr uint64_t SplitMix(uint64_t x) {
        uint64_t z = x + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27u)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31u);
    }

    static constexpr uint64_t kMultiplier = 6364136223846793005ull;
    uint64_t increment_;
    uint64_t state_ = 0;
};
