/*
 * Synthesises a drum kit by mixing short tones and noise bursts into silent clips, with fixed
 * noise seeds so that the same settings repeat the same sounds.
 */
#include "Drums.h"

#include "Gestures.h"
#include "Voice.h"

namespace {

Clip Kick(int rate, bool chip) {
    Clip c = Clip::Silence(0.3, rate);
    Tone body;
    body.wave = chip ? Wave::Triangle : Wave::Sine;
    body.length = 0.07;
    body.freq = 170;
    // The quick slide from 170 down to 46 gives the kick its punch, and the click adds the attack.
    body.slideTo = 46;
    body.env = {0.001, 0.22, 0.0, 0.08};
    body.gain = 1.0;
    Play(c, body);
    Click(c, 0, 2000, 0.3, 71);
    return c;
}

Clip Snare(int rate, bool chip) {
    Clip c = Clip::Silence(0.3, rate);
    Tone body;
    body.wave = Wave::Triangle;
    body.length = 0.02;
    body.freq = 220;
    body.slideTo = 160;
    body.env = {0.001, 0.05, 0.0, 0.03};
    body.gain = 0.6;
    Play(c, body);
    Burst rattle;
    rattle.length = 0.03;
    rattle.env = {0.001, 0.1, 0.0, 0.06};
    rattle.band = Band::High;
    rattle.from = 1200;
    rattle.gain = 0.8;
    rattle.hold = chip ? 9000 : 0;
    Play(c, rattle, 72);
    return c;
}

Clip Hat(int rate, bool chip, double decay) {
    // Length follows decay, so the closed hat lasts 0.132 s and the open one 0.66 s.
    Clip c = Clip::Silence(decay * 6, rate);
    Burst tick;
    tick.length = 0.005;
    tick.env = {0.0005, decay, 0.0, decay * 0.5};
    tick.band = Band::High;
    tick.from = 7000;
    tick.gain = 0.5;
    tick.hold = chip ? 11000 : 0;
    Play(c, tick, 73);
    return c;
}

}  // namespace

DrumKit MakeDrums(int rate, bool chip) {
    // The values must follow the field order of DrumKit; the two hats differ only in decay.
    return {Kick(rate, chip), Snare(rate, chip), Hat(rate, chip, 0.022), Hat(rate, chip, 0.11)};
}
