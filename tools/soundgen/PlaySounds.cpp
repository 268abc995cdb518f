// Sounds of the play field: balls, pickups and rows.

#include <cmath>

#include "Gestures.h"
#include "Noise.h"
#include "Sound.h"
#include "Space.h"

namespace {

// Two very short tones start together, and one Tone is reused for both. Only the fields assigned
// between the Play calls differ, so the 0.002 length carries over to the second tone.
Clip BallHit() {
    Clip c = Clip::Silence(0.04);
    Tone t;
    t.length = 0.002;
    t.freq = 2100;
    t.env = {0.0008, 0.006, 0.0, 0.005};
    t.gain = 0.5;
    Play(c, t);
    t.freq = 1350;
    t.env = {0.0008, 0.01, 0.0, 0.008};
    t.gain = 0.35;
    Play(c, t);
    Click(c, 0, 4500, 0.2, 11);
    Finish(c, 0.55f);
    return c;
}

Clip BallBounce() {
    Clip c = Clip::Silence(0.16);
    Tone t;
    t.length = 0.06;
    t.freq = 640;
    // The pitch falls from 640 to 330 Hz, nearly an octave.
    t.slideTo = 330;
    t.env = {0.001, 0.05, 0.0, 0.03};
    t.gain = 0.7;
    Play(c, t);
    t.wave = Wave::Triangle;
    // The second layer runs at exactly twice the first, 1280 to 660 against 640 to 330, so it
    // stays an octave above through the whole slide. Change both pairs together or the layers
    // drift apart.
    t.freq = 1280;
    t.slideTo = 660;
    t.gain = 0.15;
    Play(c, t);
    Click(c, 0, 3000, 0.2, 12);
    Reverb(c, 0.6, 0.12);
    Finish(c, 0.7f);
    return c;
}

Clip BallTock() {
    Clip c = Clip::Silence(0.08);
    Tone t;
    t.length = 0.002;
    t.freq = 1250;
    t.env = {0.001, 0.02, 0.0, 0.012};
    t.gain = 0.6;
    Play(c, t);
    t.wave = Wave::Triangle;
    t.freq = 2500;
    t.env = {0.001, 0.008, 0.0, 0.006};
    t.gain = 0.25;
    Play(c, t);
    Burst b;
    b.length = 0.004;
    b.env = {0.0005, 0.005, 0.0, 0.004};
    b.from = 3000;
    b.gain = 0.4;
    Play(c, b, 13);
    Finish(c, 0.6f);
    return c;
}

// RocketSounds.cpp has a Launch of its own. The unnamed namespace in each file keeps the two from
// colliding at link time.
Clip Launch() {
    Clip c = Clip::Silence(0.15);
    Tone t;
    t.wave = Wave::Square;
    t.width = 0.3;
    t.cutoff = 5000;
    t.length = 0.1;
    t.freq = 1500;
    t.slideTo = 420;
    t.env = {0.001, 0.06, 0.2, 0.02};
    t.gain = 0.35;
    Play(c, t);
    Burst b;
    b.length = 0.02;
    b.band = Band::High;
    b.from = 3000;
    b.gain = 0.25;
    Play(c, b, 14);
    Finish(c, 0.65f);
    return c;
}

Clip AddBall() {
    Clip c = Clip::Silence(0.42);
    Bell(c, 0, Midi(88), 0.14, 0.5, 2.0, 1.2);
    // Seven semitones above the first bell, which makes the pair a rising fifth.
    Bell(c, 0.06, Midi(95), 0.2, 0.5, 2.0, 1.2);
    Tone shimmer;
    shimmer.wave = Wave::Triangle;
    shimmer.length = 0.12;
    shimmer.freq = Midi(100);
    shimmer.env = {0.01, 0.1, 0.3, 0.08};
    shimmer.vibrato = 0.4;
    shimmer.vibratoDelay = 0;
    shimmer.vibratoRate = 18;
    shimmer.gain = 0.08;
    // The shimmer enters with the second bell. Note 100 is an octave above the first bell's 88.
    shimmer.at = 0.06;
    Play(c, shimmer);
    Reverb(c, 0.9, 0.25);
    Finish(c, 0.8f);
    return c;
}

Clip BlockDown() {
    Clip c = Clip::Silence(0.36);
    Thump(c, 0, 150, 70, 0.09, 0.8);
    Burst b;
    b.length = 0.06;
    b.env = {0.002, 0.08, 0.0, 0.05};
    b.band = Band::Low;
    b.from = 500;
    b.to = 200;
    b.gain = 0.5;
    Play(c, b, 15);
    Pop(c, 0.01, 520, 0.25, 16);
    Reverb(c, 0.7, 0.15);
    Finish(c, 0.8f);
    return c;
}

Clip ComeBack() {
    Clip c = Clip::Silence(0.13);
    Tone t;
    t.wave = Wave::Triangle;
    t.length = 0.03;
    t.freq = 880;
    // The slide from 880 to 1320 Hz is a ratio of 1.5, a rising fifth.
    t.slideTo = 1320;
    t.env = {0.002, 0.04, 0.0, 0.025};
    t.gain = 0.5;
    Play(c, t);
    Echo(c, 0.04, 0.2, 0.2);
    Finish(c, 0.5f);
    return c;
}

Clip ComeBackLast() {
    Clip c = Clip::Silence(0.38);
    Bell(c, 0, Midi(88), 0.12, 0.45, 2.0, 0.9);
    // Five semitones above the first bell, a rising fourth that starts 0.07 s later.
    Bell(c, 0.07, Midi(93), 0.2, 0.5, 2.0, 0.9);
    Reverb(c, 0.8, 0.2);
    Finish(c, 0.65f);
    return c;
}

Clip BallCollect() {
    Clip c = Clip::Silence(0.5);
    Tone t;
    t.wave = Wave::Triangle;
    t.length = 0.01;
    t.env = {0.001, 0.02, 0.0, 0.015};
    t.gain = 0.45;
    // Nine blips start 0.032 s apart, the last at 0.256 s, which leaves a short gap before the
    // closing bell at 0.3 s.
    for (int i = 0; i < 9; ++i) {
        t.at = i * 0.032;
        // The pitch doubles every seven steps, so the spacing sounds even to the ear: i = 0 gives
        // 700 Hz, i = 7 gives 1400 Hz and i = 8 about 1546 Hz.
        t.freq = 700 * std::pow(2.0, i / 7.0);
        Play(c, t);
    }
    Whoosh(c, 0.05, 0.25, 600, 3000, 0.3, 17);
    Bell(c, 0.3, Midi(96), 0.12, 0.25, 2.0, 0.8);
    Reverb(c, 0.8, 0.2);
    Finish(c, 0.75f);
    return c;
}

Clip DestroyBig() {
    Clip c = Clip::Silence(0.6);
    Thump(c, 0, 130, 38, 0.22, 1.0);
    Burst boom;
    boom.length = 0.2;
    boom.env = {0.002, 0.18, 0.0, 0.12};
    boom.band = Band::Low;
    boom.from = 3200;
    boom.to = 220;
    boom.gain = 0.9;
    Play(c, boom, 18);
    // One generator serves the whole loop. Each pass draws twice, first for the time and then for
    // the gain, so an extra or reordered draw changes all the pops after it.
    Noise crackle(19);
    Burst pop;
    pop.length = 0.004;
    pop.env = {0.0005, 0.006, 0.0, 0.005};
    pop.band = Band::High;
    pop.from = 2500;
    for (int i = 0; i < 14; ++i) {
        // Maps a draw from -1..1 to a start time: -1 gives 0.03 s, 0 gives 0.18 s and 1 gives 0.33
        // s. The next line turns the same range into a gain of 0.1 to 0.4.
        pop.at = 0.03 + (crackle.Next() * 0.5 + 0.5) * 0.3;
        pop.gain = 0.25 + 0.15 * crackle.Next();
        // The last argument runs from 20 to 33, a different value for each pop.
        Play(c, pop, 20 + i);
    }
    Reverb(c, 1.2, 0.3);
    Finish(c, 0.9f);
    return c;
}

Clip Revival() {
    Clip c = Clip::Silence(0.6);
    Tone sweep;
    sweep.length = 0.45;
    sweep.freq = 400;
    sweep.slideTo = 1600;
    sweep.env = {0.05, 0.3, 0.7, 0.08};
    sweep.vibrato = 0.3;
    sweep.vibratoDelay = 0;
    sweep.vibratoRate = 9;
    sweep.gain = 0.3;
    Play(c, sweep);
    sweep.wave = Wave::Triangle;
    // Both layers climb two octaves, and this one starts and ends at 1.5 times the first, so the
    // fifth between them holds all the way up.
    sweep.freq = 600;
    sweep.slideTo = 2400;
    sweep.gain = 0.15;
    Play(c, sweep);
    const double sparkle[] = {91, 96, 98, 103, 100, 108};
    // The bound 6 has to match the length of sparkle. The last bell starts at 0.12 + 5 * 0.055 =
    // 0.395 s, inside the sweep's 0.45 s.
    for (int i = 0; i < 6; ++i) Bell(c, 0.12 + i * 0.055, Midi(sparkle[i]), 0.08, 0.15, 2.0, 0.7);
    Reverb(c, 1.1, 0.35);
    Finish(c, 0.8f);
    return c;
}

}  // namespace

// Stores the functions without calling them, so a clip is rendered only when its make is invoked.
// The names match entries in RequiredSounds letter for letter, "comback" included, so a spelling
// has to change in both places.
void AddPlaySounds(SoundSet& set) {
    set.push_back({"ball_hit", Kind::Effect, BallHit});
    set.push_back({"ball_bounce", Kind::Effect, BallBounce});
    set.push_back({"sound_play_sfx_ball", Kind::Effect, BallTock});
    set.push_back({"sound_play_sfx_ball_launch", Kind::Effect, Launch});
    set.push_back({"sound_play_sfx_addball", Kind::Effect, AddBall});
    set.push_back({"sound_play_sfx_block_down", Kind::Effect, BlockDown});
    set.push_back({"sound_play_sfx_ball_comback", Kind::Effect, ComeBack});
    set.push_back({"sound_play_sfx_ball_comback_last", Kind::Effect, ComeBackLast});
    set.push_back({"sound_play_common_sfx_ballcollect", Kind::Effect, BallCollect});
    set.push_back({"sound_play_sfx_block_destroy_big", Kind::Effect, DestroyBig});
    set.push_back({"sound_play_sfx_revival", Kind::Effect, Revival});
}
