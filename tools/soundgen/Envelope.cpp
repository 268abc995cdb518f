/*
 * Computes a note's level from time alone, keeping no state.
 */
#include "Envelope.h"

#include <cmath>

namespace {

double Held(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    const double x = t - e.attack;
    return e.sustain + (1.0 - e.sustain) * std::exp(-x / e.decay);
}

}  // namespace

double Envelope::At(double t, double gate) const {
    if (t < 0) return 0;
    if (t < gate) return Held(*this, t);
    // Release starts from the level reached at gate, so cutting a note mid-attack causes no jump.
    return Held(*this, gate) * std::exp(-(t - gate) / release);
}
