/*
 * Builds reusable sound gestures by filling in a Tone or Burst and handing it to Play with the
 * target clip. The simple ones use one voice, while Bell and Pop layer two at the same start time.
 * Arpeggio and Chord replay a preset taken by value, so the caller's copy stays unchanged.
 */
#include "Gestures.h"

void Bell(Clip& clip, double at, double freq, double decay, double gain, double ratio, double index) {
    Tone t;
    t.at = at;
    t.length = 0.003;
    t.freq = freq;
    t.env = {0.002, decay, 0.0, decay};
    t.gain = gain;
    t.fmRatio = ratio;
    t.fmIndex = index;
    t.fmDecay = decay * 0.5;
    Play(clip, t);
    // The copy keeps start and length but drops the modulation, adding a plain octave at a quarter
    // of the gain that dies away twice as fast.
    Tone body = t;
    body.fmRatio = 0;
    body.freq = freq * 2;
    body.gain = gain * 0.25;
    body.env = {0.002, decay * 0.5, 0.0, decay * 0.5};
    Play(clip, body);
}

void Pop(Clip& clip, double at, double freq, double gain, unsigned seed) {
    Tone flick;
    flick.at = at;
    flick.length = 0.018;
    // For a 440 Hz pop the pitch starts at 792 Hz and falls to 440.
    flick.freq = freq * 1.8;
    flick.slideTo = freq;
    flick.env = {0.001, 0.03, 0.0, 0.02};
    flick.gain = gain;
    Play(clip, flick);
    Burst tick;
    tick.at = at;
    tick.length = 0.004;
    tick.env = {0.0005, 0.004, 0.0, 0.004};
    tick.from = 3500;
    tick.gain = gain * 0.8;
    Play(clip, tick, seed);
}

void Thump(Clip& clip, double at, double from, double to, double decay, double gain) {
    Tone t;
    t.at = at;
    t.length = decay * 0.6;
    t.freq = from;
    t.slideTo = to;
    t.env = {0.001, decay, 0.0, decay * 0.5};
    t.gain = gain;
    Play(clip, t);
}

void Whoosh(Clip& clip, double at, double length, double from, double to, double gain, unsigned seed) {
    Burst b;
    b.at = at;
    b.length = length;
    // The attack takes 60% of the length, so a 0.5 s whoosh swells for 0.3 s before easing off.
    b.env = {length * 0.6, length, 0.7, length * 0.25};
    b.from = from;
    b.to = to;
    b.q = 1.4;
    b.gain = gain;
    Play(clip, b, seed);
}

void Click(Clip& clip, double at, double freq, double gain, unsigned seed) {
    Burst b;
    b.at = at;
    b.length = 0.002;
    b.env = {0.0003, 0.003, 0.0, 0.003};
    b.band = Band::High;
    b.from = freq;
    b.gain = gain;
    Play(clip, b, seed);
}

void Arpeggio(Clip& clip, double at, double step, std::initializer_list<double> notes, Tone preset) {
    double t = at;
    for (const double n : notes) {
        // Only start and pitch change per note, so notes longer than step overlap.
        preset.at = t;
        preset.freq = Midi(n);
        Play(clip, preset);
        t += step;
    }
}

void Chord(Clip& clip, double at, std::initializer_list<double> notes, Tone preset) {
    preset.at = at;
    // Sharing the gain keeps a chord no louder than the preset: three notes at 0.6 get 0.2 each.
    preset.gain /= static_cast<double>(notes.size());
    for (const double n : notes) {
        preset.freq = Midi(n);
        Play(clip, preset);
    }
}
