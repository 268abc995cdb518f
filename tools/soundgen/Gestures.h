#pragma once

#include <initializer_list>

#include "Clip.h"
#include "Voice.h"

// Small recipes shared by the effects. Times in seconds, pitches as MIDI notes or Hz.

// A struck bell / chime: a sine with a decaying bell-like modulator.
void Bell(Clip& clip, double at, double freq, double decay, double gain, double ratio = 3.5, double index = 1.2);

// A bubbly pop: a quick downward pitch flick over a tick of noise.
void Pop(Clip& clip, double at, double freq, double gain, unsigned seed);

// A low thump that drops in pitch from `from` to `to` Hz.
void Thump(Clip& clip, double at, double from, double to, double decay, double gain);

// A filtered-noise whoosh sweeping from `from` to `to` Hz over length.
void Whoosh(Clip& clip, double at, double length, double from, double to, double gain, unsigned seed);

// A short bright click.
void Click(Clip& clip, double at, double freq, double gain, unsigned seed);

// Notes of the preset tone played one after another, step seconds apart.
void Arpeggio(Clip& clip, double at, double step, std::initializer_list<double> notes, Tone preset);

// Notes of the preset tone played together.
void Chord(Clip& clip, double at, std::initializer_list<double> notes, Tone preset);
