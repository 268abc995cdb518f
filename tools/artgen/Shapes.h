#pragma once

#include <cairo.h>

#include <initializer_list>

// A point in px.
struct Point {
    double x, y;
};

// Path builders: each adds a closed sub-path to the current path, sizes in px, angles in radians.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double angle);
void Polygon(cairo_t* cr, std::initializer_list<Point> points);
// Regular polygon with n corners, the first at angle.
void Regular(cairo_t* cr, double cx, double cy, double r, int n, double angle);
// Ring between two radii (fill with the even-odd rule or as a normal winding donut).
void Ring(cairo_t* cr, double cx, double cy, double outer, double inner);
// Heart filling roughly a square of side size centred on (cx, cy).
void Heart(cairo_t* cr, double cx, double cy, double size);
