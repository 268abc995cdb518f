// Game over, continue and result-screen sounds, including the score count-up loop.

#include "Gestures.h"
#include "Sound.h"
#include "Space.h"

namespace {

// Loop length in seconds. It sets both the tick spacing and the point where the tail wraps, so the
// two cannot get out of step.
constexpr double kTickLoop = 0.48;

Clip Continue() {
    Clip c = Clip::Silence(0.6);
    Tone swell;
    swell.wave = Wave::Triangle;
    swell.length = 0.35;
    swell.env = {0.12, 0.3, 0.8, 0.1};
    swell.gain = 0.8;
    swell.vibrato = 0.12;
    swell.vibratoDelay = 0.1;
    Chord(c, 0, {69, 73, 76}, swell);
    Bell(c, 0.12, Midi(88), 0.2, 0.25, 2.0, 0.8);
    Bell(c, 0.24, Midi(93), 0.22, 0.25, 2.0, 0.8);
    Reverb(c, 1.1, 0.3);
    Finish(c, 0.75f);
    return c;
}

Clip NewHighScore() {
    Clip c = Clip::Silence(0.6);
    Tone lead;
    lead.wave = Wave::Square;
    lead.width = 0.3;
    lead.cutoff = 5000;
    lead.length = 0.05;
    lead.env = {0.002, 0.1, 0.5, 0.04};
    lead.gain = 0.3;
    // The three notes start at 0, 0.065 and 0.13 s, so the chord at 0.2 s falls about where a
    // fourth note would. That chord is the same three notes an octave higher: 67, 72, 76 become
    // 79, 84, 88.
    Arpeggio(c, 0, 0.065, {67, 72, 76}, lead);
    Tone brass;
    brass.wave = Wave::Saw;
    brass.detune = 0.1;
    brass.cutoff = 3000;
    brass.length = 0.3;
    brass.env = {0.01, 0.2, 0.7, 0.08};
    brass.vibrato = 0.2;
    brass.vibratoDelay = 0.1;
    brass.gain = 0.7;
    Chord(c, 0.2, {79, 84, 88}, brass);
    Thump(c, 0.2, 170, 60, 0.1, 0.4);
    Bell(c, 0.2, Midi(96), 0.25, 0.2, 2.0, 0.8);
    Reverb(c, 1.1, 0.3);
    Finish(c, 0.85f);
    return c;
}

Clip GameOver() {
    Clip c = Clip::Silence(0.6);
    Tone t;
    t.wave = Wave::Triangle;
    t.length = 0.09;
    t.env = {0.004, 0.12, 0.5, 0.08};
    t.gain = 0.55;
    Arpeggio(c, 0, 0.11, {79, 76, 72}, t);
    // Copying t keeps its triangle wave; only the length, envelope and gain are replaced.
    Tone low = t;
    low.length = 0.22;
    low.env = {0.01, 0.25, 0.6, 0.1};
    low.gain = 0.7;
    // The falling notes start 0.11 s apart, so 0.33 s is exactly the next slot and the low chord
    // arrives on the beat.
    Chord(c, 0.33, {60, 64, 67}, low);
    Reverb(c, 1.0, 0.3);
    Finish(c, 0.75f);
    return c;
}

// Even ticks over a tail that wraps back in, so the loop repeats without a seam.
Clip ScoreTicks() {
    // The extra 0.1 s gives the last tick, which starts at 0.42 s, room to ring past the loop
    // point before WrapLoop handles it.
    Clip c = Clip::Silence(kTickLoop + 0.1);
    Tone t;
    t.wave = Wave::Triangle;
    t.length = 0.004;
    t.env = {0.001, 0.012, 0.0, 0.008};
    t.gain = 0.5;
    for (int i = 0; i < 8; ++i) {
        // Ticks are 0.48 / 8 = 0.06 s apart, and the step from the last tick to the loop point is
        // also 0.06 s. The even count matters too: tick 7 is the low pitch, so the high tick 0
        // keeps the alternation going on repeat.
        t.at = i * kTickLoop / 8;
        t.freq = i % 2 == 0 ? 1760 : 1480;
        Play(c, t);
    }
    // Wrapping comes before Normalize so that the level is set on the samples that will really be
    // heard, overlaps included.
    WrapLoop(c, kTickLoop);
    Normalize(c, 0.6f);
    return c;
}

}  // namespace

void AddResultSounds(SoundSet& set) {
    set.push_back({"sound_continue_sfx_default", Kind::Effect, Continue});
    set.push_back({"sound_gameover_sfx_newhighscore", Kind::Effect, NewHighScore});
    set.push_back({"sound_gameover_sfx_default", Kind::Effect, GameOver});
    set.push_back({"sound_result_sfx_score", Kind::Loop, ScoreTicks});
}
