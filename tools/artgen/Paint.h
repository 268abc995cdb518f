#pragma once

#include <cairo.h>

#include <initializer_list>

#include "Palette.h"

// A gradient colour stop at offset 0..1.
struct Stop {
    double at;
    Color color;
};

// Solid source colour.
void SetColor(cairo_t* cr, Color c);

// Linear gradient source from (x0, y0) to (x1, y1).
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);

// Vertical gradient source from y0 (top colour) to y1 (bottom colour).
void SetVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom);

// Radial gradient source: inner circle (fx, fy, r0) to outer circle (cx, cy, r1).
void SetRadial(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
               std::initializer_list<Stop> stops);
