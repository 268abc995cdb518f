/*
 * Renders notes and noise hits sample by sample, adding them to what the clip holds. A note's
 * frequency is glided, then bent by vibrato and FM, before the oscillator output passes the
 * optional low-pass and the envelope; a burst sends noise through a gliding filter instead. Both
 * loops stop at the clip's end, so a release that does not fit is cut off.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Noise.h"

namespace {

// Moves by equal ratios in equal times: halfway from 760 to 1180 Hz gives about 947 Hz. Past
// length, u stays at 1, so the release keeps the target pitch.
double Glide(double from, double to, double t, double length) {
    if (to <= 0 || length <= 0) return from;
    const double u = std::min(t / length, 1.0);
    return from * std::pow(to / from, u);
}

}  // namespace

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void Play(Clip& clip, const Tone& t) {
    Osc main(t.wave, clip.rate, t.width);
    Osc second(t.wave, clip.rate, t.width);
    Filter tone(Band::Low, clip.rate);
    double modPhase = 0;
    const std::size_t start = clip.Index(t.at);
    const std::size_t count = clip.Index(t.env.End(t.length));
    const double dt = 1.0 / clip.rate;
    for (std::size_t i = 0; i < count && start + i < clip.samples.size(); ++i) {
        const double time = i * dt;
        double f = Glide(t.freq, t.slideTo, time, t.length);
        if (t.vibrato > 0 && time > t.vibratoDelay) {
            const double depth = t.vibrato * std::min(1.0, (time - t.vibratoDelay) / 0.2);
            f *= std::pow(2.0, depth / 12.0 * std::sin(2 * std::numbers::pi * t.vibratoRate * time));
        }
        if (t.fmRatio > 0) {
            const double index = t.fmIndex * std::exp(-time / t.fmDecay);
            // Phase is accumulated rather than computed from time, so it stays continuous while f
            // changes.
            modPhase += t.fmRatio * f * dt;
            f *= 1.0 + index * std::sin(2 * std::numbers::pi * modPhase) * t.fmRatio;
        }
        float v = main.Next(f);
        if (t.detune != 0) v = 0.5f * (v + second.Next(f * std::pow(2.0, t.detune / 12.0)));
        if (t.cutoff > 0) v = tone.Next(v, t.cutoff);
        clip.Add(start + i, static_cast<float>(v * t.gain * t.env.At(time, t.length)));
    }
}

void Play(Clip& clip, const Burst& b, unsigned seed) {
    Noise noise(seed * 2654435761u + 17);
    Filter shape(b.band, clip.rate);
    const std::size_t start = clip.Index(b.at);
    const std::size_t count = clip.Index(b.env.End(b.length));
    const double dt = 1.0 / clip.rate;
    // The number of samples each noise value is held: at 44100 Hz, a hold of 8000 gives 5. The
    // minimum of 1 keeps the modulo below valid when hold exceeds the clip rate.
    const int holdSamples = b.hold > 0 ? std::max(1, static_cast<int>(clip.rate / b.hold)) : 1;
    float held = 0;
    for (std::size_t i = 0; i < count && start + i < clip.samples.size(); ++i) {
        const double time = i * dt;
        if (i % holdSamples == 0) held = noise.Next();
        const double cutoff = Glide(b.from, b.to, time, b.length);
        const float v = shape.Next(held, cutoff, b.q);
        clip.Add(start + i, static_cast<float>(v * b.gain * b.env.At(time, b.length)));
    }
}
