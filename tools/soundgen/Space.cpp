/*
 * Adds delayed, decaying copies of a clip to the clip itself. Echo builds a separate wet buffer
 * from the untouched samples and then mixes it in, while Reverb goes sample by sample, feeding the
 * dry input to parallel combs and their sum through the all-passes in series. Neither one
 * lengthens the clip, so a tail needs silence already left at the end.
 */
#include "Space.h"

#include <array>
#include <vector>

#include "Filter.h"

namespace {

class Comb {
public:
    Comb(std::size_t length, float feedback, float damp) : line(length, 0.0f), feedback(feedback), damp(damp) {}
    // The old sample is read before its slot is overwritten, which makes the delay exactly
    // line.size() samples. Damping acts only on the fed-back part, so later repeats grow duller.
    float Next(float x) {
        const float out = line[pos];
        store = out * (1 - damp) + store * damp;
        line[pos] = x + store * feedback;
        pos = (pos + 1) % line.size();
        return out;
    }

private:
    std::vector<float> line;
    float feedback, damp;
    float store = 0;
    std::size_t pos = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : line(length, 0.0f) {}
    float Next(float x) {
        const float held = line[pos];
        const float out = held - x;
        line[pos] = x + held * 0.5f;
        pos = (pos + 1) % line.size();
        return out;
    }

private:
    std::vector<float> line;
    std::size_t pos = 0;
};

}  // namespace

void Echo(Clip& clip, double delay, double feedback, double mix) {
    // A delay of at least one sample means wet[i - d] has already been computed.
    const std::size_t d = std::max<std::size_t>(1, clip.Index(delay));
    std::vector<float> wet(clip.samples.size(), 0.0f);
    Smooth dark(3500, clip.rate);
    for (std::size_t i = d; i < clip.samples.size(); ++i)
        wet[i] = dark.Next(clip.samples[i - d] + wet[i - d] * static_cast<float>(feedback));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] += wet[i] * static_cast<float>(mix);
}

void Reverb(Clip& clip, double size, double mix) {
    // The delays below are sample counts at 44100 Hz; at that rate, size 0.8 turns 1116 into 892.
    const double scale = clip.rate / 44100.0 * size;
    constexpr std::array<int, 4> combs = {1116, 1277, 1422, 1557};
    constexpr std::array<int, 2> passes = {556, 341};
    std::vector<Comb> bank;
    for (const int c : combs) bank.emplace_back(static_cast<std::size_t>(c * scale), 0.78f, 0.3f);
    std::vector<AllPass> diffuse;
    for (const int p : passes) diffuse.emplace_back(static_cast<std::size_t>(p * scale) + 1);
    for (float& s : clip.samples) {
        float wet = 0;
        for (Comb& c : bank) wet += c.Next(s * 0.25f);
        for (AllPass& a : diffuse) wet = a.Next(wet);
        s += wet * static_cast<float>(mix);
    }
}
