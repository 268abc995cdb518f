#pragma once

#include <cairo.h>

// Softens an ARGB image surface in place; radius in px (three box passes, close to a Gaussian).
void Blur(cairo_surface_t* surface, int radius);
