#pragma once

enum class Band { Low, High, Pass };

// Second-order filter (audio cookbook biquad); cutoff can move every sample for sweeps.
class Filter {
public:
    Filter(Band band, int rate) : band(band), rate(rate) {}

    // Filters one sample with cutoff in Hz and resonance q.
    float Next(float x, double cutoff, double q = 0.707);

private:
    void Tune(double cutoff, double q);

    Band band;
    double rate;
    double tunedCutoff = -1, tunedQ = -1;
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One-pole low-pass, for gentle darkening.
class Smooth {
public:
    Smooth(double cutoff, int rate);
    float Next(float x) {
        y += k * (x - y);
        return static_cast<float>(y);
    }

private:
    double k;
    double y = 0.0;
};
