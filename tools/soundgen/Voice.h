#pragma once

#include "Clip.h"
#include "Envelope.h"
#include "Filter.h"
#include "Osc.h"

// One pitched note. Times in seconds, frequencies in Hz.
struct Tone {
    double at = 0;
    double length = 0.1;  // how long the note is held before its release
    double freq = 440;
    double slideTo = 0;  // pitch reached at the end of length (exponential glide), 0 keeps freq
    Wave wave = Wave::Sine;
    double width = 0.5;  // square duty cycle
    Envelope env;
    double gain = 0.5;
    double vibrato = 0;  // depth in semitones
    double vibratoRate = 5.5;
    double vibratoDelay = 0.15;
    double fmRatio = 0;    // bell-like sine modulator at freq * ratio; 0 for none
    double fmIndex = 0;    // modulation depth at the start of the note
    double fmDecay = 0.2;  // time constant of the modulation depth
    double cutoff = 0;     // low-pass, 0 for none
    double detune = 0;     // second oscillator offset in semitones, 0 for one oscillator
};

// A filtered noise hit. Times in seconds, frequencies in Hz.
struct Burst {
    double at = 0;
    double length = 0.05;
    Envelope env = {0.001, 0.03, 0.0, 0.02};
    double gain = 0.5;
    Band band = Band::Pass;
    double from = 2000;  // filter cutoff at the start
    double to = 0;       // cutoff at the end of length, 0 keeps from
    double q = 0.9;
    double hold = 0;  // sample-and-hold rate for crunchy retro noise, 0 for plain
};

// Renders the note or hit into the clip, mixed over what is there.
void Play(Clip& clip, const Tone& t);
void Play(Clip& clip, const Burst& b, unsigned seed = 1);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);
