/*
 * Adds basic outlines to the current cairo path without painting them; the caller sets a source
 * and then fills, strokes or clips. Each shape begins its own sub-path, so several can be
 * collected and painted at once.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the corners to half the shorter side. A 32 by 7 box gets at most 3.5, which makes a
    // pill.
    r = std::min({r, w / 2, h / 2});
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scales a unit circle, so neither radius may be zero. Restoring before the caller strokes
    // keeps the line width even.
    cairo_scale(cr, rx, ry);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double angle) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Subtracting a quarter turn puts the first tip at the top when angle is 0.
        const double a = angle - std::numbers::pi / 2 + i * std::numbers::pi / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<Point> points) {
    cairo_new_sub_path(cr);
    for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

void Regular(cairo_t* cr, double cx, double cy, double r, int n, double angle) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        const double a = angle + i * 2 * std::numbers::pi / n;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Ring(cairo_t* cr, double cx, double cy, double outer, double inner) {
    Circle(cr, cx, cy, outer);
    cairo_new_sub_path(cr);
    // The inner circle runs the opposite way, so cairo's default winding rule leaves it as a hole.
    cairo_arc_negative(cr, cx, cy, inner, 2 * std::numbers::pi, 0);
    cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.5, cy - s * 0.05, cx - s * 0.75, cy - s * 1.15, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.75, cy - s * 1.15, cx + s * 1.5, cy - s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr);
}
