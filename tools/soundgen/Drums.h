#pragma once

#include "Clip.h"

// One-shot drum samples at the given rate; chip makes them crunchy and retro.
struct DrumKit {
    Clip kick, snare, hat, openHat;
};

DrumKit MakeDrums(int rate, bool chip);
