#pragma once

#include <cstdint>

// Deterministic white noise, so every build writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}

    // Next sample, uniform in -1..1.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t state;
};
