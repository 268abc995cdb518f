// Block breaks (a rising ladder of pops per combo tier) and the camera-flash bursts.

#include <string>

#include "Gestures.h"
#include "Sound.h"
#include "Space.h"

namespace {

// Tier roots climb a major pentatonic; each variant leans a little sharp or flat.
constexpr double kTierNote[] = {67, 72, 76, 79, 84};
// Hundredths of a semitone, divided by 100 before being added to the note: 22 raises it by 0.22.
constexpr double kVariantCents[] = {0, 22, -18};

// Layers a pop, one or two bells and a noise crumble. The tier (0 to 4) and variant (0 to 2) index
// the tables unchecked.
Clip BlockBreak(int tier, int variant) {
    Clip c = Clip::Silence(0.32);
    const double note = kTierNote[tier] + kVariantCents[variant] / 100.0;
    // Gives 100 to 114 across the block sounds, and the crumble's extra 50 gives 150 to 164, so no
    // two share a noise seed.
    const auto seed = static_cast<unsigned>(100 + tier * 3 + variant);
    Pop(c, 0, Midi(note), 0.6, seed);
    Bell(c, 0.004, Midi(note + 12), 0.12 + 0.02 * variant, 0.45, 2.0, 1.0 + 0.2 * variant);
    // The upper three tiers gain a bell an octave and a fifth above the root, with gain rising
    // from 0.20 to 0.28.
    if (tier >= 2) Bell(c, 0.03, Midi(note + 19), 0.08, 0.12 + 0.04 * tier, 2.0, 0.6);
    Burst crumble;
    crumble.length = 0.03;
    crumble.env = {0.001, 0.03, 0.0, 0.02};
    crumble.from = 1800 + 400 * tier;
    crumble.q = 0.7;
    crumble.gain = 0.2;
    Play(c, crumble, seed + 50);
    // Reverb comes before Finish so that its tail is also faded and counted in the peak.
    Reverb(c, 0.7, 0.18);
    Finish(c, 0.8f);
    return c;
}

Clip CameraFlash(int variant) {
    Clip c = Clip::Silence(0.22);
    const auto seed = static_cast<unsigned>(200 + variant);
    Burst shutter;
    shutter.length = 0.004;
    shutter.env = {0.0003, 0.006, 0.0, 0.006};
    shutter.band = Band::High;
    shutter.from = 2600 + 200 * variant;
    shutter.gain = 1.0;
    Play(c, shutter, seed);
    // The same burst is reused with its length and envelope unchanged. This second click lands 45
    // ms in for variant 0 and 77 ms for variant 4.
    shutter.at = 0.045 + 0.008 * variant;
    shutter.band = Band::Pass;
    shutter.from = 1700 + 150 * variant;
    shutter.gain = 0.7;
    Play(c, shutter, seed + 10);
    Tone whine;
    whine.length = 0.12;
    whine.freq = 3400 + 180 * variant;
    whine.slideTo = 5200 + 200 * variant;
    whine.env = {0.003, 0.08, 0.0, 0.04};
    whine.gain = 0.08;
    Play(c, whine);
    Reverb(c, 0.6, 0.15);
    Finish(c, 0.75f);
    return c;
}

}  // namespace

void AddBlockSounds(SoundSet& set) {
    for (int tier = 0; tier < 5; ++tier) {
        for (int v = 0; v < 3; ++v) {
            const std::string name = "sound_play_sfx_block" + std::to_string(tier + 1) + "_destory" + std::to_string(v);
            // Tier and variant are captured by value, so the stored function stays valid after the
            // loops end. File names count tiers from 1 but variants from 0.
            set.push_back({name, Kind::Effect, [tier, v] { return BlockBreak(tier, v); }});
        }
    }
    for (int v = 0; v < 5; ++v)
        set.push_back(
            {"sound_gameover_sfx_cameraflash" + std::to_string(v), Kind::Effect, [v] { return CameraFlash(v); }});
}
