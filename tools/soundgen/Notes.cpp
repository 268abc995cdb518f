/*
 * Parses note and chord names into MIDI numbers and shifts chords into a chosen octave range. Both
 * parsers use Root to read the letter and accidental, then interpret what is left.
 */
#include "Notes.h"

#include <algorithm>

namespace {

// Semitones above C; anything else, lower case included, gives -1.
int Letter(char c) {
    switch (c) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

// Pitch class of the root and the number of characters it used.
int Root(const std::string& s, std::size_t& used) {
    if (s.empty()) return -1;
    int pc = Letter(s[0]);
    used = 1;
    if (pc < 0) return -1;
    if (s.size() > 1 && s[1] == '#') {
        ++pc;
        used = 2;
    } else if (s.size() > 1 && s[1] == 'b') {
        --pc;
        used = 2;
    }
    // Wraps past either end of the octave: Cb becomes 11 and B# becomes 0.
    return (pc + 12) % 12;
}

}  // namespace

int ParseNote(const std::string& name) {
    std::size_t used = 0;
    const int pc = Root(name, used);
    if (pc < 0 || used >= name.size()) return -1;
    const std::string octave = name.substr(used);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8') return -1;
    // Starts from the bare letter, not the wrapped pitch class, so Cb4 is 59, just below C4, and
    // not 71. Bb3 gives 48 + 11 - 1 = 58.
    const int base = Letter(name[0]);
    const int shift = used == 2 ? (name[1] == '#' ? 1 : -1) : 0;
    return (octave[0] - '0' + 1) * 12 + base + shift;
}

std::vector<int> ParseChord(const std::string& name) {
    std::size_t used = 0;
    const int pc = Root(name, used);
    if (pc < 0) return {};
    const std::string rest = name.substr(used);
    const int root = 60 + pc;
    if (rest.empty()) return {root, root + 4, root + 7};
    if (rest == "m") return {root, root + 3, root + 7};
    if (rest == "7") return {root, root + 4, root + 7, root + 10};
    if (rest == "m7") return {root, root + 3, root + 7, root + 10};
    return {};
}

// With low = 55, the chord 70, 74, 77 becomes 58, 62, 65. Notes that land on the same pitch are
// both kept.
std::vector<int> Voice(const std::vector<int>& notes, int low) {
    std::vector<int> out;
    for (int n : notes) {
        while (n < low) n += 12;
        while (n >= low + 12) n -= 12;
        out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}
