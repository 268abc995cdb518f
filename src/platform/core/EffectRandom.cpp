/*
 * Answers each draw through a temporary RandomDraws built on the one Pcg32 held here, which
 * InitState reseeds.
 */
#include "platform/core/EffectRandom.h"

#include "platform/core/RandomDraws.h"

namespace {

constexpr uint64_t kEffectStream = 91;

Pcg32& Generator() {
    // Made on first use with a fixed seed, so drawing before InitState is allowed and starts from
    // the same state in every run.
    static Pcg32 generator(0x853c49e6748fea9bull, kEffectStream);
    return generator;
}

// Multiply-and-shift without rejection: the bias is below 2^-32 per value, unseen in any effect.
RandomDraws Draws() { return RandomDraws(Generator(), false); }

}  // namespace

void EffectRandom::InitState(uint32_t seed) { Generator().Seed(seed); }

int EffectRandom::Range(int minInclusive, int maxExclusive) { return Draws().Range(minInclusive, maxExclusive); }

float EffectRandom::Range(float minInclusive, float maxInclusive) { return Draws().Range(minInclusive, maxInclusive); }

float EffectRandom::value() { return Draws().value(); }

Vector2 EffectRandom::insideUnitCircle() { return Draws().insideUnitCircle(); }

Vector3 EffectRandom::insideUnitSphere() { return Draws().insideUnitSphere(); }
