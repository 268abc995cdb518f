#pragma once

#include <cairo.h>

#include "Palette.h"

// A four-point twinkle centred on (x, y) with outer radius r px, painted in colour c.
void Sparkle(cairo_t* cr, double x, double y, double r, Color c);

// Soft light rays fanning out from (cx, cy); count rays up to radius r px, squashed vertically
// by squash so they fade out before the top and bottom edges of a wide picture.
void Rays(cairo_t* cr, double cx, double cy, double r, int count, Color c, double squash = 1);
