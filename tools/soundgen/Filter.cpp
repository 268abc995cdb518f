/*
 * Runs samples through a biquad whose coefficients are recomputed only when the tuning moves.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void Filter::Tune(double cutoff, double q) {
    // Keeps the cutoff below half the sample rate; at 44100 Hz the ceiling is 19845 Hz.
    cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
    const double w = 2 * std::numbers::pi * cutoff / rate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    switch (band) {
        case Band::Low:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case Band::High:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case Band::Pass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
    tunedCutoff = cutoff;
    tunedQ = q;
}

float Filter::Next(float x, double cutoff, double q) {
    // The initial tuning of -1 forces a Tune on the first sample; after that, cutoff moves of up
    // to 0.5 Hz are ignored to save work.
    if (std::abs(cutoff - tunedCutoff) > 0.5 || q != tunedQ) Tune(cutoff, q);
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must be shifted before the newer one overwrites it.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
}

Smooth::Smooth(double cutoff, int rate) : k(1.0 - std::exp(-2 * std::numbers::pi * cutoff / rate)) {}
