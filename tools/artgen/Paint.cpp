/*
 * Sets the source that the next Cairo fill or stroke paints with, either a plain colour or a
 * gradient. The gradient setters create a pattern and hand it to Apply, which adds the stops,
 * installs it and releases it.
 */
#include "Paint.h"

namespace {

void Apply(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
    // Cairo takes its own reference here, so the destroy below drops only ours and nothing leaks.
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

}  // namespace

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    Apply(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void SetVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    SetLinear(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}});
}

void SetRadial(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
               std::initializer_list<Stop> stops) {
    Apply(cr, cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1), stops);
}
