#pragma once

#include <cstddef>
#include <vector>

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

// A mono buffer of samples in -1..1 at a sample rate in Hz.
struct Clip {
    int rate = kEffectRate;
    std::vector<float> samples;

    // A silent clip of the given length in seconds.
    static Clip Silence(double seconds, int rate = kEffectRate);

    double Seconds() const { return double(samples.size()) / rate; }
    // Sample index of a time in seconds.
    std::size_t Index(double seconds) const { return static_cast<std::size_t>(seconds * rate); }
    // Adds v at index i; indexes past the end are dropped.
    void Add(std::size_t i, float v) {
        if (i < samples.size()) samples[i] += v;
    }
};

// Mixes src into dst starting at time at (s), scaled by gain.
void MixInto(Clip& dst, const Clip& src, double at, float gain);

// Scales the clip so its loudest sample reaches peak.
void Normalize(Clip& clip, float peak);

// Linear fades at the start and end, lengths in seconds: removes clicks at the edges.
void FadeEdges(Clip& clip, double in, double out);

// Removes any slow offset from zero (a gentle high-pass near 15 Hz).
void RemoveDc(Clip& clip);

// Shapes a one-shot: short fades at both ends, then normalised to peak.
void Finish(Clip& clip, float peak);

// Folds everything past the loop length (s) back onto the start, so tails of the end ring into
// the beginning when the clip repeats, then cuts the clip to the loop length.
void WrapLoop(Clip& clip, double loopSeconds);
