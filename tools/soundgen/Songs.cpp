// The four music loops: a calm home theme and three play tracks, each in its own key and mood.

#include "Song.h"
#include "Sound.h"

namespace {

// A short note whose character comes from decay; the last envelope value follows it at 0.6, so a
// decay of 0.07 gives 0.042. The cutoff and pulse width are left to the caller.
Tone Pluck(Wave wave, double decay, double gain) {
    Tone t;
    t.wave = wave;
    t.length = 0.02;
    t.env = {0.002, decay, 0.0, decay * 0.6};
    t.gain = gain;
    return t;
}

// Calm and warm: F major, electric-piano chords, a soft sine lead.
Song Home() {
    Song s;
    s.name = "sound_home_bgm";
    s.bpm = 96;
    // Eight chords make eight bars, so the melody needs exactly 64 tokens. At 96 bpm the loop
    // lasts 20 s. The closing C is the dominant of F and leads back to the start.
    s.chords = {"F", "Am", "Dm", "Bb", "F", "Am", "Bb", "C"};
    s.melody =
        "A4 . C5 . F5 . E5 C5 | E5 . . . C5 . A4 . | D5 . F5 . A5 . G5 F5 | F5 . . . D5 . - - |"
        "A4 . C5 . F5 . A5 . | G5 . E5 . C5 . E5 . | F5 . D5 . Bb4 . D5 . | E5 . . . G5 . . - |";
    s.lead.wave = Wave::Triangle;
    s.lead.env = {0.02, 0.4, 0.7, 0.15};
    s.lead.gain = 0.32;
    s.lead.vibrato = 0.15;
    s.pad.env = {0.003, 0.6, 0.3, 0.3};
    s.pad.fmRatio = 1.0;
    s.pad.fmIndex = 1.2;
    s.pad.fmDecay = 0.3;
    s.pad.gain = 0.42;
    // Strikes on steps 0, 6 and 10, a syncopated figure against the kick on 0 and 8. No arpeggio
    // sounds in this song, as the default arpRhythm has no 'x'.
    s.padRhythm = "x.....x...x.....";
    s.bass.wave = Wave::Triangle;
    s.bass.env = {0.005, 0.3, 0.6, 0.08};
    s.bass.gain = 0.5;
    s.bassline = "R.......R...F...";
    s.kick = "x.......x.......";
    s.snare = "....o.......o...";
    s.hat = "..o...o...o...o.";
    s.echo = 0.3;
    s.reverb = 0.3;
    return s;
}

// Bright and driving: G major synth-pop with square lead and a running arpeggio.
Song Play0() {
    Song s;
    s.name = "sound_play_bgm0";
    s.bpm = 132;
    // Sixteen bars need 128 melody tokens, and a chord added here needs eight more. The snare run
    // falls in the eighth and sixteenth bars.
    s.chords = {"G", "D", "Em", "C", "G", "D", "Em", "C", "Am", "Em", "C", "D", "G", "D", "C", "D"};
    s.melody =
        "B4 . D5 . G5 . F#5 G5 | A5 . F#5 . D5 . - A4 | B4 . E5 . G5 . F#5 E5 | E5 . D5 . C5 . D5 . |"
        "B4 . D5 . G5 . A5 B5 | A5 . F#5 . D5 . F#5 A5 | G5 . F#5 . E5 . D5 E5 | G5 . . . . . - - |"
        "C6 . B5 . A5 . E5 . | G5 . F#5 . E5 . B4 . | C5 . E5 . G5 . C6 . | B5 . A5 . F#5 . D5 . |"
        "B4 . D5 . G5 . F#5 G5 | A5 . . . F#5 . D5 . | E5 . G5 . C6 . B5 A5 | F#5 . . . A5 . D5 - |";
    s.lead.wave = Wave::Square;
    s.lead.width = 0.25;
    s.lead.cutoff = 4200;
    s.lead.env = {0.004, 0.25, 0.6, 0.06};
    s.lead.gain = 0.26;
    s.lead.vibrato = 0.18;
    // Assigns the whole Tone, so the cutoff has to be set after it or it would be overwritten.
    s.arp = Pluck(Wave::Square, 0.07, 0.07);
    s.arp.cutoff = 3000;
    s.arpRhythm = "xxxxxxxxxxxxxxxx";
    // padRhythm keeps its default here, so each chord is struck once and held for nearly the whole
    // bar.
    s.pad.wave = Wave::Saw;
    s.pad.detune = 0.12;
    s.pad.cutoff = 1400;
    s.pad.env = {0.08, 0.5, 0.6, 0.2};
    s.pad.gain = 0.22;
    s.bass.wave = Wave::Saw;
    s.bass.cutoff = 900;
    s.bass.env = {0.003, 0.15, 0.5, 0.04};
    s.bass.gain = 0.42;
    s.bassline = "R.R.O.R.R.R.O.R.";
    // The kick marks all four beats and the open hat falls halfway between them, which gives the
    // driving off-beat feel.
    s.kick = "x...x...x...x...";
    s.snare = "....x.......x...";
    s.hat = "x.o.x.o.x.o.x.o.";
    s.openHat = "..x...x...x...x.";
    s.echo = 0.2;
    s.reverb = 0.22;
    return s;
}

// Cool night drive: A minor, detuned saw pads, pulsing bass and a singing lead.
Song Play1() {
    Song s;
    s.name = "sound_play_bgm1";
    s.bpm = 108;
    // Twelve bars, so 96 melody tokens, with snare runs in bars 6 and 12. The last chord is E
    // major, not minor; its G#, also in the melody, pulls back to the opening A minor.
    s.chords = {"Am", "F", "C", "G", "Am", "F", "C", "G", "Dm", "F", "Em", "E"};
    s.melody =
        "E5 . . . . . D5 C5 | C5 . . . A4 . . . | G4 . C5 . E5 . D5 C5 | D5 . . . . . - - |"
        "E5 . . . A5 . G5 E5 | F5 . . . E5 . C5 . | E5 . . . G5 . E5 C5 | D5 . . . B4 . . . |"
        "A4 . D5 . F5 . E5 D5 | C5 . . . F5 . A5 . | G5 . . . E5 . B4 . | G#5 . . . B5 . . - |";
    s.lead.wave = Wave::Saw;
    s.lead.detune = 0.08;
    s.lead.cutoff = 2600;
    s.lead.env = {0.015, 0.5, 0.7, 0.2};
    s.lead.gain = 0.24;
    s.lead.vibrato = 0.2;
    s.pad.wave = Wave::Saw;
    s.pad.detune = 0.15;
    s.pad.cutoff = 1300;
    s.pad.env = {0.25, 0.8, 0.8, 0.4};
    s.pad.gain = 0.33;
    s.bass.wave = Wave::Saw;
    s.bass.cutoff = 650;
    s.bass.env = {0.003, 0.12, 0.4, 0.04};
    s.bass.gain = 0.5;
    // A bass note on every eighth, with one octave jump on the last beat. Each dot holds its note
    // for one more step.
    s.bassline = "R.R.R.R.R.R.O.R.";
    s.kick = "x.......x.......";
    s.snare = "....x.......x...";
    s.hat = "o.o.o.o.o.o.o.o.";
    s.echo = 0.35;
    s.reverb = 0.35;
    return s;
}

// Bouncy retro: D major chiptune with fast arpeggios and crunchy drums.
Song Play2() {
    Song s;
    s.name = "sound_play_bgm2";
    s.bpm = 150;
    // Sixteen bars, 128 melody tokens. At 150 bpm a step is exactly 0.1 s and the loop 25.6 s. It
    // ends on A, the dominant of D, to lead into the repeat.
    s.chords = {"D", "Bm", "G", "A", "D", "Bm", "G", "A", "G", "A", "F#m", "Bm", "G", "A", "D", "A"};
    s.melody =
        "F#5 A5 D6 A5 F#5 A5 D6 . | F#5 . D5 . B4 . D5 F#5 | G5 . B5 . D6 . B5 G5 | A5 . E5 . C#5 . E5 . |"
        "F#5 A5 D6 A5 F#5 A5 D6 E6 | F#6 . D6 . B5 . A5 F#5 | G5 A5 B5 . D6 . B5 . | A5 . . . - - E5 F#5 |"
        "G5 . B5 . G5 . D5 . | A5 . C#6 . A5 . E5 . | F#5 . A5 . C#6 . A5 . | B5 . . . F#5 . D5 . |"
        "D6 . B5 . G5 . B5 . | C#6 . A5 . E5 . C#6 . | D6 . A5 . F#5 . A5 . | E5 . . . C#5 . A4 . |";
    s.lead.wave = Wave::Square;
    s.lead.width = 0.5;
    s.lead.cutoff = 5000;
    s.lead.env = {0.002, 0.12, 0.55, 0.04};
    s.lead.gain = 0.18;
    s.lead.vibrato = 0.25;
    s.lead.vibratoDelay = 0.12;
    s.arp = Pluck(Wave::Square, 0.05, 0.06);
    // Set after Pluck for the same reason as above; a narrower pulse than the lead's 0.5 keeps the
    // two square parts distinct.
    s.arp.width = 0.125;
    s.arpRhythm = "xxxxxxxxxxxxxxxx";
    s.bass.wave = Wave::Triangle;
    s.bass.env = {0.002, 0.12, 0.6, 0.03};
    s.bass.gain = 0.55;
    // Jumps between root and octave on every eighth, each note sounding for 2 * 0.1 * 0.85 = 0.17
    // s.
    s.bassline = "R.O.R.O.R.O.R.O.";
    s.kick = "x.....x...x.....";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.chipDrums = true;
    s.echo = 0.15;
    s.reverb = 0.15;
    return s;
}

}  // namespace

void AddMusic(SoundSet& set) {
    // A table of plain function pointers, so a new track needs only its function added here and
    // its name in RequiredSounds.
    for (Song (*make)() : {Home, Play0, Play1, Play2}) {
        const Song song = make();
        // The song built above only supplies the name, which is therefore written just once. The
        // lambda copies the pointer and builds the song again when the clip is made, so no Song
        // has to outlive this loop.
        set.push_back({song.name, Kind::Music, [make] { return RenderSong(make()); }});
    }
}
