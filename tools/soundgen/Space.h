#pragma once

#include "Clip.h"

// Feedback echo: delay in seconds, feedback 0..1, mix is the level of the echoes.
void Echo(Clip& clip, double delay, double feedback, double mix);

// Small room reverb (parallel combs into all-passes): size scales the room, 0.5..1.5;
// mix is the level of the reverberant sound added to the dry one.
void Reverb(Clip& clip, double size, double mix);
