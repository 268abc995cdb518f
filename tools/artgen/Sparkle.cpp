/*
 * Paints a soft halo under a four-pointed star, and a fan of rays that fades with distance, each
 * by filling paths with a source set just before.
 */
#include "Sparkle.h"

#include <cmath>
#include <numbers>

#include "Paint.h"
#include "Shapes.h"

void Sparkle(cairo_t* cr, double x, double y, double r, Color c) {
    SetRadial(cr, x, y, 0, x, y, r * 0.9, {{0, Alpha(c, 0.55)}, {1, Alpha(c, 0)}});
    Circle(cr, x, y, r * 0.9);
    cairo_fill(cr);
    cairo_new_path(cr);
    const double k = r * 0.16;
    // For r = 100, k is 16, so the control points sit near the centre and the sides bow inwards
    // between the tips.
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + k * 0.3, y - k, x + k, y - k * 0.3, x + r, y);
    cairo_curve_to(cr, x + k, y + k * 0.3, x + k * 0.3, y + k, x, y + r);
    cairo_curve_to(cr, x - k * 0.3, y + k, x - k, y + k * 0.3, x - r, y);
    cairo_curve_to(cr, x - k, y - k * 0.3, x - k * 0.3, y - k, x, y - r);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
}

void Rays(cairo_t* cr, double cx, double cy, double r, int count, Color c, double squash) {
    cairo_save(cr);
    // Scaling between the two translations keeps (cx, cy) fixed; otherwise the fan would shift
    // vertically.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, squash);
    cairo_translate(cr, -cx, -cy);
    cairo_new_path(cr);
    // With count = 12 the step is 30 degrees and each wedge spans 13.5, leaving gaps between rays.
    const double step = 2 * std::numbers::pi / count;
    for (int i = 0; i < count; ++i) {
        const double a = i * step;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a, a + step * 0.45);
        cairo_close_path(cr);
    }
    SetRadial(cr, cx, cy, 0, cx, cy, r, {{0, c}, {1, Alpha(c, 0)}});
    cairo_fill(cr);
    cairo_restore(cr);
}
