/*
 * Creates, mixes and finishes mono sample buffers, changing them in place.
 */
#include "Clip.h"

#include <algorithm>
#include <cmath>

Clip Clip::Silence(double seconds, int rate) {
    Clip c;
    c.rate = rate;
    c.samples.assign(static_cast<std::size_t>(seconds * rate), 0.0f);
    return c;
}

void MixInto(Clip& dst, const Clip& src, double at, float gain) {
    const std::size_t start = dst.Index(at);
    for (std::size_t i = 0; i < src.samples.size(); ++i) dst.Add(start + i, src.samples[i] * gain);
}

void Normalize(Clip& clip, float peak) {
    float top = 0.0f;
    for (const float s : clip.samples) top = std::max(top, std::abs(s));
    // A silent or empty clip is left alone, which avoids dividing by zero.
    if (top <= 0.0f) return;
    const float k = peak / top;
    for (float& s : clip.samples) s *= k;
}

void FadeEdges(Clip& clip, double in, double out) {
    const std::size_t n = clip.samples.size();
    const std::size_t fin = std::min(n, clip.Index(in));
    const std::size_t fout = std::min(n, clip.Index(out));
    for (std::size_t i = 0; i < fin; ++i) clip.samples[i] *= float(i) / fin;
    for (std::size_t i = 0; i < fout; ++i) clip.samples[n - 1 - i] *= float(i) / fout;
}

void RemoveDc(Clip& clip) {
    // The pole depends on the rate: about 0.9979 at 44100 Hz and 0.9957 at 22050 Hz.
    const double k = 1.0 - 2 * 3.14159265358979 * 15.0 / clip.rate;
    double lastIn = 0, lastOut = 0;
    for (float& s : clip.samples) {
        const double out = s - lastIn + k * lastOut;
        lastIn = s;
        lastOut = out;
        s = static_cast<float>(out);
    }
}

void Finish(Clip& clip, float peak) {
    RemoveDc(clip);
    // The fade-out is capped at a quarter of the clip, so 0.04 s gets 10 ms. Normalising comes
    // last because the steps before it change the peak.
    FadeEdges(clip, 0.001, std::min(0.02, clip.Seconds() * 0.25));
    Normalize(clip, peak);
}

void WrapLoop(Clip& clip, double loopSeconds) {
    const std::size_t n = clip.Index(loopSeconds);
    // The modulo folds tails longer than one loop: with n = 100, sample 230 lands on 30. The loop
    // must therefore last at least one sample.
    for (std::size_t i = n; i < clip.samples.size(); ++i) clip.samples[(i - n) % n] += clip.samples[i];
    clip.samples.resize(n);
}
