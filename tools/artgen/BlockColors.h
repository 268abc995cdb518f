#pragma once

#include "Palette.h"

constexpr int kBlockColors = 24;

// Block colour for index 0..23: a ramp from cool teal through green, yellow, orange and red to
// magenta and purple as blocks get tougher.
Color BlockColor(int index);
// The same for the colour-safe palette: sky blue through deep blue and violet, each step darker,
// so blocks stay apart by lightness alone and never meet the warm hues of pickups and warnings.
Color SafeBlockColor(int index);
