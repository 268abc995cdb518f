#pragma once

#include <string>
#include <vector>

#include "Clip.h"
#include "Voice.h"

// A looping piece on a sixteenth-note grid. Step patterns are 16 characters per bar.
struct Song {
    std::string name;
    double bpm = 120;
    std::vector<std::string> chords;  // one chord name per bar; the loop is this many bars
    std::string melody;               // eight tokens per bar: a note ("F#5"), "." holds, "-" rests
    Tone lead;                        // instrument presets; a gain of 0 leaves the part out
    Tone pad;
    Tone arp;
    Tone bass;
    std::string padRhythm = "x...............";  // 'x' strikes the bar's chord
    std::string arpRhythm = "................";  // 'x' plays the next chord tone
    std::string bassline = "R...............";   // 'R' root, 'O' octave up, 'F' fifth
    std::string kick = "x.......x.......";       // drums: 'x' full, 'o' soft
    std::string snare = "....x.......x...";
    std::string hat = "..x...x...x...x.";
    std::string openHat = "................";
    bool chipDrums = false;  // crunchy retro noise instead of clean drums
    double echo = 0.2;       // level of the lead's echo
    double reverb = 0.25;
};

// Renders the song as a seamless loop at the music rate; an empty clip when the song's
// notation is malformed (the reason is printed).
Clip RenderSong(const Song& song);
