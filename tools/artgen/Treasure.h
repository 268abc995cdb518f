#pragma once

#include <cairo.h>

// A face-on gold coin of radius r px centred on (cx, cy).
void DrawCoin(cairo_t* cr, double cx, double cy, double r);

// A gold coin seen edge-up (lying flat) for stacks: half-width rx px, the face squashed.
void DrawFlatCoin(cairo_t* cr, double cx, double cy, double rx);

// A cut gem of half-width s px centred on (cx, cy).
void DrawGem(cairo_t* cr, double cx, double cy, double s);
