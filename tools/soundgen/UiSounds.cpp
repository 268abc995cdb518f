// Buttons, panels and menu gestures.

#include "Gestures.h"
#include "Sound.h"
#include "Space.h"

namespace {

// Builds the base tone for the button sounds. It is returned by value, so a caller can change wave
// and gain for a second layer without touching the first.
Tone Chirp(double from, double to) {
    Tone t;
    t.length = 0.04;
    t.freq = from;
    t.slideTo = to;
    t.wave = Wave::Triangle;
    t.env = {0.002, 0.05, 0.0, 0.03};
    t.gain = 0.6;
    return t;
}

// The sine layer glides exactly one octave above the main chirp (1520 to 2360 over 760 to 1180).
// Echo comes after the layers because it repeats only what is already in the clip.
Clip ButtonIn() {
    Clip c = Clip::Silence(0.18);
    Play(c, Chirp(760, 1180));
    Tone shine = Chirp(1520, 2360);
    shine.wave = Wave::Sine;
    shine.gain = 0.2;
    Play(c, shine);
    Click(c, 0, 4000, 0.3, 3);
    Echo(c, 0.055, 0.2, 0.18);
    Finish(c, 0.8f);
    return c;
}

// Mirrors ButtonIn with falling glides, again with the second layer an octave up.
Clip ButtonClose() {
    Clip c = Clip::Silence(0.18);
    Play(c, Chirp(1050, 640));
    Tone shine = Chirp(2100, 1280);
    shine.wave = Wave::Sine;
    shine.gain = 0.18;
    Play(c, shine);
    Click(c, 0, 4000, 0.25, 4);
    Echo(c, 0.055, 0.2, 0.15);
    Finish(c, 0.75f);
    return c;
}

// slideTo is left at 0, so the pitch holds at 980 Hz.
Clip ButtonSub() {
    Clip c = Clip::Silence(0.08);
    Tone t;
    t.length = 0.003;
    t.freq = 980;
    t.env = {0.001, 0.022, 0.0, 0.015};
    t.gain = 0.6;
    Play(c, t);
    Click(c, 0, 5000, 0.25, 5);
    Finish(c, 0.6f);
    return c;
}

Clip Swipe() {
    Clip c = Clip::Silence(0.28);
    Whoosh(c, 0, 0.18, 500, 3800, 1.0, 6);
    Whoosh(c, 0.02, 0.16, 900, 5200, 0.4, 7);
    Finish(c, 0.6f);
    return c;
}

// Midi(84) is about 1047 Hz and Midi(91) about 1568 Hz, so the second bell sounds a fifth higher.
Clip Equip() {
    Clip c = Clip::Silence(0.45);
    Click(c, 0, 2500, 0.6, 8);
    Thump(c, 0, 400, 180, 0.03, 0.4);
    Bell(c, 0.02, Midi(84), 0.16, 0.5, 2.0, 1.0);
    Bell(c, 0.07, Midi(91), 0.2, 0.45, 2.0, 1.0);
    Reverb(c, 0.8, 0.25);
    Finish(c, 0.8f);
    return c;
}

Clip Error() {
    Clip c = Clip::Silence(0.3);
    Tone t;
    t.length = 0.08;
    t.wave = Wave::Square;
    t.env = {0.004, 0.2, 0.8, 0.02};
    t.cutoff = 1400;
    t.gain = 0.4;
    // Each pass mixes 196 Hz and 185 Hz at the same moment. They lie a semitone apart, and their
    // fundamentals beat about 11 times a second, which gives the buzz its roughness.
    for (const double at : {0.0, 0.12}) {
        t.at = at;
        t.freq = 196;
        Play(c, t);
        t.freq = 185;
        Play(c, t);
    }
    Finish(c, 0.75f);
    return c;
}

Clip StartButton() {
    Clip c = Clip::Silence(0.55);
    Thump(c, 0, 160, 60, 0.08, 0.5);
    Tone lead;
    lead.wave = Wave::Square;
    lead.width = 0.35;
    lead.cutoff = 5000;
    lead.length = 0.06;
    lead.env = {0.002, 0.1, 0.5, 0.05};
    lead.gain = 0.35;
    lead.at = 0;
    lead.freq = Midi(79);
    Play(c, lead);
    // The same Tone is reused, so wave, width, cutoff, env and gain carry over. Vibrato is set
    // only now, which keeps the first note plain; by the end of the 0.16 s hold its depth has
    // ramped to 0.1 of the 0.25 semitones.
    lead.at = 0.07;
    lead.freq = Midi(84);
    lead.length = 0.16;
    lead.vibrato = 0.25;
    lead.vibratoDelay = 0.08;
    Play(c, lead);
    Tone pad;
    pad.wave = Wave::Triangle;
    pad.length = 0.2;
    pad.env = {0.01, 0.2, 0.5, 0.1};
    pad.gain = 0.6;
    // The triad enters together with the second lead note, whose pitch is an octave above the
    // chord's lowest note.
    Chord(c, 0.07, {72, 76, 79}, pad);
    Reverb(c, 1.0, 0.3);
    Finish(c, 0.85f);
    return c;
}

// The argument order sets the direction: pause passes 84 then 79 and falls, resume passes 79 then
// 84 and rises.
Clip TwoNotes(double first, double second) {
    Clip c = Clip::Silence(0.3);
    Tone t;
    t.wave = Wave::Triangle;
    t.length = 0.05;
    t.env = {0.003, 0.08, 0.3, 0.05};
    t.gain = 0.5;
    Arpeggio(c, 0, 0.075, {first, second}, t);
    Echo(c, 0.09, 0.25, 0.2);
    Finish(c, 0.7f);
    return c;
}

Clip EnterPlay() {
    Clip c = Clip::Silence(0.6);
    Whoosh(c, 0, 0.22, 300, 4000, 0.6, 9);
    Tone t;
    t.wave = Wave::Square;
    t.width = 0.25;
    t.cutoff = 4500;
    t.length = 0.04;
    t.env = {0.002, 0.08, 0.3, 0.06};
    t.gain = 0.3;
    Arpeggio(c, 0.08, 0.055, {72, 76, 79, 84}, t);
    Bell(c, 0.3, Midi(96), 0.22, 0.25, 2.0, 0.8);
    Reverb(c, 1.0, 0.3);
    Finish(c, 0.8f);
    return c;
}

}  // namespace

// Registers the recipes without running them. Each name becomes a file name and must be unique in
// the whole set, or the run stops before anything is made. Recipes run on parallel threads, so
// they must not share mutable state. An Effect is rejected if it lasts under 0.03 s or over 0.7 s,
// or if its first or last sample is loud.
void AddUiSounds(SoundSet& set) {
    set.push_back({"sound_common_btn_in", Kind::Effect, ButtonIn});
    set.push_back({"sound_common_btn_close", Kind::Effect, ButtonClose});
    set.push_back({"sound_common_btn_sub", Kind::Effect, ButtonSub});
    set.push_back({"sound_common_sfx_swipe", Kind::Effect, Swipe});
    set.push_back({"sound_skin_btn_equip", Kind::Effect, Equip});
    set.push_back({"sound_common_sfx_error", Kind::Effect, Error});
    set.push_back({"sound_home_btn_start", Kind::Effect, StartButton});
    set.push_back({"sound_play_sfx_pause", Kind::Effect, [] { return TwoNotes(84, 79); }});
    set.push_back({"sound_play_sfx_resume", Kind::Effect, [] { return TwoNotes(79, 84); }});
    set.push_back({"sound_play_sfx_in", Kind::Effect, EnterPlay});
}
