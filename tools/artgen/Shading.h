#pragma once

#include <cairo.h>

#include <functional>

#include "Palette.h"

// Draws something opaque; only its coverage is used by the effects below.
using Draw = std::function<void(cairo_t*)>;

// Paints a blurred copy of what draw covers, offset by (dx, dy) px, in one colour.
void Shadow(cairo_t* cr, const Draw& draw, double dx, double dy, int blur, Color color);

// Paints a blurred halo of what draw covers, centred on it.
void Glow(cairo_t* cr, const Draw& draw, int blur, Color color);

// Paints a soft white sheen over the top part of the box (x, y, w, h), clipped to the current path.
// The current path is consumed.
void Gloss(cairo_t* cr, double x, double y, double w, double h, double strength);

// Darkens the lower part of the current path for a sense of volume; the path is consumed.
void BottomShade(cairo_t* cr, double y0, double y1, double strength);
