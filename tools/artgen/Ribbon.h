#pragma once

#include <cairo.h>

#include "Palette.h"

// A banner ribbon: a band at (x, y, w, h) px with notched tails hanging behind both ends.
struct Ribbon {
    double x, y, w, h;
    double tail;  // width of each tail
    double drop;  // how far the tails hang below the band
    Color color;
};

// Paints the ribbon with its shadow, folds, gloss and stitching.
void DrawRibbon(cairo_t* cr, const Ribbon& r);
