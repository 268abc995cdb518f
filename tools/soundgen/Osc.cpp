#include "Osc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Polynomial correction around a step at phase 0; t and dt in cycles.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Osc::Next(double freq) {
    const double dt = std::min(freq / rate, 0.5);
    double v = 0.0;
    switch (wave) {
        case Wave::Sine: v = std::sin(2 * std::numbers::pi * phase); break;
        case Wave::Triangle: v = 1.0 - 4.0 * std::abs(phase - 0.5); break;
        case Wave::Square: {
            v = phase < width ? 1.0 : -1.0;
            v += Blep(phase, dt);
            double shifted = phase + 1.0 - width;
            shifted -= std::floor(shifted);
            v -= Blep(shifted, dt);
            v -= 2.0 * width - 1.0;  // a narrow pulse is not centred on zero
            break;
        }
        case Wave::Saw: v = 2.0 * phase - 1.0 - Blep(phase, dt); break;
    }
    phase += dt;
    phase -= std::floor(phase);
    return static_cast<float>(v);
}
