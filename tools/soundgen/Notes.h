#pragma once

#include <string>
#include <vector>

// MIDI number of a note name such as "C5", "F#4" or "Bb3"; -1 when it is not one.
int ParseNote(const std::string& name);

// MIDI numbers of a chord name such as "G", "F#m", "Bb" or "E7", rooted in octave 4; empty
// when it is not one.
std::vector<int> ParseChord(const std::string& name);

// Moves each note by octaves into [low, low + 12), sorted upwards.
std::vector<int> Voice(const std::vector<int>& notes, int low);
