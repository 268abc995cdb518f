/*
 * Holds one process-wide generator and shapes its raw bits through a short-lived RandomDraws.
 * Callers share the same state, so adding or reordering a draw changes the values that follow for
 * a given seed.
 */
#include "platform/core/Random.h"

#include "platform/core/RandomDraws.h"

#include <chrono>
#include <random>

namespace {

constexpr uint64_t kGameStream = 54;

uint64_t EntropySeed() {
    std::random_device device;
    const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Two 32-bit device words fill 64 bits, and the clock ticks vary the result even where
    // random_device repeats itself.
    return ((static_cast<uint64_t>(device()) << 32u) | device()) ^ ticks;
}

Pcg32& Generator() {
    static Pcg32 generator(EntropySeed(), kGameStream);
    return generator;
}

// The game's draws are unbiased: a seed's sequence is pinned and must not lean anywhere.
RandomDraws Draws() { return RandomDraws(Generator(), true); }

}  // namespace

// Resets the state but keeps the stream, so earlier draws don't affect the replay.
void Random::InitState(uint32_t seed) { Generator().Seed(seed); }

uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int minInclusive, int maxExclusive) { return Draws().Range(minInclusive, maxExclusive); }

float Random::Range(float minInclusive, float maxInclusive) { return Draws().Range(minInclusive, maxInclusive); }

float Random::value() { return Draws().value(); }

Vector2 Random::insideUnitCircle() { return Draws().insideUnitCircle(); }

Vector3 Random::insideUnitSphere() { return Draws().insideUnitSphere(); }
