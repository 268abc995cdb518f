// The rocket power-up: charge, arming and launch.

#include "Gestures.h"
#include "Sound.h"
#include "Space.h"

namespace {

Clip Charged() {
    Clip c = Clip::Silence(0.55);
    Tone rise;
    rise.wave = Wave::Saw;
    rise.detune = 0.12;
    rise.length = 0.32;
    rise.freq = 220;
    rise.slideTo = 660;
    rise.env = {0.02, 0.3, 0.8, 0.03};
    rise.cutoff = 2500;
    rise.gain = 0.35;
    Play(c, rise);
    // Both bells start at 0.32 s, the length of the rising tone, so they mark the top of the
    // climb. Moving one time means moving the other.
    Bell(c, 0.32, Midi(93), 0.18, 0.5, 2.0, 1.0);
    Bell(c, 0.32, Midi(100), 0.14, 0.2, 2.0, 0.6);
    Reverb(c, 0.9, 0.25);
    Finish(c, 0.8f);
    return c;
}

Clip Ready() {
    Clip c = Clip::Silence(0.25);
    Tone beep;
    beep.wave = Wave::Square;
    beep.width = 0.5;
    beep.cutoff = 4500;
    beep.length = 0.045;
    beep.freq = 1320;
    beep.env = {0.002, 0.2, 0.8, 0.01};
    beep.gain = 0.3;
    Play(c, beep);
    // The same Tone is played again 0.08 s in, a fourth higher (1320 to 1760 Hz), with everything
    // else unchanged.
    beep.at = 0.08;
    beep.freq = 1760;
    Play(c, beep);
    Click(c, 0, 3000, 0.4, 41);
    Echo(c, 0.06, 0.2, 0.15);
    Finish(c, 0.7f);
    return c;
}

// All four layers start at 0 and overlap: a thump for the onset, a whoosh and a low rumble for the
// noise, and a saw tone sliding from 80 to 170 Hz, a little over an octave. Their gains are
// balanced against each other, so raising one masks the rest before Finish sets the final level.
Clip Launch() {
    Clip c = Clip::Silence(0.6);
    Thump(c, 0, 120, 45, 0.15, 0.8);
    Whoosh(c, 0, 0.45, 400, 4200, 0.9, 42);
    Burst rumble;
    rumble.length = 0.4;
    rumble.env = {0.01, 0.3, 0.6, 0.1};
    rumble.band = Band::Low;
    rumble.from = 260;
    rumble.gain = 0.8;
    Play(c, rumble, 43);
    Tone engine;
    engine.wave = Wave::Saw;
    engine.detune = 0.3;
    engine.length = 0.4;
    engine.freq = 80;
    engine.slideTo = 170;
    engine.env = {0.01, 0.3, 0.6, 0.08};
    engine.cutoff = 700;
    engine.gain = 0.3;
    Play(c, engine);
    Reverb(c, 1.1, 0.25);
    Finish(c, 0.9f);
    return c;
}

}  // namespace

// Ties each key to its function; the "cool" key plays Charged, so go by this table and not by the
// function names.
void AddRocketSounds(SoundSet& set) {
    set.push_back({"sound_rocket_sfx_cool", Kind::Effect, Charged});
    set.push_back({"sound_rocket_sfx_ready", Kind::Effect, Ready});
    set.push_back({"sound_rocket_sfx_launch", Kind::Effect, Launch});
}
