// Coins, gems, unlocks and bonus jingles.

#include <string>

#include "Gestures.h"
#include "Sound.h"
#include "Space.h"

namespace {

// Returns a fresh Tone by value, so callers can adjust their copy without affecting other jingles.
// Start time and pitch are left for the caller or the gesture to set.
Tone ChipLead() {
    Tone t;
    t.wave = Wave::Square;
    t.width = 0.25;
    t.cutoff = 5000;
    t.length = 0.04;
    t.env = {0.002, 0.08, 0.35, 0.06};
    t.gain = 0.3;
    return t;
}

// The sustained counterpart of ChipLead, used as a chord template. Some callers shorten or
// lengthen their own copy.
Tone SoftPad() {
    Tone t;
    t.wave = Wave::Triangle;
    t.length = 0.22;
    t.env = {0.01, 0.25, 0.6, 0.12};
    t.gain = 0.7;
    t.vibrato = 0.15;
    t.vibratoDelay = 0.08;
    return t;
}

Clip Coin() {
    Clip c = Clip::Silence(0.45);
    Tone t;
    t.wave = Wave::Square;
    t.cutoff = 6000;
    t.length = 0.065;
    t.freq = Midi(83);
    t.env = {0.001, 0.5, 0.9, 0.01};
    t.gain = 0.35;
    Play(c, t);
    // The second note starts 0.07 s in, just after the first note's 0.065 s length, and is five
    // semitones higher. The wave, cutoff and gain carry over from the first.
    t.at = 0.07;
    t.freq = Midi(88);
    t.length = 0.05;
    t.env = {0.001, 0.2, 0.5, 0.09};
    Play(c, t);
    Echo(c, 0.08, 0.2, 0.15);
    Finish(c, 0.75f);
    return c;
}

Clip Gem() {
    Clip c = Clip::Silence(0.55);
    const double notes[] = {88, 92, 95, 100};
    // The bound has to match the four entries of notes. The bells start 0.045 s apart and overlap,
    // the last one at 0.135 s.
    for (int i = 0; i < 4; ++i) Bell(c, i * 0.045, Midi(notes[i]), 0.18, 0.4, 3.5, 0.9);
    Burst air;
    air.length = 0.2;
    air.env = {0.05, 0.2, 0.3, 0.1};
    air.band = Band::High;
    air.from = 7000;
    air.gain = 0.06;
    Play(c, air, 31);
    Reverb(c, 1.0, 0.3);
    Finish(c, 0.8f);
    return c;
}

Clip GetSkin() {
    Clip c = Clip::Silence(0.6);
    Arpeggio(c, 0, 0.05, {72, 76, 79, 84, 88}, ChipLead());
    Tone pad = SoftPad();
    pad.length = 0.25;
    // Five notes 0.05 s apart end with a start at 0.2 s, so the chord and bell at 0.25 s take the
    // next slot.
    Chord(c, 0.25, {84, 88, 91}, pad);
    Bell(c, 0.25, Midi(96), 0.2, 0.25, 2.0, 0.8);
    Reverb(c, 1.0, 0.3);
    Finish(c, 0.85f);
    return c;
}

Clip Lucky() {
    Clip c = Clip::Silence(0.6);
    const double twinkle[] = {84, 88, 91, 93, 96, 91, 96, 100};
    // The eighth bell starts at 0.28 s, just ahead of the chord at 0.3 s. The bound has to match
    // the length of twinkle.
    for (int i = 0; i < 8; ++i) Bell(c, i * 0.04, Midi(twinkle[i]), 0.12, 0.3, 2.0, 1.0);
    Chord(c, 0.3, {79, 84, 88}, SoftPad());
    Reverb(c, 1.1, 0.32);
    Finish(c, 0.85f);
    return c;
}

// Expects level 0 to 2. Each level raises the root by two semitones and adds one arpeggio note and
// one closing bell; a level outside that range would match none of the arpeggio branches.
Clip AllClear(int level) {
    Clip c = Clip::Silence(0.6);
    const double root = 72 + 2 * level;
    Tone lead = ChipLead();
    if (level == 0) Arpeggio(c, 0, 0.055, {root, root + 4, root + 7}, lead);
    if (level == 1) Arpeggio(c, 0, 0.05, {root, root + 4, root + 7, root + 12}, lead);
    if (level == 2) Arpeggio(c, 0, 0.045, {root, root + 4, root + 7, root + 12, root + 16}, lead);
    // Gives 0.18, 0.24 and 0.30 s for levels 0 to 2. The last arpeggio notes start at 0.11, 0.15
    // and 0.18 s, so the chord always lands after them.
    const double hit = 0.06 * (3 + level);
    Tone pad = SoftPad();
    pad.length = 0.2;
    Chord(c, hit, {root + 12, root + 16, root + 19}, pad);
    Thump(c, hit, 180, 70, 0.08, 0.4);
    // Level 2 has root 76 and plays bells 100, 104 and 108 at 0.30, 0.35 and 0.40 s.
    for (int i = 0; i <= level; ++i) Bell(c, hit + 0.05 * i, Midi(root + 24 + 4 * i), 0.15, 0.2, 2.0, 0.8);
    Reverb(c, 1.1, 0.3);
    Finish(c, 0.85f);
    return c;
}

Clip LevelUp() {
    Clip c = Clip::Silence(0.6);
    Arpeggio(c, 0, 0.045, {67, 72, 76, 79, 84}, ChipLead());
    Tone top = ChipLead();
    // The arpeggio's last note starts at 0.18 s and the next slot would be 0.225 s, so the held
    // top note continues the run and meets the chord.
    top.at = 0.23;
    top.length = 0.2;
    top.freq = Midi(88);
    top.vibrato = 0.3;
    top.vibratoDelay = 0.06;
    Play(c, top);
    Chord(c, 0.23, {72, 76, 79}, SoftPad());
    Reverb(c, 1.0, 0.3);
    Finish(c, 0.85f);
    return c;
}

}  // namespace

void AddRewardSounds(SoundSet& set) {
    set.push_back({"sound_common_sfx_coin", Kind::Effect, Coin});
    set.push_back({"sound_common_sfx_gem", Kind::Effect, Gem});
    set.push_back({"sound_common_sfx_get_skinmp3", Kind::Effect, GetSkin});
    set.push_back({"sound_play_sfx_lucky", Kind::Effect, Lucky});
    // The lambda captures level by value because it runs after this loop has ended; a reference
    // would dangle. The same number picks the name and the variant, so they stay paired.
    for (int level = 0; level < 3; ++level)
        set.push_back({"sound_play_sfx_allclearbonus" + std::to_string(level), Kind::Effect,
                       [level] { return AllClear(level); }});
    set.push_back({"sound_result_sfx_levelup", Kind::Effect, LevelUp});
}
