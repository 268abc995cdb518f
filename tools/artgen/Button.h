#pragma once

#include <cairo.h>

#include "Palette.h"

// A raised button at (x, y, w, h) px with corner radius r: soft shadow, a darker bevel under the
// face, a vertical gradient face and a gloss on its upper half. bevel is the visible lip in px.
void DrawButton(cairo_t* cr, double x, double y, double w, double h, double r, Color face, double bevel);
