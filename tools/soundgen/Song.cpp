/*
 * Turns a Song's text notation into one looping clip. RenderSong parses the chords and checks the
 * patterns first, since the part renderers index both without bounds checks. Melody, Harmony and
 * Drums then place notes on a shared sixteenth grid in separate clips, so that each part can get
 * its own echo and reverb. The parts are summed, the tail beyond the loop point is wrapped, and
 * the level is set last. Malformed notation prints a reason to stderr and gives an empty clip.
 */
#include "Song.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Drums.h"
#include "Notes.h"
#include "Space.h"

namespace {

constexpr int kSteps = 16;
// Seconds of room after the loop for notes, echoes and reverb that ring past its end.
constexpr double kTail = 3.0;

struct Grid {
    double step;  // seconds per sixteenth
    int bars;
    // At 120 bpm a step is 0.125 s, so bar 2, step 4 is (2 * 16 + 4) * 0.125 = 4.5 s. Bars and
    // steps count from 0.
    double At(int bar, int s) const { return (bar * kSteps + s) * step; }
};

// Splits the melody into tokens; bar lines '|' only help the eye.
std::vector<std::string> Tokens(std::string text) {
    std::replace(text.begin(), text.end(), '|', ' ');
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Returns false on a wrong token count or a bad note. Notes before the bad one are already in out
// by then, so the caller has to discard it.
bool Melody(Clip& out, const Song& song, const Grid& g) {
    const std::vector<std::string> tokens = Tokens(song.melody);
    if (static_cast<int>(tokens.size()) != g.bars * 8) {
        std::fprintf(stderr, "soundgen: %s melody has %zu eighths, wants %d\n", song.name.c_str(), tokens.size(),
                     g.bars * 8);
        return false;
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // A hold has already been counted by the note before it, and a hold that follows a rest
        // stays silent.
        if (tokens[i] == "." || tokens[i] == "-") continue;
        const int note = ParseNote(tokens[i]);
        if (note < 0) {
            std::fprintf(stderr, "soundgen: %s has a bad note '%s'\n", song.name.c_str(), tokens[i].c_str());
            return false;
        }
        // Counts the note's own eighth plus the holds after it, across bar lines too, but not past
        // the end of the loop. "A4 . C5" gives A4 two eighths.
        std::size_t held = 1;
        while (i + held < tokens.size() && tokens[i + held] == ".") ++held;
        Tone t = song.lead;
        t.at = i * 2 * g.step;
        // Each eighth is two steps, and the 0.9 leaves a gap before the next note. Two eighths at
        // 120 bpm last 2 * 2 * 0.125 * 0.9 = 0.45 s.
        t.length = held * 2 * g.step * 0.9;
        t.freq = Midi(note);
        Play(out, t);
    }
    return true;
}

// Needs a non-empty chord for every bar and 16-character patterns, both checked by RenderSong.
// Writes to three clips so that the arpeggio can be echoed without the pads and bass.
void Harmony(Clip& pads, Clip& arps, Clip& bass, const Song& song, const Grid& g,
             const std::vector<std::vector<int>>& chords) {
    // Not reset per bar, so the arpeggio carries on through its cycle when the chord changes.
    int arpIndex = 0;
    for (int bar = 0; bar < g.bars; ++bar) {
        const std::vector<int> pad = Voice(chords[bar], 55);
        std::vector<int> arp = Voice(chords[bar], 67);
        // Repeats the first note an octave up. A three-note voicing becomes a cycle of four, which
        // fits evenly into 16 steps.
        arp.push_back(arp.front() + 12);
        const int root = Voice({chords[bar].front()}, 36).front();
        for (int s = 0; s < kSteps; ++s) {
            if (song.pad.gain > 0 && song.padRhythm[s] == 'x') {
                // A chord rings until the next 'x' or the end of the bar, so "x.....x...x....."
                // gives lengths of 6, 4 and 6 steps.
                int len = 1;
                while (s + len < kSteps && song.padRhythm[s + len] != 'x') ++len;
                Tone t = song.pad;
                t.at = g.At(bar, s);
                t.length = len * g.step * 0.95;
                // Shares the gain among the notes so that chords with more notes do not come out
                // louder.
                t.gain = song.pad.gain / pad.size();
                for (const int n : pad) {
                    t.freq = Midi(n);
                    Play(pads, t);
                }
            }
            if (song.arp.gain > 0 && song.arpRhythm[s] == 'x') {
                Tone t = song.arp;
                t.at = g.At(bar, s);
                t.freq = Midi(arp[arpIndex++ % arp.size()]);
                Play(arps, t);
            }
            const char b = song.bassline[s];
            if (song.bass.gain > 0 && (b == 'R' || b == 'O' || b == 'F')) {
                int len = 1;
                while (s + len < kSteps && song.bassline[s + len] == '.') ++len;
                Tone t = song.bass;
                t.at = g.At(bar, s);
                // Holds beyond two steps are ignored, which keeps the bass short: an 'R' followed
                // by seven dots still sounds for only 2 * 0.85 steps.
                t.length = std::min(len, 2) * g.step * 0.85;
                t.freq = Midi(root + (b == 'O' ? 12 : b == 'F' ? 7 : 0));
                Play(bass, t);
            }
        }
    }
}

// Any character other than 'x' or 'o' is silent.
float Velocity(char c) { return c == 'x' ? 1.0f : c == 'o' ? 0.55f : 0.0f; }

void Drums(Clip& out, const Song& song, const Grid& g) {
    const DrumKit kit = MakeDrums(out.rate, song.chipDrums);
    for (int bar = 0; bar < g.bars; ++bar) {
        // A little snare run leads into each half of the loop.
        const bool fill = bar == g.bars - 1 || bar == g.bars / 2 - 1;
        for (int s = 0; s < kSteps; ++s) {
            const double at = g.At(bar, s);
            MixInto(out, kit.kick, at, 0.75f * Velocity(song.kick[s]));
            float snare = Velocity(song.snare[s]);
            // Steps 12 to 15 rise through 0.35, 0.5, 0.65 and 0.8. Taking the maximum keeps a
            // louder hit already written in the pattern.
            if (fill && s >= 12) snare = std::max(snare, 0.35f + 0.15f * (s - 12));
            MixInto(out, kit.snare, at, 0.6f * snare);
            MixInto(out, kit.hat, at, 0.35f * Velocity(song.hat[s]));
            MixInto(out, kit.openHat, at, 0.3f * Velocity(song.openHat[s]));
        }
    }
}

bool PatternsFit(const Song& song) {
    for (const std::string* p :
         {&song.padRhythm, &song.arpRhythm, &song.bassline, &song.kick, &song.snare, &song.hat, &song.openHat}) {
        if (p->size() != kSteps) {
            std::fprintf(stderr, "soundgen: %s has a pattern of %zu steps\n", song.name.c_str(), p->size());
            return false;
        }
    }
    return true;
}

// Levelling first makes the saturation act on a similar peak whatever the song's gains. Dividing
// by tanh(drive) maps 1 back to 1 while quieter samples rise: 0.5 becomes about 0.68.
void Master(Clip& clip) {
    Normalize(clip, 1.0f);
    const float drive = 1.4f;
    for (float& s : clip.samples) s = std::tanh(drive * s) / std::tanh(drive);
    Normalize(clip, 0.85f);
}

}  // namespace

Clip RenderSong(const Song& song) {
    // 60 / bpm is one quarter note, and a quarter of that is the step.
    const Grid g{60.0 / song.bpm / 4, static_cast<int>(song.chords.size())};
    std::vector<std::vector<int>> chords;
    for (const std::string& name : song.chords) {
        chords.push_back(ParseChord(name));
        if (chords.back().empty()) {
            std::fprintf(stderr, "soundgen: %s has a bad chord '%s'\n", song.name.c_str(), name.c_str());
            return {};
        }
    }
    if (g.bars == 0 || !PatternsFit(song)) return {};

    const double loop = g.bars * kSteps * g.step;
    Clip lead = Clip::Silence(loop + kTail, kMusicRate);
    // These copies must be taken while lead is still silent; after Melody they would all contain
    // the tune.
    Clip pads = lead, arps = lead, bass = lead, drums = lead;
    if (!Melody(lead, song, g)) return {};
    Harmony(pads, arps, bass, song, g, chords);
    Drums(drums, song, g);

    // The delay is three steps, a dotted eighth, so repeats stay on the grid at any tempo: 0.375 s
    // at 120 bpm.
    Echo(lead, 3 * g.step, 0.3, song.echo);
    Echo(arps, 3 * g.step, 0.25, song.echo * 0.6);
    Clip mix = lead;
    MixInto(mix, pads, 0, 1.0f);
    MixInto(mix, arps, 0, 1.0f);
    // Reverb is applied before the bass is added, so the bass stays dry. The drums get a weaker
    // reverb of their own.
    Reverb(mix, 1.2, song.reverb);
    Reverb(drums, 0.8, song.reverb * 0.4);
    MixInto(mix, bass, 0, 1.0f);
    MixInto(mix, drums, 0, 1.0f);
    RemoveDc(mix);
    // Has to follow every echo and reverb, or their tails would be cut at the loop point. Master
    // comes afterwards so that it sees the summed overlap.
    WrapLoop(mix, loop);
    Master(mix);
    return mix;
}
