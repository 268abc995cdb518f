#pragma once

enum class Wave { Sine, Triangle, Square, Saw };

// Oscillator with band-limited edges for square and saw (no harsh aliasing on high notes).
class Osc {
public:
    Osc(Wave wave, int rate, double width = 0.5) : wave(wave), rate(rate), width(width) {}

    // Next sample at freq Hz, in -1..1.
    float Next(double freq);

private:
    Wave wave;
    double rate;
    double width;  // duty cycle of the square, 0..1
    double phase = 0.0;
};
